// LumoGame.exe's game tree against the test portal: a login fills the tree
// with the portal's rooms and their online counts, and a double click on
// the web room enters it at the room server. The tree control lives in the
// lobby's process, so its items are read through memory of that process.
#include "LobbyProgram.h"

#include <commctrl.h>

#include <algorithm>
#include <fstream>

#include "WindowPicture.h"
#include "tools/RemoteTree.h"

namespace {

HWND FindTreeControl(HWND main)
{
    HWND found = nullptr;
    ::EnumChildWindows(
        main,
        [](HWND child, LPARAM state) -> BOOL {
            char name[64] = {};
            ::GetClassNameA(child, name, sizeof name);
            if (::GetDlgCtrlID(child) != kGameTreeControl || std::strcmp(name, WC_TREEVIEWA) != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(state) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

const TreeRow* RowStartingWith(const std::vector<TreeRow>& rows, const std::string& start)
{
    for (const TreeRow& row : rows)
        if (row.text.rfind(start, 0) == 0)
            return &row;
    return nullptr;
}

TEST_F(LobbyProgramTest, TheTreeShowsThePortalsRoomsAndADoubleClickEntersTheWebRoom)
{
    const std::string record = PortalPath("LUMO_PEER_STATE", "room-1001.txt");
    ::DeleteFileA(record.c_str());
    Lobby lobby(" 0;0;tree_gus;pw;");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(ShowsThePortalsRooms(main));
    HWND tree = FindTreeControl(main);
    ASSERT_TRUE(tree);
    const std::vector<TreeRow> rows = ReadTree(tree);
    // The counts of the portal's online-count list: 12 in the web room, 3
    // in the chat room, added up by the containers.
    const TreeRow* web = RowStartingWith(rows, "网页房间");
    ASSERT_TRUE(web);
    EXPECT_NE(web->text.find("12"), std::string::npos) << web->text;
    const TreeRow* chat = RowStartingWith(rows, "聊天房间");
    ASSERT_TRUE(chat);
    EXPECT_NE(chat->text.find("3"), std::string::npos) << chat->text;
    const TreeRow* group = RowStartingWith(rows, "休闲游戏");
    ASSERT_TRUE(group);
    EXPECT_NE(group->text.find("15"), std::string::npos) << group->text;
    // The login's waiting tips close once the tree is built.
    ASSERT_TRUE(ShowsItselfClear(main));
    WindowPicture(main).Save("lobby-game-tree.bmp");

    // The user opens the room's game, and the room's first click selects
    // it; the second opens it.
    const LPARAM game = ::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(web->item));
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, game);
    ASSERT_TRUE(DoubleClickTreeItem(tree, web->item));
    const std::string entered = WaitForFile(record);
    EXPECT_NE(entered.find("\"type\": 1"), std::string::npos) << entered;
    EXPECT_NE(entered.find("\"account\": \"tree_gus\""), std::string::npos) << entered;
}

// The lobby is older than the server's hall version, and the web base
// answers its upgrade list with a redirect to the list itself. The list is
// given up after a few redirects and the login goes on: the main window
// answers throughout and the tree fills.
TEST_F(LobbyProgramTest, AnUpgradeListRedirectingToItselfLeavesTheLoginGoingOn)
{
    SetHallNumber("VERSION", 5);
    const std::string list = HallUpgradeListFolder();
    std::ofstream(list + "upgrade.xml.raw", std::ios::binary)
        << "HTTP/1.0 302 Found\r\nLocation: upgrade.xml\r\nContent-Length: 0\r\n\r\n";

    Lobby lobby(" 0;0;newer_loop;pw;");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    HWND tree = nullptr;
    std::vector<TreeRow> rows;
    ULONGLONG longest = 0;
    const ULONGLONG end = ::GetTickCount64() + 30000;
    while (::GetTickCount64() < end && !RowStartingWith(rows, "聊天房间")) {
        const ULONGLONG start = ::GetTickCount64();
        DWORD_PTR result = 0;
        const bool answered = ::SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result) != 0;
        longest = std::max<ULONGLONG>(longest, answered ? ::GetTickCount64() - start : 5000);
        // The tree's messages would wait for ever on a window that answers nothing.
        tree = tree || !answered ? tree : FindTreeControl(main);
        if (tree && answered)
            rows = ReadTree(tree);
        ::Sleep(100);
    }
    ::DeleteFileA((list + "upgrade.xml.raw").c_str());
    EXPECT_TRUE(RowStartingWith(rows, "聊天房间"));
    EXPECT_LT(longest, 2000u);
}

}  // namespace
