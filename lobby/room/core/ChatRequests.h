// What the room window sends for a typed chat line and for the user menu:
// the chat line of the room or of a chat room, an administrator's command
// read from a line beginning with "//", the request that a user leave the
// own table and the negative-score card used on a user. No Win32 here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CPackage;

// A chat line (27 in the room's own chat, chat id 0; 28 ending in the chat
// room's id otherwise) with its character height and colour.
std::unique_ptr<CPackage> BuildChatLine(const std::string& text, int32_t height, uint8_t red, uint8_t green,
                                        uint8_t blue, uint32_t chatId);

// The administrators' commands: "//kick", "//seal", "//unseal", "//stats"
// (any letter case), codes 101 to 104 in that order.
enum enAdminCommand : int32_t
{
    ADMIN_KICK = 101,
    ADMIN_SEAL = 102,
    ADMIN_UNSEAL = 103,
    ADMIN_STATS = 104,
};

struct stAdminCommand
{
    int32_t nCode = 0;
    std::string strTarget;
    int32_t nValue = 5;  // minutes of a kick or seal; 5 unless the line ends in one
};

// Ids up to this one are the portal's administrators.
constexpr int32_t kLastAdministratorId = 1000;

// Reads "<word> <name>" or "<word> <name> <value>": the name runs from the
// first blank to the last when the line has two, else to the end; the value
// is the number after the last blank (0 when it is none). False for a line
// whose first word is no command word, or without a blank.
bool ParseAdminCommand(const std::string& line, stAdminCommand& command);

// Type 500: 102, the code, the name, and for kick and seal the value.
std::unique_ptr<CPackage> BuildAdminCommand(const stAdminCommand& command);

// Type 1020: a platinum member asks the user to leave the own table.
std::unique_ptr<CPackage> BuildAskToLeave(uint32_t userId);

// The negative-score card's code among the owned props.
constexpr char kNegativeScoreCard[] = "hallffql";
// Type 604 as a game client uses a prop: one "hallffql" on the user.
std::unique_ptr<CPackage> BuildNegativeScoreClear(uint32_t userId);
