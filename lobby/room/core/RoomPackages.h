// The fields of the room protocol's packages as the room reads and builds
// them. Readers start at the package's cursor and throw the package
// reader's C string when the package ends early. No Win32 here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/wire/UserInfo.h"
#include "room/users/RoomUser.h"

class CPackage;

// One user record of the user lists (types 2 and 6): the room's record and
// the user's information block as it came, which refreshes the current
// user's own.
void ReadRoomUserRecord(CPackage& package, stRoomUser& user, stUserInfo& info);
// The shortest such record: its numbers and four empty texts.
constexpr uint32_t kRoomUserRecordBytes = 4 + (4 + 4 + 2 + 2 + 2 + 3 * 4) + 2 * 4 + 8 * 4 + 2 * 2 + 2 * 2;

// Appends the room-user record that the game client reads (wins, draws,
// losses, disconnects in this order, unlike the server's records).
void WriteRoomUser(CPackage& package, const stRoomUser& user);

// A chat line from the server: type 27 for the room, 28 for a chat room.
struct stChatLine
{
    uint32_t dwSender = 0;
    uint32_t dwTarget = 0;  // 0: everybody
    std::string strText;
    int32_t nHeight = 0;    // twips
    uint8_t nRed = 0;
    uint8_t nGreen = 0;
    uint8_t nBlue = 0;
    uint32_t dwChatId = 0;  // 0: the room's own chat
};
stChatLine ReadChatLine(CPackage& package, bool groupLine);

// The room options (type 105); the re-entry value before any arrived is 180.
struct stRoomOptions
{
    uint8_t bHideIds = 0;
    int32_t nCoinBase = 0;
    int32_t nKeptValue = 0;
    int32_t nPracticeMarker = 0;
    int32_t nReentry = 180;
};
stRoomOptions ReadRoomOptions(CPackage& package);

// An administrator notice (type 500, class 101), read after its class.
struct stHallNotice
{
    int32_t nKind = 0;        // 101, 102 pop-ups (102 also to the game); others chat lines
    int32_t nImportance = 0;
    std::string strText;
};
constexpr int32_t kNoticeClassHall = 101;
constexpr int32_t kNoticePopup = 101;
constexpr int32_t kNoticePopupAndGame = 102;
stHallNotice ReadHallNotice(CPackage& package);

// True for a notice meant only for lobbies older than a version (its text
// starts with "您的大厅版本低于" and the number) when this lobby is not.
bool ShouldDropHallNotice(const std::string& text, int32_t hallVersion);

// Requests of the room: a bare package of the type (leave 3, keep-alive
// 40), a chat room's quit (117), and the notice for the game client (500).
std::unique_ptr<CPackage> BuildBareRequest(int32_t type);
std::unique_ptr<CPackage> BuildGroupQuit(uint32_t chatId);
std::unique_ptr<CPackage> BuildGameNotice(int32_t importance, const std::string& text);
