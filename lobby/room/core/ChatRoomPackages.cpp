/*
 * Translates between packages and plain structs for chat rooms and invitations, and words the
 * texts shown for an invitation and its answer. Each Read function takes fields from the package's
 * cursor in wire order, so the order of the calls is the format. Each Build function starts from
 * BuildBareRequest, appends its fields and hands the package to the caller. The question texts
 * share InviterRecord, which in turn uses InviteName and DisconnectRate, so a change there shows
 * in both questions.
 */
#include "room/core/ChatRoomPackages.h"

#include "net/wire/Package.h"
#include "room/core/RoomPackageType.h"
#include "room/core/RoomPackages.h"
#include "ui/core/TextCut.h"

namespace {

// The inviter's part of a question: name and record in brackets.
std::string InviterRecord(const stRoomUser& inviter, const std::string& levelTitle)
{
    // The record ends with a line break, so the question that follows starts on its own line.
    return InviteName(inviter) + "(积分:" + std::to_string(inviter.nScore) + "，等级:" + levelTitle +
           "，胜局:" + std::to_string(inviter.nWin) + "，负局" + std::to_string(inviter.nLose) + "，断线率" +
           std::to_string(DisconnectRate(inviter)) + ")\n";
}

}  // namespace

void ReadChatRoomEntered(CPackage& package, const std::function<void(const stChatRoomHead&)>& open,
                         const std::function<void(int32_t)>& member, const std::function<void(int32_t)>& micHolder)
{
    stChatRoomHead head;
    int32_t count = 0;
    package.ReadInt(head.nId).ReadString(head.strName).ReadByte(head.bVoice).ReadInt(head.nAdminId);
    package.ReadCount(count, 4);
    // The head and the member count are read before this call, so a package cut within them opens
    // nothing. The caller knows the room before the first member id arrives.
    open(head);
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        package.ReadInt(id);
        member(id);
    }
    package.ReadCount(count, 4);
    // The holders form a second list with its own count, in the same variable. They are reported
    // after all members.
    for (int32_t i = 0; i < count; ++i) {
        int32_t id = 0;
        package.ReadInt(id);
        micHolder(id);
    }
}

stMicState ReadMicState(CPackage& package)
{
    stMicState state;
    package.ReadInt(state.nChatId).ReadInt(state.nUserId).ReadByte(state.nState);
    return state;
}

stChatRoomCreated ReadChatRoomCreated(CPackage& package)
{
    stChatRoomCreated created;
    package.ReadByte(created.nResult);
    // After a failure only the name follows. The ids and flags keep their zero defaults and must
    // not be taken as received.
    if (created.nResult != 0) {
        package.ReadString(created.strName);
        return created;
    }
    package.ReadInt(created.nId).ReadInt(created.nCreatorId).ReadString(created.strName);
    package.ReadByte(created.bVoice).ReadByte(created.bPassword);
    return created;
}

stChatRoomLeft ReadChatRoomLeft(CPackage& package)
{
    stChatRoomLeft left;
    package.ReadInt(left.nId).ReadInt(left.nUserId).ReadByte(left.bKicked).ReadInt(left.nAdminId);
    package.ReadInt(left.nMemberCount);
    return left;
}

stChatRoomJoined ReadChatRoomJoined(CPackage& package)
{
    stChatRoomJoined joined;
    package.ReadByte(joined.nResult).ReadInt(joined.nId);
    // The id comes with either result, so the caller can tell which room refused. The other fields
    // are present only for result 0.
    if (joined.nResult == 0)
        package.ReadInt(joined.nUserId).ReadInt(joined.nAdminId).ReadInt(joined.nMemberCount);
    return joined;
}

stTableInvite ReadTableInvite(CPackage& package)
{
    // The table arrives as a short, while BuildTableInvite sends it as an int. The two layouts are
    // not interchangeable.
    stTableInvite invite;
    package.ReadInt(invite.nInviterId).ReadShort(invite.nTable).ReadString(invite.strPassword);
    return invite;
}

stChatRoomInvite ReadChatRoomInvite(CPackage& package)
{
    stChatRoomInvite invite;
    package.ReadInt(invite.nInviterId).ReadInt(invite.nChatId).ReadString(invite.strName);
    package.ReadString(invite.strPassword).ReadByte(invite.bVoice);
    return invite;
}

stInviteReply ReadInviteReply(CPackage& package)
{
    // One reader serves both kinds of answer, as their fields are the same. The caller has to tell
    // them apart by the package type.
    stInviteReply reply;
    package.ReadInt(reply.nUserId).ReadByte(reply.bTimedOut);
    return reply;
}

std::unique_ptr<CPackage> BuildMicState(int32_t chatId, uint8_t state)
{
    auto package = BuildBareRequest(RPK_MIC_STATE);
    package->WriteInt(chatId).WriteByte(state);
    return package;
}

std::unique_ptr<CPackage> BuildCreateChatRoom(uint8_t voice, const std::string& name, const std::string& password)
{
    // On the wire the voice flag stands between the two texts, unlike in the parameter list.
    auto package = BuildBareRequest(RPK_GROUP_CREATE);
    package->WriteString(name).WriteByte(voice).WriteString(password);
    return package;
}

std::unique_ptr<CPackage> BuildLeaveChatRoom(int32_t chatId)
{
    auto package = BuildBareRequest(RPK_GROUP_LEAVE);
    package->WriteInt(chatId);
    return package;
}

std::unique_ptr<CPackage> BuildKickFromChatRoom(int32_t chatId, int32_t userId)
{
    auto package = BuildBareRequest(RPK_GROUP_KICK);
    package->WriteInt(chatId).WriteInt(userId);
    return package;
}

std::unique_ptr<CPackage> BuildJoinChatRoom(int32_t chatId, const std::string& password)
{
    // The password is written even when empty, so the package always has both fields.
    auto package = BuildBareRequest(RPK_GROUP_JOIN);
    package->WriteInt(chatId).WriteString(password);
    return package;
}

std::unique_ptr<CPackage> BuildTableInvite(int32_t inviteeId, int32_t table)
{
    auto package = BuildBareRequest(RPK_TABLE_INVITE);
    package->WriteInt(inviteeId).WriteInt(table);
    return package;
}

std::unique_ptr<CPackage> BuildChatRoomInvite(int32_t inviteeId, int32_t chatId, const std::string& name)
{
    // The request carries no password, though the invitation read by ReadChatRoomInvite has one.
    auto package = BuildBareRequest(RPK_GROUP_INVITE);
    package->WriteInt(inviteeId).WriteInt(chatId).WriteString(name);
    return package;
}

std::unique_ptr<CPackage> BuildInviteReply(int32_t type, int32_t inviterId, uint8_t timedOut)
{
    // The type is used as given, so the caller must pass the one that matches the invitation being
    // answered.
    auto package = BuildBareRequest(type);
    package->WriteInt(inviterId).WriteByte(timedOut);
    return package;
}

std::string InviteName(const stRoomUser& user)
{
    // A lead byte left alone at the end of the nickname would pair with the "[" and swallow it.
    // The id is printed as a signed number, so 4294967295 appears as -1.
    return WithoutLoneLeadByte(user.strNickName) + "[" + std::to_string(static_cast<int32_t>(user.dwUserId)) + "]";
}

int32_t DisconnectRate(const stRoomUser& user)
{
    // A negative count never reaches the percentage. With 5 disconnects in 20 games the result is
    // 25.
    if (user.nBreak < 0)
        return 0;
    return static_cast<int32_t>(PercentOf(user.nBreak, TotalGames(user)));
}

std::string TableInviteQuestion(const stRoomUser& inviter, const std::string& levelTitle, int32_t table)
{
    // Tables count from 0 but are shown from 1, so table 0 reads as 1. Widening to 64 bits before
    // adding keeps the largest int32_t from overflowing.
    return InviterRecord(inviter, levelTitle) + "邀请您到第" + std::to_string(static_cast<int64_t>(table) + 1) +
           "桌进行游戏。是否接受邀请? ";
}

std::string ChatRoomInviteQuestion(const stRoomUser& inviter, const std::string& levelTitle,
                                   const std::string& chatRoomName)
{
    // The room name is trimmed like a nickname, because a lone lead byte would spoil the character
    // that follows it.
    return InviterRecord(inviter, levelTitle) + "邀请您加入聊天房间: " + WithoutLoneLeadByte(chatRoomName) +
           "。是否接受邀请? ";
}

std::string InviteReplyText(bool table, const stRoomUser& invitee, bool timedOut)
{
    // A table invitation adds no word of its own, so the sentence just says "邀请"; a chat room's is
    // named in between.
    const char* what = table ? "" : "聊天房间";
    return InviteName(invitee) + (timedOut ? "没有回复您的" : "拒绝了您的") + what + "邀请!";
}

const char* InviteReplyCaption(bool timedOut)
{
    // Both captions are string literals, so the pointer stays valid and must not be freed.
    return timedOut ? "邀请超时" : "拒绝邀请";
}
