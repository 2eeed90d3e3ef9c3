// A page of the hall shown without a web engine: a child dialog (template
// 129) that keeps the address it was sent to and paints a plain sheet with
// the page's address. It stands behind the toolkit's IWebPage
// interface, so the main window and its callers do not change when the
// embedded browser takes its place.
#pragma once

#include <string>

#include "Dialog.h"
#include "ui/dialogs/WebPage.h"

class CPlainWebPage : public CDialog, public IWebPage
{
public:
    CPlainWebPage();

    BOOL CreatePage(HWND parent) override;
    HWND GetPageWindow() const override { return m_hWnd; }
    void Navigate(const std::string& url, BOOL force, const char* postData) override;

    const std::string& GetUrl() const { return m_strUrl; }
    const std::string& GetPostData() const { return m_strPostData; }
    int GetNavigationCount() const { return m_nNavigations; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(HDC) override { return TRUE; }

private:
    std::string m_strUrl;
    std::string m_strPostData;
    int m_nNavigations = 0;
};
