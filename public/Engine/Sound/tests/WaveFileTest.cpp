// The WAV layout reader on files built chunk by chunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Sound/WaveFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds WAV files in memory and gives them to ParseWave, which must find the format and the
// samples or refuse the file. Put32 writes little-endian numbers, PutChunk and Chunks put the
// parts together, and Riff wraps them in the file header. Both PutChunk and Riff can write a false
// size, which is how most of the damaged files arise. Bytes appended after Riff has run lie
// outside the size it wrote.
void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A negative sizeField means the true body size. The 64-bit type leaves room for that marker
// beside every 32-bit size, such as 0xFFFFFFF0. An odd body gets a zero byte of padding that the
// size field does not count.
void PutChunk(Bytes& out, const char* id, const Bytes& body, int64_t sizeField = -1)
{
    out.insert(out.end(), id, id + 4);
    Put32(out, sizeField < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(sizeField));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1)
        out.push_back(0);
}

// PCM, stereo, 22050 per second, 16 bits; the first `bytes` of it.
Bytes Format(size_t bytes = 16)
{
    // Little-endian fields: 0x5622 is 22050 samples per second, and 0x00015888 is 88200 bytes per
    // second, which is 22050 times the block size of 4.
    const Bytes full{1, 0, 2, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 16, 0};
    return Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(bytes));
}

const Bytes kSamples{1, 2, 3, 4, 5, 6, 7, 8};

Bytes Riff(const Bytes& chunks, int64_t riffSize = -1)
{
    Bytes out{'R', 'I', 'F', 'F'};
    // The RIFF size counts the four bytes of "WAVE" and the chunks, but not the eight bytes of
    // "RIFF" and the size itself.
    Put32(out, riffSize < 0 ? static_cast<uint32_t>(chunks.size() + 4) : static_cast<uint32_t>(riffSize));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

Bytes Chunks(std::initializer_list<std::pair<const char*, Bytes>> parts)
{
    Bytes out;
    for (const auto& part : parts)
        PutChunk(out, part.first, part.second);
    return out;
}

}  // namespace

TEST(WaveFile, ReadsTheFormatAndFindsTheData)
{
    // The five-byte LIST body is odd on purpose: a reader that forgets the padding byte would look
    // for "data" one byte too early.
    const Bytes file = Riff(Chunks({{"fmt ", Format()}, {"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"data", kSamples}}));
    engine::WaveLayout wave{};
    ASSERT_TRUE(engine::ParseWave(file.data(), file.size(), wave));
    EXPECT_EQ(1, wave.formatTag);
    EXPECT_EQ(2, wave.channels);
    EXPECT_EQ(22050u, wave.samplesPerSecond);
    EXPECT_EQ(88200u, wave.averageBytesPerSecond);
    EXPECT_EQ(4, wave.blockAlign);
    EXPECT_EQ(16, wave.bitsPerSample);
    // RIFF header 12, "fmt " 8 + 16, "LIST" 8 + 5 + pad 1, "data" header 8.
    EXPECT_EQ(12u + 24 + 14 + 8, wave.dataOffset);
    EXPECT_EQ(kSamples.size(), wave.dataSize);
    EXPECT_EQ(Bytes(file.begin() + 58, file.begin() + 66), kSamples);
}

TEST(WaveFile, DataBeforeTheFormatAndAFourteenByteFormatAreRead)
{
    Bytes file = Riff(Chunks({{"data", kSamples}, {"fmt ", Format(14)}}));
    // The bits per sample of a 14-byte format are the two bytes after it.
    file.insert(file.end(), {16, 0});
    engine::WaveLayout wave{};
    ASSERT_TRUE(engine::ParseWave(file.data(), file.size(), wave));
    // The data chunk comes first: 12 bytes of RIFF header and 8 of chunk header.
    EXPECT_EQ(20u, wave.dataOffset);
    EXPECT_EQ(16, wave.bitsPerSample);
}

TEST(WaveFile, ALargeRiffSizeIsBoundedByTheFile)
{
    // The header claims 1 GiB for a file of 52 bytes; the real file size has to be the limit.
    const Bytes file = Riff(Chunks({{"fmt ", Format()}, {"data", kSamples}}), 1 << 30);
    engine::WaveLayout wave{};
    EXPECT_TRUE(engine::ParseWave(file.data(), file.size(), wave));
}

TEST(WaveFile, DamagedFilesAreRefused)
{
    const Bytes whole = Riff(Chunks({{"fmt ", Format()}, {"data", kSamples}}));
    Bytes longData = Riff(Chunks({{"fmt ", Format()}}));
    // Declares nine bytes where only eight follow.
    PutChunk(longData, "data", kSamples, 9);

    // Each case damages a small file built from the same chunks. For example, the format body
    // spans offsets 20 to 36, so a cut at 30 falls inside it, and a RIFF size of 4 + 24 ends just
    // where the data chunk begins.
    struct Case
    {
        std::string name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"header only", Bytes(whole.begin(), whole.begin() + 12)},
        {"not RIFF", [&] { Bytes b = whole; b[0] = 'X'; return b; }()},
        {"not WAVE", [&] { Bytes b = whole; b[8] = 'A'; return b; }()},
        {"RIFF size 4", Riff(Chunks({{"fmt ", Format()}, {"data", kSamples}}), 4)},
        {"12-byte format", Riff(Chunks({{"fmt ", Format(12)}, {"data", kSamples}}))},
        {"no data chunk", Riff(Chunks({{"fmt ", Format()}}))},
        {"no format chunk", Riff(Chunks({{"data", kSamples}}))},
        {"cut in the data", Bytes(whole.begin(), whole.end() - 3)},
        {"cut in the format", Bytes(whole.begin(), whole.begin() + 30)},
        {"data longer than the file", longData},
        {"data outside the RIFF size", Riff(Chunks({{"fmt ", Format()}, {"data", kSamples}}), 4 + 24)},
        {"RIFF size past the end, file ends after the format",
         Riff(Chunks({{"fmt ", Format()}}), 100000)},
        {"chunk size wraps", [&] {
             Bytes b = Riff(Chunks({{"fmt ", Format()}}));
             // The JUNK body starts at offset 44. Adding 0xFFFFFFF0 in 32 bits would wrap to 28,
             // so a reader that adds this way would step backwards instead of refusing the file.
             PutChunk(b, "JUNK", {}, 0xFFFFFFF0);
             PutChunk(b, "data", kSamples);
             return b;
         }()},
    };
    for (const Case& c : cases)
    {
        // A fresh layout for each case keeps values from an earlier file out of the next.
        engine::WaveLayout wave{};
        EXPECT_FALSE(engine::ParseWave(c.file.data(), c.file.size(), wave)) << c.name;
    }
}
