// The in-process server's module state: its instance handle, the count of
// live objects and server locks that keeps it loaded, and the type
// information that drives IDispatch.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace AdaptorModule {

HINSTANCE Instance();
std::wstring ModulePath();

void Lock();
void Unlock();
bool IsLocked();

// The type information of an interface in the embedded type library; the
// caller releases it.
HRESULT GetTypeInfo(REFIID iid, ITypeInfo** typeInfo);

} // namespace AdaptorModule
