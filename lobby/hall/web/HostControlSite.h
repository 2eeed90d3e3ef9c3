// The site of every web browser control of the lobby: an OLE control site
// that also answers the browser's IDocHostUIHandler, so that pages have no
// 3-D border, add no menus or tool bars, and find the lobby's script object
// as window.external - but only pages on the portal's hosts. Any other page
// (a link followed out of the portal, an advertisement's target) gets an
// object that knows no name.
#pragma once

#include <mshtmhst.h>

#include <functional>
#include <string>

#include "hall/web/OleControlSite.h"

// Tells whether a page's address lies on one of the portal's hosts.
using PortalPageTest = std::function<bool(const std::string& pageAddress)>;

// Installs, once at start-up, the script object that portal pages get and
// the test of their addresses. The caller keeps the script object for the
// life of the process. Until then every page gets the nameless object.
void InstallWebExternal(IDispatch* script, PortalPageTest isPortalPage);

class CHostControlSite : public COleControlSite
{
public:
    CHostControlSite() : m_uiHandler(*this) {}

    // Adds IDocHostUIHandler to the site's interfaces.
    STDMETHODIMP QueryInterface(REFIID id, void** object) override;

protected:
    // The address of the page the control shows now (empty when none).
    virtual std::string GetPageAddress() const;

private:
    // The handler lives inside the site and counts with it: its frame and
    // the handler both have an EnableModeless of their own.
    class CUIHandler : public IDocHostUIHandler
    {
    public:
        explicit CUIHandler(CHostControlSite& site) : m_site(site) {}

        STDMETHODIMP QueryInterface(REFIID id, void** object) override { return m_site.QueryInterface(id, object); }
        STDMETHODIMP_(ULONG) AddRef() override { return m_site.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_site.Release(); }

        // The browser's own context menu.
        STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
        // No 3-D border; double clicks as usual.
        STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
        // The lobby's windows show their own interface: no menus or tool bars.
        STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                            IOleInPlaceUIWindow*) override
        {
            return S_OK;
        }
        STDMETHODIMP HideUI() override { return S_OK; }
        STDMETHODIMP UpdateUI() override { return S_OK; }
        STDMETHODIMP EnableModeless(BOOL) override { return E_NOTIMPL; }
        STDMETHODIMP OnDocWindowActivate(BOOL) override { return E_NOTIMPL; }
        STDMETHODIMP OnFrameWindowActivate(BOOL) override { return E_NOTIMPL; }
        STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return E_NOTIMPL; }
        STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
        STDMETHODIMP GetOptionKeyPath(LPOLESTR*, DWORD) override { return E_NOTIMPL; }
        STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget**) override { return E_NOTIMPL; }
        // The script object for a portal page, the nameless one for any other.
        STDMETHODIMP GetExternal(IDispatch** external) override;
        STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR*) override { return E_NOTIMPL; }
        STDMETHODIMP FilterDataObject(IDataObject*, IDataObject**) override { return E_NOTIMPL; }

    private:
        CHostControlSite& m_site;
    };

    CUIHandler m_uiHandler;
};
