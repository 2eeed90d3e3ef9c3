// The main window's dialogs and boxes under the user's own mouse: a click
// goes to whatever window lies under the pointer. A modal loop runs on the
// test's thread, so another thread looks at the screen and clicks.
#include "HallWindowSupport.h"

#include <atomic>
#include <functional>
#include <thread>

#include "ProcessWindow.h"
#include "RealInput.h"
#include "StateWait.h"
#include "WindowPainted.h"
#include "hall/panels/DlgUserInfoPanel.h"
#include "hall/res/HallResource.h"
#include "room/dialogs/DlgTableSetting.h"
#include "room/session/RoomInfo.h"
#include "store/GameRegistry.h"
#include "store/Setting.h"
#include "store/TableCondition.h"
#include "ui/skin/UiResource.h"

namespace {

constexpr int kLookMs = 10000;

// Restored to the size, in the middle of the screen's work area.
void Restore(CViduDezoDlg& main, int width, int height)
{
    main.SendMessage(WM_COMMAND, IDC_RESTORE);
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    ::SetWindowPos(main, nullptr, (work.left + work.right - width) / 2, (work.top + work.bottom - height) / 2, width,
                   height, SWP_NOZORDER);
    ::SetForegroundWindow(main);
    PumpMessages(300);
}

// The lobby's box with the text, shown, or null.
HWND ShownBox(const std::string& text)
{
    return FindVisibleWindow([&](HWND window) {
        return ProcessOfWindow(window) == ::GetCurrentProcessId() &&
               WindowCaption(::GetDlgItem(window, IDC_MSGBOX_TEXT)) == text;
    });
}

// Waits for the window the finder gives; the failure is added to `failure`.
HWND WaitForWindow(const std::string& what, const std::function<HWND()>& find, std::string& failure)
{
    HWND found = nullptr;
    const std::string missed = WaitForState(what, kLookMs, [&] {
        found = find();
        return StateSeen{found != nullptr, "not shown"};
    });
    failure += missed;
    return found;
}

// Whether `upper` lies above `lower` among the top-level windows.
bool Above(HWND upper, HWND lower)
{
    for (HWND next = ::GetWindow(upper, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT)) {
        if (next == lower)
            return true;
    }
    return false;
}

// What the screen shows of the window: the share of black pixels, and a
// picture of it written beside the other pictures.
double BlackShareOnScreen(HWND window, const std::string& pictureName)
{
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    double share = 1;
    if (dib) {
        HGDIOBJ old = ::SelectObject(memory, dib);
        ::BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
        ::GdiFlush();
        const auto* pixel = static_cast<const DWORD*>(bits);
        int black = 0;
        for (int i = 0; i < width * height; ++i)
            black += (pixel[i] & 0xFFFFFF) == 0;
        share = width * height ? static_cast<double>(black) / (width * height) : 1;
        ::SelectObject(memory, old);
        ::DeleteObject(dib);
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    WindowPicture(window).Save(pictureName);
    return share;
}

// Ends a modal loop the hand could not end with the mouse, so that the
// test goes on to report what it saw.
void EndStuckDialog(HWND dialog)
{
    if (dialog && ::IsWindow(dialog))
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

using MainWindowHand = MainWindowTest;

// A dialog of the template alone, which notes, once its loop runs, whether
// it is shown and whose it is, and ends.
class LookingDialog : public CDialog
{
public:
    using CDialog::CDialog;
    bool visible = false;
    HWND owner = nullptr;

protected:
    BOOL OnInitDialog() override
    {
        SetTimer(1, 20);
        return TRUE;
    }
    void OnTimer(UINT_PTR) override
    {
        KillTimer(1);
        visible = ::IsWindowVisible(m_hWnd) != FALSE;
        owner = ::GetWindow(m_hWnd, GW_OWNER);
        EndDialog(IDCANCEL);
    }
};

// The table settings refuse a break rate of 150 with a box; once the user
// has closed it, the settings are the active window, above the main window,
// and the user's click on "取消" reaches them.
TEST_F(MainWindowHand, ABoxClosedOverTableSettingsLeavesThemActiveOnTop)
{
    OpenMainWindow();
    Restore(*m_main, 1024, 768);
    CTableCondition condition;
    condition.SetGameName("lumodoudizhu");
    condition.SetFlags(CTableCondition::LIMIT_BREAK);
    condition.m_nBreak = 150;
    CSetting setting;
    CDlgTableSetting dialog(FALSE, *m_main);
    dialog.m_pCondition = &condition;
    dialog.m_pSetting = &setting;

    std::string failure;
    std::thread hand([&] {
        HWND settings = WaitForWindow("the settings", [] { return FindProcessWindow(::GetCurrentProcessId(), "游戏设置"); },
                                      failure);
        if (!settings)
            return;
        WaitForState("the settings painted", kLookMs, [&] { return Painted(settings); });
        failure += ClickControl(::GetDlgItem(settings, IDOK));
        HWND box = WaitForWindow("the refusal", [] { return ShownBox("断线率只能介于0~99之间，请重新设定"); }, failure);
        if (box) {
            WaitForState("the box painted", kLookMs, [&] { return Painted(box); });
            failure += ClickControl(::GetDlgItem(box, IDOK));
            failure += WaitForState("the box gone", kLookMs, [&] {
                return StateSeen{!::IsWindowVisible(box), "still shown"};
            });
        }
        HWND cancel = ::GetDlgItem(settings, IDCANCEL);
        failure += WaitForState("the settings active above the main window", 3000, [&] {
            const bool active = ::GetForegroundWindow() == settings, above = Above(settings, *m_main);
            const StateSeen reaches = PointReaches(MiddleOf(cancel), settings);
            return StateSeen{active && above && reaches.reached,
                             std::string(active ? "active" : "not active") + ", " +
                                 (above ? "above" : "below") + " the main window, " + reaches.seen};
        });
        WindowPicture(settings).Save("table-settings-after-box.bmp");
        const std::string clicked = ClickControl(cancel);
        failure += clicked;
        if (!clicked.empty())
            EndStuckDialog(settings);
    });
    const INT_PTR result = dialog.DoModal();
    hand.join();
    EXPECT_EQ("", failure);
    EXPECT_EQ(IDCANCEL, result);
}

// At the main window's smallest size the close choice, centred over it,
// shows its skin and its three buttons on the screen, never black.
TEST_F(MainWindowHand, TheCloseChoicePaintsAtTheSmallestSize)
{
    OpenMainWindow();
    Restore(*m_main, 760, 580);
    std::string failure;
    double black = 1;
    std::atomic<bool> handDone = false;
    std::thread hand([&] {
        HWND box = WaitForWindow("the close choice", [] { return ShownBox("请问您想要："); }, failure);
        struct Done
        {
            std::atomic<bool>& done;
            ~Done() { done = true; }
        } done{handDone};
        if (!box)
            return;
        failure += WaitForState("the box painted", kLookMs, [&] { return Painted(box); });
        black = BlackShareOnScreen(box, "close-choice-760x580.bmp");
        const std::string clicked = ClickControl(::GetDlgItem(box, IDCANCEL));
        failure += clicked;
        if (!clicked.empty())
            EndStuckDialog(box);
    });
    ASSERT_EQ("", ClickControl(::GetDlgItem(*m_main, IDC_CLOSE)));
    // The box's loop runs inside what is handed out here.
    while (!handDone)
        PumpMessages(50);
    hand.join();
    EXPECT_EQ("", failure);
    EXPECT_LT(black, 0.2) << "of the box on the screen is black";
    EXPECT_TRUE(::IsWindowVisible(*m_main)) << "取 消 keeps the lobby";
}

// The game settings come up visible over the main window, and the user's
// click on "取消" closes them.
TEST_F(MainWindowHand, TheGameSettingsAreShown)
{
    OpenMainWindow();
    stRoomInfo room;
    SetRoomText(room.szName, "测试房间");
    SetRoomText(room.szGameKey, "nosuchgame");
    CGameRegistry game("nosuchgame", 0);
    std::string failure;
    std::thread hand([&] {
        HWND dialog = WaitForWindow(
            "the game settings", [] { return FindProcessWindow(::GetCurrentProcessId(), "游戏设置 - 测试房间"); },
            failure);
        if (!dialog) {
            EndStuckDialog(::FindWindowA(nullptr, "游戏设置 - 测试房间"));
            return;
        }
        WaitForState("the settings painted", kLookMs, [&] { return Painted(dialog); });
        WindowPicture(dialog).Save("game-settings.bmp");
        const std::string clicked = ClickControl(::GetDlgItem(dialog, IDCANCEL));
        failure += clicked;
        if (!clicked.empty())
            EndStuckDialog(dialog);
    });
    EXPECT_FALSE(m_main->OpenGameSettings(*m_main, &room, &game, nullptr));
    hand.join();
    EXPECT_EQ("", failure);
}

// Every pop-up dialog template of the lobby's resources, run modally by the
// framework, is shown and owned by the main window, whether the template
// says WS_VISIBLE or not.
TEST_F(MainWindowHand, EveryPopupTemplateIsShownWhenModal)
{
    OpenMainWindow();
    std::vector<UINT> templates;
    ::EnumResourceNamesA(
        nullptr, MAKEINTRESOURCEA(5) /* RT_DIALOG */,
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR found) -> BOOL {
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<UINT>*>(found)->push_back(static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&templates));
    ASSERT_FALSE(templates.empty());
    int popups = 0;
    for (UINT id : templates) {
        HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));
        const auto* words = static_cast<const WORD*>(::LockResource(::LoadResource(nullptr, found)));
        ASSERT_TRUE(words) << id;
        // DLGTEMPLATEEX begins with version 1 and 0xFFFF; its style follows
        // the help id and extended style.
        const DWORD style = words[0] == 1 && words[1] == 0xFFFF ? *reinterpret_cast<const DWORD*>(words + 6)
                                                                 : *reinterpret_cast<const DWORD*>(words);
        if (style & WS_CHILD)
            continue;
        ++popups;
        LookingDialog dialog(id, *m_main);
        EXPECT_EQ(IDCANCEL, dialog.DoModal()) << "template " << id << " could not be run";
        EXPECT_TRUE(dialog.visible) << "template " << id << " stayed hidden";
        EXPECT_EQ(m_main->m_hWnd, dialog.owner) << "template " << id;
    }
    EXPECT_GT(popups, 0);
}

// The user unfolds the user panel with its ▼: the panel lies over the game
// tree, so that a click on "修改资料" reaches the button and the tree,
// painting again, leaves the panel as it was.
TEST_F(MainWindowHand, TheUnfoldedUserPanelLiesAboveTheGameTree)
{
    OpenMainWindow();
    Restore(*m_main, 1024, 768);
    CDlgUserInfoPanel& panel = m_main->UserInfoPanel();
    ASSERT_EQ("", ClickControl(::GetDlgItem(panel, IDC_PANEL_EXPAND)));
    ASSERT_EQ("", WaitForState("the panel unfolded", kLookMs, [&] {
        PumpMessages(20);
        return StateSeen{panel.IsExpanded() != FALSE, "folded"};
    }));
    HWND profile = ::GetDlgItem(panel, IDC_PANEL_PROFILE);
    EXPECT_EQ("", WaitForState("修改资料 under the pointer", 3000, [&] {
        PumpMessages(20);
        return PointReaches(MiddleOf(profile), profile);
    }));
    WaitForState("the lobby painted", kLookMs, [&] {
        PumpMessages(20);
        return Painted(*m_main);
    });
    const WindowPicture before(panel);
    ::RedrawWindow(m_main->GameTree(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::RedrawWindow(m_main->CategoryTabs(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    WaitForState("the lobby painted", kLookMs, [&] {
        PumpMessages(20);
        return Painted(*m_main);
    });
    const WindowPicture after(panel);
    after.Save("lobby-user-panel-unfolded.bmp");
    int changed = 0;
    for (int y = 0; y < after.Height(); ++y) {
        for (int x = 0; x < after.Width(); ++x)
            changed += before.Pixel(x, y) != after.Pixel(x, y);
    }
    EXPECT_EQ(0, changed) << "pixels of the panel painted over by the tree";
    ASSERT_EQ("", ClickControl(::GetDlgItem(panel, IDC_PANEL_COLLAPSE)));
    EXPECT_EQ("", WaitForState("the panel folded", kLookMs, [&] {
        PumpMessages(20);
        return StateSeen{!panel.IsExpanded(), "unfolded"};
    }));
}

}  // namespace
