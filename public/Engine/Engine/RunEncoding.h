// Building the run words of the run-length surfaces: from a surface's
// pixels (both classes) and from a packed image's command words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/Surface.h"

namespace engine {

struct RunRows
{
    std::vector<uint16_t> words;   // all rows back to back, each ended by 0
    std::vector<size_t> rowStarts;  // index of each row's first word
};

// Encodes width by height pixels of src (read with GetPixel; COLOR_KEY and
// positions outside src are transparent). withPixels: each control word is
// followed by the pixels of its run.
RunRows EncodeSurface(SURFACE& src, int width, int height, bool withPixels);

// Decodes packed-image command words, reading at most wordCount of them,
// into height rows of at most width pixels: runs are cut at the right
// edge. Throws std::bad_alloc when memory runs out.
RunRows DecodePackedImage(const uint16_t* commands, size_t wordCount, int width, int height);

}  // namespace engine
