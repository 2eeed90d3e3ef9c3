// The input, password and chat font dialogs, the web prompt and the search
// bar: results of OK and Cancel, sizes and places, pictures.
#include "ChooserSupport.h"

#include "ChooserTest.h"
#include "ui/dialogs/DlgChatFont.h"
#include "ui/dialogs/DlgInput.h"
#include "ui/dialogs/DlgPassword.h"
#include "ui/dialogs/DlgSearchBar.h"
#include "ui/dialogs/DlgWebPrompt.h"
#include "ui/skin/SkinConfig.h"
#include "ui/dialogs/SmallDialogResource.h"
#include "ui/skin/UiResource.h"
#include "PromptPlace.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"

namespace {

// Drives real dialogs from inside their own modal loops: each test schedules a callback with
// RunLater, then calls DoModal, and the callback reads the window, takes a picture and clicks a
// button to end the loop. Whatever the callback reads goes into locals captured by reference,
// because the windows are gone once DoModal returns; the checks follow afterwards. The web prompt
// gets a plain child window as its page, and the search bar, which is not modal, records addresses
// in place of opening them. The fixture supplies the main window and the skins.
class SmallDialogs : public SkinnedMainWindowTest<IDD_CHOOSER_MAIN>
{
protected:
    void TearDown() override
    {
        // A colour pop-up left open by a failed test is destroyed before the base class takes down
        // the rest.
        if (HWND popup = FindColourPopup())
            ::DestroyWindow(popup);
        SkinnedMainWindowTest::TearDown();
    }

    static std::string TextOf(HWND window)
    {
        // Longer text is cut to 255 bytes; the zeroed buffer gives an empty string when the call
        // copies nothing.
        char text[256] = {};
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }
    // Paints the window and its children now, then saves its picture.
    static void Capture(HWND window, const char* name)
    {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        WindowPicture(window).Save(name);
    }
    // Sent, not posted, so the button's command has been handled when this returns.
    static void Click(HWND dialog, int id) { ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
};

}  // namespace

TEST_F(SmallDialogs, InputReturnsTheTextOnlyAfterOK)
{
    const struct {
        int button;
        INT_PTR result;
        std::string text;
    } cases[] = {{IDOK, IDOK, "张三丰"}, {IDCANCEL, IDCANCEL, "旧名字"}};
    // Both cases type the same new name. Only with OK does it reach m_strText; after Cancel the
    // member still holds the name passed to the constructor.
    for (const auto& c : cases) {
        CDlgInput input("请输入用户名：", "邀请比赛", "旧名字", main);
        std::string prompt, title;
        // Scheduled before DoModal, which blocks until the click in here ends the dialog.
        RunLater(60, [&] {
            prompt = TextOf(input.GetDlgItem(IDC_INPUT_PROMPT));
            title = TextOf(input);
            ::SetDlgItemTextA(input, IDC_INPUT_EDIT, "张三丰");
            if (c.button == IDOK)
                Capture(input, "dialog-input.bmp");
            Click(input, c.button);
        });
        EXPECT_EQ(c.result, input.DoModal());
        EXPECT_EQ(c.text, input.m_strText);
        EXPECT_EQ("请输入用户名：", prompt);
        EXPECT_EQ("邀请比赛", title);
    }
}

TEST_F(SmallDialogs, PasswordTakesAtMostFourCharacters)
{
    CDlgPassword password("请输入聊天房间的密码：", main);
    password.m_pControlSkin = &sceneSkin;
    password.m_pFrameSkin = &dialogSkin;
    std::string title, okCaption;
    POINT closeAt = {};
    int clientWidth = 0;
    RunLater(60, [&] {
        HWND edit = password.GetDlgItem(IDC_PASSWORD_EDIT);
        // The characters go in as WM_CHAR because an edit control's text limit applies to typed
        // input, not to text set by SetWindowText. Six are sent and the first four stay.
        for (char c : std::string("123456"))
            ::SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
        title = TextOf(password);
        okCaption = TextOf(password.GetDlgItem(IDOK));
        // The button's rectangle comes in screen coordinates, so its corner is converted before it
        // is compared with the client width.
        const RECT close = CWindow::FromHandle(password.GetDlgItem(IDC_SKIN_CLOSE))->GetWindowRect();
        closeAt = POINT{close.left, close.top};
        ::ScreenToClient(password, &closeAt);
        clientWidth = password.GetClientRect().right;
        Capture(password, "dialog-password.bmp");
        Click(password, IDOK);
    });
    EXPECT_EQ(IDOK, password.DoModal());
    EXPECT_EQ("1234", password.m_strPassword);
    EXPECT_EQ("输入密码", title);
    EXPECT_EQ("确定", okCaption);
    // The close button starts 33 pixels from the client area's right edge: in a client area 300
    // wide its left would be 267.
    EXPECT_EQ(clientWidth - 33, closeAt.x);
    EXPECT_EQ(28, closeAt.y);

    // The skin's close button has to act as Cancel and leave the password empty.
    CDlgPassword closed("请输入密码：", main);
    RunLater(60, [&] { Click(closed, IDC_SKIN_CLOSE); });
    EXPECT_EQ(IDCANCEL, closed.DoModal());
    EXPECT_EQ("", closed.m_strPassword);
}

TEST_F(SmallDialogs, ChatFontReturnsTheChosenColourAndSize)
{
    // The two functions are inverses for both sizes: index 0 and 180, index 1 and 240.
    EXPECT_EQ(180, CDlgChatFont::HeightOfSize(0));
    EXPECT_EQ(240, CDlgChatFont::HeightOfSize(1));
    EXPECT_EQ(0, CDlgChatFont::SizeOfHeight(180));
    EXPECT_EQ(1, CDlgChatFont::SizeOfHeight(240));

    CDlgChatFont font(main);
    font.m_clrColour = RGB(0, 0, 139);  // cell 4 of the pop-up
    font.m_nSizeIndex = CDlgChatFont::SizeOfHeight(240);
    font.m_pSkin = &sceneSkin;
    font.SetAnchorRect(200, 200, 240, 220);
    // Filled inside the callback, since the dialog has no window before or after DoModal.
    RECT placed = {};
    bool popupOpened = false;
    RunLater(60, [&] {
        placed = font.GetWindowRect();
        HWND combo = font.GetDlgItem(IDC_FONT_COLOUR);
        ::SendMessageA(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::SendMessageA(combo, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // A nested delay: the pop-up opens in response to the mouse messages above, so it is
        // looked for only after the message loop has run again.
        RunLater(40, [&] {
            HWND popup = FindColourPopup();
            // Remembered for the check after DoModal, as the pop-up no longer exists by then.
            popupOpened = popup != nullptr;
            if (popup) {
                Key(popup, VK_RIGHT);  // cell 0 of the grid
                Key(popup, VK_RIGHT);  // cell 1
                Key(popup, VK_RETURN);
            }
            // One more delay lets the pop-up close and the chosen colour arrive before the picture
            // and the OK click.
            RunLater(40, [&] {
                Capture(font, "dialog-chat-font.bmp");
                Click(font, IDOK);
            });
        });
    });
    EXPECT_EQ(IDOK, font.DoModal());
    EXPECT_TRUE(popupOpened);
    // The colour of cell 1, reached by two steps to the right; the starting colour of cell 4 has
    // been replaced.
    EXPECT_EQ(RGB(0, 64, 64), font.m_clrColour);
    EXPECT_EQ(1, font.m_nSizeIndex);
    // The dialog opens 2 pixels right of the anchor's left edge and 18 below its top: 200 + 2 and
    // 200 + 18.
    EXPECT_EQ(202, placed.left);
    EXPECT_EQ(218, placed.top);

    CDlgChatFont cancelled(main);
    cancelled.m_clrColour = RGB(1, 2, 3);
    cancelled.m_pSkin = &sceneSkin;
    RunLater(60, [&] { Click(cancelled, IDCANCEL); });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_EQ(RGB(1, 2, 3), cancelled.m_clrColour);
    // The skin pointer is cleared by the time DoModal returns, so a caller that runs the dialog
    // again has to set it again.
    EXPECT_EQ(nullptr, cancelled.m_pSkin);
}

TEST_F(SmallDialogs, ChatFontNearTheScreenEdgesStaysInTheWorkArea)
{
    RECT work;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    CDlgChatFont font(main);
    // An anchor 10 by 20 pixels in the bottom right corner of the work area, leaving no room to
    // the right or below.
    font.SetAnchorRect(work.right - 10, work.bottom - 20, work.right, work.bottom);
    RECT placed = {};
    RunLater(60, [&] {
        placed = font.GetWindowRect();
        Click(font, IDCANCEL);
    });
    font.DoModal();
    EXPECT_EQ(work.right - work.left, placed.right) << "pushed left inside the work area";
    // The usual top would be 18 below the anchor's top. As that does not fit, the dialog moves up
    // by its own height plus 25: with a work area ending at 1040 and a height of 100, 1020 + 18 -
    // 100 - 25 = 913.
    EXPECT_EQ(work.bottom - 20 + 18 - (placed.bottom - placed.top) - 25, placed.top) << "opens above the button";
}

namespace {

// The browser page as the hall gives it: here a plain child window that
// records where it is sent.
class FakeBrowser : public IWebPage
{
public:
    // The prompt takes ownership of the browser, so the calls go to a list that belongs to the
    // test and must outlive the prompt.
    explicit FakeBrowser(std::vector<std::string>* calls) : m_calls(calls) {}
    BOOL CreatePage(HWND parent) override
    {
        // Created without WS_VISIBLE and at 10 by 10, so the size found later is the one the
        // prompt gave it.
        m_hPage = ::CreateWindowExA(0, "STATIC", "网页", WS_CHILD | WS_BORDER, 0, 0, 10, 10, parent, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
        return m_hPage != nullptr;
    }
    HWND GetPageWindow() const override { return m_hPage; }
    void Navigate(const std::string& url, BOOL force, const char* postData) override
    {
        // One line per call: address, force flag, post data, with "-" standing for a null pointer.
        m_calls->push_back(url + " " + std::to_string(force) + " " + (postData ? postData : "-"));
    }

private:
    std::vector<std::string>* m_calls;
    HWND m_hPage = nullptr;
};

}  // namespace

TEST_F(SmallDialogs, WebPromptSizesItselfToThePage)
{
    std::vector<std::string> calls;
    CDlgWebPrompt prompt(main, std::make_unique<FakeBrowser>(&calls));
    // Zero width and height name no size, so the prompt falls back to a page of 300 by 100.
    prompt.SetPage(stWebPromptPage{"http://127.0.0.1/notice.htm", 0, 0});
    RECT window = {}, page = {}, ok = {};
    std::string title;
    MINMAXINFO limits = {};
    LRESULT corner = 0, left = 0, caption = 0;
    RunLater(80, [&] {
        window = prompt.GetWindowRect();
        HWND pageWindow = ::GetWindow(prompt, GW_CHILD);
        // The dialog has other children too, so the page window is found by its title. The loop
        // also ends when no child is left.
        while (pageWindow && TextOf(pageWindow) != "网页")
            pageWindow = ::GetWindow(pageWindow, GW_HWNDNEXT);
        ::GetWindowRect(pageWindow, &page);
        ::MapWindowPoints(nullptr, prompt, reinterpret_cast<POINT*>(&page), 2);
        ::GetWindowRect(prompt.GetDlgItem(IDOK), &ok);
        ::MapWindowPoints(nullptr, prompt, reinterpret_cast<POINT*>(&ok), 2);
        title = TextOf(prompt);
        // The limits are asked for directly, without dragging the window.
        prompt.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        // WM_NCHITTEST takes screen coordinates. The three points are just inside the bottom right
        // corner, on the left edge at half height, and in the upper band that serves as the
        // caption.
        corner = prompt.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.right - 3, window.bottom - 3));
        left = prompt.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left, (window.top + window.bottom) / 2));
        caption = prompt.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(window.left + 100, window.top + 20));
        ::ShowWindow(pageWindow, SW_SHOW);
        Capture(prompt, "dialog-web-prompt.bmp");
        Click(prompt, IDOK);
    });
    EXPECT_EQ(IDOK, prompt.DoModal());
    // The frame adds 28 to the page's width and 108 to its height: 300 + 28 and 100 + 108. The
    // second prompt below follows the same sum, 500 + 28 and 300 + 108.
    EXPECT_EQ(328, window.right - window.left);
    EXPECT_EQ(208, window.bottom - window.top);
    EXPECT_EQ((RECT{15, 63, 315, 163}), page);
    EXPECT_EQ(208 - 37, ok.top);
    EXPECT_EQ(22, ok.bottom - ok.top);
    // The button is centred: the space left over is twice its left edge. A button 68 wide would
    // start at 130.
    EXPECT_EQ(328 - (ok.right - ok.left), ok.left * 2);
    EXPECT_EQ("提示信息", title);
    // The minimum for resizing is wider than the 328 pixels at which the prompt opens for a page
    // without a size.
    EXPECT_EQ(350, limits.ptMinTrackSize.x);
    EXPECT_EQ(200, limits.ptMinTrackSize.y);
    EXPECT_EQ(HTBOTTOMRIGHT, corner);
    EXPECT_EQ(HTLEFT, left);
    EXPECT_EQ(HTCAPTION, caption);
    // An ASSERT, because the next lines index the first two calls.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ("http://127.0.0.1/notice.htm 0 -", calls[0]);
    EXPECT_EQ(calls[0], calls[1]) << "shown: navigated again";

    CDlgWebPrompt closed(main, std::make_unique<FakeBrowser>(&calls));
    closed.SetPage(stWebPromptPage{"http://127.0.0.1/a.htm", 500, 300});
    RECT big = {};
    RunLater(80, [&] {
        big = closed.GetWindowRect();
        Click(closed, IDC_SKIN_CLOSE);
    });
    EXPECT_EQ(IDCANCEL, closed.DoModal());
    EXPECT_EQ(528, big.right - big.left);
    EXPECT_EQ(408, big.bottom - big.top);
}

// Run modally, as the lobby's closing page is: whatever size the page
// names, the prompt and its OK button lie within the work area of the
// monitor it shows on. A size of 0 or less names no size.
TEST_F(SmallDialogs, WebPromptStaysWithinTheWorkArea)
{
    const struct {
        const char* name;
        int pageWidth, pageHeight;
        int width, height;  // of the prompt; 0 for the work area's
    } cases[] = {
        {"negative", -1, -1, 328, 208},
        {"larger than the screen", 30000, 30000, 0, 0},
        {"wide, no height", 30000, 0, 0, 208},
    };
    for (const auto& c : cases) {
        std::vector<std::string> calls;
        CDlgWebPrompt prompt(main, std::make_unique<FakeBrowser>(&calls));
        // The cases cover a size below zero, one too large both ways, and one too large in width
        // while the height falls back to its default of 208.
        prompt.SetPage(stWebPromptPage{"http://127.0.0.1/closing.htm", c.pageWidth, c.pageHeight});
        stPromptPlace place = {};
        RunLater(0, [&] {
            // Read before the click, while the prompt still has a window.
            place = ReadPromptPlace(prompt);
            Click(prompt, IDOK);
        });
        EXPECT_EQ(IDOK, prompt.DoModal()) << c.name;
        // An empty result means the place is as expected; the case name tells which row failed.
        EXPECT_EQ("", PromptPlaceFault(place, c.width, c.height)) << c.name;
    }
}

namespace {

// Replaces the one step that would leave the process, so the finished address can be compared and
// no browser starts.
class RecordingSearchBar : public CDlgSearchBar
{
public:
    using CDlgSearchBar::CDlgSearchBar;
    std::vector<std::string> opened;

protected:
    void OpenInShell(const std::string& address) override { opened.push_back(address); }
};

}  // namespace

TEST_F(SmallDialogs, SearchBarOpensTheSearchAndKeepsOnlyRealText)
{
    main.ShowWindow(SW_SHOW);
    main.SetWindowPos(nullptr, 100, 100, 400, 120, SWP_NOZORDER);
    RecordingSearchBar bar(main);
    // The encoded search text takes the place of %s.
    bar.SetSearchPattern("http://127.0.0.1/search?p=%s");
    ASSERT_TRUE(bar.Create(main));
    bar.SetWindowPos(nullptr, 10, 10, 300, 32, SWP_NOZORDER | SWP_SHOWWINDOW);
    PumpMessages(50);
    HWND edit = bar.GetDlgItem(IDC_SEARCH_EDIT);
    RECT editRect;
    ::GetWindowRect(edit, &editRect);
    ::MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&editRect), 2);
    // The edit takes the bar's width less 98: 300 - 98 = 202, from 29 to 231.
    EXPECT_EQ((RECT{29, 9, 29 + 300 - 98, 23}), editRect);
    RECT button;
    ::GetWindowRect(bar.GetDlgItem(IDOK), &button);
    ::MapWindowPoints(nullptr, bar, reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ((RECT{240, 7, 288, 25}), button) << "the button bitmap's size";

    ::SetWindowTextA(edit, "　 ");
    // The text is one full-width and one ordinary space. Both count as blank, so nothing opens and
    // the edit is emptied.
    bar.SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(bar.opened.empty());
    EXPECT_EQ("", TextOf(edit));

    ::SetWindowTextA(edit, "中国 象棋");
    bar.SendMessage(WM_COMMAND, IDOK);
    // The text is encoded as its GBK bytes, two for each character, and the space between the
    // words is dropped: four characters give eight escapes.
    EXPECT_EQ((std::vector<std::string>{"http://127.0.0.1/search?p=%D6%D0%B9%FA%CF%F3%C6%E5"}), bar.opened);
    EXPECT_TRUE(bar.IsWindowVisible()) << "the bar stays";
    // Escape in a dialog arrives as IDCANCEL, which must not close a bar that is part of the main
    // window.
    bar.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(::IsWindow(bar));
    // Screen point 0,0 lies outside the bar, yet the answer is still the client area.
    EXPECT_EQ(HTCLIENT, bar.SendMessage(WM_NCHITTEST, 0, 0));
    bar.Invalidate();
    PumpMessages(50);
    Capture(bar, "search-bar.bmp");
    bar.DestroyWindow();
}
