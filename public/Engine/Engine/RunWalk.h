// Walks the run words of one row of a run-length surface or mask: each
// word is (skip << 8) | count, where skip columns are passed over and count
// columns follow; a 0 word ends the row. RLESURFACE rows carry count pixel
// words after each control word, mask rows carry none.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// Calls emit(firstColumn, count, pixels) for the part of each run that lies
// in the columns [from, to); pixels is null for a mask. Returns the word
// after the row's end.
template <class Emit>
const uint16_t* WalkRow(const uint16_t* words, bool withPixels, int from, int to, Emit&& emit)
{
    int column = 0;
    for (uint16_t word = *words++; word != 0; word = *words++)
    {
        const int start = column + (word >> 8);
        const int count = word & 0xFF;
        const int first = std::max(start, from);
        const int last = std::min(start + count, to);
        if (first < last)
            emit(first, last - first, withPixels ? words + (first - start) : nullptr);
        if (withPixels)
            words += count;
        column = start + count;
    }
    return words;
}

// The word after the end of the row that words starts.
inline const uint16_t* SkipRow(const uint16_t* words, bool withPixels)
{
    return WalkRow(words, withPixels, 0, 0, [](int, int, const uint16_t*) {});
}

}  // namespace engine
