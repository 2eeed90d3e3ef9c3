// The one window through which the lobby shows web pages inside its own
// windows: the hall page and the advertisement, the login dialog's news,
// room web views, the web prompt, the figure pages. A plain child dialog
// (template 129) that hosts the web browser control through the lobby's
// own control site and, when framed, draws a nine-piece picture frame
// around it (only the hall page is framed).
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <oleidl.h>

#include <array>
#include <string>

#include "Dialog.h"
#include "GdiObject.h"
#include "hall/web/WebFrameLayout.h"
#include "ui/dialogs/WebPage.h"

class CHostControlSite;

class CDlgWebBrowser : public CDialog, public IWebPage
{
public:
    // The header text sent with every post body, as the portal's pages
    // expect it (three blanks after each colon).
    static constexpr const char* kPostHeaders =
        "Content-Type:   application/x-www-form-urlencoded\r\nContent-Encoding:   gzip\r\n";
    // Gap between a framed page's border and its browser.
    static constexpr int kFrameInset = 4;

    CDlgWebBrowser(HWND parent, BOOL framed);
    ~CDlgWebBrowser() override;

    // IWebPage
    BOOL CreatePage(HWND parent) override { return Create(parent); }
    HWND GetPageWindow() const override { return m_hWnd; }
    // Does nothing when the address is the current one (ignoring case) and
    // force is FALSE; a post body, whatever its length, goes as form data.
    void Navigate(const std::string& url, BOOL force, const char* postData) override;

    const std::string& GetCurrentUrl() const { return m_strCurrentUrl; }
    BOOL IsFramed() const { return m_bFramed; }
    // The browser control's window while it is active, else null.
    HWND GetBrowserWindow() const;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int width, int height) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }
    void OnDestroy() override;
    // The dialog is a child page: Enter and Escape do not end it.
    void OnOK() override {}
    void OnCancel() override {}

    // Hands the navigation to the control; the variants are as
    // IWebBrowser2::Navigate2 takes them. Tests record here.
    virtual HRESULT Navigate2(VARIANT* url, VARIANT* flags, VARIANT* targetFrame, VARIANT* postData,
                              VARIANT* headers);
    // The control's Visible property.
    void SetBrowserVisible(bool visible);
    // The control itself, or null when it could not be made.
    IOleObject* GetBrowserControl() const;

private:
    void LoadFrame();
    void PlaceBrowser(int width, int height);

    BOOL m_bFramed;
    std::string m_strCurrentUrl;
    CHostControlSite* m_pSite = nullptr;  // one reference, released when the window goes
    std::array<CBitmap, FRAME_PIECE_COUNT> m_frameBitmaps;
    std::array<stFrameSize, FRAME_PIECE_COUNT> m_frameSizes{};
    RECT m_frameRect = {};
};
