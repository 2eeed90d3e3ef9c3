// The library's entry points: DllMain and the four exports of a COM server.
#include "AdaptorModule.h"

#include <olectl.h>

#include "ClassFactory.h"
#include "LumogameAdaptor_h.h"
#include "ServerRegistration.h"

namespace {

HINSTANCE g_instance;
LONG g_lockCount;
ITypeLib* g_typeLib; // loaded on first use, released when the library unloads

HRESULT GetTypeLib(ITypeLib** typeLib)
{
    if (!g_typeLib) {
        ITypeLib* loaded = nullptr;
        const HRESULT hr = LoadTypeLibEx(AdaptorModule::ModulePath().c_str(), REGKIND_NONE, &loaded);
        if (FAILED(hr))
            return hr;
        if (InterlockedCompareExchangePointer(reinterpret_cast<void**>(&g_typeLib), loaded, nullptr))
            loaded->Release(); // another thread was first
    }
    g_typeLib->AddRef();
    *typeLib = g_typeLib;
    return S_OK;
}

} // namespace

namespace AdaptorModule {

HINSTANCE Instance() { return g_instance; }

std::wstring ModulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(g_instance, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void Lock() { InterlockedIncrement(&g_lockCount); }
void Unlock() { InterlockedDecrement(&g_lockCount); }
bool IsLocked() { return InterlockedCompareExchange(&g_lockCount, 0, 0) != 0; }

HRESULT GetTypeInfo(REFIID iid, ITypeInfo** typeInfo)
{
    ITypeLib* typeLib = nullptr;
    HRESULT hr = GetTypeLib(&typeLib);
    if (FAILED(hr))
        return hr;
    hr = typeLib->GetTypeInfoOfGuid(iid, typeInfo);
    typeLib->Release();
    return hr;
}

} // namespace AdaptorModule

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        g_instance = instance;
        DisableThreadLibraryCalls(instance);
        break;
    case DLL_PROCESS_DETACH:
        // At process exit other libraries may be gone already: leave it.
        if (!reserved && g_typeLib) {
            g_typeLib->Release();
            g_typeLib = nullptr;
        }
        break;
    }
    return TRUE;
}

STDAPI DllCanUnloadNow()
{
    return AdaptorModule::IsLocked() ? S_FALSE : S_OK;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_WebStart))
        return CLASS_E_CLASSNOTAVAILABLE;
    return WebStartClassFactory()->QueryInterface(iid, object);
}

STDAPI DllRegisterServer()
{
    return RegisterServer();
}

STDAPI DllUnregisterServer()
{
    return UnregisterServer();
}
