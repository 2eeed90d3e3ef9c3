// The menu of a user in a chat panel's list, built for the situation: a
// chat room's owner may remove members; in chat and web rooms the user may
// be invited into the open chat rooms; in table rooms the menu tells the
// user's standing and offers tracking, the negative-score card and the
// table invitation. The table view's seat menu leads to the same commands.
#include "room/window/DlgRoom.h"

#include <cstdio>

#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/ChatRequests.h"
#include "room/panels/DlgChatGroup.h"
#include "room/panels/DlgUserTip.h"
#include "room/session/RoomSession.h"
#include "room/table/core/SeatTexts.h"
#include "room/table/view/TableView.h"
#include "room/table/view/TableViewResource.h"
#include "ui/controls/SkinMenu.h"
#include "ui/dialogs/DlgMsgBox.h"

namespace {

constexpr UINT kStatusLineName = ID_SEAT_USER_NAME;

const char kNotPlatinum[] =
    "对不起, 只有VIP白金会员才能使用请玩家离\n开的功能。\n\n成为VIP白金会员, Lumo游戏随我心意! 游戏\n"
    "超级个人秀, 赠送道具, 双倍积分, 更多精彩\n专有功能任你使用。";
const char kAlsoPlatinum[] = "对不起, 用户“%s”(数字ID:%d)也\n是VIP白金会员.";
const char kLeftTheTable[] = "对不起, 用户“%s”(数字ID:%d)已\n经离开了本桌游戏.";
const char kClearOwnScore[] = "您目前积分为 %d, 是否打算将其清零? \n这将使用您的一张负分清零卡。\n\n您目前有 %d 张负分清零卡。";
const char kClearUsersScore[] =
    "用户“%s”目前积分为 %d, 您是否打算将其清零? \n这将使用您的一张负分清零卡。\n\n您目前有 %d 张负分清零卡。";
const char kBuyCard[] = "您目前没有负分清零卡, 是否现在购买? \n\n购买后回到大厅本游戏的房间,　在房间右侧用户列表中\n"
                        "右键单击您自己，选中“负分清零”即可使用.";
// Levels from this one up may ask others to leave a table, and cannot be asked themselves.
constexpr int32_t kPlatinumLevel = 2;

// TPM_RETURNCMD makes the chosen command the return value, 0 when the menu is dismissed, and
// TPM_NONOTIFY keeps the menu from notifying the owner window. TrackUserMenu sends the command on
// itself.
UINT TrackAtCursor(CSkinMenu& menu, POINT screenPoint, HWND owner)
{
    return static_cast<UINT>(
        ::TrackPopupMenu(menu, TPM_NONOTIFY | TPM_RETURNCMD, screenPoint.x, screenPoint.y, 0, owner, nullptr));
}

// One tracker for all room windows. A replacement can answer a menu with a command without showing
// it.
CDlgRoom::UserMenuTracker g_userMenuTracker = &TrackAtCursor;

// The format must take a string and then an integer, in that order. Text beyond 511 bytes is cut
// off.
std::string Formatted(const char* format, const std::string& name, int32_t number)
{
    char text[512];
    std::snprintf(text, sizeof text, format, name.c_str(), number);
    return text;
}

}  // namespace

// Null brings the default tracker back.
void CDlgRoom::SetUserMenuTracker(UserMenuTracker tracker)
{
    g_userMenuTracker = tracker ? tracker : &TrackAtCursor;
}

void CDlgRoom::OnMemberRightClick(int chatId, uint32_t userId)
{
    // The menu runs from the room's own message, not inside the panel's
    // click: a room closed while the menu is open deletes its panels.
    PostMessage(WM_ROOM_MEMBER_MENU, static_cast<WPARAM>(chatId), static_cast<LPARAM>(userId));
}

// The room may have been closed between the post and this message. The casts undo those of
// OnMemberRightClick, so a user id with its top bit set comes through whole.
void CDlgRoom::OnMemberMenuMessage(WPARAM chatId, LPARAM userId)
{
    if (!m_bClosed)
        BuildUserMenu(static_cast<uint32_t>(chatId), static_cast<uint32_t>(userId));
}

// The menu's command arrives as a later message without a user in it, so the user is remembered
// here. Handlers look up the record by m_nSelectedUser and send requests for m_nInviteTarget.
void CDlgRoom::SelectUser(uint32_t userId)
{
    m_nSelectedUser = userId;
    m_nInviteTarget = userId;
}

// Returns 0 when the user gets no menu, otherwise the user's id, whatever is chosen. A chatId of 0
// stands for the room's own list, any other for the chat panel with that id. The user is selected
// before the menu is tracked, because the command handlers depend on it.
uint32_t CDlgRoom::BuildUserMenu(uint32_t chatId, uint32_t userId)
{
    const auto ownId = static_cast<uint32_t>(g_CurrentUser.nUserId);
    CSkinMenu menu;
    if (chatId != 0) {
        // Only a chat room's owner removes its members.
        const CDlgChatGroup* panel = FindChatPanel(chatId);
        // Owners get no menu on themselves, so they cannot remove themselves this way.
        if (userId == ownId || !panel || panel->GetOwnerId() != static_cast<int>(ownId))
            return 0;
        SelectUser(userId);
        menu.CreatePopupMenu();
        menu.AppendMenu("踢出聊天房间", MF_OWNERDRAW, kKickFromChatRoom);
        TrackUserMenu(menu);
        return userId;
    }
    const stRoomUser* user = FindUser(userId);
    if (!user)
        return 0;
    const bool self = userId == ownId;
    if (m_nRoomKind != ROOM_TABLES) {
        // The first tab is not a chat room to invite into, so it takes a second one for the menu
        // to have an item.
        if (m_chatTabs.GetItemCount() < 2 || self)
            return 0;
        SelectUser(userId);
        menu.CreatePopupMenu();
        AppendChatRoomInvitations(menu, "邀请加入到聊天房间'%s'");
        TrackUserMenu(menu);
        return userId;
    }

    SelectUser(userId);
    CSkinMenu* popup = nullptr;
    // FindItem also hands back the submenu that holds the item. That submenu is changed and shown,
    // not the loaded menu around it.
    if (!menu.LoadMenu(IDR_SEAT_MENU) || !menu.FindItem(ID_TRACK_USER, &popup) || !popup)
        return userId;
    ::EnableMenuItem(*popup, ID_TRACK_USER,
                     MF_BYCOMMAND | (self || user->nState == USER_IDLE ? MF_GRAYED : MF_ENABLED));
    // Asking to leave and the user's data are the seat menu's.
    popup->RemoveMenu(ID_ASK_TO_LEAVE, MF_BYCOMMAND);
    popup->RemoveMenu(ID_USER_TIP, MF_BYCOMMAND);
    // The status lines take the ids from ID_SEAT_USER_NAME to ID_SEAT_USER_STATE, the range that
    // OnUserMenuCommand accepts without doing anything.
    popup->AppendMenu(GetUserDisplayName(userId).c_str(), MF_OWNERDRAW, kStatusLineName);
    popup->AppendMenu(("等级:" + GetLevelTitle(user->nScore) + ", 积分:" + std::to_string(user->nScore)).c_str(),
                      MF_OWNERDRAW, ID_SEAT_USER_LEVEL);
    const std::string wealth = GetWealthTitle(user->nGameCoin);
    // The wealth title is passed on where the room has a wealth base; otherwise null leaves it to
    // the coins alone.
    popup->AppendMenu(MenuCoinsText(user->nGameCoin, GetWealthBase() > 0 ? &wealth : nullptr).c_str(), MF_OWNERDRAW,
                      ID_SEAT_USER_COINS);
    popup->AppendMenu(MenuStateText(user->nState, user->nTable).c_str(), MF_OWNERDRAW, ID_SEAT_USER_STATE);
    if (m_chatTabs.GetItemCount() > 1 && !self) {
        if (CSkinMenu* invitations = popup->AppendPopupMenu("邀请加入聊天房间"))
            AppendChatRoomInvitations(*invitations, "%s");
    }
    popup->AppendMenu(nullptr, MF_SEPARATOR, 0);
    // Open to negative scores alone: -15 enables the item, 0 grays it.
    popup->AppendMenu("负分清零", MF_OWNERDRAW | (user->nScore >= 0 ? MF_GRAYED : MF_ENABLED), kClearNegativeScore);
    const stRoomUser* own = GetOwnUser();
    // A table invitation needs a listed user who is not playing and an own user in state 3 or 4;
    // nobody invites himself.
    if (user->nState != USER_PLAYING && own && (own->nState == 3 || own->nState == 4) && !self) {
        popup->AppendMenu(nullptr, MF_SEPARATOR, 0);
        popup->AppendMenu("邀请", MF_OWNERDRAW, ID_INVITE_TO_TABLE);
    }
    TrackUserMenu(*popup);
    return userId;
}

// The command id carries the tab index: tab 2 becomes kFirstChatRoomInvitation + 2, and
// OnUserMenuCommand subtracts the base again. The format must take exactly one string, the tab's
// caption.
void CDlgRoom::AppendChatRoomInvitations(CSkinMenu& menu, const char* format)
{
    const int lastTab = static_cast<int>(kLastChatRoomInvitation - kFirstChatRoomInvitation);
    // Starts after the first tab and stops at the last id reserved for invitations; tabs beyond
    // that are not offered, as their ids would run into other commands.
    for (int tab = 1; tab < m_chatTabs.GetItemCount() && tab <= lastTab; ++tab) {
        char text[512];
        std::snprintf(text, sizeof text, format, m_chatTabs.GetItem(tab)->m_strCaption.c_str());
        menu.AppendMenu(text, MF_OWNERDRAW, kFirstChatRoomInvitation + static_cast<UINT>(tab));
    }
}

void CDlgRoom::TrackUserMenu(CSkinMenu& menu)
{
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // The choice is posted, not carried out here, so BuildUserMenu has returned and its menus are
    // gone before a handler opens a dialog. It goes to the room's window even when the hub's
    // window owns the menu.
    if (const UINT command = g_userMenuTracker(menu, cursor, m_pHub ? m_pHub->GetOwnerWindow() : m_hWnd))
        ::PostMessageA(m_hWnd, WM_COMMAND, command, 0);
}

// TRUE means the command belonged to the user menu or the seat menu; FALSE leaves it to the
// caller.
BOOL CDlgRoom::OnUserMenuCommand(UINT command)
{
    switch (command) {
    case ID_TRACK_USER:
        OnTrackUser();
        return TRUE;
    case ID_USER_TIP:
        OnUserTip();
        return TRUE;
    case ID_ASK_TO_LEAVE:
        OnAskToLeave();
        return TRUE;
    case kClearNegativeScore:
        OnClearNegativeScore();
        return TRUE;
    case ID_INVITE_TO_TABLE:
        OnInviteToTable();
        return TRUE;
    case kKickFromChatRoom:
        OnKickFromChatRoom();
        return TRUE;
    default:
        break;
    }
    if (command >= kFirstChatRoomInvitation && command <= kLastChatRoomInvitation) {
        OnInviteToChatRoom(static_cast<int>(command - kFirstChatRoomInvitation));
        return TRUE;
    }
    // The status lines are items like the others; choosing one does nothing.
    return command >= ID_SEAT_USER_NAME && command <= ID_SEAT_USER_STATE;
}

void CDlgRoom::OnTrackUser()
{
    // Looked up again, as the user may have left the room while the menu was open. The other
    // handlers that need the record do the same.
    const stRoomUser* user = FindUser(m_nSelectedUser);
    if (user && m_pTableView)
        m_pTableView->JoinUserTable(*user);
}

void CDlgRoom::OnUserTip()
{
    const stRoomUser* user = FindUser(m_nSelectedUser);
    CDlgUserTip* tip = GetUserTip();
    if (!user || !tip)
        return;
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    tip->ShowTip(*user, nullptr, cursor, this);
}

void CDlgRoom::OnInviteToTable()
{
    InviteToTable(m_nInviteTarget);
}

void CDlgRoom::OnKickFromChatRoom()
{
    // The request names the current chat, and goes out while that chat still has a panel here.
    if (m_pSession && FindChatPanel(m_nCurrentChatId))
        m_pSession->SendKickFromGroup(static_cast<int>(m_nCurrentChatId), static_cast<int>(m_nInviteTarget));
}

void CDlgRoom::OnInviteToChatRoom(int tab)
{
    // InviteToChatRoom checks the index again, so a tab that no longer exists sends nothing.
    InviteToChatRoom(m_nInviteTarget, tab);
}

// The conditions are tested one after another and the first that fails is told to the player: the
// own membership, then the other's, then whether both are still at the same table. The request
// goes out when all three hold.
void CDlgRoom::OnAskToLeave()
{
    const stRoomUser* user = FindUser(m_nSelectedUser);
    const stRoomUser* own = GetOwnUser();
    if (!user || !own)
        return;
    if (own->nMemberLevel < kPlatinumLevel) {
        CDlgMsgBox box(nullptr, kNotPlatinum, "成为VIP会员", m_hWnd, MB_YESNO, 0);
        // The Yes button is labelled as the way to membership and opens the hall page; the other
        // one just closes the box.
        box.SetYesNoLabels("成为VIP会员", "确定");
        if (box.DoModal() == IDYES && m_pHub)
            m_pHub->OpenHallPage("Vip", "");
        return;
    }
    if (user->nMemberLevel >= kPlatinumLevel) {
        SkinMessageBox(Formatted(kAlsoPlatinum, user->strNickName, static_cast<int32_t>(user->dwUserId)),
                       "操作不成功", m_hWnd, MB_OK, 0);
        return;
    }
    // The menu may have been open for a while, so the tables are compared at the time of the
    // command.
    if (user->nTable != own->nTable) {
        SkinMessageBox(Formatted(kLeftTheTable, user->strNickName, static_cast<int32_t>(user->dwUserId)),
                       "操作不成功", m_hWnd, MB_OK, 0);
        return;
    }
    if (m_pSession)
        m_pSession->SendToServer(*BuildAskToLeave(m_nInviteTarget));
}

// Asks for confirmation first and looks at the cards afterwards, so a player without one sees a
// count of 0 and is then asked whether to buy. Clearing can be meant for the own score or for
// another user's.
void CDlgRoom::OnClearNegativeScore()
{
    const stRoomUser* own = GetOwnUser();
    if (!own)
        return;
    int32_t cards = 0;
    for (const stOwnedProp& prop : m_roomProps.Owned()) {
        // The count of a matching entry is taken over, not added up; without an entry it stays 0.
        if (prop.strCode == kNegativeScoreCard)
            cards = prop.nCount;
    }
    char question[512];
    // The two questions take different arguments: the own one score and cards, the other one the
    // name before them.
    if (m_nInviteTarget == own->dwUserId) {
        std::snprintf(question, sizeof question, kClearOwnScore, own->nScore, cards);
    } else {
        const stRoomUser* user = FindUser(m_nSelectedUser);
        if (!user)
            return;
        std::snprintf(question, sizeof question, kClearUsersScore, user->strNickName.c_str(), user->nScore, cards);
    }
    if (SkinMessageBox(question, "提示", m_hWnd, MB_YESNO, 0) != IDYES)
        return;
    // With 2 cards the request goes out at once and the purchase question is never reached. The
    // count in the owned props is not lowered here.
    if (cards > 0) {
        // As a game client uses a prop: through the relay to the server.
        if (m_pSession)
            m_pSession->RelayToServer(*BuildNegativeScoreClear(m_nInviteTarget));
        return;
    }
    if (SkinMessageBox(kBuyCard, "提示", m_hWnd, MB_YESNO, 0) == IDYES && m_pHub)
        m_pHub->OpenHallPage("Store", "q=" + g_CurrentUser.strTicket);
}
