// Where the pieces of a framed web page's border go: four corners at their
// own size and four edges stretched between them. The middle piece is not
// placed: the page covers it. No Win32 here.
#pragma once

#include <array>

struct stFrameBox
{
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const stFrameBox& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

struct stFrameSize
{
    int width = 0, height = 0;
};

// The pieces in the order of their pictures.
enum enFramePiece
{
    FRAME_TOP_LEFT, FRAME_TOP_MID, FRAME_TOP_RIGHT,
    FRAME_BOTTOM_LEFT, FRAME_BOTTOM_MID, FRAME_BOTTOM_RIGHT,
    FRAME_MID_LEFT, FRAME_MID_RIGHT, FRAME_MID,
    FRAME_PIECE_COUNT
};

// The place of each piece inside the frame rectangle (left, top, right,
// bottom) from the pieces' picture sizes. The bottom edge starts and ends
// where the top corners do, as the skins are drawn for. The middle piece's
// box stays empty.
std::array<stFrameBox, FRAME_PIECE_COUNT> LayOutWebFrame(int left, int top, int right, int bottom,
                                                         const std::array<stFrameSize, FRAME_PIECE_COUNT>& sizes);
