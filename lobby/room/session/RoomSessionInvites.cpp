// Invitations between users of a room: to the inviter's table and into a
// chat room. The invitee's lobby asks for a while, one question per
// inviter; a refusal or an unanswered question goes back to the inviter,
// whose lobby tells the user. An accepted invitation is not answered: the
// invitee sits down or joins the chat room.
#include "room/session/RoomSession.h"

#include "net/util/UserMessage.h"
#include "net/wire/Package.h"
#include "room/core/ChatRoomPackages.h"
#include "room/core/RoomPackageType.h"
#include "room/session/RoomHub.h"
#include "room/window/DlgRoom.h"
#include "store/Setting.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/dialogs/DlgMsgBox.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr int kVoiceRefusalSeconds = 30;

// Removes the inviter from its pending set when the question is over,
// however it ended.
class CPendingInvite
{
public:
    CPendingInvite(std::set<int32_t>& pending, int32_t inviter) : m_pending(pending), m_nInviter(inviter)
    {
        m_pending.insert(inviter);
    }
    ~CPendingInvite() { m_pending.erase(m_nInviter); }
    CPendingInvite(const CPendingInvite&) = delete;
    CPendingInvite& operator=(const CPendingInvite&) = delete;

private:
    std::set<int32_t>& m_pending;
    int32_t m_nInviter;
};

}  // namespace

BOOL CRoomSession::SendTableInvite(int inviteeId, int table)
{
    return SendToServer(*BuildTableInvite(inviteeId, table));
}

BOOL CRoomSession::SendGroupInvite(int inviteeId, int chatId, const std::string& name)
{
    return SendToServer(*BuildChatRoomInvite(inviteeId, chatId, name));
}

BOOL CRoomSession::SendTableInviteReply(int inviterId, uint8_t timedOut)
{
    return SendToServer(*BuildInviteReply(RPK_TABLE_INVITE_REPLY, inviterId, timedOut));
}

BOOL CRoomSession::SendGroupInviteReply(int inviterId, uint8_t timedOut)
{
    return SendToServer(*BuildInviteReply(RPK_GROUP_INVITE_REPLY, inviterId, timedOut));
}

void CRoomSession::AskInvitation(int32_t inviterId, std::set<int32_t>& pending, const char* caption,
                                 const std::function<std::string(const stRoomUser&)>& question,
                                 const std::function<void(uint8_t)>& refuse, const std::function<void()>& accept)
{
    const stRoomUser* inviter = m_pRoom->FindUser(static_cast<uint32_t>(inviterId));
    if (!inviter || pending.count(inviterId))
        return;
    // A lobby the boss key hid stays hidden: refused unasked.
    if (g_bBossHidden) {
        refuse(0);
        return;
    }
    CPendingInvite asking(pending, inviterId);
    const std::string text = question(*inviter);
    m_pRoom->ShowInLobby();
    const INT_PTR answer = SkinMessageBox(text, caption, m_pRoom->GetRoomWindowHandle(), MB_YESNO, m_nInviteSeconds);
    // The room may have closed while the question was open: it sends and
    // seats nothing more.
    if (m_pRoom->IsClosed())
        return;
    if (answer == IDYES)
        accept();
    else
        refuse(answer == kMsgBoxTimedOut ? 1 : 0);
}

void CRoomSession::OnTableInvite(CPackage& package)
{
    const stTableInvite invite = ReadTableInvite(package);
    if (!m_pRoom)
        return;
    const CSetting* setting = m_pRoom->GetHub() ? m_pRoom->GetHub()->GetSetting() : nullptr;
    if (setting && setting->caninvite == 0) {
        SendTableInviteReply(invite.nInviterId, 0);
        return;
    }
    AskInvitation(
        invite.nInviterId, m_pendingTableInvites, "邀请",
        [&](const stRoomUser& inviter) {
            return TableInviteQuestion(inviter, m_pRoom->GetLevelTitle(inviter.nScore), invite.nTable);
        },
        [&](uint8_t timedOut) { SendTableInviteReply(invite.nInviterId, timedOut); },
        [&] { m_pRoom->GoToInvitedTable(invite.nTable, invite.strPassword); });
}

void CRoomSession::OnGroupInvite(CPackage& package)
{
    const stChatRoomInvite invite = ReadChatRoomInvite(package);
    if (!m_pRoom)
        return;
    AskInvitation(
        invite.nInviterId, m_pendingGroupInvites, "聊天房间邀请",
        [&](const stRoomUser& inviter) {
            return ChatRoomInviteQuestion(inviter, m_pRoom->GetLevelTitle(inviter.nScore), invite.strName);
        },
        [&](uint8_t timedOut) { SendGroupInviteReply(invite.nInviterId, timedOut); },
        [&] {
            // The lobby carries one voice chat room at a time.
            if (invite.bVoice && GetChatGroupPanel()) {
                SkinMessageBoxId("你已经在一个语音聊天房间中,无法加入另一个语音聊天房间", kCaptionMainTitle, nullptr,
                                 MB_OK, kVoiceRefusalSeconds);
                return;
            }
            SendJoinGroup(invite.nChatId, invite.strPassword);
        });
}

void CRoomSession::OnInviteReply(CPackage& package, BOOL table)
{
    const stInviteReply reply = ReadInviteReply(package);
    const stRoomUser* invitee = m_pRoom ? m_pRoom->FindUser(static_cast<uint32_t>(reply.nUserId)) : nullptr;
    if (!invitee)
        return;
    const bool timedOut = reply.bTimedOut != 0;
    SkinMessageBox(InviteReplyText(table != FALSE, *invitee, timedOut), InviteReplyCaption(timedOut), nullptr,
                   MB_OK, 0);
}
