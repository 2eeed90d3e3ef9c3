/*
 * Finds the format and the samples in a RIFF WAVE image held in memory, without copying the
 * samples. ParseWave walks the chunk list, skips chunks it does not need and accepts the two it
 * wants in either order. On failure the layout may already be partly filled, so it counts only
 * after true.
 */
#include "Sound/WaveFile.h"

#include <cstring>

namespace engine {

namespace {

uint16_t Read16(const uint8_t* p)
{
    // Low byte first: 0x34, 0x12 gives 0x1234.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool IsId(const uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// The format fields up to the bits per sample, which sit at offset 14 of
// the chunk data even when the chunk says it is only 14 bytes long.
constexpr uint64_t kFormatFieldBytes = 16;

}  // namespace

bool ParseWave(const uint8_t* bytes, size_t size, WaveLayout& layout)
{
    if (!bytes || size < 12 || !IsId(bytes, "RIFF") || !IsId(bytes + 8, "WAVE"))
        return false;
    const uint64_t riffSize = Read32(bytes + 4);
    // The RIFF size includes the 4 bytes of "WAVE", so 4 leaves no room for a chunk.
    if (riffSize <= 4)
        return false;
    // Positions are 64-bit so that adding a chunk size near 4 GB cannot wrap round and pass the
    // bounds checks.
    const uint64_t riffEnd = 8 + riffSize;
    const uint64_t fileEnd = size;

    bool haveFormat = false;
    bool haveData = false;
    uint64_t pos = 12;
    while (!(haveFormat && haveData))
    {
        if (pos >= riffEnd || pos + 8 > fileEnd)
            return false;
        const uint8_t* header = bytes + pos;
        const uint32_t chunkSize = Read32(header + 4);
        const uint64_t body = pos + 8;
        if (IsId(header, "fmt ") && !haveFormat)
        {
            if (chunkSize < kShortestFormatChunk || body + kFormatFieldBytes > fileEnd)
                return false;
            const uint8_t* format = bytes + body;
            layout.formatTag = Read16(format);
            layout.channels = Read16(format + 2);
            layout.samplesPerSecond = Read32(format + 4);
            layout.averageBytesPerSecond = Read32(format + 8);
            layout.blockAlign = Read16(format + 12);
            layout.bitsPerSample = Read16(format + 14);
            haveFormat = true;
        }
        else if (IsId(header, "data") && !haveData)
        {
            if (body + chunkSize > fileEnd)
                return false;
            layout.dataOffset = static_cast<size_t>(body);
            layout.dataSize = chunkSize;
            haveData = true;
        }
        // Chunks are padded to an even length: a 5-byte chunk at 12 has its body at 20 and the
        // next header at 26. Each pass moves on by at least 8 bytes, so the walk ends.
        pos = body + chunkSize + (chunkSize & 1);
    }
    return true;
}

}  // namespace engine
