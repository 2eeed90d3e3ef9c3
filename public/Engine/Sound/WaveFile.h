// The layout of a RIFF WAVE file as the sound effects read it: the first
// "fmt " chunk gives the format, the "data" chunk the samples. Reading is
// bounded by the bytes in hand as well as by the RIFF size, so a damaged
// file never makes us read past its end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct WaveLayout
{
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t averageBytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    size_t dataOffset;  // first sample byte, from the start of the file
    uint32_t dataSize;  // bytes of the data chunk, all inside the file
};

// Shortest "fmt " chunk that holds the bits per sample (offset 14).
constexpr uint32_t kShortestFormatChunk = 14;

// Walks the chunks from byte 12 until both the format and the data chunk
// were seen. Fails without "RIFF" ... "WAVE", with a RIFF size of 4 or less,
// when a chunk header or a chunk would start at or after the end of the
// RIFF data or of the bytes given, when the first "fmt " chunk is shorter
// than 14 bytes or runs past the bytes given, and when the data chunk runs
// past them.
bool ParseWave(const uint8_t* bytes, size_t size, WaveLayout& layout);

}  // namespace engine
