// A table room whose game is not installed asks the main window for the
// game's installer; the game tree downloads it and the room's table view
// sits down once it is installed.
#include "hall/window/ViduDezoDlg.h"

void CViduDezoDlg::DownloadRoomGame(stRoomInfo* room, IDownloadTableView* view, int table, int seat)
{
    m_gameTree.DownloadAndInstall(room, m_hWnd, view, table, seat);
}
