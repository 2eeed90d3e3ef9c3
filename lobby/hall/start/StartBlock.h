// The start block: what a start of the lobby asks of it, filled from the
// command line and handed whole, as a fixed 640-byte record, from a second
// lobby process to the running one by WM_COPYDATA. The record's layout is
// therefore a wire format. No windows.h here: built natively too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Modes of a start.
constexpr int32_t kStartPlain = 0;        // show the lobby
constexpr int32_t kStartOpenGame = 1;     // open the game of the key once the game list is loaded
constexpr int32_t kStartInstalledGame = 2;  // start the installed game of the key, no lobby window
constexpr int32_t kStartLoginWatch = 10;  // watch the login service

#pragma pack(push, 4)
struct stStartBlock
{
    int32_t nMode;
    int32_t nReserved;        // -1 when the command line had the field, else 0
    char szUserName[512];     // non-empty: log in automatically
    char szPassword[36];
    int32_t nValue;           // carried; nothing reads it
    char szGameKey[64];       // registry and download folder name of a game
    char szWatchParam[16];    // "<minutes>-<count>"
};
#pragma pack(pop)

static_assert(sizeof(stStartBlock) == 640, "the start block is a 640-byte wire record");
static_assert(offsetof(stStartBlock, szPassword) == 520 && offsetof(stStartBlock, nValue) == 556 &&
                  offsetof(stStartBlock, szGameKey) == 560 && offsetof(stStartBlock, szWatchParam) == 624,
              "field offsets of the wire record");

// The fields behind the program path and its separating blanks may be at
// most this long; a longer text ends the start silently.
constexpr std::size_t kMaxStartArguments = 512;

// The first token of a whole command line, the program path, as the system
// splits it: a quoted path up to its closing quote; an unquoted one that
// begins with the program's own full path (compared without case) as that
// path, blanks and all; else up to the first blank or tab. Returns the text
// behind it (its separating blanks kept: they split nothing).
std::string ArgumentsAfterProgram(const std::string& commandLine, const std::string& programPath);

// Fills the block from the fields behind the program path and its separating
// blanks: mode, reserved, user name, password, value, game key, watch
// parameter, separated by ";" and blanks, an empty field between two ";"
// still counting. The block is cleared first. "/downloadsource=" anywhere
// leaves it clear. False when the fields' text is longer than
// kMaxStartArguments or a field does not fit its width (its terminating zero
// included); a watch parameter that does not fit is left empty instead,
// except in the login watch's mode.
bool ParseStartArguments(const std::string& arguments, stStartBlock& block);

// A block received from another process: exactly 640 bytes, of modes 0, 1,
// 2 or 10 only. Copied into the caller's block with every text field's last
// byte forced to zero. False (block untouched) for anything else.
bool AcceptStartBlock(const void* data, std::size_t size, stStartBlock& block);

// The block's game key when it is a plain component name (it becomes a
// registry path and a download address), else empty.
std::string StartBlockGameKey(const stStartBlock& block);

// True when the user name, trimmed of blanks at its right, is not empty.
bool HasStartUserName(const stStartBlock& block);

// Overwrites the whole block with zeros in a way the compiler keeps.
void WipeStartBlock(stStartBlock& block);
// Overwrites the text's characters, then empties it.
void WipeString(std::string& text);
