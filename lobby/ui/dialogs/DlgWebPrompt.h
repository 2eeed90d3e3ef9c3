// A modal, resizable prompt that shows one web page (the start message
// after login, the hall's notices) with minimise, close and OK.
#pragma once

#include <memory>
#include <string>

#include "ui/dialogs/WebPage.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

// A page of the main window: its address and size as the portal's
// configuration names it (0 or less means the default, 300 by 100; the
// prompt keeps itself on the screen whatever it says).
struct stWebPromptPage
{
    std::string strUrl;
    int nWidth = 0;
    int nHeight = 0;
};

class CDlgWebPrompt : public CSkinDialog
{
public:
    static constexpr int kMinWidth = 350;
    static constexpr int kMinHeight = 200;

    CDlgWebPrompt(HWND parent, std::unique_ptr<IWebPage> browser);

    void SetPage(const stWebPromptPage& page);
    // Sized to the page (once it has its browser) and centred over the
    // owner, within the work area of the monitor there.
    void PlaceOverOwner();

    const std::string& GetUrl() const { return m_strUrl; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT code, UINT id, HWND control) override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    LRESULT OnNcHitTest(POINT screenPoint) override;
    void OnPaint() override;

private:
    void SkinButtons();
    void Layout(int width, int height);
    void OnShowWindow();

    CSkinButton m_btnMinimize;
    CSkinButton m_btnClose;
    CSkinButton m_btnOK;
    std::unique_ptr<IWebPage> m_pBrowser;
    std::string m_strUrl;
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;
};
