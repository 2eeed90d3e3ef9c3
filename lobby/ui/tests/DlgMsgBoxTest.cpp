// The skinned message box and the user-message entry points: buttons per
// style, Enter, Escape, the countdown, captions, layout, the boss key; the
// forwarders to the main window.
#include <gtest/gtest.h>

#include "ui/dialogs/DlgHotKey.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "ui/dialogs/SkinnedUserMessages.h"
#include "ui/skin/SkinConfig.h"
#include "UiTest.h"
#include "UiTestSupport.h"
#include "net/util/UserMessage.h"
#include "WindowPicture.h"

namespace {

// Message boxes asked for through the forwarders are the skinned ones, as in the lobby.
const bool g_skinnedMessages = (InstallSkinnedUserMessages(), true);

// A button as the user sees it. The comparison operator lets whole vectors of buttons be compared,
// which checks ids, captions and order in one step.
struct ButtonSeen
{
    int id;
    std::string text;
    bool operator==(const ButtonSeen& other) const { return id == other.id && text == other.text; }
};

// The visible push buttons of the box other than its close button, left to right.
std::vector<ButtonSeen> VisibleButtons(HWND box)
{
    // Each button is paired with its left edge, because the child list comes in z-order, which
    // need not be the order on the screen.
    std::vector<std::pair<int, ButtonSeen>> found;
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        const int id = ::GetDlgCtrlID(child);
        // 1010 is the close button. IsWindowVisible also requires visible parents, so a box that
        // is not shown yet yields an empty list.
        if (id == 1010 || !::IsWindowVisible(child))
            continue;
        char text[32] = {};
        ::GetWindowTextA(child, text, sizeof text);
        RECT rect;
        ::GetWindowRect(child, &rect);
        found.push_back({rect.left, ButtonSeen{id, text}});
    }
    // The left edges are screen coordinates, which is enough because only their order counts.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ButtonSeen> buttons;
    for (const auto& entry : found)
        buttons.push_back(entry.second);
    return buttons;
}

// Posts the key so that it passes through the box's modal message loop, as typed keys do; a sent
// message would go past the loop to the window procedure. The second lParam has the bits that mark
// a release.
void PressKey(HWND window, UINT key)
{
    ::PostMessageA(window, WM_KEYDOWN, key, 1);
    ::PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

// The message box as the lobby has it: a main window whose two skins the
// box takes crosswise.
class SkinMsgBox : public SkinnedMainWindowTest<IDD_TEST_MAIN>
{
protected:
    void SetUp() override
    {
        SkinnedMainWindowTest::SetUp();
        // The flag is a global that outlives a test, so it is cleared before and after each one;
        // left set, it would keep the boxes of later tests hidden.
        g_bBossHidden = FALSE;
    }
    void TearDown() override
    {
        g_bBossHidden = FALSE;
        SkinnedMainWindowTest::TearDown();
    }
};

}  // namespace

TEST_F(SkinMsgBox, ButtonsAndEnterResultPerStyle)
{
    // Shared by MB_OK and by types 7 and 15, which show the same single OK button.
    const std::vector<ButtonSeen> ok = {{IDOK, "确 定"}};
    // Where there are buttons, Enter gives the leftmost one's id. Type -1 shows none, yet Enter
    // still ends the box with IDOK.
    const struct {
        int type;
        std::vector<ButtonSeen> buttons;
        INT_PTR enter;
    } cases[] = {
        {MB_OK, ok, IDOK},
        {MB_OKCANCEL, {{IDOK, "确 定"}, {IDCANCEL, "取 消"}}, IDOK},
        {MB_ABORTRETRYIGNORE, {{IDABORT, "退 出"}, {IDRETRY, "重 试"}, {IDIGNORE, "忽 略"}}, IDABORT},
        {MB_YESNOCANCEL, {{IDYES, "是"}, {IDNO, "否"}, {IDCANCEL, "取 消"}}, IDYES},
        {MB_YESNO | MB_ICONQUESTION, {{IDYES, "是"}, {IDNO, "否"}}, IDYES},
        {MB_RETRYCANCEL, {{IDRETRY, "重 试"}, {IDCANCEL, "取 消"}}, IDRETRY},
        {7, ok, IDOK},
        {15, ok, IDOK},
        {-1, {}, IDOK},
    };
    for (const auto& c : cases) {
        CDlgMsgBox box("", "按回车键", "提示", nullptr, c.type, 0);
        std::vector<ButtonSeen> seen;
        // Has to be scheduled before DoModal, which does not return until the box ends. The
        // callback runs inside the box's own message loop and writes to the locals by reference.
        RunLater(50, [&] {
            seen = VisibleButtons(box);
            PressKey(box, VK_RETURN);
        });
        EXPECT_EQ(c.enter, box.DoModal()) << "type " << c.type;
        EXPECT_TRUE(seen == c.buttons) << "type " << c.type << ": " << seen.size() << " buttons";
    }
}

TEST_F(SkinMsgBox, ButtonsEndTheBoxWithTheirIds)
{
    const struct {
        int type;
        int pressed;
        INT_PTR result;
    } cases[] = {
        {MB_YESNOCANCEL, IDNO, IDNO}, {MB_YESNOCANCEL, IDCANCEL, IDCANCEL}, {MB_ABORTRETRYIGNORE, IDIGNORE, IDIGNORE},
        {MB_OK, 1010, IDCANCEL},  // the close button cancels
    };
    for (const auto& c : cases) {
        CDlgMsgBox box("", "按按钮", "提示", nullptr, c.type, 0);
        // BM_CLICK makes the button behave as if pressed, without depending on the cursor or on
        // the box being in front.
        RunLater(50, [&] { ::SendMessageA(box.GetDlgItem(c.pressed), BM_CLICK, 0, 0); });
        EXPECT_EQ(c.result, box.DoModal()) << "type " << c.type << ", button " << c.pressed;
    }
}

TEST_F(SkinMsgBox, EscapeLeavesTheBoxOpen)
{
    CDlgMsgBox box("", "Escape 不关闭这个对话框。", nullptr, nullptr, MB_YESNOCANCEL, 0);
    bool openAfterEscape = false;
    RunLater(50, [&] {
        PressKey(box, VK_ESCAPE);
        // The key is only posted, so a second callback looks at the box 200 ms later, once the key
        // has been handled. It then ends the box through a button, since Escape is expected not
        // to.
        RunLater(200, [&] {
            openAfterEscape = box.IsWindowVisible();
            WindowPicture(box).Save("msgbox.bmp");
            ::SendMessageA(box.GetDlgItem(IDNO), BM_CLICK, 0, 0);
        });
    });
    // IDNO comes from the button click in the inner callback; a box closed as cancelled would not
    // return it.
    EXPECT_EQ(IDNO, box.DoModal());
    EXPECT_TRUE(openAfterEscape);
}

namespace {
// The two numbers are equal when no blank row lies between the first and last inked ones. Ink in
// rows 6, 7 and 9 gives rows 3 but height 4.
struct CaptionInk
{
    int rows = 0;    // rows that hold ink
    int height = 0;  // from the first of them to the last
};

// Where the button's caption inks it: a picture of the button with its
// caption against one without it.
CaptionInk CaptionInkOf(HWND button)
{
    const WindowPicture withCaption(button);
    // The caption is kept so that it can be put back after the second picture; the caller
    // photographs the whole box afterwards.
    char caption[32] = {};
    ::GetWindowTextA(button, caption, sizeof caption);
    ::SetWindowTextA(button, "");
    ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // RDW_UPDATENOW has painted the button before this line, so the picture shows it without its
    // caption. Border and face are the same in both pictures and drop out of the comparison.
    const WindowPicture without(button);
    ::SetWindowTextA(button, caption);
    CaptionInk ink;
    int top = -1;
    for (int y = 0; y < withCaption.Height(); ++y) {
        for (int x = 0; x < withCaption.Width(); ++x) {
            if (withCaption.Pixel(x, y) != without.Pixel(x, y)) {
                if (top < 0)
                    top = y;
                ++ink.rows;
                // Counts both end rows: with the first ink in row 6, ink in row 17 makes the
                // height 12.
                ink.height = y - top + 1;
                // One differing pixel is enough to make the row count, so the rest of it is
                // skipped.
                break;
            }
        }
    }
    return ink;
}
}  // namespace

// The captions are 12-pixel text. A font that loses the top strokes of "是"
// and "否" at that size leaves blank rows inside them and shows only their
// lower halves, so the buttons read as other characters.
TEST_F(SkinMsgBox, YesAndNoCaptionsAreWholeAt12Pixels)
{
    CDlgMsgBox box("", "是否继续?", nullptr, nullptr, MB_YESNO, 0);
    // Both start at zero rows, so the check for 10 rows fails if the callback never measured the
    // buttons.
    CaptionInk yes, no;
    RunLater(200, [&] {
        yes = CaptionInkOf(box.GetDlgItem(IDYES));
        no = CaptionInkOf(box.GetDlgItem(IDNO));
        WindowPicture(box).Save("msgbox-yesno.bmp");
        box.EndDialog(IDNO);
    });
    box.DoModal();
    for (const auto& [caption, ink] : {std::pair{"是", yes}, std::pair{"否", no}}) {
        EXPECT_GE(ink.rows, 10) << caption << ": most of the 12-pixel cell";
        EXPECT_EQ(ink.height, ink.rows) << caption << ": no blank row inside the glyph";
    }
}

namespace {
// What a box shows of its text and caption.
struct BoxSeen
{
    int textContrast = 0;
    int captionContrast = 0;
    int captionInkWidth = 0;  // from the caption's first inked column to its last
};

// Runs the box modally, measures it from a callback while it is open, saves its picture and ends
// it. The box must not have been shown yet, and the result is complete when DoModal returns.
BoxSeen ShowBox(CDlgMsgBox& box, const std::string& pictureName)
{
    BoxSeen seen;
    RunLater(200, [&] {
        const WindowPicture picture(box);
        const RECT client = WindowPicture::AreaOf(box, box);
        // GetTextRect is relative to the client area, while the picture covers the window, so the
        // rectangle is shifted by the client area's place in the picture.
        RECT text = box.GetTextRect();
        ::OffsetRect(&text, client.left, client.top);
        seen.textContrast = picture.InkContrast(text);
        // The caption's place in the top band.
        const RECT caption = {client.left + 85, client.top + 25, client.right - 35, client.top + 45};
        seen.captionContrast = picture.InkContrast(caption);
        // Ink: what differs from the band beside the caption, row by row.
        int first = -1, last = -1;
        // Goes column by column and compares each pixel with the one in the same row just left of
        // the caption area, so a band whose colour changes from top to bottom does not count as
        // ink.
        for (int x = caption.left; x < caption.right; ++x)
            for (int y = caption.top; y < caption.bottom; ++y)
                if (picture.Pixel(x, y) != picture.Pixel(caption.left - 2, y)) {
                    // The first inked column is kept once found, while last moves on with every
                    // later one.
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        // Both end columns count: ink from column 100 to 159 is 60 wide. Without any ink the width
        // is 0.
        seen.captionInkWidth = first < 0 ? 0 : last - first + 1;
        picture.Save(pictureName);
        box.EndDialog(IDOK);
    });
    box.DoModal();
    return seen;
}
}  // namespace

// Without skin files (an upgrade agent started from a folder that has none)
// the box is a plain dialog face on which its text and its caption read.
TEST_F(SkinMsgBox, WithoutSkinsTextAndCaptionRead)
{
    // The box gets its skins from the main window, so taking that away leaves it without any.
    app.m_pMainWnd = nullptr;
    CDlgMsgBox box("", "升级失败,请重试!", "Lumo游戏升级程序", nullptr, MB_OK, -1);
    const BoxSeen seen = ShowBox(box, "msgbox-unskinned.bmp");
    EXPECT_GE(seen.textContrast, 100);
    EXPECT_GE(seen.captionContrast, 100);
}

// A caption longer than a 200-pixel box has room for widens the box, with a
// skin or without: the longer caption shows more.
TEST_F(SkinMsgBox, LongCaptionsShowWhole)
{
    // The skinned round has to come first, because the second one clears the main window pointer
    // and nothing in the loop sets it again.
    for (const bool skinned : {true, false}) {
        if (!skinned)
            app.m_pMainWnd = nullptr;
        CDlgMsgBox shorter("", "短", "Lumo游戏升级程序", nullptr, MB_OK, -1);
        CDlgMsgBox longer("", "短", "Lumo游戏升级程序的提示", nullptr, MB_OK, -1);
        const int shorterInk = ShowBox(shorter, "msgbox-caption.bmp").captionInkWidth;
        const int longerInk = ShowBox(longer, "msgbox-longer-caption.bmp").captionInkWidth;
        // The longer caption has three more characters. If the box stayed too narrow and cut it
        // off, the inked width would hardly grow.
        EXPECT_GE(longerInk - shorterInk, 30) << (skinned ? "skinned" : "without skins");
    }
}

TEST_F(SkinMsgBox, CountdownNobodyAnswersReturns1001)
{
    const DWORD start = ::GetTickCount();
    // Looks at the box 1.5 seconds into the 5-second countdown. SkinMessageBox creates the box
    // itself, so the callback has to find its window.
    RunLater(1500, [] {
        HWND box = FindMessageBox();
        EXPECT_TRUE(VisibleButtons(box).empty()) << "type -1 shows no button";
        // With the close button hidden as well, the box offers nothing to press and is left to the
        // countdown.
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(box, 1010)));
        WindowPicture(box).Save("msgbox-countdown.bmp");
    });
    EXPECT_EQ(1001, SkinMessageBox("五秒后自动关闭", nullptr, nullptr, -1, 5));
    const DWORD elapsed = ::GetTickCount() - start;
    // The lower bound sits a little under 5 seconds because timers and the tick count are coarse;
    // the upper one leaves room for a slow machine.
    EXPECT_GE(elapsed, 4800u);
    EXPECT_LT(elapsed, 9000u);
}

TEST_F(SkinMsgBox, LaysItselfOutForItsText)
{
    // Two single-byte letters and 149 characters of two bytes each give 2 + 298 = 300 bytes. The
    // assertion below also catches a build whose strings use another encoding, where the lengths
    // would differ.
    const std::string longText = "ab" + [] {
        std::string text;
        for (int i = 0; i < 149; ++i)
            text += "游";
        return text;
    }();
    ASSERT_EQ(300u, longText.size());
    const struct {
        std::string text;
        int seconds;
        int width;  // 0: wider than 200
        bool singleLine;
    } cases[] = {
        {"短", 0, 200, true},
        {"短", -1, 200, true},
        {"短", 30, 200, true},
        {"第一行\n第二行比较长一些\n第三行", 0, 200, false},
        {longText, 0, 0, true},
    };
    // Set by the first case and used by the two after it, so the case with "短" and 0 seconds has
    // to stay ahead of the other "短" cases.
    int heightWithoutCountdown = 0;
    for (const auto& c : cases) {
        CDlgMsgBox box("", c.text, nullptr, nullptr, MB_OK, c.seconds);
        RECT window = {}, text = {};
        std::string shown;
        BOOL singleLine = FALSE;
        RunLater(50, [&] {
            window = box.GetWindowRect();
            text = box.GetTextRect();
            shown = box.GetText();
            singleLine = box.IsSingleLine();
            box.EndDialog(IDOK);
        });
        box.DoModal();
        const int width = window.right - window.left, height = window.bottom - window.top;
        if (c.width) {
            EXPECT_EQ(c.width, width) << c.text;
        } else {
            EXPECT_GT(width, 200);
        }
        EXPECT_EQ(c.singleLine, singleLine != FALSE) << c.text;
        EXPECT_EQ(15, text.left);
        EXPECT_EQ(50, text.top);
        if (c.text == "短" && c.seconds == 0) {
            heightWithoutCountdown = height;
        } else if (c.text == "短") {
            // Neither 0 nor -1 seconds shows a countdown, so those heights agree; 30 seconds adds
            // a line of 20 pixels.
            EXPECT_EQ(heightWithoutCountdown + (c.seconds == -1 ? 0 : 20), height) << "the countdown line";
        }
        if (c.text == longText) {
            // After "ab" every character starts at an even offset. A cut at 255 would keep half of
            // the one starting at 254, so the text ends at 254 bytes, which is "ab" and 126
            // characters, before the dots.
            EXPECT_EQ(longText.substr(0, 254) + "...", shown) << "cut at 255 bytes without splitting a character";
        } else {
            EXPECT_EQ(c.text, shown);
        }
    }
}

TEST_F(SkinMsgBox, CaptionsByIdAndTheMainWindowsTitle)
{
    // Set before any box is made, since id 102 takes its caption from this window's text.
    main.SetWindowText("Lumo游戏大厅 - 主窗口");
    const struct {
        UINT id;
        std::string caption;
    } cases[] = {{102, "Lumo游戏大厅 - 主窗口"}, {133, "Lumo游戏大厅"}, {4242, "Lumo游戏大厅"}};
    // Id 102 gives the main window's title, while 133 and 4242 both give the product title.
    for (const auto& c : cases) {
        std::string caption;
        RunLater(50, [&] {
            HWND box = FindMessageBox();
            char text[64] = {};
            ::GetWindowTextA(box, text, sizeof text);
            caption = text;
            // Enter ends the box, which lets SkinMessageBoxId return IDOK.
            PressKey(box, VK_RETURN);
        });
        EXPECT_EQ(IDOK, SkinMessageBoxId("标题", c.id, nullptr, MB_OK, 0));
        EXPECT_EQ(c.caption, caption) << c.id;
    }
    CDlgMsgBox box("", "text", nullptr, nullptr, MB_OK, 0);
    // The caption is settled in the constructor, so it can be checked without showing the box.
    EXPECT_EQ("Lumo游戏大厅", box.m_strTitle) << "no caption: the product title";

    app.m_pMainWnd = nullptr;
    CDlgMsgBox orphan("", "text", 102, nullptr, MB_OK, 0);
    EXPECT_EQ("", orphan.m_strTitle) << "102 without a main window";
}

TEST_F(SkinMsgBox, TakesTheMainWindowsSkinsCrosswise)
{
    CDlgMsgBox box("", "皮肤", nullptr, nullptr, MB_OK, 0);
    CSkinConfig *control = nullptr, *frame = nullptr;
    RunLater(50, [&] {
        // Both pointers are read while the box is open and compared by address after it ends: the
        // controls must use the scene skin and the frame the dialog skin.
        control = box.m_pControlSkin;
        frame = box.m_pFrameSkin;
        box.EndDialog(IDOK);
    });
    box.DoModal();
    EXPECT_EQ(&sceneSkin, control);
    EXPECT_EQ(&dialogSkin, frame);
}

TEST_F(SkinMsgBox, StaysHiddenWhileTheBossKeyHidesTheLobby)
{
    g_bBossHidden = TRUE;
    CDlgMsgBox box("", "老板键", nullptr, nullptr, MB_OK, 0);
    // Starts as TRUE so that the final check fails if the callback never ran. The hidden box still
    // runs its modal loop and returns its result.
    BOOL visible = TRUE;
    RunLater(100, [&] {
        visible = box.IsWindowVisible();
        box.EndDialog(IDOK);
    });
    EXPECT_EQ(IDOK, box.DoModal());
    EXPECT_FALSE(visible);
}

TEST_F(SkinMsgBox, ForwardersReachTheMainWindowOnlyWhenThereIsOne)
{
    ShowStatusTip("请稍候", 10, main, 1234, 5);
    CloseStatusTip();
    SaveLoginOnMainWindow();
    FinishLoginOnMainWindow(0);
    // The window handle passed to ShowStatusTip does not appear in the recorded call; text, 10,
    // 1234 and 5 do, in that order.
    const std::vector<std::string> expected = {"ShowHintPopup 请稍候 10 1234 5", "HideHintPopup", "SaveLoginHistory",
                                               "FinishLogin 0"};
    EXPECT_EQ(expected, main.calls);

    app.m_pMainWnd = nullptr;
    ShowStatusTip("请稍候", 10, nullptr, 1, 0);
    CloseStatusTip();
    SaveLoginOnMainWindow();
    FinishLoginOnMainWindow(0);
    // The same four calls without a main window must do nothing, so the record keeps its four
    // entries.
    EXPECT_EQ(expected.size(), main.calls.size());
}

namespace {
// Reports its destruction through a counter owned by the test, which has to outlive the panel
// because only a reference is held.
class CountedPanel : public CWindow
{
public:
    explicit CountedPanel(int& destroyed) : m_destroyed(destroyed) {}
    ~CountedPanel() override { ++m_destroyed; }

private:
    int& m_destroyed;
};
}  // namespace

TEST(ChatGroupPanel, NoneDestroysTheCurrentPanelOnce)
{
    SetChatGroupPanel(nullptr);  // nothing current: nothing happens
    EXPECT_EQ(nullptr, GetChatGroupPanel());

    int destroyed = 0;
    auto* first = new CountedPanel(destroyed);
    ASSERT_TRUE(first->CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    HWND firstWindow = *first;
    // This panel never gets a window, so its destruction is seen from the counter alone.
    auto* second = new CountedPanel(destroyed);
    SetChatGroupPanel(first);
    SetChatGroupPanel(second);
    EXPECT_EQ(second, GetChatGroupPanel());
    // The first panel is no longer current but still exists, and from here on it belongs to the
    // test.
    EXPECT_EQ(0, destroyed) << "replacing the panel destroys nothing";

    SetChatGroupPanel(nullptr);
    EXPECT_EQ(1, destroyed);
    EXPECT_EQ(nullptr, GetChatGroupPanel());
    SetChatGroupPanel(nullptr);
    // Clearing again finds no current panel, so the second one is not deleted twice.
    EXPECT_EQ(1, destroyed);

    // The first panel's window has survived both the replacement and the clearing, so the test has
    // to delete that panel itself.
    EXPECT_TRUE(::IsWindow(firstWindow));
    delete first;
}
