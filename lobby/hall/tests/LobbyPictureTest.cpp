// LumoGame.exe as the run command shows it: maximised, the portal's table
// room open in a tab, where the room server seats the user and the room
// starts the portal's game. The picture is taken from the screen, so a
// window over the lobby shows in it.
#include "LobbyProgram.h"

#include "WindowPicture.h"

namespace {

// The top rows of the maximised lobby: its title bar, the hall's buttons
// and tabs, the table room's first tables.
constexpr int kTopRows = 440;
// The table room's controls: its table view and its user list.
constexpr int kTableView = 9803;
constexpr int kRoomUsers = 1009;

std::string TableGameFolder()
{
    std::string lobby = LobbyFolder();
    lobby.pop_back();
    return Folder(lobby) + "standgame\\";
}

// Rows of the picture, from the top, in which every sampled pixel is black.
int BlackRowsAtTheTop(const WindowPicture& picture)
{
    int black = 0;
    for (int y = 0; y < kTopRows && y < picture.Height(); y += 4) {
        bool all = true;
        for (int x = 0; x < picture.Width() && all; x += 8)
            all = picture.Pixel(x, y) == RGB(0, 0, 0);
        black += all ? 1 : 0;
    }
    return black;
}

TEST_F(LobbyProgramTest, TheMaximisedLobbyWithItsGameRunningShowsItsTopRows)
{
    const std::string record = TableGameFolder() + "standgame.record";
    ::DeleteFileA(record.c_str());
    const char* port = std::getenv("LUMO_TABLE_ROOM_PORT");
    ASSERT_TRUE(port) << "run under tests/portal/with_lobby_portal.py";
    const std::string room = std::string("2003|0|127.0.0.1|") + port + "|棋牌房间||standgame";
    ::SetEnvironmentVariableA("LUMO_WEB_ROOM", room.c_str());
    // From the desktop: no console that the game could share.
    Lobby lobby(" 0;0;player;secret;", {}, DETACHED_PROCESS);
    ::SetEnvironmentVariableA("LUMO_WEB_ROOM", nullptr);
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_FALSE(WaitForFile(record).empty()) << "the room starts the game";
    // The room seats the user among the portal's three players; the room's
    // tip that the game is starting closes once the game has connected.
    ASSERT_TRUE(Shows(main, "the table room's table view",
                      [](HWND window) { return ControlShowing(window, kTableView); }));
    ASSERT_TRUE(Shows(main, "the table room's user list with the user and the portal's players",
                      [](HWND window) { return ListHoldsRows(window, kRoomUsers, 4); }));
    ASSERT_TRUE(ShowsItselfClear(main));
    ASSERT_TRUE(::IsZoomed(main));
    const WindowPicture picture(main);
    picture.Save("lobby-maximised-game-running.bmp");
    EXPECT_EQ(0, BlackRowsAtTheTop(picture));
}

}  // namespace
