// Every window a user reaches in LumoGame.exe, opened and closed with the
// user's own mouse and keyboard (tests/common/RealInput.h) against the test
// portal: from the login dialog, from the hall and from a table room. Each
// window must come up visible, above its owner (a click at its centre
// reaches it) and painted (not one dark colour), and leaves its picture in
// installed-lobby/pictures/windows. The boxes are walked again with the
// main window restored at its smallest size; the user panel unfolds over
// the tree, and a login with 自动登录 ticked is made again by the next start.
// The windows that leave the main window enabled go when the user minimises
// it with its own button and come back above it when it is restored.
#include "LobbyProgram.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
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
#include "ui/chat/ChatResource.h"
#include "ui/skin/UiResource.h"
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

// A point of the main window's own surface, outside the window and on no
// control: where a user clicks on nothing in particular.
bool EmptyPointOf(HWND main, HWND window, POINT* point)
{
    RECT area = {}, over = {};
    ::GetWindowRect(main, &area);
    ::GetWindowRect(window, &over);
    constexpr int kStep = 16, kEdge = 40;
    for (int y = area.bottom - kEdge; y > area.top + kEdge; y -= kStep) {
        for (int x = area.left + kEdge; x < area.right - kEdge; x += kStep) {
            const POINT at = {x, y};
            if (!::PtInRect(&over, at) && ::WindowFromPoint(at) == main) {
                *point = at;
                return true;
            }
        }
    }
    return false;
}

// The portal sends the lobby's room connections the package of the name
// (tests/portal/room_server.py's pushes): of the table rooms' server, or
// of the chat and web rooms'.
std::string PushFromPortal(const char* name, bool tableRooms)
{
    const std::string folder = PortalPath("LUMO_PEER_STATE", tableRooms ? "tables/" : "");
    const std::string writing = folder + "room-push.new", push = folder + "room-push.txt";
    const std::string line = std::string(name) + "\n";
    HANDLE file = ::CreateFileA(writing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool wrote = file != INVALID_HANDLE_VALUE &&
                       ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    // Put in place whole: the portal never reads half a line.
    if (!wrote || !::MoveFileExA(writing.c_str(), push.c_str(), MOVEFILE_REPLACE_EXISTING))
        return "the portal could not be asked to send " + std::string(name);
    return {};
}

// The window has kept its place and size for a while: a notice has risen,
// say, whose steps come a timer's period apart.
std::function<StateSeen()> AtRest(HWND window)
{
    struct Seen
    {
        RECT place = {};
        std::chrono::steady_clock::time_point since = std::chrono::steady_clock::now();
    };
    auto seen = std::make_shared<Seen>();
    return [window, seen] {
        constexpr auto kRest = std::chrono::milliseconds(400);
        RECT now = {};
        ::GetWindowRect(window, &now);
        const auto time = std::chrono::steady_clock::now();
        if (!::EqualRect(&now, &seen->place)) {
            seen->place = now;
            seen->since = time;
        }
        return StateSeen{time - seen->since >= kRest, "moving"};
    };
}

// The controls of a room's page painted on the screen (below).
StateSeen ControlsPainted(HWND page);

// A window that leaves the main window enabled: how it comes and goes.
// The user clicks an empty part of the main window while it shows.
struct OrderRow
{
    const char* name;     // the pictures' names start with it
    bool inRoom;          // opened in the portal's table room, entered first
    int control;          // clicked to open it; 0: it shows already, or the portal sends it
    const char* pushed;   // what the portal sends that opens it, or null
    const char* shows;    // its caption or a text of its own
    int closeControl;     // clicked in it to close it
    bool openedAgain;     // its control clicked again after the click on the main window
};

std::ostream& operator<<(std::ostream& out, const OrderRow& row)
{
    return out << row.name;
}

WalkRow OpeningOf(const OrderRow& row)
{
    return {row.name, row.inRoom, row.control, MouseButton::kLeft, 0, nullptr, row.shows, row.closeControl};
}

// The lobby the rows of a table share: started once, ended with the table.
template <typename Row>
class LobbyWalkOf : public ::testing::TestWithParam<Row>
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
        HWND window = nullptr;
        std::string failure = Open(owner, row, pictureName, &window);
        if (!window)
            return failure;
        failure += Check(window, pictureName);
        return failure + Close(window, row);
    }

    // Opens the row's window from the owner: *window is it, or null when
    // it did not come; the failure says what went wrong.
    static std::string Open(HWND owner, const WalkRow& row, const std::string& pictureName, HWND* opened)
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
        *opened = window;
        return failure;
    }

    // Opens the row's window from the owner, finds it or has the portal send
    // it; *window is it once it has come to rest and is checked, or null.
    static std::string OpenAtRest(HWND owner, const OrderRow& row, const std::string& name, HWND* opened)
    {
        HWND window = nullptr;
        std::string failure;
        if (row.pushed) {
            const std::set<HWND> before = WindowsOf(s_lobby->Id());
            failure += PushFromPortal(row.pushed, row.inRoom);
            failure += NewWindow(before, row.shows, &window);
        } else if (!row.control) {
            window = WaitForWindow(s_lobby->Id(), row.shows);
        } else {
            failure += Open(owner, OpeningOf(row), name, &window);
        }
        *opened = window;
        if (!window)
            return failure + "no window " + row.shows;
        failure += WaitForState("the window at rest", kLookMs, AtRest(window));
        return failure + Check(window, name);
    }

    // Closes the row's window as the user does.
    static std::string Close(HWND window, const WalkRow& row)
    {
        std::string failure;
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

    // The user clicks an empty part of the main window: the window stays
    // above it on the screen itself, and a click at its centre reaches it.
    static std::string StaysAboveAfterMainClick(HWND window, const std::string& pictureName)
    {
        POINT point = {};
        if (!EmptyPointOf(s_main, window, &point))
            return "no empty part of the main window to click";
        if (!ClickAt(point))
            return "the system refused the input";
        std::string failure = AfterLobbyHandledInput();
        failure += WaitForState("the main window painted after the click", kLookMs, [] { return Painted(s_main); });
        failure += WaitForState("the window shown on the screen", 5000, [&] { return ScreenShows(window); });
        failure += WaitForState("the window above its owner", 5000, [&] { return OnTop(window); });
        failure += WaitForState("the window painted after the click", kLookMs, [&] { return Painted(window); });
        WindowPicture(::GetDesktopWindow()).Save("windows\\" + pictureName + "-screen.bmp");
        return failure;
    }

    // Waits until the lobby has taken all the user's input and waits for more.
    static std::string AfterLobbyHandledInput()
    {
        HANDLE process = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, s_lobby->Id());
        if (!process)
            return "the lobby's process cannot be watched";
        const DWORD idle = ::WaitForInputIdle(process, kLookMs);
        ::CloseHandle(process);
        return idle == 0 ? std::string() : "the lobby never came back to wait for input";
    }

    // The user double-clicks the table room in the game tree; empty once
    // the room shows its tables.
    static std::string EnterTheTableRoom()
    {
        if (ControlShowing(s_main, kTableView).reached)
            return {};
        HWND page = nullptr;
        const std::string failure = EnterRoom(kTableRoom, &page);
        return failure +
               WaitForState("the table room's table view", 60000, [] { return ControlShowing(s_main, kTableView); });
    }

    // The page the room tabs show: the hall's, or the room's in front.
    static HWND ShownPage()
    {
        HWND tabs = Control(s_main, IDC_ROOM_TAB);
        for (HWND page = tabs ? ::GetWindow(tabs, GW_CHILD) : nullptr; page; page = ::GetWindow(page, GW_HWNDNEXT)) {
            if (::IsWindowVisible(page))
                return page;
        }
        return nullptr;
    }

    // The user double-clicks the room in the game tree; *page is the room's
    // page once its tab is in front and painted.
    static std::string EnterRoom(const char* room, HWND* page)
    {
        HWND tree = Control(s_main, kGameTreeControl);
        if (!tree)
            return "no game tree";
        const HWND before = ShownPage();
        POINT point = {};
        const std::string noPoint = ItemPoint(tree, room, &point);
        if (!noPoint.empty())
            return noPoint;
        std::string failure = WaitForState("the room's item under the pointer", kLookMs,
                                           [&] { return PointReaches(point, tree); });
        if (!ClickAt(point, MouseButton::kLeft, 2))
            failure += "the system refused the input";
        failure += WaitForState(std::string("the page of ") + room, 60000, [&] {
            *page = ShownPage();
            return StateSeen{*page && *page != before, "the page before"};
        });
        return failure + WaitForState("the main window painted", kLookMs, [] { return Painted(s_main); });
    }

    // The room's page in front: entered once by the user's double click
    // (once the login has built the tree), its picture checked.
    static std::string RoomInFront(const char* room, const std::string& pictureName, HWND* page)
    {
        static std::string s_room;
        static HWND s_page = nullptr;
        if (s_room == room && ::IsWindow(s_page) && ShownPage() == s_page) {
            *page = s_page;
            return {};
        }
        static bool s_treeLoaded = false;
        if (!s_treeLoaded) {
            const ::testing::AssertionResult loaded = ShowsThePortalsRooms(s_main);
            if (!loaded)
                return loaded.message();
            s_treeLoaded = true;
        }
        std::string failure;
        if (!Control(s_main, kGameTreeControl)) {
            // The user clicks the hall's tab, the first of the strip, for the
            // game tree.
            HWND tabs = Control(s_main, IDC_ROOM_TAB);
            if (!tabs || !ClickAt(ScreenPointOf(tabs, {40, 10})))
                return "no hall tab to click";
            failure += WaitForState("the game tree", kLookMs, [] {
                return StateSeen{Control(s_main, kGameTreeControl) != nullptr, "hidden"};
            });
        }
        failure += EnterRoom(room, page);
        if (!*page)
            return failure;
        s_room = room;
        s_page = *page;
        failure += WaitForState("the room's controls painted", kLookMs, [&] { return ControlsPainted(*page); });
        WindowPicture(s_main).Save("windows\\room-page-" + pictureName + ".bmp");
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

template <typename Row>
std::unique_ptr<Lobby> LobbyWalkOf<Row>::s_lobby;
template <typename Row>
HWND LobbyWalkOf<Row>::s_main = nullptr;

using LobbyWalk = LobbyWalkOf<WalkRow>;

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

// Opens the row's window from the owner (or finds it, or has the portal
// send it), clicks the main window, and checks that the window stays above
// it; with openedAgain, the window's control brings it to the front again.
class OrderWalk : public LobbyWalkOf<OrderRow>
{
protected:
static std::string StaysAboveByHand(HWND owner, const OrderRow& row)
{
    const std::string name = std::string("order-") + row.name;
    HWND window = nullptr;
    std::string failure = OpenAtRest(owner, row, name, &window);
    if (!window)
        return failure;
    failure += StaysAboveAfterMainClick(window, name);
    if (row.openedAgain) {
        HWND control = Control(owner, row.control);
        failure += control ? ClickControl(control) : "no control to open it again";
        failure += AfterLobbyHandledInput();
        failure += WaitForState("the window shown again on the screen", 5000, [&] { return ScreenShows(window); });
        WindowPicture(::GetDesktopWindow()).Save("windows\\" + name + "-again-screen.bmp");
    }
    if (row.closeControl)
        failure += Close(window, OpeningOf(row));
    return failure;
}
};

// The login dialog and the registration over it, of a lobby started with no
// account.
class LoginOrderWalk : public OrderWalk
{
protected:
    static void SetUpTestSuite() { StartLobby(""); }
};

TEST_P(LoginOrderWalk, StaysAboveTheMainWindowClicked)
{
    ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
    HWND login = WaitForWindow(s_lobby->Id(), kLoginTitle);
    ASSERT_TRUE(login);
    EXPECT_EQ("", StaysAboveByHand(login, GetParam()));
}

const OrderRow kLoginOrderRows[] = {
    {"login", false, 0, nullptr, kLoginTitle, 0, false},
    {"registration", false, IDC_LOGIN_REGISTER, nullptr, "重名校验", IDCANCEL, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, LoginOrderWalk, ::testing::ValuesIn(kLoginOrderRows));

// The hall's windows that leave the main window enabled, then the table
// room's, and a notice the portal sends while the room is in front.
class HallOrderWalk : public OrderWalk
{
protected:
    static void SetUpTestSuite() { StartLobby(" 0;0;player;secret;"); }
};

TEST_P(HallOrderWalk, StaysAboveTheMainWindowClicked)
{
    ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
    if (!ControlShowing(s_main, kTableView).reached) {
        ASSERT_TRUE(ShowsThePortalsRooms(s_main));
    }
    ASSERT_TRUE(ShowsItselfClear(s_main));
    if (GetParam().inRoom) {
        ASSERT_EQ("", EnterTheTableRoom());
    }
    EXPECT_EQ("", StaysAboveByHand(s_main, GetParam()));
}

const OrderRow kHallOrderRows[] = {
    {"user-info", false, IDC_USER_INFO, nullptr, "修改信息", IDCANCEL, false},
    {"user-info-again", false, IDC_USER_INFO, nullptr, "修改信息", IDCANCEL, true},
    {"find-seat", true, IDC_BAR_FIND_SEAT, nullptr, "找位置", IDC_FIND_SEAT_QUIT, false},
    {"notice", true, 0, "notice", "系统公告", IDC_NOTICE_CLOSE, false},
};
INSTANTIATE_TEST_SUITE_P(Rows, HallOrderWalk, ::testing::ValuesIn(kHallOrderRows));

// How the user brings the minimised main window back.
enum class Restore
{
    kSystemMenu,    // the minimised window's system menu (Alt+Space), its first item 还原
    kAnotherStart,  // the lobby started again, as from its icon: the running one comes back
};

// The screen's line through the window's middle, as the screen shows it.
std::vector<COLORREF> ScreenLineThrough(HWND window)
{
    RECT place = {};
    ::GetWindowRect(window, &place);
    HDC screen = ::GetDC(nullptr);
    std::vector<COLORREF> line = screen_detail::Colours(screen, place.left, (place.top + place.bottom) / 2,
                                                        place.right - place.left, 1);
    ::ReleaseDC(nullptr, screen);
    return line;
}

// The screen no longer shows the line it showed through the window's
// middle: the window has gone from it (a hidden window's own drawing is no
// longer what the screen holds, so the screen is read against its earlier
// self).
StateSeen ScreenLeft(HWND window, const std::vector<COLORREF>& shown)
{
    const std::vector<COLORREF> now = ScreenLineThrough(window);
    if (now.empty() || now.size() != shown.size())
        return {false, "no picture of the screen"};
    size_t same = 0;
    for (size_t i = 0; i < now.size(); ++i)
        same += (now[i] & 0xFFFFFF) == (shown[i] & 0xFFFFFF);
    // The desktop may share a dark colour with a few of the window's points.
    if (same * 100 <= now.size() * 10)
        return {true, "gone"};
    return {false, "the screen still shows " + std::to_string(same * 100 / now.size()) + "% of the window's middle line"};
}

struct MinimiseRow
{
    OrderRow window;  // shown while the main window is minimised
    Restore restore;
};

std::ostream& operator<<(std::ostream& out, const MinimiseRow& row)
{
    return out << row.window.name;
}

// The hall's and the table room's windows that leave the main window
// enabled go with the main window when the user minimises it with its own
// button, and come back above it when it is restored.
class HallMinimiseWalk : public LobbyWalkOf<MinimiseRow>
{
protected:
    static void SetUpTestSuite() { StartLobby(" 0;0;player;secret;"); }

    static std::string BringBack(Restore restore)
    {
        if (restore == Restore::kAnotherStart) {
            Lobby again("", std::string{}, DETACHED_PROCESS);
            return again.Ends() ? std::string() : "the lobby started again did not end";
        }
        const std::set<HWND> before = WindowsOf(s_lobby->Id());
        if (!PressKeyWith(VK_MENU, VK_SPACE))
            return "the system refused the input";
        HWND menu = nullptr;
        std::string failure = NewWindow(before, nullptr, &menu);
        if (!menu)
            return failure;
        RECT place = {};
        ::GetWindowRect(menu, &place);
        if (!ClickAt({(place.left + place.right) / 2, place.top + 8}))
            failure += "the system refused the input";
        return failure;
    }
};

TEST_P(HallMinimiseWalk, GoesAndComesBackWithTheMainWindow)
{
    const MinimiseRow& row = GetParam();
    ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
    if (!ControlShowing(s_main, kTableView).reached) {
        ASSERT_TRUE(ShowsThePortalsRooms(s_main));
    }
    ASSERT_TRUE(ShowsItselfClear(s_main));
    if (row.window.inRoom) {
        ASSERT_EQ("", EnterTheTableRoom());
    }
    const std::string name = std::string("minimised-") + row.window.name;
    HWND window = nullptr;
    ASSERT_EQ("", OpenAtRest(s_main, row.window, name, &window));

    HWND minimise = Control(s_main, IDC_MAIN_MINIMIZE);
    ASSERT_TRUE(minimise);
    ASSERT_EQ("", WaitForState("the window shown on the screen", 5000, [&] { return ScreenShows(window); }));
    const std::vector<COLORREF> shown = ScreenLineThrough(window);
    EXPECT_EQ("", ClickControl(minimise));
    EXPECT_EQ("", WaitForState("the main window minimised, the window hidden with it", kLookMs, [&] {
        return StateSeen{::IsIconic(s_main) && !::IsWindowVisible(window),
                         std::string(::IsIconic(s_main) ? "minimised" : "not minimised") + ", the window " +
                             (::IsWindowVisible(window) ? "shown" : "hidden")};
    }));
    EXPECT_EQ("", WaitForState("the window gone from the screen", 5000, [&] { return ScreenLeft(window, shown); }));
    WindowPicture(::GetDesktopWindow()).Save("windows\\" + name + "-screen.bmp");

    EXPECT_EQ("", BringBack(row.restore));
    EXPECT_EQ("", WaitForState("the main window restored, the window shown again", kLookMs, [&] {
        return StateSeen{!::IsIconic(s_main) && ::IsWindowVisible(window),
                         std::string(::IsIconic(s_main) ? "minimised" : "restored") + ", the window " +
                             (::IsWindowVisible(window) ? "shown" : "hidden")};
    }));
    EXPECT_EQ("", AfterLobbyHandledInput());
    EXPECT_EQ("", WaitForState("the main window painted again", kLookMs, [] { return Painted(s_main); }));
    EXPECT_EQ("", Check(window, name + "-restored"));
    EXPECT_EQ("", WaitForState("the window shown on the screen", 5000, [&] { return ScreenShows(window); }));
    WindowPicture(::GetDesktopWindow()).Save("windows\\" + name + "-restored-screen.bmp");
    EXPECT_EQ("", Close(window, OpeningOf(row.window)));
}

// Hall rows first: the room, once entered, stays open.
const MinimiseRow kHallMinimiseRows[] = {
    {{"user-info", false, IDC_USER_INFO, nullptr, "修改信息", IDCANCEL, false}, Restore::kSystemMenu},
    {{"find-seat", true, IDC_BAR_FIND_SEAT, nullptr, "找位置", IDC_FIND_SEAT_QUIT, false}, Restore::kSystemMenu},
    {{"notice", true, 0, "notice", "系统公告", IDC_NOTICE_CLOSE, false}, Restore::kAnotherStart},
};
INSTANTIATE_TEST_SUITE_P(Rows, HallMinimiseWalk, ::testing::ValuesIn(kHallMinimiseRows));


// The controls of a room's page as the screen shows them: no control of
// some size lies under the room tabs' own background, which the tabs paint
// over the area of their pages (a page left unpainted after that shows it
// in whole, a stale block in part).
StateSeen ControlsPainted(HWND page)
{
    // A child's own window DC shows nothing here: the picture is the main
    // window's, as the screen shows it.
    HWND main = ::GetAncestor(page, GA_ROOT);
    const WindowPicture picture(main);
    // The tabs' background: their strip, right of the tabs and left of the
    // link that lies on its right end.
    const RECT strip = WindowPicture::AreaOf(main, ::GetParent(page));
    const COLORREF background = picture.Pixel(strip.right - 250, strip.top + 6);
    struct Search
    {
        HWND main;
        const WindowPicture* picture;
        COLORREF background;
        std::string blank;
    } search{main, &picture, background, {}};
    ::EnumChildWindows(
        page,
        [](HWND control, LPARAM state) -> BOOL {
            auto* s = reinterpret_cast<Search*>(state);
            // Controls that draw themselves: visible, of some size, with no
            // visible window inside.
            if (!::IsWindowVisible(control) ||
                ChildWhere(control, [](HWND inner) { return ::IsWindowVisible(inner) != FALSE; }))
                return TRUE;
            const RECT area = WindowPicture::AreaOf(s->main, control);
            constexpr int kSmallest = 60;
            if (area.right - area.left < kSmallest || area.bottom - area.top < kSmallest / 2)
                return TRUE;
            int under = 0, all = 0;
            for (int y = area.top; y < area.bottom; y += 3) {
                for (int x = area.left; x < area.right; x += 3, ++all)
                    under += s->picture->Pixel(x, y) == s->background;
            }
            if (all && under * 100 >= all * 40) {
                char name[64] = {};
                ::GetClassNameA(control, name, sizeof name);
                s->blank = std::string(name) + " " + std::to_string(::GetDlgCtrlID(control)) + " lies " +
                           std::to_string(under * 100 / all) + "% under";
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.blank.empty())
        return {false, "the control " + search.blank + " the tabs' background"};
    return {true, "painted"};
}

// A question or notice the portal sends while a room's tab is in front,
// and the user's answer.
struct QuestionRow
{
    const char* name;     // the picture's name
    const char* room;     // the room in front, entered from the game tree
    bool tableRooms;      // the room lies on the table rooms' server
    const char* pushed;   // what the portal sends
    const char* shows;    // the caption of the window that asks
    int answer;           // the button the user clicks in it
};

std::ostream& operator<<(std::ostream& out, const QuestionRow& row)
{
    return out << row.name;
}

// The hall of a lobby logged in from its command line; the table room, the
// chat room and the web room entered in turn, each page looked at.
class RoomPageWalk : public LobbyWalkOf<QuestionRow>
{
protected:
    static void SetUpTestSuite() { StartLobby(" 0;0;player;secret;"); }
};

TEST_P(RoomPageWalk, StaysPaintedAfterTheAnswer)
{
    const QuestionRow& row = GetParam();
    ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
    HWND page = nullptr;
    const std::string name = row.name;
    ASSERT_EQ("", RoomInFront(row.room, name.substr(0, name.find("-room") + 5), &page));
    ASSERT_TRUE(page);
    const std::set<HWND> before = WindowsOf(s_lobby->Id());
    ASSERT_EQ("", PushFromPortal(row.pushed, row.tableRooms));
    HWND asking = nullptr;
    ASSERT_EQ("", NewWindow(before, row.shows, &asking));
    EXPECT_EQ("", WaitForState("the window at rest", kLookMs, AtRest(asking)));
    EXPECT_EQ("", Check(asking, std::string("question-") + row.name));
    HWND answer = Control(asking, row.answer);
    ASSERT_TRUE(answer);
    EXPECT_EQ("", ClickControl(answer));
    EXPECT_EQ("", WaitForState("the question closed", kLookMs, [&] {
        return StateSeen{!::IsWindow(asking) || !::IsWindowVisible(asking), "still shown"};
    }));
    EXPECT_EQ("", AfterLobbyHandledInput());
    EXPECT_EQ("", WaitForState("the main window painted", kLookMs, [] { return Painted(s_main); }));
    EXPECT_EQ(page, ShownPage()) << "the room's tab left the front";
    EXPECT_EQ("", WaitForState("the room's controls painted", 5000, [&] { return ControlsPainted(page); }));
    WindowPicture(s_main).Save(std::string("windows\\room-page-after-") + row.name + ".bmp");
}

const char kChatRoom[] = "聊天房间";
const char kWebRoom[] = "网页房间";

const QuestionRow kQuestionRows[] = {
    {"table-room-notice", kTableRoom, true, "notice", "系统公告", IDC_NOTICE_CLOSE},
    {"table-room-table-invite-no", kTableRoom, true, "table-invite", "邀请", IDNO},
    {"table-room-table-invite-yes", kTableRoom, true, "table-invite", "邀请", IDYES},
    {"table-room-chat-invite-no", kTableRoom, true, "chat-invite", "聊天房间邀请", IDNO},
    {"table-room-chat-invite-yes", kTableRoom, true, "chat-invite", "聊天房间邀请", IDYES},
    {"chat-room-notice", kChatRoom, false, "notice", "系统公告", IDC_NOTICE_CLOSE},
    {"chat-room-table-invite-no", kChatRoom, false, "table-invite", "邀请", IDNO},
    {"chat-room-table-invite-yes", kChatRoom, false, "table-invite", "邀请", IDYES},
    {"chat-room-chat-invite-no", kChatRoom, false, "chat-invite", "聊天房间邀请", IDNO},
    {"chat-room-chat-invite-yes", kChatRoom, false, "chat-invite", "聊天房间邀请", IDYES},
    {"web-room-notice", kWebRoom, false, "notice", "系统公告", IDC_NOTICE_CLOSE},
    {"web-room-table-invite-no", kWebRoom, false, "table-invite", "邀请", IDNO},
    {"web-room-table-invite-yes", kWebRoom, false, "table-invite", "邀请", IDYES},
    {"web-room-chat-invite-no", kWebRoom, false, "chat-invite", "聊天房间邀请", IDNO},
    {"web-room-chat-invite-yes", kWebRoom, false, "chat-invite", "聊天房间邀请", IDYES},
};
INSTANTIATE_TEST_SUITE_P(Rows, RoomPageWalk, ::testing::ValuesIn(kQuestionRows));

// Traffic that comes close together while a room's tab is in front: a box,
// question or notice arrives while a box is still open, and the user
// answers each box the screen shows (否 where it asks, else 确 定); a notice
// that passes by itself is left to pass.
struct TrafficRow
{
    const char* name;    // the pictures' prefix
    const char* room;    // the room in front, entered from the game tree
    bool tableRooms;     // the room lies on the table rooms' server
    const char* pushed;  // what the portal sends, one name a line (room_server.py's pushes)
    int boxes;           // how many boxes that opens
};

std::ostream& operator<<(std::ostream& out, const TrafficRow& row)
{
    return out << row.name;
}

// The button the user answers the box with: 否 where it asks, else 确 定;
// null for none.
HWND AnswerButton(HWND window)
{
    HWND no = Control(window, IDNO);
    return no ? no : Control(window, IDOK);
}

// The lobby's boxes the user answers: its visible windows but the main
// window that have a button to answer with.
std::vector<HWND> OpenBoxes(DWORD process, HWND main)
{
    std::vector<HWND> boxes;
    for (HWND window : WindowsOf(process)) {
        if (window != main && AnswerButton(window))
            boxes.push_back(window);
    }
    return boxes;
}

class TrafficWalk : public LobbyWalkOf<TrafficRow>
{
protected:
    static void SetUpTestSuite() { StartLobby(" 0;0;player;secret;"); }

    // The user answers the box the screen shows until `count` boxes have
    // closed; the failure names a box left where the user cannot reach it.
    static std::string AnswerEachShownBox(int count, const std::string& pictureName)
    {
        std::string failure;
        std::set<HWND> answered;
        auto closed = [&] {
            return static_cast<int>(std::count_if(answered.begin(), answered.end(), [](HWND box) { return !::IsWindow(box); }));
        };
        // A click that lands as a later box takes the one below is made again.
        for (int attempt = 0; closed() < count && attempt < 3 * count; ++attempt) {
            HWND box = nullptr, button = nullptr;
            const std::string missed = WaitForState("a box the user can reach", kLookMs, [&] {
                const std::vector<HWND> boxes = OpenBoxes(s_lobby->Id(), s_main);
                for (HWND open : boxes) {
                    button = AnswerButton(open);
                    if (button && ::IsWindowEnabled(open) && Painted(open).reached &&
                        PointReaches(MiddleOf(button), button).reached && ScreenShows(open).reached) {
                        box = open;
                        return StateSeen{true, "shown"};
                    }
                }
                if (boxes.empty())
                    return StateSeen{false, "no box open"};
                return StateSeen{false, "the box \"" + WindowCaption(boxes.front()) + "\" (" + ShownCaption(boxes.front()) +
                                            ") out of reach: " + OnTop(boxes.front()).seen + ", " +
                                            ScreenShows(boxes.front()).seen};
            });
            if (!box)
                return failure + missed;
            answered.insert(box);
            WindowPicture(box).Save("windows\\" + pictureName + "-box-" + std::to_string(answered.size()) + ".bmp");
            failure += ClickControl(button);
            failure += WaitForState("the box answered", kLookMs, [&] {
                return StateSeen{!::IsWindow(box) || !::IsWindowEnabled(box), "still open"};
            });
        }
        return failure;
    }

public:
    // What the box says, for the failure.
    static std::string ShownCaption(HWND box)
    {
        HWND text = ::GetDlgItem(box, IDC_MSGBOX_TEXT);
        return text ? WindowCaption(text) : std::string();
    }
};

TEST_P(TrafficWalk, LeavesNoWindowTheUserDidNotOpen)
{
    const TrafficRow& row = GetParam();
    ASSERT_TRUE(s_main) << "run under tests/portal/with_lobby_portal.py";
    HWND page = nullptr;
    const std::string name = row.name;
    ASSERT_EQ("", RoomInFront(row.room, "traffic-" + name.substr(0, name.find("-room") + 5), &page));
    ASSERT_EQ("", PushFromPortal(row.pushed, row.tableRooms));
    EXPECT_EQ("", AnswerEachShownBox(row.boxes, "traffic-" + name));
    // Nothing is left open, above or below the main window, and nothing
    // holds it disabled. A notice that passes by itself waits while the
    // pointer rests on it; under Wine the pointer can come back to where an
    // earlier row left it when a window rises under it, so the user moves it
    // off onto the room's page.
    EXPECT_EQ("", WaitForState("no window the user did not open", kLookMs, [page] {
        for (HWND window : WindowsOf(s_lobby->Id())) {
            if (window != s_main) {
                RECT place = {};
                ::GetWindowRect(window, &place);
                POINT cursor = {};
                ::GetCursorPos(&cursor);
                if (::PtInRect(&place, cursor) && !AnswerButton(window))
                    MovePointerTo(MiddleOf(page));
                char where[96];
                std::snprintf(where, sizeof where, " at %ld,%ld-%ld,%ld, the pointer at %ld,%ld", place.left, place.top,
                              place.right, place.bottom, cursor.x, cursor.y);
                return StateSeen{false, "\"" + WindowCaption(window) + "\" (" + TrafficWalk::ShownCaption(window) +
                                            ") open" + where};
            }
        }
        return StateSeen{::IsWindowEnabled(s_main) != FALSE, "the main window disabled"};
    }));
    EXPECT_EQ("", WaitForState("the main window painted", kLookMs, [] { return Painted(s_main); }));
    WindowPicture(s_main).Save("windows\\traffic-after-" + name + ".bmp");
}

const TrafficRow kTrafficRows[] = {
    {"table-room-notice-box-then-table-invite", kTableRoom, true, "notice-box\ntable-invite", 2},
    {"table-room-notice-box-then-chat-invite", kTableRoom, true, "notice-line\nnotice-box\nchat-invite", 2},
    {"chat-room-table-invite-then-chat-invite", kChatRoom, false, "table-invite\nchat-invite", 2},
    {"chat-room-notice-box-then-table-invite", kChatRoom, false, "notice-box\nnotice-line\ntable-invite", 2},
    {"web-room-notice-box-then-chat-invite", kWebRoom, false, "notice-box\nchat-invite", 2},
    {"web-room-notice-box-then-passing-notice", kWebRoom, false, "notice-box\npassing-notice", 1},
    {"web-room-all-at-once", kWebRoom, false,
     "notice-box\ntable-invite\nchat-invite\nnotice-line\npassing-notice\nnotice-box", 4},
};
INSTANTIATE_TEST_SUITE_P(Rows, TrafficWalk, ::testing::ValuesIn(kTrafficRows));

}  // namespace
