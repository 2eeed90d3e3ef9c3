// Helpers over the row-table block shared by the surface classes: making
// one, finding where a blit lands in it, reaching its pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Engine/Surface.h"

namespace engine {

// A fresh block with its header and row table filled and the clip set to
// the whole surface; pixel memory is not cleared. Null when the size is
// negative, the pitch (in bytes) does not fit an int or the memory cannot
// be had.
SURFACE_BITMAP* AllocateRowTable(int width, int height, long long pitch);
// Frees the surface's block and puts a fresh row table in its place; false,
// with no block left, when the new one cannot be had.
bool RenewRowTable(void*& block, int width, int height, long long pitch);

// Classes whose block starts with the SURFACE_BITMAP header.
bool HasRowTableHeader(SURFACE_STYLE style);

// The block of a surface that blits may write into: a DIB or alpha
// surface with its block. Null for anything else.
SURFACE_BITMAP* DestinationBlock(SURFACE* dest);

// The clip rectangle, cut to the surface so that no blit writes outside it
// whatever SetClipper was given.
RECT UsableClip(const SURFACE_BITMAP& block);

inline uint16_t* PixelAt(const SURFACE_BITMAP& block, int x, int y) { return block.pRows[y] + x; }

// Where a source of the given size drawn at (x, y) lands: the first drawn
// source column and row, the destination position and the drawn size.
struct BlitArea
{
    int srcX;
    int srcY;
    int destX;
    int destY;
    int width;
    int height;
};

// The standard clip against the destination's clip rectangle; false when
// nothing is drawn.
bool StandardClip(const SURFACE_BITMAP& dest, int x, int y, int width, int height, BlitArea& area);

// The clip of the rectangle copy: the w by h rectangle of a source of
// srcWidth by srcHeight at (sx, sy) goes to (dx, dy); a negative sx moves
// the drawing right instead of cutting it; the destination's clip
// rectangle and the source's size cut it. False when nothing is drawn.
bool RectangleClip(const SURFACE_BITMAP& dest, int srcWidth, int srcHeight, int sx, int sy, int dx, int dy, int w,
                   int h, BlitArea& area);

}  // namespace engine
