/*
 * Fits text into fixed-size record fields and turns a flag text into column bits.
 */
#include "room/session/RoomInfo.h"

#include <cstring>

#include "ui/core/TextCut.h"

void CopyRoomText(char* field, size_t width, const std::string& text)
{
    // One byte is kept for the terminator, so width must be at least 1.
    const std::string cut = CutLobbyText(text, width - 1);
    std::memcpy(field, cut.data(), cut.size());
    field[cut.size()] = '\0';
}

int16_t ReadColumnFlags(const std::string& text)
{
    int16_t flags = 0;
    // Character i sets bit i: "1011" gives 1 + 4 + 8 = 13.
    for (size_t i = 0; i < text.size() && i < 4; ++i)
        if (static_cast<unsigned char>(text[i]) > '0')
            flags = static_cast<int16_t>(flags | (1 << i));
    return flags;
}
