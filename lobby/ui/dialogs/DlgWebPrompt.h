// A modal, resizable prompt that shows one web page (the start message
// after login, the hall's notices) with minimise, close and OK.
#pragma once

#include <memory>
#include <string>

#include "ui/dialogs/WebPage.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinDialog.h"

// A page of the main window: its address and size (0 means the default,
// 300 by 100).
struct stWebPromptPage
{
    std::string strUrl;
    WORD nWidth = 0;
    WORD nHeight = 0;
};

class CDlgWebPrompt : public CSkinDialog
{
public:
    static constexpr int kMinWidth = 350;
    static constexpr int kMinHeight = 200;

    CDlgWebPrompt(HWND parent, std::unique_ptr<IWebPage> browser);

    void SetPage(const stWebPromptPage& page);

    const std::string& GetUrl() const { return m_strUrl; }
    WORD GetPageWidth() const { return m_nPageWidth; }
    WORD GetPageHeight() const { return m_nPageHeight; }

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
    WORD m_nPageWidth = 0;
    WORD m_nPageHeight = 0;
};
