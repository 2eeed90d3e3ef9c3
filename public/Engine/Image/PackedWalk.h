// How the image tools walk a packed image: a position from the origin,
// moved by the skip and row commands, and each run reported with where it
// starts.
#pragma once

#include <cstdint>

#include "Image/PackedImage.h"

namespace engine::image {

struct PackedRun
{
    bool fill;                 // one pixel for every column (0x2), else one each (0x1)
    int x;
    int y;
    int count;
    unsigned short* pixels;    // the run's pixel words
};

// Calls visit(run) for every 0x1 and 0x2 command; true at the end command.
// 0x4 moves down keeping the column; 0x8 goes to the origin's column of
// the next row; other commands are passed over. The image is trusted to
// end with the end command.
template <class Visit>
bool WalkPacked(unsigned short* image, int originX, int originY, Visit&& visit)
{
    unsigned short* word = image + 2;  // after width and height
    int x = originX;
    int y = originY;
    while (true)
    {
        const unsigned op = *word >> 12;
        const int n = *word++ & 0xFFF;
        switch (op)
        {
        case kPackedSkip:
            x += n;
            break;
        case kPackedSkipRows:
            y += n;
            break;
        case kPackedNextRow:
            x = originX;
            ++y;
            break;
        case kPackedCopy:
        case kPackedFill:
        {
            const PackedRun run{op == kPackedFill, x, y, n, word};
            if (!visit(run))
                return false;
            word += op == kPackedFill ? 1 : n;
            x += n;
            break;
        }
        case kPackedEnd:
            return true;
        default:
            break;
        }
    }
}

}  // namespace engine::image
