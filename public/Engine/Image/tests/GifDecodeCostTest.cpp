// What a GIF costs before the decoder refuses it: frames far wider or taller
// than their logical screen, with data that expands to gigabytes of indices,
// and many screen-sized frames in a few hundred bytes. The decoder's peak
// memory is read from the kernel, so this runs natively on Linux only.
#include "Image/GifDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "GifBytes.h"
#include "PeakMemory.h"

namespace {

using fixture::PeakGrowth;

// LZW data of minimum code size 2 that expands as far as the format lets
// it: each code is the string before it plus one byte, until the table is
// full; then the longest entry (4091 indices) again and again, until the
// data holds about bytes bytes.
std::vector<uint8_t> ExpandingLzw(size_t bytes)
{
    std::vector<uint8_t> data;
    uint64_t bitCount = 0;
    auto put = [&](unsigned code, unsigned size) {
        for (unsigned bit = 0; bit < size; ++bit, ++bitCount)
        {
            if (bitCount % 8 == 0)
                data.push_back(0);
            data.back() |= static_cast<uint8_t>((code >> bit & 1) << bitCount % 8);
        }
    };
    constexpr unsigned kClear = 4, kEnd = 5, kFull = 4096;
    unsigned codeSize = 3;
    unsigned next = kClear + 2;
    put(kClear, codeSize);
    put(0, codeSize);
    while (bitCount < 8 * bytes)
    {
        if (next == kFull)
        {
            put(kFull - 1, codeSize);
            continue;
        }
        put(next, codeSize);
        if (++next == 1u << codeSize && codeSize < 12)
            ++codeSize;
    }
    put(kEnd, codeSize);
    return data;
}

std::vector<uint8_t> OneFrameGif(uint16_t screenWidth, uint16_t screenHeight, uint16_t width, uint16_t height,
                                 bool interlaced, size_t dataBytes)
{
    // Over a global table of two entries, at the screen's corner, after a
    // control extension.
    return fixture::GifBytes(screenWidth, screenHeight, true)
        .Control()
        .Image(0, 0, width, height, ExpandingLzw(dataBytes), interlaced)
        .Finish();
}

std::vector<uint8_t> ManyFramesGif(uint16_t screenWidth, uint16_t screenHeight, uint16_t width, uint16_t height,
                                   int frames)
{
    fixture::GifBytes gif(screenWidth, screenHeight, true);
    for (int i = 0; i < frames; ++i)
        gif.Control().Image(0, 0, width, height, ExpandingLzw(2));
    return gif.Finish();
}

// Far more than the decoder's few buffers for a stream of a megabyte, far
// less than any of these streams would cost decoded.
constexpr size_t kSmallMemory = size_t{16} << 20;

struct CostCase
{
    const char* what;
    std::vector<uint8_t> gif;
    bool opens;        // all frames decoded at open
    bool frameReads;   // the first frame read on its own
};

std::vector<CostCase> CostCases()
{
    return {
        // The first kept index of the last kept row lies a gigabyte into
        // the frame's stored rows, and the data reaches it.
        {"a 65535-wide frame on a screen of 1 x 16384, 402 KB", OneFrameGif(1, 16384, 65535, 16384, false, 402'000),
         false, false},
        // Image row 1 of an interlaced frame is stored half way down it.
        {"an interlaced 65535 x 65535 frame on a screen of 65535 x 2, 603 KB",
         OneFrameGif(65535, 2, 65535, 65535, true, 603'000), false, false},
        {"a 65535 x 65535 frame on a screen of 1 x 65535, 1.2 MB",
         OneFrameGif(1, 65535, 65535, 65535, false, 1'200'000), false, false},
        // Each frame is well inside the screen and the engine's image
        // size; together they hold 290 million indices.
        {"twelve frames of 11782 x 2052 on a screen of 63476 x 65530", ManyFramesGif(63476, 65530, 11782, 2052, 12),
         false, true},
        // The same frame as the first with data that cannot reach far:
        // only what the data can write is decoded, and the file is read.
        {"a 65535-wide frame on a screen of 1 x 16384, 1 KB", OneFrameGif(1, 16384, 65535, 16384, false, 1'000), true,
         true},
    };
}

TEST(GifDecodeCost, StreamsThatWouldCostGigabytesAreRefusedBeforeTheyAreDecoded)
{
    for (const CostCase& c : CostCases())
    {
        bool opened = false;
        const size_t growth = PeakGrowth([&] { opened = QGifDecoder().Open(c.gif.data(), c.gif.size()); });
        EXPECT_EQ(opened, c.opens) << c.what;
        EXPECT_LT(growth, kSmallMemory) << c.what << ": " << (growth >> 20) << " MiB";
    }
}

// Read one frame at a time from a file, a frame costs no more.
TEST(GifDecodeCost, FramesReadOneByOneHaveTheSameBudget)
{
    const std::string path = ::testing::TempDir() + "gif-decode-cost.gif";
    for (const CostCase& c : CostCases())
    {
        {
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(c.gif.data()), static_cast<std::streamsize>(c.gif.size()));
            ASSERT_TRUE(file.good()) << path;
        }
        QGifDecoder decoder;
        ASSERT_TRUE(decoder.Open(path.c_str(), false)) << c.what;
        bool read = false;
        const size_t growth = PeakGrowth([&] { read = decoder.NextFrame() != nullptr; });
        EXPECT_EQ(read, c.frameReads) << c.what;
        if (decoder.m_nFrameCount == 1)  // one of the twelve frames holds 24 million indices
        {
            EXPECT_LT(growth, kSmallMemory) << c.what << ": " << (growth >> 20) << " MiB";
        }
    }
    std::remove(path.c_str());
}

// Eight frames of 8000 x 6000 in a few dozen bytes: read one by one, a
// pass through them decodes no more than the stream's budget (five of
// them), as the whole stream decoded at open would.
TEST(GifDecodeCost, FramesReadOneByOneShareTheBudgetOfAPass)
{
    const std::string path = ::testing::TempDir() + "gif-decode-pass.gif";
    const std::vector<uint8_t> gif = ManyFramesGif(8000, 6000, 8000, 6000, 8);
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
        ASSERT_TRUE(file.good()) << path;
    }
    QGifDecoder decoder;
    ASSERT_TRUE(decoder.Open(path.c_str(), false));
    ASSERT_EQ(8, decoder.m_nFrameCount);
    int read = 0;
    while (read < decoder.m_nFrameCount && decoder.NextFrame())
        ++read;
    EXPECT_EQ(static_cast<int>(engine::image::kMaxGifHeldBytes / (size_t{8000} * 6000)), read);
    decoder.Close();
    std::remove(path.c_str());
}

}  // namespace
