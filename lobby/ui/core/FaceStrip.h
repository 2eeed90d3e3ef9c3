// The bounds of the faces' picture strip (Pic\face.bmp): one square cell a
// face, side by side, the strip as high as a cell. They are judged from the
// picture's head, before anything is read whole or decoded: a strip of some
// megabytes would cost gigabytes and minutes to decode and cut. No Win32
// here.
#pragma once

#include <cstddef>
#include <cstdint>

// A face is drawn at its own size inside a line of chat text beside
// characters of 12 pixels, and in the face picker's grid: a cell higher than
// 64 pixels would make the line five times its height. No face is larger.
constexpr int32_t kMaxFaceCellSide = 64;
// Face i of the face file is cell i, and the picker shows every face at
// once: a face file names some dozens. 512 cells are more than any holds.
constexpr int32_t kMaxFaceCells = 512;
// The largest file a strip within these bounds needs: every pixel at 32 bits
// uncompressed, as a paint program saves a BMP, with room for the largest
// header and colour table. A larger file is not read.
constexpr size_t kMaxFaceStripFileBytes =
    size_t{kMaxFaceCells} * kMaxFaceCellSide * kMaxFaceCellSide * 4 + 4096;

// The cells of a strip of the size: its width over its height, the rest of
// a cell left out. 0 when it is no face strip: a cell higher than
// kMaxFaceCellSide, narrower than one cell, or more than kMaxFaceCells.
int32_t FaceStripCells(int32_t width, int32_t height);
