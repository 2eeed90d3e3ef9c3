// Window regions from skin bitmaps: magenta (255, 0, 255) marks what lies
// outside a skinned window.
#pragma once

#include <windows.h>

constexpr COLORREF kSkinKeyColour = RGB(255, 0, 255);

// The region of the bitmap's pixels (or those of the source rectangle, with
// the rectangle's top left at the origin) whose colour is outside the range
// key .. key + tolerance in at least one of red, green and blue. The lobby
// passes magenta as both, so only pure magenta is left out. The caller owns
// the region; null when the bitmap cannot be read.
HRGN CreateRegionFromBitmap(HBITMAP bitmap, COLORREF key, COLORREF tolerance,
                            const RECT* source = nullptr);

// The window's rectangle at the origin less the magenta pixels of the skin
// DC within the 10 x 10 pixel areas of its four corners; without a skin DC
// the plain rectangle. The caller owns the region.
HRGN CreateCornerRegion(HWND window, HDC skin);
