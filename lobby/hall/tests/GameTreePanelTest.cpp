// The game tree panel in a window of the test's own, over a tree built from
// a tree file text, against a web base that serves the games' hall files:
// its menus, double clicks and opens (rooms, "lumoweiqi", pages), the hall
// files of a table game, and a start block's game after a load.
#include "HallWindowSupport.h"
#include "LoginTestSupport.h"
#include "RealInput.h"
#include "ScriptedLoginServer.h"
#include "hall/login/HallConfigLoader.h"
#include "WindowLifetimeGuard.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "download/DlgGameDownload.h"
#include "hall/res/HallResource.h"
#include "hall/tree/TinyTreeFile.h"
#include "hall/tree/TreeTexts.h"
#include "hallfiles/HallFileRefresh.h"
#include "net/http/HttpFetch.h"
#include "net/util/UserMessage.h"
#include "net/wire/Package.h"
#include "net/wire/ZHallNetworkManager.h"
#include "store/GameRegistry.h"
#include "ui/controls/ToolTipCtrlEx.h"
#include "Window.h"

namespace {

// The tests find items by these ids: 1 is the root, 10 the group, 100 to 103 the games, 1001, 1002
// and 1011 the rooms, 20 a page. The game's type decides what a double click does, so each of the
// four games has a different one. The download address of 103 is a file address on purpose: a test
// checks that it is not opened.
const char kTree[] =
    "<gamelist id=\"1\" text=\"Lumo游戏\">"
    " <grouptype id=\"10\" text=\"棋牌游戏\" catalog=\"2\">"
    "  <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\" type=\"0\" max_players=\"100\">"
    "   <game id=\"1001\" text=\"一区\" ip=\"127.0.0.1\" port=\"1\"/>"
    "   <game id=\"1002\" text=\"二区\" ip=\"127.0.0.1\" port=\"1\"/>"
    "  </gametype>"
    "  <gametype id=\"101\" text=\"围棋\" name=\"lumoweiqi\" type=\"2\" max_players=\"100\">"
    "   <game id=\"1011\" text=\"围棋一区\" ip=\"127.0.0.1\" port=\"1\"/>"
    "  </gametype>"
    "  <gametype id=\"102\" text=\"单机象棋\" name=\"soloqi\" type=\"3\" max_players=\"100\"/>"
    "  <gametype id=\"103\" text=\"伙伴游戏\" name=\"tjpk\" type=\"1\" max_players=\"100\""
    "            downloadurl=\"file:///c:/windows/notepad.exe\"/>"
    " </grouptype>"
    " <news id=\"20\" text=\"新闻\" url=\"http://127.0.0.1/news.htm\"/>"
    "</gamelist>";

// The web base's folder (Z:\...) and address.
std::string WebRoot()
{
    return LUMO_PANEL_WEB_ROOT;
}
std::string WebBase()
{
    // Without the variable the base is empty, which SetUp reports as a failure before any test
    // body runs.
    const char* base = std::getenv("LUMO_WEB_BASE");
    return base ? base : "";
}

// Binary mode keeps bitmap bytes and line ends as given, so comparing with ReadFile is exact. The
// temporary stream closes at the end of the statement, so the file is complete before anything
// requests it.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A file that is missing reads as an empty text. The weiqi test polls on that, and LocalTreeFiles
// takes it to mean that there was no file.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The request lines the web base recorded so far.
std::vector<std::string> Requests()
{
    // The buffer starts out zeroed, so a shorter body ends as a C string. A failed request gives
    // an empty list instead of failing the test here.
    std::vector<char> buffer(1 << 20);
    std::vector<std::string> lines;
    if (HttpRequestToBuffer(WebBase() + "_requests", buffer.data(), buffer.size()) != 1)
        return lines;
    std::istringstream text(buffer.data());
    // Keeps just the path of each line: in "GET /a.xml HTTP/1.1" the path starts at 4 and the next
    // space is at 10, so six characters, "/a.xml", are taken. Both methods are four characters
    // long with their space, which is why one offset serves them.
    for (std::string line; std::getline(text, line);)
        if (line.rfind("GET ", 0) == 0 || line.rfind("PUT ", 0) == 0)
            lines.push_back(line.substr(4, line.find(' ', 4) - 4));
    return lines;
}

// Takes the place of the main window for the panel: it answers with fixed or settable values and
// records what the panel asks for, so that the tests can compare the lists. It is its own partner
// game host.
class RecordingOwner : public IGameTreeOwner, public IPartnerGameHost
{
public:
    void ShowLoginDialog() override { ++loginDialogs; }
    void HideHintPopup() override {}
    CSetting& GetTreeSetting() override { return setting; }
    BOOL OpenRoom(stRoomInfo* room, CGameRegistry* game) override
    {
        opened.push_back(room->nId);
        // -1 sets a room opened without a game record apart from one whose latest version is 0.
        latestVersion = game ? game->GetLatestVersion() : -1;
        return TRUE;
    }
    BOOL IsLoggedIn() const override { return loggedIn; }
    void ShowTreePage(const std::string& url) override { pages.push_back(url); }
    BOOL OfferHallUpgrade() override { return FALSE; }
    const CSkinConfig* GetSceneSkin() const override { return nullptr; }
    BOOL LaunchInstalledGame(const std::string& gameKey) override
    {
        launched.push_back(gameKey);
        // Reports that nothing was started, which is what sends the panel on to the installer
        // download in the test of game 102.
        return FALSE;
    }
    IPartnerGameHost& PartnerHost() override { return *this; }
    std::string GameKeyToOpenAfterLoad() const override { return startGame; }
    // Null until a test creates the tip window, so the other tests run the panel without tool
    // tips.
    CToolTipCtrlEx* GetToolTips() override { return toolTips.m_hWnd ? &toolTips : nullptr; }
    std::string GetLoginUserName() const override { return "alice"; }
    std::string GetLoginPassword() const override { return "pw"; }
    bool IsAntiAddictionHintDue() const override { return false; }
    void ShowAntiAddictionHint() override {}
    void OpenWebAddress(const std::string& url) override { addresses.push_back(url); }

    CSetting setting;
    BOOL loggedIn = TRUE;
    int loginDialogs = 0;
    std::vector<int> opened;
    std::vector<std::string> pages;
    std::vector<std::string> launched;
    std::vector<std::string> addresses;
    int32_t latestVersion = 0;
    std::string startGame;
    CToolTipCtrlEx toolTips;
};

// A visible window on the real desktop: Notify moves the real cursor onto the panel's items, and
// the picture test photographs what is on the screen.
class Host : public CWindow
{
public:
    BOOL Create()
    {
        const RECT rect = {20, 20, 300, 520};
        return CreateEx(0, nullptr, "游戏列表", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE, rect, nullptr, 0);
    }
};

// Gives each test a real panel with a logged-in user and the tree of kTree, already expanded. The
// tests act through notifications and commands, then look at what owner and messages recorded and
// at the requests the web base saw.
class GameTreePanel : public HallRegistryTest
{
protected:
    void SetUp() override
    {
        HallRegistryTest::SetUp();
        ASSERT_FALSE(WebBase().empty()) << "run under tests/portal/with_web_base.py";
        // Answers the panel's questions with No, so the upgrade and reinstall questions are
        // recorded without a download following them.
        messages.answer = IDNO;
        // The lobby's record names where the games' default folders lie.
        HKEY key = nullptr;
        ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Corvantis\\LumoGame\\vidudezo", 0, nullptr, 0,
                          KEY_ALL_ACCESS, nullptr, &key, nullptr);
        // The lobby is recorded in m_games + "lobby\", so a game's default folder is that folder's
        // neighbour, such as m_games + "xiangqi\". GameFolder builds the same path.
        const std::string lobby = m_games + "lobby\\LumoGame.exe";
        ::RegSetValueExA(key, "EXEPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>(lobby.c_str()),
                         static_cast<DWORD>(lobby.size() + 1));
        ::RegCloseKey(key);
        ::CreateDirectoryA(m_games.c_str(), nullptr);
        ASSERT_TRUE(host.Create());
        panel.SetOwner(&owner);
        ASSERT_TRUE(panel.Create(host.m_hWnd));
        ::MoveWindow(panel.m_hWnd, 0, 0, 280, 500, TRUE);
        panel.ShowWindow(SW_SHOW);
        // Both bases lead to the test's web base, where Requests() can look up what the panel
        // asked for.
        panel.SetBasesForTests(WebBase(), WebBase());
        // The current user is global to the process, so it is set afresh here and reset in
        // TearDown. The weiqi test expects these values on the client's command line; the password
        // differs from the owner's "pw", which shows where the panel takes it from.
        g_CurrentUser = stCurrentUser();
        g_CurrentUser.nUserId = 4321;
        g_CurrentUser.nLoginKey = 77;
        g_CurrentUser.strAccount = "alice";
        g_CurrentUser.strPassword = "s3cret";
        // Of 100 places, 1001 has 90 free and 1002 has 5. The tests that look for a room with a
        // free place expect 1001 because of these counts.
        BuildTree({{1001, 10}, {1002, 95}, {1011, 3}});
    }
    // The panel goes before the host. Destroying a parent window destroys its children too, so the
    // other order would take the panel's window away while the panel was still using it.
    void TearDown() override
    {
        panel.Release();
        panel.DestroyWindow();
        host.DestroyWindow();
        g_CurrentUser = stCurrentUser();
        HallRegistryTest::TearDown();
    }

    // Builds the tree by hand, without a login or a download: counts, records, sums over the
    // branches, then the labels. Clearing first lets it be called again on a tree that is already
    // filled.
    void BuildTree(const std::map<int32_t, int32_t>& counts)
    {
        CGameTree& tree = panel.Tree();
        tree.Clear();
        tree.SetOnlineCountList(counts, 108);
        CTinyTreeFile file;
        // A failed ASSERT leaves just this function, but as SetUp calls it, googletest then skips
        // the test body too.
        ASSERT_TRUE(file.Parse(kTree));
        ASSERT_TRUE(ParseTreeFile(tree, stTreeSettings(), *file.Root()));
        int32_t total = 0;
        ComputeCounts(tree, tree.View().GetRootItem(), total);
        RefreshTexts(tree);
        ExpandItems(tree, tree.View().GetRootItem());
        // The user has opened both games.
        for (int32_t game : {100, 101})
            panel.TreeControl().Expand(Item(game), TVE_EXPAND);
        PumpMessages(50);
    }
    // Searches depth first and returns the first item whose record has the id, or null when there
    // is none. Notify reads null as the empty space below the items, so a mistyped id gives a
    // click there and not a crash.
    HTREEITEM Item(int32_t id)
    {
        CTreeCtrlView& view = static_cast<CTreeCtrlView&>(panel.Tree().View());
        // A std::function, because the search calls itself and a plain lambda has no name to call.
        std::function<HTREEITEM(TreeItem)> find = [&](TreeItem parent) -> HTREEITEM {
            for (TreeItem child = view.GetChild(parent); child; child = view.GetNextSibling(child)) {
                const stRoomInfo* record = view.GetRecord(child);
                if (record && record->nId == id)
                    return CTreeCtrlView::Handle(child);
                if (HTREEITEM below = find(child))
                    return below;
            }
            return nullptr;
        };
        return find(nullptr);
    }
    HWND Tree() { return panel.TreeControl().m_hWnd; }
    // Puts the cursor on the item's label (null: below every item) and
    // sends the tree's notification.
    void Notify(HTREEITEM item, UINT code)
    {
        RECT place = {0, 0, 0, 0};
        // Used when there is no item, in the tree's client coordinates. The panel is 500 high and
        // the tree keeps 4 pixels to each edge, so the tree is 492 high and y = 480 still lies
        // inside it.
        POINT point = {60, 480};
        if (item) {
            std::memcpy(&place, &item, sizeof item);  // TVM_GETITEMRECT takes the item in the rectangle
            ::SendMessageA(Tree(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&place));
            // TRUE in TVM_GETITEMRECT asked for the label's rectangle and not the whole row, so
            // the middle lies on the text. The item is selected as well, since no real click does
            // it here.
            point = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
            ::SendMessageA(Tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        }
        ::ClientToScreen(Tree(), &point);
        ::SetCursorPos(point.x, point.y);
        // The notification is built by hand and sent to the parent, as the tree itself would do.
        // NMHDR carries no position, so a handler has to find the clicked place from the cursor,
        // which was moved just before.
        NMHDR header = {Tree(), CDlgGameTree::kTreeControlId, code};
        ::SendMessageA(panel.m_hWnd, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        PumpMessages(30);
    }
    // The menu a right click on the item shows: its commands (0 for a
    // separator); the chosen command follows.
    std::vector<UINT> RightClick(HTREEITEM item, UINT choice = 0)
    {
        std::vector<UINT> commands;
        // Replaces the display of the menu, so no modal menu loop runs. The chooser refers to this
        // call's locals and is good for this call alone; the next right click sets its own before
        // it notifies.
        panel.SetMenuChooser([&](HMENU menu, POINT) {
            // GetMenuItemID gives -1 for an item without a command of its own. It is folded into
            // 0, so the expected lists can write 0 for such an entry.
            for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
                commands.push_back(::GetMenuItemID(menu, i) == UINT(-1) ? 0 : ::GetMenuItemID(menu, i));
            // 0 means that nothing was picked, the same value TrackPopupMenu returns with
            // TPM_RETURNCMD when a menu is cancelled.
            return choice;
        });
        Notify(item, NM_RCLICK);
        return commands;
    }
    std::string GameFolder(const std::string& key) { return m_games + key + "\\"; }
    // A game installed where the lobby's record puts it, with its version.
    void InstallGame(const std::string& key, DWORD version)
    {
        const std::string folder = GameFolder(key);
        ::CreateDirectoryA(folder.c_str(), nullptr);
        // The test program is copied under the game's own name. The weiqi tests look for a
        // ".record" file in the same folder as the sign that it was started.
        const std::string exe = folder + key + ".exe";
        ASSERT_TRUE(::CopyFileA(LUMO_STANDIN_GAME, exe.c_str(), FALSE));
        HKEY record = nullptr;
        ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("SOFTWARE\\Corvantis\\LumoGame\\" + key).c_str(), 0, nullptr, 0,
                          KEY_ALL_ACCESS, nullptr, &record, nullptr);
        ::RegSetValueExA(record, "EXEPATH", 0, REG_SZ, reinterpret_cast<const BYTE*>(exe.c_str()),
                         static_cast<DWORD>(exe.size() + 1));
        ::RegSetValueExA(record, "VERSION", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&version), sizeof version);
        ::RegCloseKey(record);
    }
    // Answers the menu of the item with the command.
    void Command(HTREEITEM item, UINT command) { RightClick(item, command); }

    // Members are destroyed in reverse order, so the panel goes before the host and before the
    // owner whose address it was given. Keep the panel after both.
    RecordingMessages messages;
    RecordingOwner owner;
    Host host;
    CDlgGameTree panel;
    // Lies below the web root and outlives the run, so tests delete files left there before they
    // wait for them or check that they are missing.
    const std::string m_games = WebRoot() + "\\games\\";
};

TEST_F(GameTreePanel, MenusDependOnTheItem)
{
    using Commands = std::vector<UINT>;
    // Among these four menus the room's alone can enter a game and the game's alone offers the
    // latest download. The group has neither, and the root has just the hall's upgrade.
    EXPECT_EQ(RightClick(Item(1)), (Commands{ID_TREE_HALL_UPGRADE}));
    EXPECT_EQ(RightClick(Item(1001)), (Commands{ID_TREE_ENTER_GAME, ID_TREE_COLLAPSE, 0, ID_TREE_ADD_FAVOURITE,
                                                ID_TREE_REMOVE_GAME, 0, ID_TREE_ENTER_LAST_ROOM}));
    EXPECT_EQ(RightClick(Item(100)), (Commands{ID_TREE_COLLAPSE, ID_TREE_DOWNLOAD_LATEST, 0, ID_TREE_ADD_FAVOURITE,
                                               ID_TREE_REMOVE_GAME, 0, ID_TREE_ENTER_LAST_ROOM}));
    EXPECT_EQ(RightClick(Item(10)), (Commands{ID_TREE_COLLAPSE, 0, ID_TREE_ADD_FAVOURITE, ID_TREE_REMOVE_GAME, 0,
                                              ID_TREE_ENTER_LAST_ROOM}));
    // Empty space: no menu, and the item of the last one stays.
    EXPECT_EQ(RightClick(nullptr), Commands{});
    EXPECT_EQ(panel.RememberedItem(), Item(10));

    // OfferHallUpgrade answers FALSE in RecordingOwner, so the panel has to say that there is
    // nothing to upgrade.
    RightClick(Item(1), ID_TREE_HALL_UPGRADE);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"没有需要更新的版本！"});
}

TEST_F(GameTreePanel, TheTreeKeepsFourPixelsToThePanelsEdges)
{
    ::MoveWindow(panel.m_hWnd, 0, 0, 200, 300, TRUE);
    RECT tree = {};
    ::GetWindowRect(Tree(), &tree);
    ::MapWindowPoints(nullptr, panel.m_hWnd, reinterpret_cast<POINT*>(&tree), 2);
    // Mapped from screen to panel coordinates above, so left and top are the margins themselves.
    // With 4 pixels on both sides, 200 - 8 = 192 and 300 - 8 = 292.
    EXPECT_EQ(tree.left, 4);
    EXPECT_EQ(tree.top, 4);
    EXPECT_EQ(tree.right - tree.left, 192);
    EXPECT_EQ(tree.bottom - tree.top, 292);
}

TEST_F(GameTreePanel, PictureOfTheMenuOfARoom)
{
    panel.SetMenuChooser([this](HMENU menu, POINT at) {
        // TrackPopupMenu runs its own message loop and does not return while the menu is open, so
        // the picture has to be arranged beforehand. The delayed call runs inside that loop;
        // without its EndMenu the test would wait there for a user.
        RunLater(400, [] {
            WindowPicture(::GetDesktopWindow()).Save("game-tree-menu.bmp");
            ::EndMenu();
        });
        return static_cast<UINT>(
            ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, panel.m_hWnd, nullptr));
    });
    Notify(Item(1001), NM_RCLICK);
    WindowPicture(host.m_hWnd).Save("game-tree-panel.bmp");
}

TEST_F(GameTreePanel, APagesSelectionShowsItAndACollapseClosesTheParent)
{
    // A single click is enough for a page: its address goes to the owner's ShowTreePage.
    Notify(Item(20), NM_CLICK);
    EXPECT_EQ(owner.pages, std::vector<std::string>{"http://127.0.0.1/news.htm"});
    const HTREEITEM game = Item(100);
    // A room has nothing below it to close, so the command acts on the game above: 100 is no
    // longer expanded and takes the selection from the room.
    RightClick(Item(1001), ID_TREE_COLLAPSE);
    EXPECT_FALSE(panel.TreeControl().GetItemState(game, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(panel.TreeControl().GetNextItem(nullptr, TVGN_CARET), game);
}

TEST_F(GameTreePanel, ADoubleClickWhileLoggedOutShowsTheLoginDialog)
{
    owner.loggedIn = FALSE;
    Notify(Item(1001), NM_DBLCLK);
    EXPECT_EQ(owner.loginDialogs, 1);
    EXPECT_TRUE(owner.opened.empty());
}

// A 16 x 16 picture of one colour, as a bitmap file.
std::string SquareBitmap()
{
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    // A row is 16 * 3 = 48 bytes, already a multiple of four, so the rows need no padding and the
    // size is simply 768.
    const DWORD pixels = 16 * 16 * 3;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    // With headers of 14 and 40 bytes the pixels start at 54 and the file has 822 bytes. The
    // bitmap must be well formed, because the hall files are read as their kind before they
    // replace a copy.
    file.bfSize = file.bfOffBits + pixels;
    info.biSize = sizeof info;
    info.biWidth = info.biHeight = 16;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::string data(reinterpret_cast<const char*>(&file), sizeof file);
    data.append(reinterpret_cast<const char*>(&info), sizeof info);
    data.append(pixels, '\x60');
    return data;
}

TEST_F(GameTreePanel, ATableRoomRefreshesItsGamesHallFilesThenOpens)
{
    const std::string remote = WebRoot() + "\\hallconfig\\xiangqi\\";
    ::CreateDirectoryA((WebRoot() + "\\hallconfig").c_str(), nullptr);
    ::CreateDirectoryA(remote.c_str(), nullptr);
    // The ids are out of order on purpose: the expected latest version is 7, the greatest, which
    // neither the first nor the last entry would give. The stamp is what tells a later refresh
    // whether the files have changed.
    const auto list = [](const char* stamp) {
        return std::string("<versions hallconfig=\"") + stamp +
               "\" extfile=\"1\"><version ID=\"3\"/><version ID=\"7\"/><version ID=\"5\"/></versions>";
    };
    WriteFile(remote + "upgrade.xml", list("s1"));
    // The web server serves its files to GET only, the extra files' list too.
    WriteFile(remote + "extfile.xml", "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<files><file>coinrank.xml</file>"
                                      "<file>chair.bmp</file><file>..\\LumoGame.exe</file><file>hint.txt</file></files>");
    // The server's files, each read as its kind before it replaces a copy.
    const std::map<std::string, std::string> served = {
        {"HallConfig.xml", "<HallInfo><RoomName>server HallConfig.xml</RoomName></HallInfo>"},
        {"rank.xml", "<ranks><rank max_score=\"10\" name=\"server rank.xml\"/></ranks>"},
        {"coinrank.xml", "<ranks><rank name=\"server coinrank.xml\"/></ranks>"},
        {"gametable1.bmp", SquareBitmap()},
        {"gametable2.bmp", SquareBitmap()},
        {"chair.bmp", SquareBitmap()},
        {"hint.txt", "server hint.txt"}};
    // The local comparison further down uses the same map, so a copy passes when it equals what
    // was put on the server.
    for (const auto& file : served)
        WriteFile(remote + file.first, file.second);
    const std::string local = GameFolder("xiangqi") + "vidudezo\\";
    for (const char* name : {"upgrade.xml", "HallConfig.xml", "rank.xml", "gametable1.bmp", "gametable2.bmp",
                             "coinrank.xml", "chair.bmp", "hint.txt"})
        ::DeleteFileA((local + name).c_str());  // a run before this one left them
    // Returns the hall files requested since the snapshot, in order. The recorded list grows at
    // its end, so everything past before.size() is new. "/hallconfig/xiangqi/" has 20 characters,
    // and skipping them leaves the bare file name.
    const auto fetched = [](const std::vector<std::string>& before) {
        std::vector<std::string> now = Requests(), added;
        for (size_t i = before.size(); i < now.size(); ++i)
            if (now[i].find("/hallconfig/") != std::string::npos)
                added.push_back(now[i].substr(now[i].find("/hallconfig/xiangqi/") + 20));
        return added;
    };

    std::vector<std::string> before = Requests();
    Notify(Item(1001), NM_DBLCLK);
    // The order counts: the lists come first, with upgrade.xml asked for twice, then the files
    // that are not in the extra list, then the extra list's own entries in its order. The entry
    // "..\LumoGame.exe" must not appear.
    EXPECT_EQ(fetched(before), (std::vector<std::string>{"upgrade.xml", "extfile.xml", "upgrade.xml",
                                                         "HallConfig.xml", "rank.xml", "gametable1.bmp",
                                                         "gametable2.bmp", "coinrank.xml", "chair.bmp",
                                                         "hint.txt"}));
    for (const char* name : {"rank.xml", "coinrank.xml", "chair.bmp", "hint.txt"})
        EXPECT_EQ(ReadFile(local + name), served.at(name)) << name;
    EXPECT_EQ(owner.opened, std::vector<int>{1001});
    // The version list was read before the room opened, so the owner already sees the greatest id,
    // 7, in the game's record.
    EXPECT_EQ(owner.latestVersion, 7);

    // The same stamp: nothing but the lists; a deleted rank.xml comes alone.
    ::DeleteFileA((local + "rank.xml").c_str());
    before = Requests();
    Notify(Item(1002), NM_DBLCLK);
    std::vector<std::string> again = fetched(before);
    // The lists are asked for on every refresh to compare the stamp, so they are taken out. What
    // remains is what was really missing or changed.
    again.erase(std::remove(again.begin(), again.end(), "upgrade.xml"), again.end());
    again.erase(std::remove(again.begin(), again.end(), "extfile.xml"), again.end());
    EXPECT_EQ(again, std::vector<std::string>{"rank.xml"});
    EXPECT_EQ(owner.opened, (std::vector<int>{1001, 1002}));
    // From the local "vidudezo\" folder, "..\LumoGame.exe" would have landed one level up, in the
    // game's own folder.
    EXPECT_FALSE(FileExists(GameFolder("xiangqi") + "LumoGame.exe"));
    EXPECT_EQ(owner.setting.GetLastRoom("xiangqi"), 1002);
}

TEST_F(GameTreePanel, AGameKeyThatNamesNoFolderRefreshesNothing)
{
    // A web server reads "hallconfig//upgrade.xml" as "hallconfig/upgrade.xml":
    // without the key check its files would land in "\vidudezo\" of the drive.
    ::CreateDirectoryA((WebRoot() + "\\hallconfig").c_str(), nullptr);
    WriteFile(WebRoot() + "\\hallconfig\\upgrade.xml", "<versions hallconfig=\"s9\"><version ID=\"9\"/></versions>");
    // An empty key, a step up and a nested path: none of them is the name of one folder below the
    // games' folder.
    for (const char* key : {"", "..", "a\\b"}) {
        CGameRegistry game(key, 0);
        const size_t before = Requests().size();
        // Called directly, since no game in the tree has such a key. Requests() itself goes to the
        // web base too, so the check looks for "/hallconfig/" and not for an unchanged number of
        // requests.
        RefreshHallFiles(WebBase(), key, game);
        const std::vector<std::string> now = Requests();
        EXPECT_TRUE(std::none_of(now.begin() + static_cast<std::ptrdiff_t>(before), now.end(),
                                 [](const std::string& line) { return line.find("/hallconfig/") != std::string::npos; }))
            << "key \"" << key << "\"";
    }
    ::DeleteFileA((WebRoot() + "\\hallconfig\\upgrade.xml").c_str());
}

TEST_F(GameTreePanel, WeiqiStartsItsClientWithTheLogin)
{
    const std::string folder = GameFolder("lumoweiqi");
    // The client's record of its start. One left by an earlier run would end the wait below at
    // once, so it is deleted before the game is started.
    const std::string record = folder + "lumoweiqi.record";
    ::DeleteFileA(record.c_str());
    InstallGame("lumoweiqi", 3);

    Notify(Item(1011), NM_DBLCLK);
    std::string line;
    // The client is a process of its own, so its record appears some time after the double click.
    // The file is read again every 50 ms until it has content, for five seconds at most.
    for (int waited = 0; waited < 5000 && (line = ReadFile(record)).empty(); waited += 50)
        ::Sleep(50);
    // User id, login key, account and password, as SetUp put them into g_CurrentUser.
    EXPECT_NE(line.find(" 4321 77 alice s3cret"), std::string::npos) << line;
    // The folder is passed along too; the comparison leaves off its closing backslash.
    EXPECT_NE(line.find(folder.substr(0, folder.size() - 1)), std::string::npos) << line;
    // This game starts a client of its own, so the owner is not asked to open a room, yet the room
    // is still remembered as the last one.
    EXPECT_TRUE(owner.opened.empty());
    EXPECT_EQ(owner.setting.GetLastRoom("lumoweiqi"), 1011);
}

// The query starts zeroed, so an unanswered message reads as image 0, which the icon test takes as
// not there yet.
int ImageOf(HWND tree, HTREEITEM item)
{
    TVITEMA query = {};
    query.mask = TVIF_IMAGE;
    query.hItem = item;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
    return query.iImage;
}

TEST_F(GameTreePanel, ThreeItemsOfOneMissingIconFetchItOnceAndAllTakeIt)
{
    // Without this local copy the icon has to be fetched; a copy left by an earlier run would make
    // the request count below 0.
    const std::string local = GetAppFolder() + "pic\\gameicons\\xiangqi.bmp";
    ::DeleteFileA(local.c_str());
    ::CreateDirectoryA((WebRoot() + "\\hallconfig").c_str(), nullptr);
    ::CreateDirectoryA((WebRoot() + "\\hallconfig\\_gameicons").c_str(), nullptr);
    WriteFile(WebRoot() + "\\hallconfig\\_gameicons\\xiangqi.bmp", SquareBitmap());
    // The web base's record spans all tests, so the count at the end starts from here.
    const size_t before = Requests().size();

    panel.AssignGameIcons();
    const HTREEITEM items[] = {Item(100), Item(1001), Item(1002)};
    // Waits up to five seconds for the last of the three items to leave image 0, handling messages
    // meanwhile.
    for (int waited = 0; waited < 5000 && ImageOf(Tree(), items[2]) == 0; waited += 50)
        PumpMessages(50);
    const int image = ImageOf(Tree(), items[0]);
    EXPECT_GE(image, 12);  // after the twelve pictures of game.bmp
    for (HTREEITEM item : items)
        EXPECT_EQ(ImageOf(Tree(), item), image);
    const std::vector<std::string> requests = Requests();
    // Three items need the picture, but one request must serve them all.
    EXPECT_EQ(std::count(requests.begin() + before, requests.end(), "/hallconfig/_gameicons/xiangqi.bmp"), 1);
    ::DeleteFileA(local.c_str());
}

TEST_F(GameTreePanel, WeiqiWithAnUpgradeOfferedStartsNothing)
{
    const std::string record = GameFolder("lumoweiqi") + "lumoweiqi.record";
    ::DeleteFileA(record.c_str());
    InstallGame("lumoweiqi", 3);
    // Version 3 is installed and 7 is the latest, so the double click asks about the upgrade
    // first. The recorded answer is No, and the game must then not start in its old version
    // either.
    panel.GetGameRegistry("lumoweiqi", TRUE)->SetLatestVersion(7);
    Notify(Item(1011), NM_DBLCLK);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"该游戏已有新的版本,是否升级当前版本?"});
    ::Sleep(500);
    // The half second before this gives a client started by mistake the time to write its record;
    // without it the check could pass too early.
    EXPECT_FALSE(FileExists(record));
    std::vector<std::string> games;
    owner.setting.GetGameLists(games);
    EXPECT_TRUE(games.empty());
    // Nothing was started, so the room must not be remembered: 0 means that there is no last room.
    EXPECT_EQ(owner.setting.GetLastRoom("lumoweiqi"), 0);
}

TEST_F(GameTreePanel, AnInstalledGameThatDoesNotStartOpensItsInstallerDownload)
{
    // Running downloads are looked up by the path of the file they write, so this must match the
    // path the panel builds from the game's name.
    const std::string installer = GetAppFolder() + "DownTemp\\lumo_soloqi.exe";
    const size_t before = Requests().size();
    // For this game the panel asks the owner to launch it. The owner answers FALSE, and the panel
    // turns to the installer.
    Notify(Item(102), NM_DBLCLK);
    EXPECT_EQ(owner.launched, std::vector<std::string>{"soloqi"});
    // No installer on the server: the download ends by itself.
    for (int waited = 0; waited < 10000 && CDlgGameDownload::FindRunning(installer); waited += 50)
        PumpMessages(50);
    EXPECT_FALSE(CDlgGameDownload::FindRunning(installer));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"无法从服务器获得HTTP请求"});
    const std::vector<std::string> requests = Requests();
    // One request in all: the failed download is reported and not tried again.
    EXPECT_EQ(std::count(requests.begin() + before, requests.end(), "/qudownload/soloqi/lumo_soloqi.exe"), 1);
}

TEST_F(GameTreePanel, APartnerGameNotInstalledOpensOnlyAWebDownloadPage)
{
    // No record of this game is installed, so the panel would offer its download page after the
    // message; the address in kTree is not a web address, so it stops there.
    Notify(Item(103), NM_DBLCLK);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"请先下载并安装本游戏客户端"});
    EXPECT_TRUE(owner.addresses.empty());  // a file address never reaches the shell
}

TEST_F(GameTreePanel, DownloadLatestAsksAsTheGameStands)
{
    // Gives the first question the command raised, or an empty text when there was none. Clearing
    // beforehand keeps the questions of earlier calls out.
    const auto asked = [this](int32_t id) {
        messages.texts.clear();
        Command(Item(id), ID_TREE_DOWNLOAD_LATEST);
        return messages.texts.empty() ? std::string() : messages.texts.front();
    };
    EXPECT_EQ(asked(102), "尚未安装该游戏,现在就下载并且安装吗?");
    // The installer's record of the program installed on the machine.
    const std::string folder = GameFolder("soloqi");
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(::CopyFileA(LUMO_STANDIN_GAME, (folder + "solo.exe").c_str(), FALSE));
    HKEY record = nullptr;
    ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Vendrel\\soloqi", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &record, nullptr);
    // The folder is stored without its closing backslash. The sizes passed to RegSetValueExA count
    // the closing zero, so "solo.exe" needs 9 and "-x" needs 3.
    const std::string dir = folder.substr(0, folder.size() - 1);
    ::RegSetValueExA(record, "InstallDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(dir.c_str()),
                     static_cast<DWORD>(dir.size() + 1));
    ::RegSetValueExA(record, "Exe", 0, REG_SZ, reinterpret_cast<const BYTE*>("solo.exe"), 9);
    ::RegSetValueExA(record, "Parameters", 0, REG_SZ, reinterpret_cast<const BYTE*>("-x"), 3);
    ::RegCloseKey(record);
    // The installer's record and the program it names are now both there, so the same command asks
    // about installing again.
    EXPECT_EQ(asked(102), "已经安装该游戏,是否重新下载并且安装?");

    EXPECT_EQ(asked(100), "尚未安装该游戏,现在就下载并且安装吗?");
    InstallGame("xiangqi", 3);
    // The panel hands out a pointer to its own record of the game, so a latest version set here is
    // the one the next command compares with the installed 3.
    CGameRegistry* game = panel.GetGameRegistry("xiangqi", TRUE);
    game->SetLatestVersion(3);
    EXPECT_EQ(asked(100), "该程序当前没有升级版本，是否需要重新安装？");
    // 7 is greater than the installed 3, so the question changes from a reinstall to an upgrade.
    game->SetLatestVersion(7);
    EXPECT_EQ(asked(100), "该游戏已有新的版本,是否升级当前版本?");
    EXPECT_FALSE(CDlgGameDownload::FindRunning(GetAppFolder() + "DownTemp\\lumo_xiangqi.exe"));  // each No
}

TEST_F(GameTreePanel, EnterLastRoomElseTheFirstWithAFreePlace)
{
    // No last room is stored yet, so the search takes 1001, which has 10 of 100.
    Command(Item(100), ID_TREE_ENTER_LAST_ROOM);
    EXPECT_EQ(owner.opened, std::vector<int>{1001});
    owner.setting.SetLastRoom("xiangqi", 1002);  // 95 of 100: it opens all the same
    Command(Item(100), ID_TREE_ENTER_LAST_ROOM);
    EXPECT_EQ(owner.opened, (std::vector<int>{1001, 1002}));
}

TEST_F(GameTreePanel, AStartBlocksGameOpensAfterTheLoad)
{
    // The message that ends a load is sent by hand. SendMessage returns after the handler has
    // finished, so the room can be checked at once.
    owner.startGame = "xiangqi";
    ::SendMessageA(panel.m_hWnd, WM_GAMELIST_LOADED, 0, 0);
    EXPECT_EQ(owner.opened, std::vector<int>{1001});  // 1002 has 95 of 100
}

// Each login loads the list again; the tree's tip is there once.
TEST_F(GameTreePanel, TheLoadGivesTheTreeItsRightClickTip)
{
    // From here on GetToolTips gives the panel a window; created any later, the tip would have
    // nowhere to go.
    owner.toolTips.Create(host.m_hWnd);
    // Two loads, as after two logins. The tool count at the end must still be 1, so the second
    // must not add the tip again.
    panel.LoadGameListThreadStart();
    panel.LoadGameListThreadStart();
    PumpMessages(50);
    char text[80] = {};
    TTTOOLINFOA tool = {};
    // The size without the later fields of the structure, which the older common controls accept
    // as well; they refuse a size they do not know.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // A tool is found by its parent window together with its id, and for a tool that is a whole
    // window the id is the window's handle. Both must match what the panel registered.
    tool.hwnd = ::GetParent(Tree());
    tool.uId = reinterpret_cast<UINT_PTR>(Tree());
    tool.lpszText = text;
    ASSERT_TRUE(::SendMessageA(owner.toolTips.m_hWnd, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_STREQ(text, "右键更多操作");
    EXPECT_EQ(::SendMessageA(owner.toolTips.m_hWnd, TTM_GETTOOLCOUNT, 0, 0), 1);
}

}  // namespace

namespace {

// The category tabs above the tree in the lobby's main window.
class CategoryTabs : public MainWindowTest
{
};

TEST_F(CategoryTabs, SixTabsAndAClickFiltersTheTree)
{
    OpenMainWindow();
    CSkinTabCtrl& tabs = m_main->CategoryTabs();
    // One row for each tab, in the order shown: its caption, its picture, and the category stored
    // as the tab's id. Position and category are different numbers, as the last check relies on.
    const struct
    {
        const char* caption;
        int image;
        int category;
    } expected[] = {{"收藏", 4, 255}, {"所有", 5, 0}, {"单机", 6, 1}, {"棋牌", 7, 2}, {"休闲", 8, 3}, {"地方", 11, 5}};
    ASSERT_EQ(tabs.GetItemCount(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs.GetItem(i)->m_strCaption, expected[i].caption) << i;
        EXPECT_EQ(tabs.GetItem(i)->m_nImage, expected[i].image) << i;
        EXPECT_EQ(tabs.GetItem(i)->m_nId, expected[i].category) << i;
    }
    EXPECT_EQ(tabs.GetCurSel(), 1);
    PumpMessages(100);
    WindowPicture(*m_main).Save("lobby-category-tabs.bmp");

    // The user clicks "棋牌" with the mouse.
    const RECT& place = tabs.GetItem(3)->m_rect;
    // The tab's rectangle is relative to the tab control, while a real mouse click needs a place
    // on the screen.
    const POINT at = ScreenPointOf(tabs, {(place.left + place.right) / 2, (place.top + place.bottom) / 2});
    ASSERT_TRUE(ClickAt(at));
    // Real input arrives through the system's queue some time after ClickAt returns, so the test
    // handles messages until the selection changes or three seconds have passed.
    for (int waited = 0; waited < 3000 && tabs.GetCurSel() != 3; waited += 50)
        PumpMessages(50);
    EXPECT_EQ(tabs.GetCurSel(), 3) << "under the pointer: " << (::WindowFromPoint(at) == tabs.m_hWnd ? "the tabs" : "another window");
    // The tab at position 3 carries category 2, so this fails if the position is used as the
    // filter.
    EXPECT_EQ(m_main->GameTree().Tree().Category(), 2);
}

}  // namespace

namespace {

// The local copies a rebuild reads, put aside and back around a test.
class LocalTreeFiles
{
public:
    LocalTreeFiles()
    {
        // Both files are read before either is overwritten. One that is missing is kept as an
        // empty text, which the destructor takes as the order to delete it.
        for (const char* name : {"gamelist.xml", "gametree.xml"})
            m_saved[name] = ReadFile(GetAppFolder() + name);
        // Room 1002 gets 99 players here, against 95 in the panel tests, so that it counts as full
        // for the hall's option.
        WriteFile(GetAppFolder() + "gamelist.xml",
                  "<?xml version=\"1.0\" encoding=\"gb2312\"?><gamelist><g i=\"1001\" c=\"10\"/>"
                  "<g i=\"1002\" c=\"99\"/><g i=\"1011\" c=\"3\"/></gamelist>");
        WriteFile(GetAppFolder() + "gametree.xml", std::string("<?xml version=\"1.0\" encoding=\"gb2312\"?>") + kTree);
    }
    ~LocalTreeFiles()
    {
        // Runs on a failed ASSERT too, so the program folder does not keep the test's files.
        for (const auto& [name, text] : m_saved) {
            if (text.empty())
                ::DeleteFileA((GetAppFolder() + name).c_str());
            else
                WriteFile(GetAppFolder() + name, text);
        }
    }

private:
    std::map<std::string, std::string> m_saved;
};

TEST_F(CategoryTabs, TheHallOptionsRebuildTheTreeWithTheirChoice)
{
    // Made before the window, so the rebuild finds the test's files; being the first local, it is
    // also the last to go.
    LocalTreeFiles files;
    OpenMainWindow();
    g_CurrentUser.nUserId = 4322;
    CGameTree& tree = m_main->GameTree().Tree();
    // The tree starts out empty, so whatever is found in it later comes from the rebuild after the
    // dialog.
    EXPECT_TRUE(tree.Records().empty());
    // The options dialog is modal and the command below does not return until it closes, so its
    // answer is arranged first. The delayed call runs in the dialog's own message loop, where the
    // active window is the dialog.
    RunLater(300, [] {
        HWND dialog = ::GetActiveWindow();
        ::CheckDlgButton(dialog, IDC_OPTION_NO_FULL, BST_CHECKED);  // hides rooms with two places or fewer
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ::SendMessageA(*m_main, WM_COMMAND, IDC_HALL_OPTIONS, 0);
    // Walks the items in the view and not the tree's records, because the option hides a room from
    // view.
    const auto shown = [&tree](int32_t id) {
        const IGameTreeView& view = tree.View();
        std::function<bool(TreeItem)> walk = [&](TreeItem parent) {
            for (TreeItem item = view.GetChild(parent); item; item = view.GetNextSibling(item))
                if ((view.GetRecord(item) && view.GetRecord(item)->nId == id) || walk(item))
                    return true;
            return false;
        };
        return walk(nullptr);
    };
    EXPECT_TRUE(shown(1001));
    // 100 - 99 leaves one place, within the two or fewer that the option hides, while 1001 has 90
    // free.
    EXPECT_FALSE(shown(1002));  // 99 of 100
    // The user is global to the process; later tests must not start with this id.
    g_CurrentUser = stCurrentUser();
}

}  // namespace

namespace {

// A login reply as the server sends it.
std::string LoginReply(CPackage& package)
{
    package.SetChecksum();
    // The length is given because a package may hold zero bytes, which would cut off a plain C
    // string. The checksum has to be set before the bytes are taken.
    return std::string(reinterpret_cast<const char*>(package.GetBuffer()), package.GetLength());
}

// The lobby's message boxes, each run as a modal loop would: the thread's
// other messages are handled while it is open.
class ModalBoxes : public RecordingMessages
{
public:
    // Called while the box counts as open, so a test can look at the state its caller sees at that
    // moment.
    std::function<void()> whileOpen;

    INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND owner, int type, int seconds) override
    {
        PumpMessages(200);
        if (whileOpen)
            whileOpen();
        // The text is recorded last. Once a test sees it in texts, whileOpen has already run and
        // its result can be read.
        return RecordingMessages::ShowMessageId(text, captionId, owner, type, seconds);
    }
};

// Handles messages until the condition holds, for about eight seconds, and returns false when time
// runs out. The condition is tested before the clock, so one met by the last round of messages
// still counts.
bool PumpUntil(const std::function<bool()>& done)
{
    for (const DWORD end = ::GetTickCount() + 8000; !done(); PumpMessages(20))
        if (::GetTickCount() > end)
            return false;
    return true;
}

// One way for a login to fail: a label for the trace, the bytes the server answers with, and the
// text of the box expected.
struct stFailedLogin
{
    const char* name;
    std::string reply;
    const char* box;
};

}  // namespace

TEST_F(GameTreePanel, ALoginFailureLetsTheConnectionGoOnlyAfterItsPackageHandlerAndBox)
{
    WSADATA winsock;
    // These tests run without the lobby's InitInstance, which starts Winsock in the program, so
    // they start it themselves.
    ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &winsock));
    CPackage refused(1001, 64), damaged(1001, 64), redirect(100, 64), slowRedirect(100, 64);
    // A first byte other than 0 refuses the login, and the text after it is what the box shows.
    refused.WriteByte(1).WriteString("密码错误");
    damaged.WriteByte(0).WriteInt(5);  // ends before the tree code
    // A multicast address: the connect fails at once.
    redirect.WriteString("224.0.0.1").WriteInt(1);
    // A name whose lookup takes longer than the wait below, were it not
    // bounded (the gate's test seam delays it).
    slowRedirect.WriteString("localhost").WriteInt(1);
    // The lookup is delayed by 20 seconds but given up after half a second. PumpUntil waits about
    // eight, so the case passes only if the bound works.
    g_FetchTimings.lookupMs = 500;
    g_FetchTimings.lookupDelayMs = 20000;
    const stFailedLogin cases[] = {
        {"refused", LoginReply(refused), "密码错误"},
        {"damaged reply", LoginReply(damaged), "服务器未知错误，请重新登陆"},
        {"failed redirect", LoginReply(redirect), "连接服务器失败"},
        {"redirect to a name not found in time", LoginReply(slowRedirect), "连接服务器失败"},
    };
    for (const stFailedLogin& c : cases) {
        SCOPED_TRACE(c.name);
        WindowLifetimeGuard guard;
        ScriptedLoginServer server(c.reply);
        ASSERT_NE(0, server.Port());
        ModalBoxes boxes;
        ASSERT_TRUE(panel.ConnectLoginServers({stLoginServer{0, "127.0.0.1", server.Port()}}));
        ASSERT_TRUE(panel.Connection());
        // The handle is kept because the panel lets go of its connection during the failure, and
        // the checks need to find the window after that.
        const HWND connection = *panel.Connection();
        bool keptWhileOpen = false;
        boxes.whileOpen = [&] {
            // While the box is open, the connection's package handler is still on the call stack.
            // The object must therefore still exist, already disposed and no longer the panel's;
            // deleted now, it would leave the handler to return into freed memory.
            const CWindow* object = CWindow::FromHandle(connection);
            keptWhileOpen = object && object->IsDisposed() && !panel.Connection();
        };
        // The counter is shared by all cases, and each expects exactly one login dialog.
        owner.loginDialogs = 0;
        ASSERT_TRUE(PumpUntil([&] { return !boxes.texts.empty(); }));
        EXPECT_EQ(std::vector<std::string>{c.box}, boxes.texts);
        EXPECT_TRUE(keptWhileOpen) << "the connection stays, disposed, while its handler waits on the box";
        // After the box closes and the handler returns, the login dialog comes back once and the
        // connection's window goes away.
        EXPECT_TRUE(PumpUntil([&] { return owner.loginDialogs == 1 && !::IsWindow(connection); }));
    }
    // The timings are global, so a 20 second lookup delay left in place would slow or break later
    // tests.
    g_FetchTimings = stFetchTimings();
    ::WSACleanup();
}

namespace {

TEST_F(GameTreePanel, ALoginServerThatCannotEvenBeConnectedToIsAConnectErrorAndTheRingMovesOn)
{
    WSADATA winsock;
    ASSERT_EQ(0, ::WSAStartup(MAKEWORD(2, 2), &winsock));
    CPackage refused(1001, 64);
    refused.WriteByte(1).WriteString("密码错误");
    // The first server below gets this provider number and the second the next one, so the ring
    // begins with the server that cannot be reached.
    const int preferred = panel.Config()->GetValues().preferredIsp;
    // Neither is a dotted address, and neither name resolves: no socket is made.
    for (const char* first : {"999.0.0.1", "no-such-host.invalid"}) {
        SCOPED_TRACE(first);
        // A new server for each name; its refusal proves that the panel moved on to it after the
        // first had failed.
        ScriptedLoginServer second(LoginReply(refused));
        ASSERT_NE(0, second.Port());
        ModalBoxes boxes;
        ASSERT_TRUE(panel.ConnectLoginServers(
            {stLoginServer{preferred, first, 5000}, stLoginServer{preferred + 1, "127.0.0.1", second.Port()}}));
        // Two boxes are awaited: the connect error alone would also come from a panel that gave up
        // after the first server.
        EXPECT_TRUE(PumpUntil([&] { return boxes.texts.size() >= 2; }));
        EXPECT_EQ((std::vector<std::string>{"连接登录服务器失败", "密码错误"}), boxes.texts)
            << "the first server's failure, then the second server's answer";
    }
    ::WSACleanup();
}

}  // namespace
