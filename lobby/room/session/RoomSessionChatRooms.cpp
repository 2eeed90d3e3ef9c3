// The chat rooms of a room: their rows, entering one, the members'
// microphones, creating, leaving, removal and joining, as the room server
// sends them and as the room asks for them.
#include "room/session/RoomSession.h"

#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "net/wire/Package.h"
#include "room/core/ChatRoomPackages.h"
#include "room/core/RoomPackageType.h"
#include "room/dialogs/core/ChatRoomRows.h"
#include "room/window/DlgRoom.h"
#include "ui/core/TextCut.h"

namespace {

constexpr UINT kCaptionMainTitle = 102;
constexpr int kCreateFailedSeconds = 30;
constexpr int kJoinFailedSeconds = 10;

int32_t OwnUserId()
{
    return g_CurrentUser.nUserId;
}

}  // namespace

// FALSE means that the type is unknown here and that nothing was read from the package. The two
// kinds of invitation reply share one handler, told apart by its flag.
BOOL CRoomSession::DispatchChatRoomType(int32_t type, CPackage& package)
{
    switch (type) {
    case RPK_CHATROOM_ITEM: OnGroupList(package); return TRUE;
    case RPK_CHATROOM_OPEN: OnGroupEntered(package); return TRUE;
    case RPK_MIC_STATE: OnMicState(package); return TRUE;
    case RPK_GROUP_CREATE: OnGroupCreated(package); return TRUE;
    case RPK_GROUP_LEAVE: OnGroupMemberLeft(package); return TRUE;
    case RPK_GROUP_REMOVED: OnGroupRemoved(package); return TRUE;
    case RPK_GROUP_JOIN: OnJoinGroupReply(package); return TRUE;
    case RPK_TABLE_INVITE: OnTableInvite(package); return TRUE;
    case RPK_GROUP_INVITE: OnGroupInvite(package); return TRUE;
    case RPK_TABLE_INVITE_REPLY: OnInviteReply(package, TRUE); return TRUE;
    case RPK_GROUP_INVITE_REPLY: OnInviteReply(package, FALSE); return TRUE;
    default: return FALSE;
    }
}

// Changes nothing in the own panel: OnMicState ignores a state that names the own user, so the
// caller marks its microphone itself.
BOOL CRoomSession::SendMicState(int chatId, uint8_t state)
{
    return SendToServer(*BuildMicState(chatId, state));
}

// TRUE means only that the request was sent; the outcome arrives later in OnGroupCreated.
BOOL CRoomSession::SendCreateGroup(uint8_t voice, const std::string& name, const std::string& password)
{
    return SendToServer(*BuildCreateChatRoom(voice, name, password));
}

BOOL CRoomSession::SendLeaveGroup(int chatId)
{
    return SendToServer(*BuildLeaveChatRoom(chatId));
}

BOOL CRoomSession::SendKickFromGroup(int chatId, int userId)
{
    return SendToServer(*BuildKickFromChatRoom(chatId, userId));
}

// The outcome arrives in OnJoinGroupReply, which may ask for a password first.
BOOL CRoomSession::SendJoinGroup(int chatId, const std::string& password)
{
    return SendToServer(*BuildJoinChatRoom(chatId, password));
}

void CRoomSession::OnGroupList(CPackage& package)
{
    // A cut list keeps the rows before the cut.
    ReadChatRoomRows(package, [this](const stChatRoomRow& row) {
        // Checked for each row inside the callback, so the package is read in the same way with or
        // without a room.
        if (m_pRoom)
            m_pRoom->UpdateVoiceGroupRow(row.nId, row.strName, row.nAdminId, row.nMemberCount, row.bVoice,
                                         row.bPassword);
    });
}

void CRoomSession::OnGroupEntered(CPackage& package)
{
    int32_t chatId = 0;
    // The three callbacks share chatId, which the head callback sets. The head has to come first:
    // members and microphone holders handled before it would be filed under chat room 0.
    ReadChatRoomEntered(
        package,
        [&](const stChatRoomHead& head) {
            chatId = head.nId;
            if (m_pRoom)
                m_pRoom->OpenChatRoom(static_cast<uint32_t>(head.nId), head.strName, FALSE, head.bVoice,
                                      head.nAdminId);
        },
        [&](int32_t member) {
            if (m_pRoom)
                m_pRoom->AddChatRoomMember(static_cast<uint32_t>(chatId), static_cast<uint32_t>(member));
        },
        [&](int32_t holder) {
            // The list names only holders, so the state is not read but given as 1.
            if (m_pRoom)
                m_pRoom->SetChatRoomMicState(static_cast<uint32_t>(chatId), static_cast<uint32_t>(holder), 1);
        });
}

void CRoomSession::OnMicState(CPackage& package)
{
    const stMicState state = ReadMicState(package);
    // The own panel marked itself before it told the server.
    if (!m_pRoom || state.nUserId == OwnUserId() || !GetChatGroupPanel())
        return;
    m_pRoom->SetChatRoomMicState(static_cast<uint32_t>(state.nChatId), static_cast<uint32_t>(state.nUserId),
                                 state.nState);
}

void CRoomSession::OnGroupCreated(CPackage& package)
{
    const stChatRoomCreated created = ReadChatRoomCreated(package);
    if (!m_pRoom)
        return;
    // A failure ends here with its message, so OnChatRoomCreated hears only of chat rooms that
    // exist.
    if (created.nResult != 0) {
        // A name that ends in half a GB2312 character would pair its last byte with the quote that
        // follows, so that byte is taken off first.
        std::string text = "创建聊天房间'" + WithoutLoneLeadByte(created.strName) + "'失败。";
        // The reason is added for this one result; other failures show the first sentence alone.
        if (created.nResult == kCreateTooMany)
            text += "该房间已经有太多的群。";
        SkinMessageBoxId(text, kCaptionMainTitle, m_pRoom->GetRoomWindowHandle(), MB_OK, kCreateFailedSeconds);
        return;
    }
    m_pRoom->OnChatRoomCreated(created.nId, created.nCreatorId, created.strName, created.bVoice, created.bPassword);
}

// Leaving and being removed arrive as the same package, and bKicked tells them apart. The admin
// and the member count come along for the room.
void CRoomSession::OnGroupMemberLeft(CPackage& package)
{
    const stChatRoomLeft left = ReadChatRoomLeft(package);
    if (m_pRoom)
        m_pRoom->OnChatRoomLeft(left.nId, left.nUserId, left.bKicked, left.nAdminId, left.nMemberCount);
}

void CRoomSession::OnGroupRemoved(CPackage& package)
{
    int32_t chatId = 0;
    package.ReadInt(chatId);
    // The whole chat room is gone here, not one member, so its row is removed.
    if (m_pRoom)
        m_pRoom->RemoveVoiceGroupRow(chatId);
}

void CRoomSession::OnJoinGroupReply(CPackage& package)
{
    const stChatRoomJoined joined = ReadChatRoomJoined(package);
    if (!m_pRoom)
        return;
    switch (joined.nResult) {
    case 0:
        m_pRoom->OnChatRoomMemberJoined(joined.nId, joined.nUserId, joined.nAdminId, joined.nMemberCount);
        break;
    // Both results lead to the same question; the flag is true only when a password was given and
    // was wrong.
    case kJoinAsksPassword:
    case kJoinWrongPassword:
        m_pRoom->AskChatRoomPassword(joined.nId, joined.nResult == kJoinWrongPassword);
        break;
    // Every other result is shown as a plain failure without its number.
    default:
        SkinMessageBoxId("加入聊天房间失败", kCaptionMainTitle, m_pRoom->GetRoomWindowHandle(), MB_OK,
                         kJoinFailedSeconds);
        break;
    }
}
