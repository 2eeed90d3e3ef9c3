// Every window a user reaches in LumoGame.exe, opened and closed with the
// user's own mouse and keyboard (tests/common/RealInput.h) against the test
// portal: from the login dialog, from the hall and from a table room. Each
// window must come up visible, above its owner (a click at its centre
// reaches it) and painted (not one dark colour), and leaves its picture in
// installed-lobby/pictures/windows. The boxes are walked again with the
// main window restored at its smallest size; the user panel unfolds over
// the tree, and a login with 自动登录 ticked is made again by the next start.
#include "LobbyProgram.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <set>

#include "RealInput.h"
#include "WindowPainted.h"
#include "WindowPicture.h"
#include "hall/login/LoginResource.h"
#include "hall/res/HallResource.h"
#include "room/dialogs/DialogsResource.h"
#include "room/panels/PanelResource.h"
#include "room/window/RoomWindowResource.h"
#include "tools/RemoteTree.h"

namespace {

constexpr int kLookMs = 15000;
constexpr int kTableView = 9803;
const char kLoginTitle[] = "用户登录";
const char kTableRoom[] = "棋牌房间";

// Where the walk starts a window from, and what brings it up and takes it
// down again.
enum class From
{
    kLogin,
    kHall
};

struct WalkRow
{
    const char* name;      // the picture's name
    bool inRoom;           // opened in the portal's table room, entered first
    int control;           // clicked in the owner to open the window; 0: the system menu's keys (Alt+Space)
    MouseButton button;
    int typeInto;          // a control of the owner the user types into first, or 0
    const char* typed;
    const char* shows;     // the window's caption or a text of its own; null: any new window (a menu)
    int closeControl;      // clicked in the window to close it; 0: the Escape key
    // The item of a tree or the row of a list (by the start of a text of
    // it) the click aims at, instead of the control's middle.
    const char* item = nullptr;
    // The click shows a menu whose last item opens the window.
    bool lastMenuItem = false;
};

std::ostream& operator<<(std::ostream& out, const WalkRow& row)
{
    return out << row.name;
}

// The lobby's visible top-level windows.
std::set<HWND> WindowsOf(DWORD process)
{
    std::set<HWND> windows;
    for (HWND window : VisibleTopLevelWindows()) {
        char name[64] = {};
        ::GetClassNameA(window, name, sizeof name);
        if (ProcessOfWindow(window) == process && std::string(name) != "tooltips_class32")
            windows.insert(window);
    }
    return windows;
}

bool HasText(HWND window, const std::string& text)
{
    return WindowCaption(window) == text ||
           ChildWhere(window, [&](HWND child) { return WindowCaption(child).find(text) != std::string::npos; });
}

// The visible control of the id in the window: its own, else the first
// one at any depth (a panel's controls lie in child dialogs).
HWND Control(HWND window, int id)
{
    HWND own = ::GetDlgItem(window, id);
    if (own && ::IsWindowVisible(own))
        return own;
    const std::vector<HWND> found = VisibleControls(window, id);
    return found.empty() ? nullptr : found.front();
}

// The list's first row with a column whose text starts with the text, or -1.
int ListRow(HWND list, DWORD process, const std::string& text)
{
    constexpr int kTextMax = 256, kColumnsLooked = 6;
    RemoteBuffer buffer(process, sizeof(LVITEMA) + kTextMax);
    const int rows = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < kColumnsLooked; ++column) {
            LVITEMA item = {};
            item.iSubItem = column;
            item.pszText = buffer.Address() + sizeof item;
            item.cchTextMax = kTextMax;
            buffer.Write(&item, sizeof item);
            const int length = static_cast<int>(::SendMessageA(list, LVM_GETITEMTEXTA, row,
                                                               reinterpret_cast<LPARAM>(buffer.Address())));
            std::string shown(static_cast<size_t>(std::clamp(length, 0, kTextMax - 1)), '\0');
            buffer.Read(shown.data(), shown.size(), sizeof item);
            if (shown.rfind(text, 0) == 0)
                return row;
        }
    }
    return -1;
}

// The screen point of the item of the tree or the row of the list with a
// text that starts with the item, scrolled to as the user scrolls; the
// failure says why there is none.
std::string ItemPoint(HWND control, const std::string& item, POINT* point)
{
    char name[64] = {};
    ::GetClassNameA(control, name, sizeof name);
    const bool tree = std::string(name) == WC_TREEVIEWA;
    DWORD process = 0;
    ::GetWindowThreadProcessId(control, &process);
    RemoteBuffer buffer(process, sizeof(RECT));
    RECT place = {};
    if (tree) {
        const std::vector<TreeRow> rows = ReadTree(control);
        auto found = std::find_if(rows.begin(), rows.end(),
                                  [&](const TreeRow& row) { return row.text.rfind(item, 0) == 0; });
        if (found == rows.end())
            return "no item \"" + item + "\" in the tree";
        ::SendMessageA(control, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(found->item));
        buffer.Write(&found->item, sizeof found->item);  // the rectangle's first bytes name the item
        if (!::SendMessageA(control, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address())))
            return "the tree's item has no place";
    } else {
        const int row = ListRow(control, process, item);
        if (row < 0)
            return "no row \"" + item + "\" in the list";
        ::SendMessageA(control, LVM_ENSUREVISIBLE, row, FALSE);
        place.left = LVIR_LABEL;
        buffer.Write(&place, sizeof place);
        if (!::SendMessageA(control, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(buffer.Address())))
            return "the list's row has no place";
    }
    buffer.Read(&place, sizeof place);
    *point = ScreenPointOf(control, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    return {};
}

// A click at the window's centre reaches it: nothing of the lobby lies over it.
StateSeen OnTop(HWND window)
{
    HWND under = ::WindowFromPoint(MiddleOf(window));
    if (under && ::GetAncestor(under, GA_ROOT) == window)
        return {true, "on top"};
    char name[64] = {};
    ::GetClassNameA(::GetAncestor(under, GA_ROOT), name, sizeof name);
    return {false, std::string("a ") + name + " window \"" + WindowCaption(::GetAncestor(under, GA_ROOT)) +
                       "\" lies over its centre"};
}

// The client area as the screen shows it holds more than one dark colour.
StateSeen NotBlack(HWND window)
{
    const WindowPicture picture(window);
    const RECT area = WindowPicture::AreaOf(window, window);
    const COLORREF first = picture.Pixel(area.left, area.top);
    int same = 0, all = 0;
    for (int y = area.top; y < area.bottom; y += 2) {
        for (int x = area.left; x < area.right; x += 2, ++all)
            same += picture.Pixel(x, y) == first;
    }
    const bool dark = GetRValue(first) + GetGValue(first) + GetBValue(first) < 3 * 48;
    if (all && dark && same * 100 >= all * 98)
        return {false, "its client area is one dark colour"};
    return {true, "painted"};
}

// The lobby the rows of a table share: started once, ended with the table.
class LobbyWalk : public ::testing::TestWithParam<WalkRow>
{
protected:
    static void StartLobby(const std::string& arguments)
    {
        SetHallNumber("VERSION", 113);
        ::DeleteFileA((LobbyFolder() + "logInfo.xml").c_str());
        s_lobby = std::make_unique<Lobby>(arguments, std::string{}, DETACHED_PROCESS);
        s_main = s_lobby->MainWindow();
        // The pictures lie beside the run command's.
        ::SetCurrentDirectoryA(LobbyFolder().c_str());
        ::CreateDirectoryA("pictures", nullptr);
        ::CreateDirectoryA("pictures\\windows", nullptr);
    }
    static void TearDownTestSuite()
    {
        if (s_lobby)
            s_lobby->EndAll();
        s_lobby.reset();
        s_main = nullptr;
    }

    // The window painted, above its owner and not black; its picture is
    // written. The failure says what it is not.
    static std::string Check(HWND window, const std::string& pictureName)
    {
        std::string failure = WaitForState("the window painted", kLookMs, [&] { return Painted(window); });
        failure += WaitForState("the window above its owner", 5000, [&] { return OnTop(window); });
        failure += WaitForState("the window not black", 5000, [&] { return NotBlack(window); });
        WindowPicture(window).Save("windows\\" + pictureName + ".bmp");
        return failure;
    }

    // The user clicks the field of the owner and types the text into it.
    static std::string TypeInto(HWND owner, int id, const char* text)
    {
        HWND field = Control(owner, id);
        if (!field)
            return "no field " + std::to_string(id) + " to type into";
        std::string failure = ClickControl(field);
        failure += WaitForState("the field's keyboard focus", kLookMs, [&] {
            GUITHREADINFO info = {};
            info.cbSize = sizeof info;
            ::GetGUIThreadInfo(::GetWindowThreadProcessId(owner, nullptr), &info);
            return StateSeen{info.hwndFocus == field || ::IsChild(field, info.hwndFocus), "elsewhere"};
        });
        if (!TypeKeys(text))
            failure += "the system refused the input";
        return failure;
    }

    // Opens the row's window from the owner, checks it and closes it; the
    // failure says what went wrong, empty when nothing did.
    static std::string Walk(HWND owner, const WalkRow& row, const std::string& pictureName)
    {
        const DWORD process = s_lobby->Id();
        std::string failure = WaitForState("the owner painted", kLookMs, [&] { return Painted(owner); });
        HWND control = owner;
        failure += WaitForState("the control shown", kLookMs, [&] {
            if (row.control)
                control = Control(owner, row.control);
            return StateSeen{control != nullptr, "no visible control " + std::to_string(row.control)};
        });
        if (!control)
            return failure;
        if (row.typeInto)
            failure += TypeInto(owner, row.typeInto, row.typed);
        std::set<HWND> before = WindowsOf(process);
        if (row.item) {
            POINT point = {};
            const std::string noPoint = ItemPoint(control, row.item, &point);
            if (!noPoint.empty())
                return failure + noPoint;
            failure += WaitForState("the item under the pointer", kLookMs, [&] { return PointReaches(point, control); });
            if (!ClickAt(point, row.button))
                failure += "the system refused the input";
        } else if (!row.control) {
            if (!PressKeyWith(VK_MENU, VK_SPACE))
                failure += "the system refused the input";
        } else {
            failure += ClickControl(control, row.button);
        }
        HWND window = nullptr;
        if (row.lastMenuItem) {
            failure += NewWindow(before, nullptr, &window);
            if (!window)
                return failure;
            failure += Check(window, pictureName + "-menu");
            before = WindowsOf(process);
            RECT menu = {};
            ::GetWindowRect(window, &menu);
            if (!ClickAt({(menu.left + menu.right) / 2, menu.bottom - 8}))
                failure += "the system refused the input";
            window = nullptr;
        }
        failure += NewWindow(before, row.shows, &window);
        if (!window)
            return failure;
        failure += Check(window, pictureName);
        if (row.closeControl) {
            HWND close = Control(window, row.closeControl);
            failure += close ? ClickControl(close) : "no control " + std::to_string(row.closeControl) + " to close it";
        } else {
            PressKey(VK_ESCAPE);
        }
        failure += WaitForState("the window closed", kLookMs, [&] {
            return StateSeen{!::IsWindow(window) || !::IsWindowVisible(window), "still shown"};
        });
        if (::IsWindow(window) && ::IsWindowVisible(window))
            ::PostMessageA(window, WM_CLOSE, 0, 0);  // lets the next row start clear
        return failure;
    }

    // Waits for a window of the lobby not among those before, with the text
    // when one is given.
    static std::string NewWindow(const std::set<HWND>& before, const char* shows, HWND* window)
    {
        return WaitForState(std::string("the window ") + (shows ? shows : "(any)"), kLookMs, [&] {
            for (HWND shown : WindowsOf(s_lobby->Id())) {
                if (!before.count(shown) && (!shows || HasText(shown, shows))) {
                    *window = shown;
                    return StateSeen{true, "shown"};
                }
            }
            return StateSeen{false, "no new window of the lobby"};
        });
    }

    static std::unique_ptr<Lobby> s_lobby;
    static HWND s_main;
};

std::unique_ptr<Lobby> LobbyWalk::s_lobby;
HWND LobbyWalk::s_main = nullptr;

// The login dialog of a lobby started with no account.
class LoginWalk : public LobbyWalk
{
protected:
    static void SetUpTestSuite() { StartLobby(""); }
};

TEST_P(LoginWalk, OpensAndClosesByHand)
{
    ASSERT_TRUE(s_main);
    HWND login = WaitForWindow(s_lobby->Id(), kLoginTitle);
    ASSERT_TRUE(login);
    ASSERT_EQ("", Check(login, "login"));
    EXPECT_EQ("", Walk(login, GetParam(), GetParam().name));
}

// The user logs in with 自动登录 ticked: the hall shows, and the next
// start of the lobby logs in at once, with no login dialog.
class AutoLoginWalk : public LoginWalk
{
};

TEST_F(AutoLoginWalk, LogsInAgainByItself)
{
    ASSERT_TRUE(s_main);
    HWND login = WaitForWindow(s_lobby->Id(), kLoginTitle);
    ASSERT_TRUE(login);
    EXPECT_EQ("", TypeInto(login, IDC_LOGIN_USER, "player"));
    EXPECT_EQ("", TypeInto(login, IDC_LOGIN_PASSWORD, "secret"));
    HWND automatic = Control(login, IDC_LOGIN_AUTO);
    ASSERT_TRUE(automatic);
    EXPECT_EQ("", ClickControl(automatic));
    EXPECT_EQ("", WaitForState("自动登录 ticked", kLookMs, [&] {
        return StateSeen{::SendMessageA(automatic, BM_GETCHECK, 0, 0) == BST_CHECKED, "not ticked"};
    }));
    EXPECT_EQ("", ClickControl(Control(login, IDOK)));
    ASSERT_TRUE(ShowsThePortalsRooms(s_main));
    EXPECT_EQ("", Check(s_main, "auto-login-hall"));

    // Started again, the lobby keeps its record of the login.
    s_lobby->EndAll();
    s_lobby = std::make_unique<Lobby>("", std::string{}, DETACHED_PROCESS);
    s_main = s_lobby->MainWindow();
    ASSERT_TRUE(s_main);
    ASSERT_TRUE(ShowsThePortalsRooms(s_main));
    EXPECT_EQ("", Check(s_main, "auto-login-next-start"));
    for (HWND shown : WindowsOf(s_lobby->Id()))
        EXPECT_NE(kLoginTitle, WindowCaption(shown));
}

const WalkRow kLoginRows[] = {
    {"registration", false, IDC_LOGIN_REGISTER, MouseButton::kLeft, 0, nullptr, "重名校验", IDCANCEL},
    {"clear-user-question", false, IDC_LOGIN_CLEAR_USER, MouseButton::kLeft, IDC_LOGIN_USER, "walker", "的登录信息吗?", IDNO},
};
INSTANTIATE_TEST_SUITE_P(Rows, LoginWalk, ::testing::ValuesIn(kLoginRows));

// The hall of a lobby logged in from its command line; the portal's table
// room entered from the game tree by the user's double click.
class HallWalk : public LobbyWalk
{
protected:
    static void SetUpTestSuite() { StartLobby(" 0;0;player;secret;"); }

    // The user double-clicks the table room in the game tree; empty once
    // the room shows its tables.
    static std::string EnterTheTableRoom()
    {
        if (ControlShowing(s_main, kTableView).reached)
            return {};
        HWND tree = Control(s_main, kGameTreeControl);
        if (!tree)
            return "no game tree";
        POINT point = {};
        const std::string noPoint = ItemPoint(tree, kTableRoom, &point);
        if (!noPoint.empty())
            return noPoint;
        std::string failure = WaitForState("the room's item under the pointer", kLookMs,
                                           [&] { return PointReaches(point, tree); });
        if (!ClickAt(point, MouseButton::kLeft, 2))
            failure += "the system refused the input";
        return failure + WaitForState("the table room's table view", 60000,
                                      [] { return ControlShowing(s_main, kTableView); });
    }

    void WalkRowAt(const std::string& pictureName)
    {
        ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
        if (!ControlShowing(s_main, kTableView).reached)
            ASSERT_TRUE(ShowsThePortalsRooms(s_main));
        ASSERT_TRUE(ShowsItselfClear(s_main));
        if (GetParam().inRoom)
            ASSERT_EQ("", EnterTheTableRoom());
        EXPECT_EQ("", Walk(s_main, GetParam(), pictureName));
    }
};

TEST_P(HallWalk, OpensAndClosesByHand)
{
    WalkRowAt(GetParam().name);
}

// Hall rows first: the room, once entered, stays open and runs its game,
// so that the close button is refused while it runs.
const WalkRow kHallRows[] = {
    {"user-info", false, IDC_USER_INFO, MouseButton::kLeft, 0, nullptr, "修改信息", IDCANCEL},
    {"hall-options", false, IDC_HALL_OPTIONS, MouseButton::kLeft, 0, nullptr, "大厅设置", IDCANCEL},
    {"close-choice", false, IDC_CLOSE, MouseButton::kLeft, 0, nullptr, "请问您想要：", IDCANCEL},
    {"game-tree-game-menu", false, kGameTreeControl, MouseButton::kRight, 0, nullptr, nullptr, 0, "测试棋牌"},
    {"game-tree-room-menu", false, kGameTreeControl, MouseButton::kRight, 0, nullptr, nullptr, 0, kTableRoom},
    {"find-seat", true, IDC_BAR_FIND_SEAT, MouseButton::kLeft, 0, nullptr, "找位置", IDC_FIND_SEAT_QUIT},
    {"game-running-refusal", true, IDC_CLOSE, MouseButton::kLeft, 0, nullptr, "请先关闭游戏", IDOK},
    {"chat-font", true, IDC_CHAT_FONT, MouseButton::kLeft, 0, nullptr, nullptr, IDCANCEL},
    {"user-list-own-menu", true, IDC_GROUP_MEMBERS, MouseButton::kRight, 0, nullptr, nullptr, 0, "我"},
    {"user-list-menu", true, IDC_GROUP_MEMBERS, MouseButton::kRight, 0, nullptr, nullptr, 0, "张三"},
    {"coin-exchange", true, IDC_BAR_COIN_EXCHANGE, MouseButton::kLeft, 0, nullptr, "兑换游戏币", IDCANCEL},
    {"chat-faces", true, IDC_CHAT_FACES, MouseButton::kLeft, 0, nullptr, nullptr, 0},
    {"phrase-menu", true, IDC_CHAT_PHRASES, MouseButton::kLeft, 0, nullptr, nullptr, 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, HallWalk, ::testing::ValuesIn(kHallRows));

// A part of the main window that a button unfolds over the rest.
struct PanelRow
{
    const char* name;  // the picture's name
    int open;          // clicked to unfold it
    int shown;         // a control of the part, which a click then reaches
    int close;         // clicked to fold it again
};

const PanelRow kPanelRows[] = {
    {"user-panel-expanded", IDC_PANEL_EXPAND, IDC_PANEL_PROFILE, IDC_PANEL_COLLAPSE},
};

// The parts unfold in the hall, each over what lies beneath it, and fold
// again; the picture is the main window's.
class PanelWalk : public HallWalk
{
};

TEST_F(PanelWalk, UnfoldsAboveTheRestByHand)
{
    ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
    ASSERT_TRUE(ShowsThePortalsRooms(s_main));
    ASSERT_TRUE(ShowsItselfClear(s_main));
    for (const PanelRow& row : kPanelRows) {
        SCOPED_TRACE(row.name);
        HWND open = Control(s_main, row.open);
        ASSERT_TRUE(open);
        EXPECT_EQ("", ClickControl(open));
        HWND shown = nullptr;
        EXPECT_EQ("", WaitForState("the part's control reached by a click", kLookMs, [&] {
            shown = Control(s_main, row.shown);
            return shown ? PointReaches(MiddleOf(shown), shown) : StateSeen{false, "not shown"};
        }));
        EXPECT_EQ("", Check(s_main, row.name));
        HWND close = Control(s_main, row.close);
        ASSERT_TRUE(close);
        EXPECT_EQ("", ClickControl(close));
        EXPECT_EQ("", WaitForState("the part folded", kLookMs, [&] {
            return StateSeen{!PointReaches(MiddleOf(shown), shown).reached, "its control still reached"};
        }));
    }
}

// The hall's boxes and dialogs again, the main window restored by the user
// and at its smallest size, 760 x 580, in the middle of the screen.
class SmallHallWalk : public HallWalk
{
protected:
    static void Shrink()
    {
        if (::IsZoomed(s_main)) {
            ClickControl(Control(s_main, IDC_RESTORE));
            WaitForState("the main window restored", kLookMs, [] { return StateSeen{!::IsZoomed(s_main), "maximised"}; });
        }
        RECT work = {};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        ::SetWindowPos(s_main, nullptr, (work.left + work.right - 760) / 2, (work.top + work.bottom - 580) / 2, 760,
                       580, SWP_NOZORDER);
    }
};

TEST_P(SmallHallWalk, PaintsAtTheSmallestSize)
{
    ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
    Shrink();
    ASSERT_EQ("", WaitForState("the main window at 760 x 580", kLookMs, [] {
        RECT rect = {};
        ::GetWindowRect(s_main, &rect);
        return StateSeen{rect.right - rect.left == 760 && rect.bottom - rect.top == 580,
                         std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top)};
    }));
    WalkRowAt(std::string(GetParam().name) + "-760x580");
}

const WalkRow kSmallRows[] = {
    {"close-choice", false, IDC_CLOSE, MouseButton::kLeft, 0, nullptr, "请问您想要：", IDCANCEL},
    {"hall-options", false, IDC_HALL_OPTIONS, MouseButton::kLeft, 0, nullptr, "大厅设置", IDCANCEL},
    {"find-seat", true, IDC_BAR_FIND_SEAT, MouseButton::kLeft, 0, nullptr, "找位置", IDC_FIND_SEAT_QUIT},
    {"game-running-refusal", true, IDC_CLOSE, MouseButton::kLeft, 0, nullptr, "请先关闭游戏", IDOK},
    {"chat-font", true, IDC_CHAT_FONT, MouseButton::kLeft, 0, nullptr, nullptr, IDCANCEL},
    // The system menu, where the lobby lists 关于 last.
    {"about", true, 0, MouseButton::kLeft, 0, nullptr, "关于Lumo游戏大厅", IDOK, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Rows, SmallHallWalk, ::testing::ValuesIn(kSmallRows));

}  // namespace
