// The main window as the hub of the rooms: opening a room in a tab after
// the hall page, routing its connections' packages and events to the room
// window, the room tabs' clicks and menu, and closing rooms.
#include "hall/window/ViduDezoDlg.h"

#include "AfterQueuedInput.h"
#include "hall/login/OutshowImages.h"
#include "hall/res/HallResource.h"
#include "hall/tree/TreeLookups.h"
#include "hall/web/DlgWebBrowser.h"
#include "net/util/FileUtil.h"
#include "net/util/UserMessage.h"
#include "net/wire/Package.h"
#include "net/wire/ZNetworkManager.h"
#include "net/wire/ZSocket.h"
#include "room/core/RoomPackageType.h"
#include "room/match/DlgMatchServer.h"
#include "room/session/RoomInfo.h"
#include "room/session/RoomSession.h"
#include "room/window/DlgRoom.h"
#include "store/ComponentRules.h"
#include "store/GameRegistry.h"
#include "ui/controls/SkinMenu.h"
#include "ui/skin/UiResource.h"
#include "ui/tabs/TabCore.h"

namespace {

constexpr int kMostTabs = 8;  // the hall page and seven rooms
constexpr int32_t kMatchNoticeClass = 103, kMatchSettings = 101;

}  // namespace

// Returns 0 when no open room has this id, for instance when a package arrives after CloseRoom has
// taken the room out of the map.
int CViduDezoDlg::OnRoomPackage(CPackage& package, uint32_t length, int roomId, BOOL fromServer)
{
    CDlgRoom* room = FindRoom(roomId);
    return room ? room->OnPackage(package, static_cast<int>(length), fromServer, roomId) : 0;
}

void CViduDezoDlg::DropRoomSocket(CZSocket* socket)
{
    for (const auto& [id, room] : m_rooms)
        room->CloseSocket(socket);
}

void CViduDezoDlg::AttachGameSocket(CZSocket* socket)
{
    if (CDlgRoom* room = socket ? FindRoom(socket->GetRoomId()) : nullptr)
        room->SetGameSocket(socket);
}

IRoomWindow* CViduDezoDlg::FindRoomWindow(int roomId)
{
    return FindRoom(roomId);
}

CDlgRoom* CViduDezoDlg::FindRoom(int roomId)
{
    const auto found = m_rooms.find(static_cast<uint32_t>(roomId));
    return found == m_rooms.end() ? nullptr : found->second;
}

void CViduDezoDlg::OnRoomConnectionClosed(int roomId, CZSocket*)
{
    // A game client's connection leaves its room alone.
    CDlgRoom* room = FindRoom(roomId);
    if (!room || room->GetServerSocket())
        return;
    room->ShowInLobby();
    room->OnConnectionLost();
}

BOOL CViduDezoDlg::OpenRoom(stRoomInfo* room, CGameRegistry* game)
{
    // TRUE from CanOpenRoom means the request is already settled, by showing the room's existing
    // tab or by the message about the limit, so nothing is opened.
    if (!room || CanOpenRoom(*room))
        return FALSE;
    std::string path;
    const std::string caption = DescribeRoom(*room, path);
    return CreateRoomWindow(room, game, caption, path);
}

BOOL CViduDezoDlg::CanOpenRoom(const stRoomInfo& room)
{
    if (FindRoom(room.nId)) {
        SelectRoomTab(room.nId);
        return TRUE;
    }
    // The hall page counts as an item: with seven rooms open the count is 8 and the next room is
    // refused.
    if (m_roomTabs.GetItemCount() >= kMostTabs) {
        SkinMessageBoxId("您最多只能打开7个房间.", IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
        return TRUE;
    }
    return FALSE;
}

std::string CViduDezoDlg::DescribeRoom(const stRoomInfo& room, std::string& path) const
{
    // The game tree names a room by its game and path; a room it does not
    // list below a game names itself.
    const std::string game = GetNodePath(m_gameTree.Tree(), room, path);
    if (!game.empty())
        return game;
    path = room.szName;
    return room.szName;
}

// Shows one queued name per call, matching the one message that CreateRoomWindow posts for each
// failed connect.
void CViduDezoDlg::ShowRoomNotConnected()
{
    if (m_roomsNotConnected.empty())
        return;
    const std::string name = m_roomsNotConnected.front();
    // The name leaves the queue before the box opens, because the box runs a message loop in which
    // the next WM_ROOM_NOT_CONNECTED may call this method again.
    m_roomsNotConnected.erase(m_roomsNotConnected.begin());
    SkinMessageBoxId("连接" + name + "服务器失败", IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
}

// Connects first, then builds the window and its tab, and enters the room in m_rooms only when all
// of these exist. A failure before that point needs no CloseRoom: DiscardRoomWindow undoes what
// was made.
BOOL CViduDezoDlg::CreateRoomWindow(stRoomInfo* info, CGameRegistry* game, const std::string& caption,
                                    const std::string& path)
{
    if (!m_pRoomConnections)
        return FALSE;
    // The hint stays up during the connect, so every way out from here has to hide it, directly or
    // through DiscardRoomWindow.
    ShowHintPopup("正在读取大厅数据,请稍候...", 0, nullptr, 0, 0);
    CZSocket* socket = m_pRoomConnections->ConnectRoom(info->szHost, info->nPort, info->nId);
    if (!socket) {
        // Told like a connect the server refused, after what the user did
        // while the server's name was looked up.
        HideHintPopup();
        m_roomsNotConnected.push_back(info->szName);
        // When the message cannot be posted the failure is told at once, so that the name does not
        // stay in the queue unseen.
        if (!PostAfterQueuedInput(m_hWnd, WM_ROOM_NOT_CONNECTED, 0, 0))
            ShowRoomNotConnected();
        return FALSE;
    }

    // The room is held by plain pointer, here and in m_rooms; ReleaseRoomWindow ends it, called
    // from DiscardRoomWindow, CloseRoom or TearDown.
    auto* room = new CDlgRoom(m_roomTabs.m_hWnd);
    room->SetHub(this);
    room->KeepRoomInfo(*info);
    room->LoadRoomTables(game);
    if (m_pSceneSkin) {
        CChatTextFormat& format = m_pSceneSkin->m_fmtChat;
        format.nHeight = m_setting.fontsize;
        format.nRed = GetRValue(m_setting.fontclr);
        format.nGreen = GetGValue(m_setting.fontclr);
        format.nBlue = GetBValue(m_setting.fontclr);
    }
    // The room borrows both skins, which is why TearDown releases the rooms before it resets the
    // skins.
    room->SetSkinConfig(m_pSceneSkin.get());
    room->SetSkinConfig2(m_pDialogSkin.get());
    room->SetRoomName(info->szName);
    room->SetRoomPath(path);
    room->SetRoomId(info->nId);
    room->SetKeepAlivePeriod(g_HallTimings.roomKeepAliveMs);
    if (!room->Create(m_roomTabs.m_hWnd) || !room->IsBodyCreated()) {
        // The socket is not yet attached to the room here, so it is handed over separately to be
        // closed.
        DiscardRoomWindow(room, socket);
        return FALSE;
    }
    CTabItem* tab = m_roomTabs.AddPage(m_roomTabs.GetItemCount(), caption, room->m_hWnd, info->nImage);
    if (!tab) {
        DiscardRoomWindow(room, socket);
        return FALSE;
    }
    // From here the room can be found: AttachGameSocket looks rooms up by a socket's room id, and
    // FindRoom by the map entry.
    socket->SetRoomId(info->nId);
    room->SetServerSocket(socket);
    m_rooms[static_cast<uint32_t>(info->nId)] = room;
    // The tab needs its id before SelectRoomTab, which searches the tabs by it; without it the
    // search gives -1 and the new room stays behind the page in front.
    tab->m_nId = info->nId;
    PlaceRoomPages();
    SelectRoomTab(info->nId);
    HideHintPopup();
    return TRUE;
}

void CViduDezoDlg::DiscardRoomWindow(CDlgRoom* room, CZSocket* socket)
{
    m_pRoomConnections->CloseRoomSocket(socket);
    room->LeaveRoom();
    ReleaseRoomWindow(room);
    HideHintPopup();
}

int CViduDezoDlg::FindRoomTab(int roomId) const
{
    // Starts at 1 because item 0 is the hall page, which SelectRoomTab addresses as room id 0.
    for (int index = 1; index < m_roomTabs.GetItemCount(); ++index) {
        if (m_roomTabs.GetItem(index)->m_nId == roomId)
            return index;
    }
    return -1;
}

BOOL CViduDezoDlg::SelectRoomTab(int roomId)
{
    const int index = roomId == 0 ? 0 : FindRoomTab(roomId);
    if (index < 0 || index >= m_roomTabs.GetItemCount())
        return FALSE;
    m_roomTabs.SelectItem(index);
    OnRoomTabShown(roomId);
    return TRUE;
}

void CViduDezoDlg::OnRoomTabShown(int roomId)
{
    // A room takes the whole width; the hall page brings the pane back.
    if ((roomId != 0) != (m_bPaneHidden != FALSE)) {
        TogglePane();
    } else {
        const RECT client = GetClientRect();
        Layout(client.right, client.bottom);
    }
    // The tab paints over the area of its pages: the page in front paints
    // again with it, even when it was in front already.
    ::RedrawWindow(m_roomTabs.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    // A room's own pop-ups (find-seat, coin exchange) show only with its tab.
    for (const auto& [id, room] : m_rooms)
        room->ShowRoomDialogs(static_cast<int>(id) == roomId);
}

// Returns TRUE when the room is closed or was not open at all, and FALSE only when a running game
// keeps it. A non-zero force skips that question.
int CViduDezoDlg::CloseRoom(int roomId, int force)
{
    CDlgRoom* room = FindRoom(roomId);
    if (!room)
        return TRUE;
    if (!force && !room->CanLeave()) {
        SkinMessageBoxId("您在本房间打开了游戏,请先关闭游戏,再退出房间", IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
        // The game comes forward, as the message asks; the box may have
        // outlived the room.
        if (CDlgRoom* still = FindRoom(roomId))
            still->StartOrActivateGame();
        return FALSE;
    }
    // Out of the map before anything else: calls that come in while the room is leaving no longer
    // find it, and a second CloseRoom for the same id returns at once.
    m_rooms.erase(static_cast<uint32_t>(roomId));
    CZSocket* game = room->GetGameSocket();
    CZSocket* server = room->GetServerSocket();
    room->LeaveRoom();
    const int tab = FindRoomTab(roomId);
    if (tab > 0) {
        // Read before RemoveItem, after which the indexes and the selection may have changed.
        const BOOL wasShown = m_roomTabs.GetCurSel() == tab;
        m_roomTabs.RemoveItem(tab);
        // A count of 1 means that only the hall page is left, so a hidden pane comes back.
        // Otherwise, if the closed tab was in front, the tab now selected is treated as newly
        // shown, with id 0 standing for the hall page.
        if (m_roomTabs.GetItemCount() == 1 && m_bPaneHidden)
            TogglePane();
        else if (wasShown)
            OnRoomTabShown(m_roomTabs.GetCurSel() > 0 ? m_roomTabs.GetItem(m_roomTabs.GetCurSel())->m_nId : 0);
    }
    if (m_pRoomConnections) {
        if (game)
            m_pRoomConnections->CloseRoomSocket(game);
        if (server)
            m_pRoomConnections->CloseRoomSocket(server);
    }
    ReleaseRoomWindow(room);
    HideHintPopup();
    const RECT client = GetClientRect();
    Layout(client.right, client.bottom);
    // A repaint that runs once, from the message loop after this call has returned; OnTimer kills
    // the timer when it fires.
    SetTimer(kTimerRepaint, 1);
    return TRUE;
}

void CViduDezoDlg::SendBossKeyToRooms()
{
    for (const auto& [id, room] : m_rooms)
        room->HideGame();
}

void CViduDezoDlg::CloseAllRooms()
{
    // Each forced close erases its entry, so the loop ends and begin() is read afresh each time.
    // Without force a running game would keep its room in the map and the loop would not end.
    while (!m_rooms.empty())
        CloseRoom(static_cast<int>(m_rooms.begin()->first), TRUE);
}

// TRUE means that the caller must not go on; the user has then been told why.
BOOL CViduDezoDlg::RefuseWhileGameRuns()
{
    if (NoGameRunning())
        return FALSE;
    SkinMessageBoxId("您在房间打开了游戏,请先关闭游戏,再退出房间", IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
    return TRUE;
}

BOOL CViduDezoDlg::NoGameRunning() const
{
    for (const auto& [id, room] : m_rooms) {
        if (!room->CanLeave())
            return FALSE;
    }
    return TRUE;
}

// Returns 0 without sending when the hall page is in front or when the room in front has no
// session.
int CViduDezoDlg::SendToCurrentRoom(CPackage& package)
{
    const int current = m_roomTabs.GetCurSel();
    if (current < 1)
        return 0;
    CDlgRoom* room = FindRoom(m_roomTabs.GetItem(current)->m_nId);
    CRoomSession* session = room ? room->GetSession() : nullptr;
    return session ? session->SendToServer(package) : 0;
}

// The package holds the class, the three numbers and then the text. With a null text it ends after
// the numbers, without an empty string in its place.
int CViduDezoDlg::SendNoticeToCurrentRoom(int32_t noticeClass, int32_t a, int32_t b, int32_t c, const char* text)
{
    CPackage package(RPK_HALL_VERSION, 1024);
    package.WriteInt(noticeClass).WriteInt(a).WriteInt(b).WriteInt(c);
    if (text)
        package.WriteString(text);
    return SendToCurrentRoom(package);
}

// Returns 1 when the match dialog was shown or the package is of another kind, and 0 when it is
// too short, no room is in front or the dialog cannot be filled or created.
int CViduDezoDlg::OnMatchServerPackage(CPackage& package)
{
    int32_t noticeClass = 0, kind = 0;
    try {
        package.ReadInt(noticeClass).ReadInt(kind);
    } catch (const char*) {
        return 0;  // too short
    }
    if (noticeClass != kMatchNoticeClass || kind != kMatchSettings)
        return 1;
    // The dialog goes to the room in front at this moment; the package is not asked for a room id.
    const int current = m_roomTabs.GetCurSel();
    CDlgRoom* room = current < 1 ? nullptr : FindRoom(m_roomTabs.GetItem(current)->m_nId);
    if (!room)
        return 0;
    // The dialog deletes itself when its window goes.
    auto dialog = MakeWindow<CDlgMatchServer>(room->m_hWnd, this);
    // Until both steps succeed the smart pointer owns the dialog and frees it on the early return;
    // release() below then leaves it to its own window.
    if (!dialog->ReadMatch(package) || !dialog->Create(room->m_hWnd))
        return 0;
    dialog.release()->ShowWindow(SW_SHOW);
    return 1;
}

void CViduDezoDlg::RefreshUserInfoPanel()
{
    m_userInfoPanel.Refresh();
}

std::unique_ptr<CDlgWebBrowser> CViduDezoDlg::MakeWebPage()
{
    return CreateWebPage(nullptr, FALSE);
}

// The handle still belongs to the game tree's figures, so callers must not destroy it.
HIMAGELIST CViduDezoDlg::GetUserFaces(BOOL small) const
{
    // The figures the game-tree panel loaded with the scene configuration.
    const COutshowImages& figures = m_gameTree.Figures();
    return small ? figures.m_small.GetSafeHandle() : figures.m_large.GetSafeHandle();
}

// The value is the tab's id, which is the room's id, or 0 for the hall page. The hall page has no
// menu and cannot be closed, so its right click and double click return 1.
LRESULT CViduDezoDlg::OnRoomTabMessage(UINT msg, WPARAM value, LPARAM)
{
    const int roomId = static_cast<int>(value);
    switch (msg) {
    case WM_TAB_SELECTED:
        OnRoomTabShown(roomId);
        return 0;
    case WM_TAB_RBUTTONUP:
        if (roomId == 0)
            return 1;
        ShowRoomTabMenu(roomId);
        return 0;
    case WM_TAB_DBLCLK:
        if (roomId == 0)
            return 1;
        CloseRoom(roomId, FALSE);
        Invalidate();
        SetTimer(kTimerRepaint, 1);
        return 0;
    default:
        return 0;
    }
}

void CViduDezoDlg::ShowRoomTabMenu(int roomId)
{
    // Kept in a member because the WM_COMMAND posted below carries only the command; OnCommand
    // reads the room from here when it handles ID_CLOSE_ROOM_TAB.
    m_nMenuRoomId = roomId;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    if (m_categoryTabs.m_hWnd) {
        const RECT category = m_categoryTabs.GetWindowRect();
        if (::PtInRect(&category, cursor))
            return;
    }
    CSkinMenu menu;
    CSkinMenu* popup = nullptr;
    if (!menu.LoadMenu(IDR_ROOM_TAB_MENU) || !menu.FindItem(ID_CLOSE_ROOM_TAB, &popup) || !popup)
        return;
    // With these flags the menu sends no command itself but returns the chosen one, or 0 when
    // dismissed. Posting it lets the menu object go before the room is closed.
    const UINT command = static_cast<UINT>(
        ::TrackPopupMenu(*popup, TPM_NONOTIFY | TPM_RETURNCMD, cursor.x, cursor.y, 0, m_hWnd, nullptr));
    if (command)
        PostMessage(WM_COMMAND, command, 0);
}

void CViduDezoDlg::OnEnterRoomTimeout(int roomId)
{
    CloseRoom(roomId, FALSE);
    SkinMessageBoxId("无法获取房间信息！", IDS_PRODUCT_TITLE, m_hWnd, MB_OK, 0);
    Invalidate();
}
