// Any bytes as a line of an imported player list. Rules: a line with a name
// gives a name of at most 255 bytes without commas, tabs or line ends; the
// player goes into a match once, however often the line comes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "room/match/MatchInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    stPlayerLine player;
    if (!ParsePlayerLine(line, player))
        return 0;
    if (player.strName.empty() || player.strName.size() > 255 ||
        player.strName.find_first_of(",\t\n") != std::string::npos)
        std::abort();
    CMatchInfo match;
    if (!match.AddPlayer(player.strName, player.seat.nTable, player.seat.nSeat) ||
        match.AddPlayer(player.strName, player.seat.nTable, player.seat.nSeat))
        std::abort();
    return 0;
}
