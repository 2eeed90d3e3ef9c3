// The table view under Wine: its files, clicks, the checks before a seat
// request, the search, the joins, the seat menu, and pictures of a room's
// tables. The room is a double that records what the view asks of it; the
// user's messages are recorded instead of shown.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "WindowPicture.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "room/table/view/TableView.h"
#include "room/table/view/TableViewResource.h"
#include "store/GameRegistry.h"
#include "ui/controls/SkinMenu.h"

namespace {

// Drives a real table view with window messages and compares what comes out: requests to the room
// double, recorded messages, commands to the parent window, scroll offsets and pixels. The fixture
// prepares a private registry root, a pretended game installation, a parent window and the view; a
// test then opens a room of tables and seats users before it clicks. User facts live twice, in the
// double's records and in the view's tables, and some tests let them differ on purpose. The
// message receiver, the current user id, the machine key and the tick value are process-wide, so
// the tests cannot run side by side in one process.
constexpr uint32_t kMe = 1000;
const char kGame[] = "lumotable";

struct Shown
{
    std::string text;
    std::string caption;  // "#102" for the main window's title
    HWND owner;
    int type;
    int seconds;
};

// The user's messages: recorded, answered with `answer`.
class RecordedMessages : public IUserMessages
{
public:
    std::vector<Shown> shown;
    INT_PTR answer = IDOK;

    INT_PTR ShowMessage(const std::string& text, const char* caption, HWND owner, int type, int seconds) override
    {
        // A null caption is stored as an empty string, because a std::string must not be built
        // from a null pointer.
        shown.push_back({text, caption ? caption : "", owner, type, seconds});
        return answer;
    }
    INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND owner, int type, int seconds) override
    {
        shown.push_back({text, "#" + std::to_string(captionId), owner, type, seconds});
        return answer;
    }
    void ShowStatusTip(const std::string&, int, HWND, UINT, WPARAM) override {}
    void CloseStatusTip() override {}
    void SaveLogin() override {}
    void FinishLogin(int) override {}

    // Joins the texts with "|" in the order shown, so one comparison checks number, order and
    // wording. With no messages the result is "", which the successful layout cases expect.
    std::string Texts() const
    {
        std::string all;
        for (const Shown& one : shown)
            all += (all.empty() ? "" : "|") + one.text;
        return all;
    }
};

struct SitDown
{
    int table, seat;
    std::string password;
    // Needed by EXPECT_EQ on single requests and on whole vectors, so a test also fails on a
    // surplus request or a wrong order.
    bool operator==(const SitDown& other) const
    {
        return table == other.table && seat == other.seat && password == other.password;
    }
};

class FakeRoom : public ITableViewOwner
{
public:
    std::map<uint32_t, stRoomUser> users;
    bool wealth = false;
    CGameRegistry game{kGame, 0};
    HIMAGELIST faces = nullptr;
    std::vector<SitDown> sits;
    std::vector<std::pair<int, int>> downloads;
    int activations = 0;
    uint32_t selected = 0;

    const stRoomUser* FindRoomUser(uint32_t id) override
    {
        auto found = users.find(id);
        // The pointer leads into the map. Map nodes stay where they are when other users are
        // added, and AddUser overwrites a present record in place, so the pointer holds until that
        // user is erased.
        return found == users.end() ? nullptr : &found->second;
    }
    bool IsWealthRoom() override { return wealth; }
    CGameRegistry& GetGameRecord() override { return game; }
    HIMAGELIST GetFaceImageList() override { return faces; }
    void RequestSitDown(int table, int seat, const std::string& password) override
    {
        sits.push_back({table, seat, password});
    }
    BOOL StartOrActivateGame() override
    {
        ++activations;
        return TRUE;
    }
    void DownloadAndInstall(int table, int seat) override { downloads.emplace_back(table, seat); }
    void SelectUser(uint32_t id) override { selected = id; }
    // The name is made from the id and differs from the one given to Seat. The menu test can thus
    // tell that its name line comes from here: user 2001 sits down as "other" but is listed under
    // the number.
    std::string GetUserDisplayName(uint32_t id) override { return "用户" + std::to_string(id); }
    std::string GetLevelTitle(int32_t) override { return "新手"; }
    std::string GetWealthTitle(int32_t) override { return "富翁"; }
};

// The room window: keeps the commands the view sends it.
class RoomWindow : public CWindow
{
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(UINT, UINT id, HWND) override
    {
        commands.push_back(id);
        return TRUE;
    }
};

// The seat menu, read instead of shown; answers with `choice`.
class TestTableView : public CTableView
{
public:
    std::vector<std::pair<UINT, std::string>> menuItems;  // id and text; separators as 0
    std::map<UINT, bool> greyed;
    UINT choice = 0;

protected:
    // Stands in for the modal menu, which would wait for a person. The return value plays the
    // chosen command, and 0 means that nothing was chosen. The grey state is read from the Windows
    // menu itself, the texts from the skin menu's own items.
    UINT TrackSeatMenu(CSkinMenu& menu, POINT) override
    {
        menuItems.clear();
        for (const auto& item : menu.Items()) {
            const UINT id = static_cast<UINT>(item->nCommandId);
            menuItems.emplace_back(item->nFlags & MF_SEPARATOR ? 0 : id, LobbyFromWide(item->strText));
            greyed[id] = (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
        }
        return choice;
    }
};

// The view's clock during the tests. It moves when Click sets it, so the one-second rule between
// releases can be tested without waiting.
DWORD g_testTicks = 0;
DWORD TestTicks() { return g_testTicks; }

std::string GameFolder(const std::string& name) { return GetAppFolder() + "games\\" + name; }

class TableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: messages have to be recorded before a step can raise one, and the
        // machine key must be mapped before InstallGame writes, or the values would land in the
        // real registry. Latest version 1 equals the installed one, so no upgrade question appears
        // unless a test raises it.
        SetUserMessages(&messages);
        g_CurrentUser.nUserId = kMe;
        MapMachineKey();
        InstallGame(1);
        ASSERT_TRUE(room.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{40, 40, 40 + 653, 40 + 568}, nullptr, 0));
        ASSERT_TRUE(view.Create(room));
        view.SetRoom(&fake);
        view.SetTickSource(TestTicks);
        fake.faces = MakeFaces();
        AddUser(kMe, -1, -1, 1);
    }
    void TearDown() override
    {
        // The view goes before its parent window, and before the face list it was given through
        // the room. The machine key is mapped back before the private key is closed, and the tree
        // is deleted last. It is an ordinary key that would otherwise stay in the user's registry.
        view.DestroyWindow();
        room.DestroyWindow();
        if (fake.faces)
            ImageList_Destroy(fake.faces);
        RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        RegCloseKey(m_machine);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_machinePath.c_str());
        SetUserMessages(nullptr);
    }

    // HKEY_LOCAL_MACHINE of this process is a private key of the test.
    void MapMachineKey()
    {
        // The process id in the path keeps test processes running at the same time apart. The
        // delete that follows removes what an earlier, broken-off process with the same id may
        // have left.
        m_machinePath = L"Software\\LumoTests\\TableView-" + std::to_wstring(GetCurrentProcessId());
        RegDeleteTreeW(HKEY_CURRENT_USER, m_machinePath.c_str());
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, m_machinePath.c_str(), 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &m_machine, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_machine));
    }
    static void SetValue(const std::string& component, const char* name, const std::string& text)
    {
        HKEY key;
        const std::wstring path = WideFromLobby("SOFTWARE\\Corvantis\\LumoGame\\" + component);
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &key, nullptr));
        // REG_SZ data includes the closing zero, hence size + 1. An empty text is still written as
        // a value of one byte, which the test of a game that is not installed uses.
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>(text.size() + 1));
        RegCloseKey(key);
    }
    static void SetNumber(const std::string& component, const char* name, DWORD value)
    {
        HKEY key;
        const std::wstring path = WideFromLobby("SOFTWARE\\Corvantis\\LumoGame\\" + component);
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &key, nullptr));
        RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        RegCloseKey(key);
    }
    // The game installed beside a lobby in the test's folder, at version 1;
    // the game tree knows of the latest version.
    void InstallGame(int32_t latest)
    {
        const std::string folder = GetAppFolder() + kGame;
        CreateDirectoryA(folder.c_str(), nullptr);
        // CREATE_ALWAYS leaves an empty file. That is enough here, since starting the game goes to
        // the room double, which merely counts.
        HANDLE file = CreateFileA((folder + "\\" + kGame + ".exe").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  0, nullptr);
        CloseHandle(file);
        SetValue("vidudezo", "EXEPATH", GetAppFolder() + "lobby\\LumoGame.exe");
        SetValue(kGame, "EXEPATH", folder + "\\" + kGame + ".exe");
        SetNumber(kGame, "VERSION", 1);
        fake.game.SetLatestVersion(latest);
    }
    static HIMAGELIST MakeFaces()
    {
        // The caller owns the list; TearDown destroys it. Each face is a circle on magenta, and
        // magenta is the mask colour, so the corners outside the circle become transparent.
        HIMAGELIST faces = ImageList_Create(32, 32, ILC_COLOR24 | ILC_MASK, 4, 4);
        const COLORREF colours[] = {RGB(230, 120, 40), RGB(60, 170, 220), RGB(220, 80, 160), RGB(120, 200, 90)};
        HDC screen = GetDC(nullptr);
        for (COLORREF colour : colours) {
            HDC dc = CreateCompatibleDC(screen);
            // The bitmap is made to match the screen, not the new memory DC: such a DC starts with
            // a monochrome bitmap, and a bitmap compatible with it would lose the colours.
            HBITMAP face = CreateCompatibleBitmap(screen, 32, 32);
            HGDIOBJ old = SelectObject(dc, face);
            RECT all = {0, 0, 32, 32};
            HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
            FillRect(dc, &all, magenta);
            HBRUSH fill = CreateSolidBrush(colour);
            HGDIOBJ oldBrush = SelectObject(dc, fill);
            Ellipse(dc, 2, 2, 30, 30);
            SelectObject(dc, oldBrush);
            // The face must be out of the DC before the image list takes it, as
            // ImageList_AddMasked needs a bitmap that is not selected anywhere. The brush is put
            // back for the same kind of reason: a selected object must not be deleted.
            SelectObject(dc, old);
            ImageList_AddMasked(faces, face, RGB(255, 0, 255));
            DeleteObject(fill);
            DeleteObject(magenta);
            DeleteObject(face);
            DeleteDC(dc);
        }
        ReleaseDC(nullptr, screen);
        return faces;
    }

    void AddUser(uint32_t id, int table, int seat, int32_t state, int32_t score = 120, int32_t coins = 5000)
    {
        // Changes the records alone and replaces the user's whole earlier entry. The view learns
        // nothing of it; Seat is the call that tells both sides.
        stRoomUser user;
        user.dwUserId = id;
        user.nTable = static_cast<int16_t>(table);
        user.nSeat = static_cast<int16_t>(seat);
        user.nState = state;
        user.nScore = score;
        user.nGameCoin = coins;
        fake.users[id] = user;
    }
    // Seats the user at the table as the room's packages do.
    void Seat(uint32_t id, int table, int seat, int32_t state, const std::string& name, int32_t face = 0)
    {
        AddUser(id, table, seat, state);
        view.SetSeatUser(table, seat, static_cast<int32_t>(id), face, name, state == 4, 0, FALSE);
        // The table takes the state of the user seated last. Seating kMe with 3 and then 2001 with
        // 4 at table 0 leaves that table at 4.
        view.SetTableStatus(table, state);
    }

    // A room of 12 tables of the "table" layout in the 653 x 568 view.
    void OpenTableRoom(int tables = 12)
    {
        // The layout has to be loaded first, since the grid takes its cell size from it. On
        // failure the recorded message is printed with the assertion.
        ASSERT_EQ(1, view.Init(GameFolder("table"))) << messages.Texts();
        view.MoveWindow(0, 0, 653, 568);
        view.ShowWindow(SW_SHOW);
        view.ClearTables();
        view.SetTableCount(tables);
    }

    // The client point at the centre of a seat (position = number here).
    POINT SeatPoint(int table, int seat)
    {
        // The cell rectangle already contains the scroll offset, so the point is right after
        // scrolling too, but it can then lie outside the view. The tests click in the first two
        // rows of an unscrolled view.
        const stGridRect cell = view.GetGrid().CellRect(table);
        const stSeatLayout& layout = view.GetLayout().seats[seat];
        return {cell.left + layout.PosX + 15, cell.top + layout.PosY + 15};
    }
    void Click(POINT point, DWORD at)
    {
        const LPARAM where = MAKELPARAM(point.x, point.y);
        view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, where);
        // The tick changes between press and release because the release is what the view times.
        // SendMessage returns after the view has handled the message, so requests can be checked
        // right after a click.
        g_testTicks = at;
        view.SendMessage(WM_LBUTTONUP, 0, where);
    }

    RecordedMessages messages;
    FakeRoom fake;
    RoomWindow room;
    TestTableView view;

private:
    std::wstring m_machinePath;
    HKEY m_machine = nullptr;
};

TEST_F(TableViewTest, LayoutFilesAndTheirFailures)
{
    // The two messages mark two stages: reading the layout, and setting up the view from it.
    // "dotdot" and "drive" pass the first and fail the second, so their 4 seats are there although
    // Init gives 0. A seat count of 0 in this table means that the count is not checked.
    struct Case
    {
        const char* game;
        bool wealth;
        int ready;
        const char* message;
        int seats;
    } cases[] = {
        {"table", false, 1, "", 4},
        {"nochips", false, 1, "", 4},
        {"comment", false, 1, "", 2},  // the comment ends the seat list
        {"wealth", true, 1, "", 4},    // tagged by the project's tool
        {"table", true, 0, "读取大厅配置文件失败", 0},  // no tag in a wealth room
        {"changed", true, 0, "读取大厅配置文件失败", 0},
        {"nohall", false, 0, "读取大厅配置文件失败", 0},
        {"missing", false, 0, "读取大厅配置文件失败", 0},
        {"dotdot", false, 0, "初始化大厅配置文件失败", 4},
        {"drive", false, 0, "初始化大厅配置文件失败", 4},
    };
    for (const Case& c : cases) {
        // A new view per case keeps a layout loaded before from hiding a failure. The wealth flag
        // is set before Init because it changes the result: "table" loads in a plain room and is
        // refused in a wealth room.
        TestTableView fresh;
        ASSERT_TRUE(fresh.Create(room));
        fresh.SetRoom(&fake);
        fake.wealth = c.wealth;
        messages.shown.clear();
        EXPECT_EQ(c.ready, fresh.Init(GameFolder(c.game))) << c.game << " wealth " << c.wealth;
        EXPECT_EQ(c.message, messages.Texts()) << c.game << " wealth " << c.wealth;
        if (!messages.shown.empty()) {
            EXPECT_EQ("#102", messages.shown[0].caption);
            EXPECT_EQ(nullptr, messages.shown[0].owner);
        }
        if (c.seats) {
            EXPECT_EQ(c.seats, fresh.GetLayout().SeatCount()) << c.game;
        }
    }
    TestTableView chips;
    ASSERT_TRUE(chips.Create(room));
    ASSERT_EQ(1, chips.Init(GameFolder("table")));
    EXPECT_EQ("筹码", chips.GetLayout().strChipName);
    EXPECT_EQ((std::vector<int32_t>{3, 1, 2}), chips.GetLayout().chipMultiples);
}

TEST_F(TableViewTest, TwelveTablesFillThreeColumnsWithAScrollBar)
{
    OpenTableRoom();
    EXPECT_EQ(3, view.GetGrid().nColumns);
    EXPECT_EQ(4, view.GetGrid().nRows);
    HWND bar = GetDlgItem(view, CTableView::kScrollBarId);
    ASSERT_NE(nullptr, bar);
    EXPECT_TRUE(IsWindowVisible(bar));
    // Four rows of 187 plus 47 make 795 pixels. A height of 778 leaves 17 over, the largest
    // overflow that still shows no bar.
    view.MoveWindow(0, 0, 653, 4 * 187 + 47 - 17);  // 17 pixels of overflow: no bar
    EXPECT_FALSE(IsWindowVisible(bar));
}

TEST_F(TableViewTest, ScrollingByBarAndWheel)
{
    OpenTableRoom();  // 4 rows of 187 pixels in 568: 227 of overflow
    const stTableScroll& scroll = view.GetGrid().scroll;
    ASSERT_EQ(56, scroll.nPage);
    ASSERT_EQ(283, scroll.nMax);
    // The steps build on each other. A line moves 30 and a page 40, so the offset goes from 0 to
    // -30, -70, -40 and then stops at 0. The lowest position is max - page + 1 = 283 - 56 + 1 =
    // 228, which is where 1000 ends up. SB_ENDSCROLL carries a position that must be ignored.
    struct Step
    {
        int code, position;
        int offset;
    } steps[] = {
        {SB_LINEDOWN, 0, -30}, {SB_PAGEDOWN, 0, -70}, {SB_LINEUP, 0, -40}, {SB_PAGEUP, 0, 0},
        {SB_LINEUP, 0, 0},     {SB_THUMBTRACK, 100, -100}, {SB_THUMBPOSITION, 1000, -228}, {SB_ENDSCROLL, 5, -228},
    };
    for (const Step& step : steps) {
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(step.code, step.position));
        EXPECT_EQ(step.offset, view.GetGrid().nScrollOffset) << step.code << " " << step.position;
    }
    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
    EXPECT_EQ(-198, view.GetGrid().nScrollOffset);
    // The wheel delta is the signed high word of the parameter. The cast to WORD keeps the bits of
    // -120, and the view must read them back as negative: down by 30, from -198 to -228.
    view.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
    EXPECT_EQ(-228, view.GetGrid().nScrollOffset);
}

TEST_F(TableViewTest, HoverFollowsTheCursorAndEndsOutside)
{
    OpenTableRoom();
    const POINT seat = SeatPoint(1, 3);
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(seat.x, seat.y));
    EXPECT_EQ(1 * 4 + 3, view.GetHitCode());
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(-1, view.GetHitCode());
    view.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(seat.x, seat.y));
    // The last mouse message was on the seat, and none follows once the cursor has left the
    // window. The hover therefore ends through the timer, which goes by the real cursor position;
    // the point lies outside the room window.
    SetCursorPos(1200, 1000);
    view.SendMessage(WM_TIMER, CTableView::kHoverTimer);
    EXPECT_EQ(-1, view.GetHitCode());
}

TEST_F(TableViewTest, ClickingSeats)
{
    OpenTableRoom();
    Seat(kMe, 4, 1, 3, "me");
    Seat(2001, 2, 0, 3, "waiting");
    Seat(2002, 2, 1, 5, "playing");
    // Writing "clock += 2000" moves the base on, "clock + 500" does not. The first two releases
    // come at 12000 and 12500, so the second is dropped; the next, at 14000, counts again.
    DWORD clock = 10000;
    Click(SeatPoint(3, 2), clock += 2000);   // free seat
    Click(SeatPoint(3, 3), clock + 500);     // a second release within 1 s
    Click(SeatPoint(4, 1), clock += 2000);   // own seat
    Click(SeatPoint(2, 0), clock += 2000);   // a waiting user's seat
    Click(SeatPoint(2, 1), clock += 2000);   // a playing user's seat: watch
    EXPECT_EQ((std::vector<SitDown>{{3, 2, ""}, {2, 1, ""}}), fake.sits);
    EXPECT_EQ(0, fake.activations);

    // The user's place by the records, with the view not yet told.
    fake.users[kMe].nTable = 5;
    fake.users[kMe].nSeat = 0;
    // The records now say table 5, seat 0, while the view shows the user on seat 1. A click there
    // brings the game forward instead of asking for a seat.
    view.SetSeatUser(5, 1, kMe, 0, "me", 0, 0, FALSE);
    Click(SeatPoint(5, 1), clock += 2000);
    EXPECT_EQ(1, fake.activations);
}

TEST_F(TableViewTest, NothingWhileTheGameIsBusyOrNotReady)
{
    OpenTableRoom();
    view.SetDownloadEvent(TRUE);
    Click(SeatPoint(0, 0), 20000);
    view.SetDownloadEvent(FALSE);
    EXPECT_TRUE(fake.sits.empty());

    // A running upgrade agent: this process stands in for it.
    HANDLE running = nullptr;
    // GetCurrentProcess gives a pseudo handle, which has no meaning as something to own and close.
    // The duplicate is a real handle that the view may close, and it stays unsignalled as long as
    // this process runs, so the agent looks busy.
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &running, 0, FALSE,
                                DUPLICATE_SAME_ACCESS));
    view.SetUpgradeProcess(running);
    EXPECT_TRUE(view.IsGameBusy());
    Click(SeatPoint(0, 0), 25000);
    EXPECT_TRUE(fake.sits.empty());
    view.SetUpgradeProcess(nullptr);  // lets the handle go
    EXPECT_FALSE(view.IsGameBusy());

    // Not installed: the game is downloaded for that seat.
    SetValue(kGame, "EXEPATH", "");
    Click(SeatPoint(1, 2), 30000);
    // The download request carries the table and seat that were clicked, the same pair
    // SitAfterDownload takes.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}}), fake.downloads);
    SetValue(kGame, "EXEPATH", GetAppFolder() + kGame + "\\" + kGame + ".exe");

    // A newer version: the question, and No leaves the user standing.
    fake.game.SetLatestVersion(2);
    // The recorder returns this as the user's answer, so it must be set before the click that
    // raises the question. Latest version 2 against the installed 1 is what raises it.
    messages.answer = IDNO;
    Click(SeatPoint(1, 2), 40000);
    EXPECT_EQ("该游戏已有新的版本,是否升级当前版本?", messages.Texts());
    EXPECT_EQ(MB_YESNO, messages.shown[0].type);
    EXPECT_EQ(static_cast<HWND>(view), messages.shown[0].owner);
    EXPECT_TRUE(fake.sits.empty());

    // Yes starts the agent, which this folder lacks: the record says so.
    messages.shown.clear();
    messages.answer = IDYES;
    Click(SeatPoint(1, 2), 50000);
    EXPECT_EQ("该游戏已有新的版本,是否升级当前版本?|没有找到自动升级程序,请检查是否已经安装", messages.Texts());
    EXPECT_TRUE(fake.sits.empty());
    EXPECT_FALSE(view.IsGameBusy());
}

TEST_F(TableViewTest, SeatsAfterADownload)
{
    OpenTableRoom();
    Seat(2001, 3, 2, 3, "taken");
    // Seat 2 is taken and table -1 does not exist, so each of these two calls gives the message
    // and no request. The third names a free seat and sits down silently.
    view.SitAfterDownload(3, 2);
    view.SitAfterDownload(-1, 2);
    view.SitAfterDownload(3, 1);
    EXPECT_EQ((std::vector<SitDown>{{3, 1, ""}}), fake.sits);
    ASSERT_EQ(2u, messages.shown.size());
    EXPECT_EQ("初始化完毕,请重新选择桌子坐下", messages.shown[0].text);
    EXPECT_EQ(15, messages.shown[0].seconds);
}

TEST_F(TableViewTest, FindingAndTakingAFreeSeat)
{
    OpenTableRoom();
    view.SitAtFoundSeat();
    EXPECT_EQ("请先查找位置", messages.Texts());
    messages.shown.clear();

    for (int table : {2, 9})
        for (int seat : {0, 1, 3})
            Seat(2000 + table * 10 + seat, table, seat, 3, "p");
    ASSERT_TRUE(view.FindFreeSeat(TRUE, FALSE, FALSE, FALSE));
    EXPECT_EQ(2, view.GetLastFoundTable());
    EXPECT_EQ(2, view.GetFoundSeat());
    EXPECT_GE(view.GetFocusStep(), 0);
    view.SitAtFoundSeat();
    // The double records the request but seats nobody, so table 2 keeps its single empty seat.
    // That is why the third search can find it again after table 9.
    EXPECT_EQ((std::vector<SitDown>{{2, 2, ""}}), fake.sits);

    ASSERT_TRUE(view.FindFreeSeat(TRUE, FALSE, FALSE, FALSE));
    EXPECT_EQ(9, view.GetLastFoundTable());
    // Table 9 is in row 3 of three columns, whose top is at 3 * 187 = 561. The view is 568 high,
    // so the row has to be scrolled in.
    EXPECT_LT(view.GetGrid().nScrollOffset, 0);  // the last row came into view
    ASSERT_TRUE(view.FindFreeSeat(TRUE, FALSE, FALSE, FALSE));
    EXPECT_EQ(2, view.GetLastFoundTable());  // wrapped

    // The focus shrinks tick by tick and ends.
    view.SendMessage(WM_TIMER, CTableView::kFocusTimer);
    EXPECT_EQ(30, view.GetFocusStep());
    int ticks = 1;
    // The limit of 20 ends the loop should the focus never run out. The timer messages are sent
    // directly, so the ticks do not depend on real time.
    while (view.GetFocusStep() > 0 && ticks < 20) {
        view.SendMessage(WM_TIMER, CTableView::kFocusTimer);
        ++ticks;
    }
    EXPECT_EQ(6, ticks);  // until the square is no larger than a seat: 200 - 32 < 6 x 30
    EXPECT_EQ(0, view.GetFocusStep());

    // Tables 2 and 9 have one empty seat and the others four, so none has exactly two. A failed
    // search also clears the last found table, and the next one starts from the beginning.
    EXPECT_FALSE(view.FindFreeSeat(FALSE, TRUE, FALSE, FALSE));
    EXPECT_EQ("没有找到符合要求的座位", messages.Texts());
    EXPECT_EQ(-1, view.GetLastFoundTable());
}

TEST_F(TableViewTest, JoiningTables)
{
    OpenTableRoom(4);
    Seat(kMe, 0, 0, 3, "me");
    for (int seat = 0; seat < 4; ++seat)
        Seat(2010 + seat, 1, seat, 3, "full");
    Seat(2020, 2, 3, 5, "player");

    view.JoinInviterTable(0, "pw");
    view.JoinInviterTable(8, "pw");
    view.JoinInviterTable(1, "pw");
    view.JoinInviterTable(2, "pw");
    EXPECT_EQ("您已经在这个桌子上!|找不到邀请人的桌子!|这个桌子已经满了!", messages.Texts());
    EXPECT_EQ(10, messages.shown[0].seconds);
    EXPECT_EQ(static_cast<HWND>(view), messages.shown[0].owner);
    // Seat 3 of table 2 is taken, so the highest free seat is 2. The password goes along with the
    // request; the three refused joins send none.
    EXPECT_EQ((std::vector<SitDown>{{2, 2, "pw"}}), fake.sits);

    messages.shown.clear();
    // User 2011 waits at the full table 1, so there is nothing to watch and the join is refused.
    // User 2020 is playing, and the join goes to that same occupied seat without a password.
    view.JoinUserTable(fake.users[2011]);
    ASSERT_EQ(1u, messages.shown.size());
    EXPECT_EQ("该用户所在的游戏桌已经满员", messages.shown[0].text);
    EXPECT_EQ("无法加入", messages.shown[0].caption);
    view.JoinUserTable(fake.users[2020]);  // playing: watch at that seat
    EXPECT_EQ((SitDown{2, 3, ""}), fake.sits.back());
}

TEST_F(TableViewTest, SeatMenu)
{
    OpenTableRoom();
    Seat(kMe, 4, 1, 3, "me");
    Seat(2001, 4, 2, 3, "other");
    view.choice = ID_INVITE_TO_TABLE;
    const POINT point = SeatPoint(4, 2);
    view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    EXPECT_EQ(2001u, fake.selected);
    std::vector<std::pair<UINT, std::string>> expected = {
        {ID_ASK_TO_LEAVE, "请该用户离开"},
        {ID_USER_TIP, "用户资料"},
        {0, ""},
        {ID_SEAT_USER_NAME, "用户2001"},
        {ID_SEAT_USER_LEVEL, "级别:新手, 积分:120"},
        {ID_SEAT_USER_COINS, "游戏币:5000"},
        {ID_SEAT_USER_STATE, "用户在5桌等待玩家"},
        {0, ""},
        {ID_INVITE_TO_TABLE, "邀请"},
    };
    EXPECT_EQ(expected, view.menuItems);
    EXPECT_FALSE(view.greyed[ID_ASK_TO_LEAVE]);
    // The room's list of commands is read after the message queue has been worked off, since a
    // posted command does not arrive before that.
    PumpMessages(50);
    EXPECT_EQ((std::vector<UINT>{ID_INVITE_TO_TABLE}), room.commands);

    // The own seat, in a wealth room: no leave request, no invitation.
    fake.wealth = true;
    view.choice = 0;
    const POINT own = SeatPoint(4, 1);
    view.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(own.x, own.y));
    EXPECT_TRUE(view.greyed[ID_ASK_TO_LEAVE]);
    EXPECT_EQ("游戏币:5000, 财富等级:富翁", view.menuItems[5].second);
    // The state line is now the last one: on the own seat both the invitation and the separator
    // above it are missing. Index 5 is still the coins line, because the entries before it keep
    // their places.
    EXPECT_EQ(ID_SEAT_USER_STATE, view.menuItems.back().first);
}

TEST_F(TableViewTest, PictureOfARoom)
{
    CSkinScrollBar::LoadSharedBitmaps(GetAppFolder() + "skin\\scrollbar\\");
    fake.wealth = true;
    ASSERT_EQ(1, view.Init(GameFolder("wealth")));
    view.MoveWindow(0, 0, 653, 568);
    view.ShowWindow(SW_SHOW);
    view.SetTableCount(12);
    Seat(kMe, 0, 0, 3, "我自己");
    Seat(2001, 0, 1, 4, "张三李四王五", 1);   // ready, face shown, name cut
    Seat(2002, 0, 2, 4, "abcdefghijkl");       // ready, seated picture
    Seat(2003, 1, 3, 5, "playing", 2);
    Seat(2004, 1, 1, 5, "也在游戏", 3);
    view.SetTableStatus(1, 5);
    Seat(2005, 4, 1, 3, "locked");
    view.FindTable(4)->bLocked = 1;
    view.FindTable(4)->nChipValue = 100;
    view.FindTable(0)->nChipValue = 300;
    view.FindTable(5)->nChipValue = 200;  // nobody sits: no chip text
    Seat(2006, 2, 2, 3, "x");
    Seat(2007, 2, 1, 3, "y");
    Seat(2008, 2, 0, 3, "z");
    view.ResetSeatSearch();
    // Table 0 has a single empty seat as well, but the user sits there and it is passed over.
    // Table 1 is playing and has two empty. The hit is index 2, which players see as table 3.
    ASSERT_TRUE(view.FindFreeSeat(TRUE, FALSE, FALSE, FALSE));  // table 3, seat 3
    // One tick puts the search square at a known size for the picture. Invalidating and pumping
    // afterwards lets the view paint this state before the capture.
    view.SendMessage(WM_TIMER, CTableView::kFocusTimer);
    view.Invalidate(FALSE);
    PumpMessages(100);
    WindowPicture picture(view);
    // The file is for looking at; the test itself passes or fails by the three pixels below.
    picture.Save("table-view.bmp");

    // The in-play table shows the playing picture (red), a free one green.
    const stGridRect playing = view.GetGrid().CellRect(1);
    const stGridRect free = view.GetGrid().CellRect(3);
    // The sample point is (100, 65) within a cell, 15 pixels above the centre (100, 80) that the
    // lock check uses. It has to hit a plain area of the table picture, as the colours are
    // compared exactly.
    const int cx = 55 + 45;
    const int cy = 45 + 20;
    EXPECT_EQ(RGB(190, 70, 50), picture.Pixel(playing.left + cx, playing.top + cy));
    EXPECT_EQ(RGB(30, 130, 70), picture.Pixel(free.left + cx, free.top + cy));
    // The lock sits at the centre of the locked table.
    const stGridRect locked = view.GetGrid().CellRect(4);
    EXPECT_EQ(RGB(230, 190, 40), picture.Pixel(locked.left + 55 + 45, locked.top + 45 + 35 + 4));
}

}  // namespace
