/*
 * Filters the chat colour read from the personal file.
 */
#include "store/SettingRules.h"

#include <algorithm>
#include <iterator>

namespace {

const uint32_t kReservedChatColours[] = {10917, 139, 2124031, 255, 6008319, 55295, 9221330};

} // namespace

// 255 is in the reserved list and becomes 0; 256 is not and stays 256.
uint32_t ReadChatColour(int32_t stored)
{
    uint32_t colour = static_cast<uint32_t>(stored);
    bool reserved = std::find(std::begin(kReservedChatColours), std::end(kReservedChatColours), colour) !=
                    std::end(kReservedChatColours);
    return reserved ? 0 : colour;
}
