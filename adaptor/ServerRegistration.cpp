#include "ServerRegistration.h"

#include <oleauto.h>
#include <olectl.h>

#include <string>

#include "AdaptorModule.h"
#include "RegistryScript.h"
#include "resource.h"

namespace {

std::wstring Widen(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring& wide)
{
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr, nullptr);
    return utf8;
}

HKEY RootKey(const std::string& name)
{
    if (name == "HKCR" || name == "HKEY_CLASSES_ROOT")
        return HKEY_CLASSES_ROOT;
    if (name == "HKCU" || name == "HKEY_CURRENT_USER")
        return HKEY_CURRENT_USER;
    if (name == "HKLM" || name == "HKEY_LOCAL_MACHINE")
        return HKEY_LOCAL_MACHINE;
    return nullptr;
}

bool LoadScript(stRegistryScript& script)
{
    const HINSTANCE instance = AdaptorModule::Instance();
    HRSRC resource = FindResourceW(instance, MAKEINTRESOURCEW(IDR_WEBSTART), L"REGISTRY");
    HGLOBAL loaded = resource ? LoadResource(instance, resource) : nullptr;
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes)
        return false;
    const std::string_view text(bytes, SizeofResource(instance, resource));
    std::optional<stRegistryScript> parsed = ParseRegistryScript(text, {{"MODULE", Utf8(AdaptorModule::ModulePath())}});
    if (!parsed)
        return false;
    script = std::move(*parsed);
    return true;
}

LONG SetString(HKEY key, const wchar_t* name, const std::string& utf8)
{
    const std::wstring value = Widen(utf8);
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

LONG ApplyKey(HKEY parent, const stScriptKey& entry)
{
    const std::wstring name = Widen(entry.name);
    if (entry.removal == enKeyRemoval::ForceRemove)
        RegDeleteTreeW(parent, name.c_str());
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(parent, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    if (entry.defaultValue)
        status = SetString(key, nullptr, *entry.defaultValue);
    for (size_t i = 0; status == ERROR_SUCCESS && i < entry.values.size(); ++i)
        status = SetString(key, Widen(entry.values[i].first).c_str(), entry.values[i].second);
    for (size_t i = 0; status == ERROR_SUCCESS && i < entry.subkeys.size(); ++i)
        status = ApplyKey(key, entry.subkeys[i]);
    RegCloseKey(key);
    return status;
}

// Removes what the entry added; a key that still has subkeys of others stays.
void RemoveKey(HKEY parent, const stScriptKey& entry)
{
    const std::wstring name = Widen(entry.name);
    if (entry.removal == enKeyRemoval::ForceRemove) {
        RegDeleteTreeW(parent, name.c_str());
        return;
    }
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS)
        return;
    for (const stScriptKey& subkey : entry.subkeys)
        RemoveKey(key, subkey);
    for (const auto& value : entry.values)
        RegDeleteValueW(key, Widen(value.first).c_str());
    RegCloseKey(key);
    if (entry.removal == enKeyRemoval::Normal)
        RegDeleteKeyW(parent, name.c_str()); // fails while subkeys remain
}

// The class a ProgID entry names: the default value of its CLSID subkey.
const std::string* NamedClass(const stScriptKey& entry)
{
    for (const stScriptKey& subkey : entry.subkeys) {
        if (subkey.name == "CLSID" && subkey.defaultValue)
            return &*subkey.defaultValue;
    }
    return nullptr;
}

// Class keys are kept apart for 32-bit and 64-bit servers, ProgIDs are
// shared by both views of the registry.
bool IsClassRegisteredInAnyView(const std::string& clsid)
{
    const std::wstring path = L"CLSID\\" + Widen(clsid);
    for (const REGSAM view : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ | view, &key) == ERROR_SUCCESS) {
            RegCloseKey(key);
            return true;
        }
    }
    return false;
}

// Undoes the entries last to first, so that a class key goes before the
// ProgIDs that name it; a ProgID stays while the server of the other
// bitness still registers its class.
void RemoveEntries(HKEY rootKey, const std::vector<stScriptKey>& entries)
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const std::string* named = NamedClass(*entry);
        if (!named || !IsClassRegisteredInAnyView(*named))
            RemoveKey(rootKey, *entry);
    }
}

HRESULT ApplyScript(bool registering)
{
    stRegistryScript script;
    if (!LoadScript(script))
        return SELFREG_E_CLASS;
    for (const stScriptKey& root : script.roots) {
        const HKEY rootKey = RootKey(root.name);
        if (!rootKey)
            return SELFREG_E_CLASS;
        if (!registering) {
            RemoveEntries(rootKey, root.subkeys);
            continue;
        }
        for (const stScriptKey& entry : root.subkeys) {
            if (const LONG status = ApplyKey(rootKey, entry); status != ERROR_SUCCESS)
                return HRESULT_FROM_WIN32(status);
        }
    }
    return S_OK;
}

HRESULT UnregisterTypeLib()
{
    ITypeLib* typeLib = nullptr;
    HRESULT hr = LoadTypeLibEx(AdaptorModule::ModulePath().c_str(), REGKIND_NONE, &typeLib);
    if (FAILED(hr))
        return SELFREG_E_TYPELIB;
    TLIBATTR* attributes = nullptr;
    hr = typeLib->GetLibAttr(&attributes);
    if (SUCCEEDED(hr)) {
        // Not registered is as good as unregistered.
        BSTR registeredPath = nullptr;
        if (SUCCEEDED(QueryPathOfRegTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                                            attributes->lcid, &registeredPath))) {
            SysFreeString(registeredPath);
            hr = UnRegisterTypeLib(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum,
                                   attributes->lcid, attributes->syskind);
        }
        typeLib->ReleaseTLibAttr(attributes);
    }
    typeLib->Release();
    return SUCCEEDED(hr) ? S_OK : SELFREG_E_TYPELIB;
}

} // namespace

HRESULT RegisterServer()
{
    const HRESULT hr = ApplyScript(true);
    if (FAILED(hr))
        return hr;
    ITypeLib* typeLib = nullptr;
    if (FAILED(LoadTypeLibEx(AdaptorModule::ModulePath().c_str(), REGKIND_REGISTER, &typeLib)))
        return SELFREG_E_TYPELIB;
    typeLib->Release();
    return S_OK;
}

HRESULT UnregisterServer()
{
    const HRESULT hr = ApplyScript(false);
    const HRESULT typeLibResult = UnregisterTypeLib();
    return FAILED(hr) ? hr : typeLibResult;
}
