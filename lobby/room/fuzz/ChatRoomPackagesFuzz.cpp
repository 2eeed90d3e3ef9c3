// The readers of chat-room and invitation packages on any bytes a room
// server may send. The first byte picks the reader, the rest is the body:
//   0 a chat room entered (9), 1 a microphone (125), 2 a create answer
//   (129), 3 a member left (131), 4 a join answer (134), 5 a table
//   invitation (111), 6 a chat-room invitation (113), 7 an answer (112).
// Rules: a reader either completes or throws the package reader's C
// string; it never reads past the package; the questions built from what
// it read hold the texts it read (without a lone last lead byte).
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "net/wire/Package.h"
#include "room/core/ChatRoomPackages.h"
#include "room/fuzz/ReceivedBody.h"
#include "ui/core/TextCut.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

stRoomUser Inviter(int32_t id)
{
    stRoomUser user;
    user.dwUserId = static_cast<uint32_t>(id);
    user.SetNickName("邀请人");
    user.nBreak = id;
    user.nWin = ~id;  // any id, INT_MIN too, has a complement
    return user;
}

void Read(uint8_t reader, CPackage& package)
{
    switch (reader % 8) {
    case 0: {
        size_t members = 0;
        ReadChatRoomEntered(
            package, [](const stChatRoomHead&) {}, [&](int32_t) { ++members; }, [](int32_t) {});
        break;
    }
    case 1:
        ReadMicState(package);
        break;
    case 2:
        ReadChatRoomCreated(package);
        break;
    case 3:
        ReadChatRoomLeft(package);
        break;
    case 4:
        ReadChatRoomJoined(package);
        break;
    case 5: {
        const stTableInvite invite = ReadTableInvite(package);
        Require(TableInviteQuestion(Inviter(invite.nInviterId), "", invite.nTable).find("邀请您到第") !=
                std::string::npos);
        break;
    }
    case 6: {
        const stChatRoomInvite invite = ReadChatRoomInvite(package);
        const std::string shown = WithoutLoneLeadByte(invite.strName);
        Require(ChatRoomInviteQuestion(Inviter(invite.nInviterId), "", invite.strName).find(shown) != std::string::npos);
        break;
    }
    default: {
        const stInviteReply reply = ReadInviteReply(package);
        InviteReplyText(reply.bTimedOut & 1, Inviter(reply.nUserId), reply.bTimedOut != 0);
        break;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    ReadReceivedPackage(data, size, [&](CPackage& package) { Read(data[0], package); });
    return 0;
}
