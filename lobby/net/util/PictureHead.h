// What a picture file holds, read from its bytes before anything decodes
// them: its form and its size in pixels. Only a whole picture of a form the
// system's picture decoder makes a bitmap of passes: every part its form
// names must lie within the data (a BMP's header, colour table and pixels,
// BmpLayout.h; a PNG's chunks up to its empty end chunk, with pixels among
// them; a GIF's blocks up to its trailer, with an image among them; a
// JPEG's segments up to its frame and scan, and its end marker), and no
// side may exceed kBmpLayoutMaxSide. A cut file, one that claims more than
// it holds and any other data reach no decoder: a decoder fills what a file
// lacks with pixels of its own, or reads where the file tells it to. No
// Win32 here, so it is also built natively.
#pragma once

#include <cstddef>
#include <cstdint>

enum class PictureForm
{
    kNone,  // no whole picture of the forms below
    kBmp,
    kPng,
    kGif,
    kJpeg,
};

struct stPictureHead
{
    PictureForm form = PictureForm::kNone;
    // Pixels, 1 to kBmpLayoutMaxSide each; 0 for kNone. A GIF's are those of
    // its screen or, where larger, of its images' places on it.
    int32_t width = 0;
    int32_t height = 0;
};

stPictureHead ReadPictureHead(const uint8_t* data, size_t size);
