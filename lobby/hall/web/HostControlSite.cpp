/*
 * Answers the browser control's questions about its host, above all which object a page gets as
 * window.external. InstallWebExternal stores the script object and the address test in one
 * process-wide record that every site shares. When the control asks, GetExternal reads the address
 * of the page shown at that moment, runs the test on it and returns either the script object or
 * the nameless one.
 */
#include "hall/web/HostControlSite.h"

#include <exdisp.h>

#include "hall/web/HostScriptObject.h"
#include "net/util/LobbyText.h"

namespace {

struct WebExternal
{
    // Borrowed: it is stored without AddRef, so the installer's own reference has to keep it
    // alive.
    IDispatch* pScript = nullptr;
    PortalPageTest isPortalPage;
    CNamelessScriptObject nameless;
};

WebExternal& TheWebExternal()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static WebExternal external;
    return external;
}

}  // namespace

void InstallWebExternal(IDispatch* script, PortalPageTest isPortalPage)
{
    WebExternal& external = TheWebExternal();
    external.pScript = script;
    external.isPortalPage = std::move(isPortalPage);
}

STDMETHODIMP CHostControlSite::QueryInterface(REFIID id, void** object)
{
    // The handler is a member and not a base of the site, so the base class cannot find it. The
    // reference is taken on the site, because the handler's AddRef and Release forward there.
    if (object && id == IID_IDocHostUIHandler) {
        *object = static_cast<IDocHostUIHandler*>(&m_uiHandler);
        AddRef();
        return S_OK;
    }
    return COleControlSite::QueryInterface(id, object);
}

STDMETHODIMP CHostControlSite::CUIHandler::GetHostInfo(DOCHOSTUIINFO* info)
{
    if (!info)
        return E_POINTER;
    info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER;
    info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    return S_OK;
}

STDMETHODIMP CHostControlSite::CUIHandler::GetExternal(IDispatch** result)
{
    if (!result)
        return E_POINTER;
    WebExternal& external = TheWebExternal();
    // The address is read only when both a script object and a test are installed. The caller
    // releases what it gets, hence the AddRef below for either object.
    const bool portal = external.pScript && external.isPortalPage && external.isPortalPage(m_site.GetPageAddress());
    *result = portal ? external.pScript : static_cast<IDispatch*>(&external.nameless);
    (*result)->AddRef();
    return S_OK;
}

std::string CHostControlSite::GetPageAddress() const
{
    Microsoft::WRL::ComPtr<IWebBrowser2> browser;
    IOleObject* control = GetControl();
    BSTR location = nullptr;
    if (!control || FAILED(control->QueryInterface(IID_PPV_ARGS(&browser))) ||
        FAILED(browser->get_LocationURL(&location)) || !location)
        return std::string();
    // The BSTR belongs to this method, so it is copied into a string before being freed.
    const std::string address = LobbyFromWide(location, ::SysStringLen(location));
    ::SysFreeString(location);
    return address;
}
