// The packages of chat rooms inside a room and of invitations, as the room
// reads and builds them: entering a chat room (9), the microphone (125),
// creating (129), leaving (131), kicks (132), removal (133), joining (134),
// and the table and chat-room invitations with their answers (111 to 114).
// Readers start at the package's cursor and throw the package reader's C
// string when the package ends early. No Win32 here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "room/users/RoomUser.h"

class CPackage;

// What type 9 says of the chat room before its members.
struct stChatRoomHead
{
    int32_t nId = 0;
    std::string strName;
    uint8_t bVoice = 0;
    int32_t nAdminId = 0;
};

// Type 9: the head goes to `open` first, then each member and each holder
// of the microphone as soon as it is read; a cut package stops there with
// what came before applied.
void ReadChatRoomEntered(CPackage& package, const std::function<void(const stChatRoomHead&)>& open,
                         const std::function<void(int32_t)>& member, const std::function<void(int32_t)>& micHolder);

// Type 125 from the server.
struct stMicState
{
    int32_t nChatId = 0;
    int32_t nUserId = 0;
    uint8_t nState = 0;  // 1 holds the microphone
};
stMicState ReadMicState(CPackage& package);

// Type 129 from the server: a failure carries the result and the name.
struct stChatRoomCreated
{
    uint8_t nResult = 0;  // 0 created; 1 the room has too many chat rooms
    int32_t nId = 0;
    int32_t nCreatorId = 0;
    std::string strName;
    uint8_t bVoice = 0;
    uint8_t bPassword = 0;
};
stChatRoomCreated ReadChatRoomCreated(CPackage& package);

// Type 131 from the server.
struct stChatRoomLeft
{
    int32_t nId = 0;
    int32_t nUserId = 0;
    uint8_t bKicked = 0;  // removed by the administrator
    int32_t nAdminId = 0;
    int32_t nMemberCount = 0;
};
stChatRoomLeft ReadChatRoomLeft(CPackage& package);

// Type 134 from the server: a refusal carries the result and the id.
struct stChatRoomJoined
{
    uint8_t nResult = 0;  // 0 joined; 3 asks the password; 4 after a wrong one
    int32_t nId = 0;
    int32_t nUserId = 0;
    int32_t nAdminId = 0;
    int32_t nMemberCount = 0;
};
constexpr uint8_t kJoinAsksPassword = 3;
constexpr uint8_t kJoinWrongPassword = 4;
constexpr uint8_t kCreateTooMany = 1;
stChatRoomJoined ReadChatRoomJoined(CPackage& package);

// Type 111 from the server.
struct stTableInvite
{
    int32_t nInviterId = 0;
    int16_t nTable = 0;  // from 0
    std::string strPassword;
};
stTableInvite ReadTableInvite(CPackage& package);

// Type 113 from the server.
struct stChatRoomInvite
{
    int32_t nInviterId = 0;
    int32_t nChatId = 0;
    std::string strName;
    std::string strPassword;
    uint8_t bVoice = 0;
};
stChatRoomInvite ReadChatRoomInvite(CPackage& package);

// Types 112 and 114 from the server: the invitee's answer.
struct stInviteReply
{
    int32_t nUserId = 0;
    uint8_t bTimedOut = 0;  // 1 the question ran out, 0 refused
};
stInviteReply ReadInviteReply(CPackage& package);

// Requests of the room.
std::unique_ptr<CPackage> BuildMicState(int32_t chatId, uint8_t state);
std::unique_ptr<CPackage> BuildCreateChatRoom(uint8_t voice, const std::string& name, const std::string& password);
std::unique_ptr<CPackage> BuildLeaveChatRoom(int32_t chatId);
std::unique_ptr<CPackage> BuildKickFromChatRoom(int32_t chatId, int32_t userId);
std::unique_ptr<CPackage> BuildJoinChatRoom(int32_t chatId, const std::string& password);
std::unique_ptr<CPackage> BuildTableInvite(int32_t inviteeId, int32_t table);
std::unique_ptr<CPackage> BuildChatRoomInvite(int32_t inviteeId, int32_t chatId, const std::string& name);
// 112 or 114: the answer to the inviter.
std::unique_ptr<CPackage> BuildInviteReply(int32_t type, int32_t inviterId, uint8_t timedOut);

// "<nickname>[<id>]": invitations name the user with the id even in rooms
// that hide ids.
std::string InviteName(const stRoomUser& user);
// Disconnects x 100 / games in whole percent; 0 without games or with a
// negative disconnect count.
int32_t DisconnectRate(const stRoomUser& user);
// The question of an invitation from the inviter: to the table (from 0) or
// into the named chat room.
std::string TableInviteQuestion(const stRoomUser& inviter, const std::string& levelTitle, int32_t table);
std::string ChatRoomInviteQuestion(const stRoomUser& inviter, const std::string& levelTitle,
                                   const std::string& chatRoomName);
// The inviter's message of an answer (112 when table is set, else 114),
// and its caption.
std::string InviteReplyText(bool table, const stRoomUser& invitee, bool timedOut);
const char* InviteReplyCaption(bool timedOut);
