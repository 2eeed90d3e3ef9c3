/*
 * Takes login and start values from a script through COM properties, and on RunGame turns them
 * into the lobby's command line, provided the values are legal and the host may start it. The
 * property methods share one set of fields, which holds code page text, while scripts see wide
 * strings. Late-bound calls reach the same methods through type information that is fetched once
 * and kept. The site from SetSite and the flag raised by the safety queries decide whether a start
 * is allowed, so both must be in place before RunGame. RunGame empties name and password, so a
 * second call without new ones runs with both blank.
 */
#include "WebStart.h"

#include "AdaptorModule.h"
#include "HostingPage.h"
#include "LobbyLauncher.h"
#include "PortalOrigin.h"
#include "SceneWebBases.h"

namespace {

constexpr DWORD kUntrustedSafety = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

// Hands out a new BSTR that the caller must free; an empty text gives an empty string. The first
// conversion call only measures: on code page 936 the four bytes of a two-character Chinese name
// give a length of 2, and SysAllocStringLen adds room for the terminator itself.
HRESULT GetText(const std::string& text, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    // Leaves the caller with an empty variant if the allocation below fails.
    VariantInit(value);
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR bstr = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (!bstr)
        return E_OUTOFMEMORY;
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bstr, length);
    V_VT(value) = VT_BSTR;
    V_BSTR(value) = bstr;
    return S_OK;
}

// Any value a script can turn into a string; the property keeps its old text
// when the conversion fails.
HRESULT PutText(const VARIANT& value, std::string& text)
{
    VARIANT converted;
    VariantInit(&converted);
    // Converts into a separate variant, so the wiping below does not touch the caller's own
    // string.
    const HRESULT hr = VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_BSTR);
    if (FAILED(hr))
        return hr;
    const BSTR bstr = V_BSTR(&converted);
    const int wideLength = static_cast<int>(SysStringLen(bstr));
    const int length = WideCharToMultiByte(CP_ACP, 0, bstr, wideLength, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, bstr, wideLength, result.data(), length, nullptr, nullptr);
    // Must come before VariantClear, which frees the string without a promise to clear it.
    // SecureZeroMemory is not optimised away, as a plain fill just before a free may be.
    SecureZeroMemory(bstr, SysStringByteLen(bstr));
    VariantClear(&converted);
    // The old text goes only once the new one is complete. Moving over it without the wipe could
    // leave its characters in memory.
    WipeText(text);
    text = std::move(result);
    return S_OK;
}

HRESULT GetNumber(int32_t number, LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = number;
    return S_OK;
}

HRESULT PutNumber(LONG value, int32_t& number)
{
    number = value;
    return S_OK;
}

} // namespace

CWebStart::CWebStart()
{
    // Keeps the module counted as in use for the object's whole life. The matching Unlock is the
    // destructor's last step, after the held references are given up.
    AdaptorModule::Lock();
}

CWebStart::~CWebStart()
{
    WipeText(m_fields.userName);
    WipeText(m_fields.userPsw);
    if (m_typeInfo)
        m_typeInfo->Release();
    if (m_site)
        m_site->Release();
    AdaptorModule::Unlock();
}

STDMETHODIMP CWebStart::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    // All three ids give the same pointer. COM wants one stable IUnknown pointer per object, and
    // with three base interfaces a direct cast to IUnknown would be ambiguous.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, IID_IWebStart))
        *object = static_cast<IWebStart*>(this);
    else if (IsEqualIID(iid, IID_IObjectSafety))
        *object = static_cast<IObjectSafety*>(this);
    else if (IsEqualIID(iid, IID_IObjectWithSite))
        *object = static_cast<IObjectWithSite*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CWebStart::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

STDMETHODIMP_(ULONG) CWebStart::Release()
{
    // The count is kept in a local because the member no longer exists after the delete.
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

// Lends the cached type information without adding a reference; the object's own one lasts until
// the destructor. Whoever passes the pointer on must add another, as GetTypeInfo does.
HRESULT CWebStart::GetDispatchTypeInfo(ITypeInfo** typeInfo)
{
    if (!m_typeInfo) {
        const HRESULT hr = AdaptorModule::GetTypeInfo(IID_IWebStart, &m_typeInfo);
        if (FAILED(hr))
            return hr;
    }
    *typeInfo = m_typeInfo;
    return S_OK;
}

STDMETHODIMP CWebStart::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP CWebStart::GetTypeInfo(UINT index, LCID, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    if (index != 0)
        return DISP_E_BADINDEX;
    ITypeInfo* info = nullptr;
    const HRESULT hr = GetDispatchTypeInfo(&info);
    if (FAILED(hr))
        return hr;
    info->AddRef();
    *typeInfo = info;
    return S_OK;
}

// Names and calls come with IID_NULL; other interface ids are reserved.
HRESULT CWebStart::GetDispatchTypeInfo(REFIID iid, ITypeInfo** typeInfo)
{
    return IsEqualIID(iid, IID_NULL) ? GetDispatchTypeInfo(typeInfo) : DISP_E_UNKNOWNINTERFACE;
}

STDMETHODIMP CWebStart::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    ITypeInfo* info = nullptr;
    const HRESULT hr = GetDispatchTypeInfo(iid, &info);
    return FAILED(hr) ? hr : DispGetIDsOfNames(info, names, count, ids);
}

STDMETHODIMP CWebStart::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                               EXCEPINFO* exception, UINT* argError)
{
    ITypeInfo* info = nullptr;
    const HRESULT hr = GetDispatchTypeInfo(iid, &info);
    // The type information calls through the interface's method table, so it must get the
    // IWebStart pointer and not one of the other bases.
    return FAILED(hr) ? hr
                      : info->Invoke(static_cast<IWebStart*>(this), id, flags, params, result, exception, argError);
}

// Returns S_OK on both paths, so a script cannot tell an illegal field or a refused page from a
// start. Server number, start type, game name and download address stay set for the next call.
STDMETHODIMP CWebStart::RunGame()
{
    std::string text;
    const bool legal = AreStartFieldsLegal(m_fields);
    if (legal)
        text = FormatStartText(m_fields);
    // The page sets name and password again before the next start.
    WipeText(m_fields.userName);
    WipeText(m_fields.userPsw);
    if (!legal)
        return S_OK;

    const std::string path = ReadLobbyPath();
    if (MayStartLobby(path)) {
        // The start text begins with a blank of its own, so two blanks follow the path. Start type
        // 1, bob, pw, server 3, hall and no download address give the path, two blanks and then
        // 1;0;bob;pw;3;hall; with nothing after the last semicolon.
        std::string commandLine = path + " " + text;
        LaunchLobby(path, commandLine);
        WipeText(commandLine);
    }
    WipeText(text);
    return S_OK;
}

// Pages start the lobby only from the portal's own web bases. A local host
// (a program, a script host) shows no page and may start it, unless it asked
// whether the control is safe for untrusted callers or data: browsers ask
// for every page, so a caller that shows no page there is taken as foreign.
// So is a site that hides its page.
bool CWebStart::MayStartLobby(const std::string& lobbyPath) const
{
    const stHostingPage page = FindHostingPage(m_site);
    switch (page.kind) {
    case enHostKind::NoSite:
    case enHostKind::ScriptEngine:
        return !m_hostAskedForSafety;
    case enHostKind::HiddenPage:
        return false;
    case enHostKind::WebPage:
        break;
    }
    // Without a program path there is no folder in which to look for the web bases, so a page is
    // refused.
    if (lobbyPath.empty())
        return false;
    // For C:\Lumo\LumoGame.exe this is C:\Lumo\SceneConfig.xml.
    const std::string sceneConfig = LobbyWorkingFolder(lobbyPath) + "\\SceneConfig.xml";
    return IsPageFromWebBases(page.url, ReadSceneWebBases(sceneConfig));
}

STDMETHODIMP CWebStart::get_UserPsw(VARIANT* value) { return GetText(m_fields.userPsw, value); }
STDMETHODIMP CWebStart::put_UserPsw(VARIANT value) { return PutText(value, m_fields.userPsw); }
STDMETHODIMP CWebStart::get_UserName(VARIANT* value) { return GetText(m_fields.userName, value); }
STDMETHODIMP CWebStart::put_UserName(VARIANT value) { return PutText(value, m_fields.userName); }
STDMETHODIMP CWebStart::get_GameName(VARIANT* value) { return GetText(m_fields.gameName, value); }
STDMETHODIMP CWebStart::put_GameName(VARIANT value) { return PutText(value, m_fields.gameName); }
STDMETHODIMP CWebStart::get_DownloadUrl(VARIANT* value) { return GetText(m_fields.downloadUrl, value); }
STDMETHODIMP CWebStart::put_DownloadUrl(VARIANT value) { return PutText(value, m_fields.downloadUrl); }

STDMETHODIMP CWebStart::get_SrvID(LONG* value) { return GetNumber(m_fields.srvId, value); }
STDMETHODIMP CWebStart::put_SrvID(LONG value) { return PutNumber(value, m_fields.srvId); }
STDMETHODIMP CWebStart::get_StartType(LONG* value) { return GetNumber(m_fields.startType, value); }
STDMETHODIMP CWebStart::put_StartType(LONG value) { return PutNumber(value, m_fields.startType); }

STDMETHODIMP CWebStart::GetInterfaceSafetyOptions(REFIID, DWORD* supported, DWORD* enabled)
{
    // Set before the pointers are checked, so even a query that fails marks the host. Nothing
    // clears the flag again during the object's life.
    m_hostAskedForSafety = true;
    if (!supported || !enabled)
        return E_POINTER;
    *supported = *enabled = kUntrustedSafety;
    return S_OK;
}

STDMETHODIMP CWebStart::SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled)
{
    // An option counts only when the mask names it and it is switched on: mask 3 with enabled 1
    // sets the flag, mask 3 with enabled 0 leaves it as it was.
    if (mask & enabled & kUntrustedSafety)
        m_hostAskedForSafety = true;
    return S_OK;
}

STDMETHODIMP CWebStart::SetSite(IUnknown* site)
{
    // The new site is referenced first because it may be the one already held, and releasing that
    // first could destroy it. A null site detaches the control.
    if (site)
        site->AddRef();
    if (m_site)
        m_site->Release();
    m_site = site;
    return S_OK;
}

STDMETHODIMP CWebStart::GetSite(REFIID iid, void** site)
{
    if (!site)
        return E_POINTER;
    *site = nullptr;
    if (!m_site)
        return E_FAIL;
    // The site's QueryInterface adds the reference that the caller then owns.
    return m_site->QueryInterface(iid, site);
}
