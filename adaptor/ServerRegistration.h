// DllRegisterServer and DllUnregisterServer: the registry script of the
// WebStart class (resource REGISTRY 102) and the embedded type library.
#pragma once

#include <windows.h>

HRESULT RegisterServer();
HRESULT UnregisterServer();
