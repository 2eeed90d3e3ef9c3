// The toolkit's web prompt with the real page: the browser dialog made
// inside the prompt, placed where the prompt lays out its page, and sent to
// the prompt's address.
#include "ComTestSupport.h"

#include <memory>

#include "WindowPicture.h"  // RunLater
#include "hall/web/DlgWebBrowser.h"
#include "ui/dialogs/DlgWebPrompt.h"

// Runs a modal prompt around a real browser dialog and measures both from inside the prompt's own
// message loop. The fixture starts OLE after the base set-up and ends it before the base
// tear-down, so the browser lives within that span.
class WebPromptPage : public ComTest
{
protected:
    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
    }
    void TearDown() override
    {
        ::OleUninitialize();
        ComTest::TearDown();
    }
};

TEST_F(WebPromptPage, ThePromptHostsTheBrowserDialog)
{
    auto owned = std::make_unique<CDlgWebBrowser>(nullptr, FALSE);
    // The prompt takes ownership in the next line; this plain pointer stays usable only while the
    // prompt lives.
    CDlgWebBrowser* page = owned.get();
    CDlgWebPrompt prompt(nullptr, std::move(owned));
    // Zero width and height name no size of their own; the checks below expect a page of 300 by
    // 100.
    prompt.SetPage(stWebPromptPage{"http://127.0.0.1:1/notice.htm", 0, 0});
    RECT pageRect = {}, browserRect = {};
    std::string url;
    // Queued before DoModal, which returns only once this callback has ended the dialog.
    RunLater(80, [&] {
        ::GetWindowRect(page->GetPageWindow(), &pageRect);
        ::MapWindowPoints(nullptr, prompt, reinterpret_cast<POINT*>(&pageRect), 2);
        ::GetWindowRect(page->GetBrowserWindow(), &browserRect);
        ::MapWindowPoints(nullptr, page->GetPageWindow(), reinterpret_cast<POINT*>(&browserRect), 2);
        url = page->GetCurrentUrl();
        prompt.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, prompt.DoModal());
    EXPECT_EQ(::GetParent(page->GetBrowserWindow()), page->GetPageWindow());
    EXPECT_EQ(15, pageRect.left);
    EXPECT_EQ(63, pageRect.top);
    EXPECT_EQ(300, pageRect.right - pageRect.left);
    EXPECT_EQ(100, pageRect.bottom - pageRect.top);
    EXPECT_EQ(0, browserRect.left);
    EXPECT_EQ(0, browserRect.top);
    EXPECT_EQ(300, browserRect.right) << "the unframed browser fills the page";
    EXPECT_EQ(100, browserRect.bottom);
    EXPECT_EQ("http://127.0.0.1:1/notice.htm", url);
}
