// Every window a user reaches in LumoGame.exe, opened and closed with the
// user's own mouse and keyboard (tests/common/RealInput.h) against the test
// portal: from the login dialog, from the hall and from a table room. Each
// window must come up visible, above its owner (a click at its centre
// reaches it) and painted (not one dark colour), and leaves its picture in
// installed-lobby/pictures/windows. The boxes are walked again with the
// main window restored at its smallest size.
#include "LobbyProgram.h"

#include <commctrl.h>

#include <memory>
#include <set>

#include "RealInput.h"
#include "WindowPainted.h"
#include "WindowPicture.h"
#include "hall/login/LoginResource.h"
#include "hall/res/HallResource.h"
#include "room/dialogs/DialogsResource.h"
#include "room/window/RoomWindowResource.h"
#include "tools/RemoteTree.h"

namespace {

constexpr int kLookMs = 15000;
constexpr int kTableView = 9803;
const char kLoginTitle[] = "用户登录";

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
    int control;           // clicked in the owner to open the window
    MouseButton button;
    int typeInto;          // a control of the owner the user types into first, or 0
    const char* typed;
    const char* shows;     // the window's caption or a text of its own; null: any new window (a menu)
    int closeControl;      // clicked in the window to close it; 0: the Escape key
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

    // Opens the row's window from the owner, checks it and closes it; the
    // failure says what went wrong, empty when nothing did.
    static std::string Walk(HWND owner, const WalkRow& row, const std::string& pictureName)
    {
        const DWORD process = s_lobby->Id();
        std::string failure = WaitForState("the owner painted", kLookMs, [&] { return Painted(owner); });
        HWND control = nullptr;
        failure += WaitForState("the control shown", kLookMs, [&] {
            control = Control(owner, row.control);
            return StateSeen{control != nullptr, "no visible control " + std::to_string(row.control)};
        });
        if (!control)
            return failure;
        if (row.typeInto) {
            HWND field = Control(owner, row.typeInto);
            if (!field)
                return failure + "no field " + std::to_string(row.typeInto) + " to type into";
            failure += ClickControl(field);
            failure += WaitForState("the field's keyboard focus", kLookMs, [&] {
                GUITHREADINFO info = {};
                info.cbSize = sizeof info;
                ::GetGUIThreadInfo(::GetWindowThreadProcessId(owner, nullptr), &info);
                return StateSeen{info.hwndFocus == field || ::IsChild(field, info.hwndFocus), "elsewhere"};
            });
            TypeKeys(row.typed);
        }
        const std::set<HWND> before = WindowsOf(process);
        failure += ClickControl(control, row.button);
        HWND window = nullptr;
        failure += WaitForState(std::string("the window ") + (row.shows ? row.shows : "(any)"), kLookMs, [&] {
            for (HWND shown : WindowsOf(process)) {
                if (!before.count(shown) && (!row.shows || HasText(shown, row.shows))) {
                    window = shown;
                    return StateSeen{true, "shown"};
                }
            }
            return StateSeen{false, "no new window of the lobby"};
        });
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
        const std::vector<TreeRow> rows = ReadTree(tree);
        auto room = std::find_if(rows.begin(), rows.end(),
                                 [](const TreeRow& row) { return row.text.rfind("棋牌房间", 0) == 0; });
        if (room == rows.end())
            return "no table room in the tree";
        // The tree is scrolled to the item, as the user scrolls it.
        ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(room->item));
        DWORD process = 0;
        ::GetWindowThreadProcessId(tree, &process);
        RemoteBuffer buffer(process, sizeof(RECT));
        buffer.Write(&room->item, sizeof room->item);  // the rectangle's first bytes name the item
        RECT place = {};
        if (!::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(buffer.Address())))
            return "the room's item has no place";
        buffer.Read(&place, sizeof place);
        const POINT point = ScreenPointOf(tree, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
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
    {"find-seat", true, IDC_BAR_FIND_SEAT, MouseButton::kLeft, 0, nullptr, "找位置", IDC_FIND_SEAT_QUIT},
    {"game-running-refusal", true, IDC_CLOSE, MouseButton::kLeft, 0, nullptr, "请先关闭游戏", IDOK},
    {"chat-font", true, IDC_CHAT_FONT, MouseButton::kLeft, 0, nullptr, nullptr, IDCANCEL},
    {"chat-faces", true, IDC_CHAT_FACES, MouseButton::kLeft, 0, nullptr, nullptr, 0},
    {"phrase-menu", true, IDC_CHAT_PHRASES, MouseButton::kLeft, 0, nullptr, nullptr, 0},
};
INSTANTIATE_TEST_SUITE_P(Rows, HallWalk, ::testing::ValuesIn(kHallRows));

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
};
INSTANTIATE_TEST_SUITE_P(Rows, SmallHallWalk, ::testing::ValuesIn(kSmallRows));

}  // namespace
