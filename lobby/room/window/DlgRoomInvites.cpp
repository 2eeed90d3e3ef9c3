// The room window's side of invitations: inviting a user to the own table
// or into a chat room of a tab, and going to the table of an accepted
// invitation.
#include "room/window/DlgRoom.h"

#include "room/panels/DlgChatGroup.h"
#include "room/session/RoomSession.h"
#include "room/table/view/TableView.h"

BOOL CDlgRoom::InviteToTable(uint32_t userId)
{
    const stRoomUser* own = GetOwnUser();
    if (!m_pSession || !own)
        return FALSE;
    return m_pSession->SendTableInvite(static_cast<int>(userId), own->nTable);
}

BOOL CDlgRoom::InviteToChatRoom(uint32_t userId, int tabIndex)
{
    if (!m_pSession || tabIndex < 0 || tabIndex >= m_chatTabs.GetItemCount())
        return FALSE;
    const CTabItem* item = m_chatTabs.GetItem(tabIndex);
    const CDlgChatGroup* panel = item ? FindChatPanel(static_cast<uint32_t>(item->m_nId)) : nullptr;
    if (!panel)
        return FALSE;
    return m_pSession->SendGroupInvite(static_cast<int>(userId), panel->GetGroupId(), panel->GetGroupName());
}

void CDlgRoom::GoToInvitedTable(int table, const std::string& password)
{
    // Chat rooms have no tables.
    if (m_nRoomKind != ROOM_CHAT && m_pTableView)
        m_pTableView->JoinInviterTable(table, password);
}
