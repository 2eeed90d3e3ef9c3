// The GIF decoder on files made by ImageMagick and gifbuild and on
// hand-made streams: both ways of reading, control fields, failures.
#include "Image/GifDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "ImageFixtures.h"

using fixture::ImageFixture;
using fixture::ReadImageBytes;

namespace {

std::vector<uint8_t> Indices(const stGifFrame& frame)
{
    return std::vector<uint8_t>(frame.pIndices, frame.pIndices + frame.wWidth * frame.wHeight);
}

TEST(GifDecoder, OneImageGif87aGivesTheSameRecordEachTime)
{
    QGifDecoder decoder;
    ASSERT_TRUE(decoder.Open(ImageFixture("g87.gif").c_str(), true));
    EXPECT_STREQ(decoder.m_szVersion, "87a");
    EXPECT_EQ(decoder.m_nFrameCount, 1);
    EXPECT_EQ(decoder.m_wScreenWidth, 24);
    EXPECT_EQ(decoder.m_wScreenHeight, 16);
    EXPECT_FALSE(decoder.is_open());  // decoded at open, file closed
    stGifFrame* first = decoder.NextFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(decoder.NextFrame(), first);
    EXPECT_EQ(first->wWidth, 24);
    EXPECT_EQ(first->bHasControl, 0);
}

TEST(GifDecoder, ControlFieldsGoToTheNextImageOnly)
{
    QGifDecoder decoder;
    ASSERT_TRUE(decoder.Open(ImageFixture("control.gif").c_str(), true));
    ASSERT_EQ(decoder.m_nFrameCount, 2);
    const stGifFrame* first = decoder.NextFrame();
    EXPECT_EQ(first->bHasControl, 1);
    EXPECT_EQ(first->nDelay, 10);
    EXPECT_EQ(first->bTransparent, 1);
    EXPECT_EQ(first->nTransparentIndex, 5);
    EXPECT_EQ(first->nDisposal, 1);
    EXPECT_EQ(first->bUserInput, 0);
    EXPECT_EQ(Indices(*first), (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 2, 3, 4, 5, 6, 7, 5, 5, 5,
                                                     5, 5, 5}));
    const stGifFrame* second = decoder.NextFrame();
    EXPECT_EQ(second->bHasControl, 0);
    EXPECT_EQ(second->nDelay, 0);
    EXPECT_EQ(second->bTransparent, 0);
    EXPECT_EQ(second->nTransparentIndex, 0);
    EXPECT_EQ(second->wLeft, 1);
    EXPECT_EQ(second->wTop, 1);
    EXPECT_EQ(Indices(*second), (std::vector<uint8_t>{7, 7, 7, 0, 0, 0}));
    EXPECT_EQ(decoder.NextFrame(), first);
}

TEST(GifDecoder, OneByOneAndFromMemoryAgreeWithDecodeAll)
{
    for (const char* name : {"anim.gif", "control.gif", "interlaced.gif", "noise.gif", "trans.gif"})
    {
        QGifDecoder all, single, memory;
        ASSERT_TRUE(all.Open(ImageFixture(name).c_str(), true)) << name;
        ASSERT_TRUE(single.Open(ImageFixture(name).c_str(), false)) << name;
        const std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture(name));
        ASSERT_TRUE(memory.Open(bytes.data(), bytes.size())) << name;
        EXPECT_TRUE(single.is_open());
        // Twice round: one by one starts again after the trailer.
        for (int i = 0; i < 2 * all.m_nFrameCount; ++i)
        {
            const stGifFrame* a = all.NextFrame();
            const stGifFrame* s = single.NextFrame();
            const stGifFrame* m = memory.NextFrame();
            ASSERT_TRUE(a && s && m) << name << " frame " << i;
            for (const stGifFrame* other : {s, m})
            {
                EXPECT_EQ(Indices(*other), Indices(*a)) << name << " frame " << i;
                EXPECT_EQ(other->nDelay, a->nDelay);
                EXPECT_EQ(other->bLocalTable, a->bLocalTable);
                if (a->bLocalTable)
                {
                    EXPECT_EQ(0, std::memcmp(other->pLocalTable, a->pLocalTable, 3 * a->nLocalTableSize));
                }
            }
        }
    }
}

// The colours of a frame's pixels through its table, rows reordered.
std::vector<uint8_t> Colours(const QGifDecoder& decoder, const stGifFrame& frame, const std::vector<int>& rowOrder)
{
    const unsigned char* table = frame.bLocalTable ? frame.pLocalTable : decoder.m_Screen.pGlobalTable;
    std::vector<uint8_t> colours(3 * frame.wWidth * frame.wHeight);
    for (int stored = 0; stored < frame.wHeight; ++stored)
        for (int x = 0; x < frame.wWidth; ++x)
        {
            const int index = frame.pIndices[stored * frame.wWidth + x];
            std::memcpy(&colours[3 * (rowOrder[stored] * frame.wWidth + x)], table + 3 * index, 3);
        }
    return colours;
}

TEST(GifDecoder, InterlacedRowsComeAsStored)
{
    QGifDecoder interlaced, plain;
    ASSERT_TRUE(interlaced.Open(ImageFixture("interlaced.gif").c_str(), true));
    ASSERT_TRUE(plain.Open(ImageFixture("plain.gif").c_str(), true));
    const stGifFrame* frame = interlaced.NextFrame();
    EXPECT_EQ(frame->bInterlaced, 1);
    ASSERT_EQ(frame->wHeight, 16);
    // Stored order: every 8th row from 0, every 8th from 4, every 4th from
    // 2, then the odd rows.
    const std::vector<int> stored = {0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15};
    std::vector<int> same(16);
    for (int i = 0; i < 16; ++i)
        same[i] = i;
    EXPECT_EQ(Colours(interlaced, *frame, stored), Colours(plain, *plain.NextFrame(), same));
}

TEST(GifDecoder, FailuresAndTheEarlyEnd)
{
    struct Case
    {
        const char* file;
        bool opens;
    };
    for (const Case& c : {Case{"v90a.gif", false}, Case{"first_end.gif", false}, Case{"no_image.gif", false},
                          Case{"cut.gif", false}, Case{"early_end.gif", true}})
    {
        QGifDecoder decoder;
        EXPECT_EQ(decoder.Open(ImageFixture(c.file).c_str(), true), c.opens) << c.file;
        EXPECT_FALSE(decoder.is_open()) << c.file;
        QGifDecoder memory;
        const std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture(c.file));
        EXPECT_EQ(memory.Open(bytes.data(), bytes.size()), c.opens) << c.file;
    }
    QGifDecoder decoder;
    ASSERT_TRUE(decoder.Open(ImageFixture("early_end.gif").c_str(), true));
    // Two codes decoded, the rest of the 4 by 2 image stays 0.
    EXPECT_EQ(Indices(*decoder.NextFrame()), (std::vector<uint8_t>{1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(decoder.Open(ImageFixture("g87.gif").c_str(), true));  // open already
    decoder.Close();
    EXPECT_EQ(decoder.NextFrame(), nullptr);
    EXPECT_TRUE(decoder.Open(ImageFixture("g87.gif").c_str(), false));
    EXPECT_FALSE(QGifDecoder().Open("no-such.gif", true));
}

// A GIF89a stream of one image with a two-entry global table. The image
// data holds the pixels one code each, with a clear code before every
// other one, so the codes stay 3 bits wide; the rest of the image is left
// to the early end.
std::vector<uint8_t> OneImageGif(uint16_t screenWidth, uint16_t screenHeight, uint16_t left, uint16_t top,
                                 uint16_t width, uint16_t height, const std::vector<uint8_t>& pixels)
{
    auto word = [](std::vector<uint8_t>& out, uint16_t value) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    };
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    word(gif, screenWidth);
    word(gif, screenHeight);
    gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, ','});
    word(gif, left);
    word(gif, top);
    word(gif, width);
    word(gif, height);
    gif.insert(gif.end(), {0, 2});
    std::vector<unsigned> codes;
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(pixels[i]);
    }
    codes.push_back(5);
    std::vector<uint8_t> data((3 * codes.size() + 7) / 8);
    for (size_t i = 0; i < codes.size(); ++i)
        for (int bit = 0; bit < 3; ++bit)
            if (codes[i] >> bit & 1)
                data[(3 * i + bit) / 8] |= static_cast<uint8_t>(1 << (3 * i + bit) % 8);
    for (size_t at = 0; at < data.size(); at += 255)
    {
        const size_t size = std::min<size_t>(255, data.size() - at);
        gif.push_back(static_cast<uint8_t>(size));
        gif.insert(gif.end(), data.begin() + at, data.begin() + at + size);
    }
    gif.insert(gif.end(), {0, ';'});
    return gif;
}

// A frame is cut to the logical screen before its indices are allocated:
// what lies beyond is never shown, and a few bytes claiming 65535 x 65535
// pixels cost no more than the screen.
TEST(GifDecoder, FramesAreCutToTheLogicalScreen)
{
    const std::vector<uint8_t> pixels = {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0};  // 4 x 3
    struct Case
    {
        const char* what;
        uint16_t screenWidth, screenHeight, left, top, width, height;
        uint16_t keptWidth, keptHeight;
        std::vector<uint8_t> kept;
    };
    const Case cases[] = {
        {"inside", 4, 3, 0, 0, 4, 3, 4, 3, pixels},
        {"past the right and bottom edges", 3, 3, 1, 1, 4, 3, 2, 2, {0, 1, 1, 0}},
        {"past the bottom edge", 8, 2, 0, 0, 4, 3, 4, 2, {0, 1, 1, 0, 1, 0, 0, 1}},
        {"beyond the screen", 4, 3, 4, 0, 4, 3, 0, 3, {}},
        {"a huge frame on one pixel", 1, 1, 0, 0, 65535, 65535, 1, 1, {0}},
        {"a huge frame on an engine-sized screen", 8000, 2, 0, 0, 65535, 65535, 8000, 2, {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> gif =
            OneImageGif(c.screenWidth, c.screenHeight, c.left, c.top, c.width, c.height, pixels);
        QGifDecoder decoder;
        ASSERT_TRUE(decoder.Open(gif.data(), gif.size())) << c.what;
        const stGifFrame* frame = decoder.NextFrame();
        EXPECT_EQ(frame->wLeft, c.left) << c.what;
        EXPECT_EQ(frame->wTop, c.top) << c.what;
        ASSERT_EQ(frame->wWidth, c.keptWidth) << c.what;
        ASSERT_EQ(frame->wHeight, c.keptHeight) << c.what;
        ASSERT_NE(frame->pIndices, nullptr) << c.what;
        if (!c.kept.empty())
        {
            EXPECT_EQ(Indices(*frame), c.kept) << c.what;
        }
    }
    // The 49-byte file of the report: a 1 x 1 screen, one 65535 x 65535
    // frame and three codes.
    const uint8_t report[49] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255,
                                ',', 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 16, 0x0C, 0x0A};
    std::vector<uint8_t> padded(report, report + sizeof report);
    padded[47] = 0;
    padded[48] = ';';
    QGifDecoder decoder;
    ASSERT_TRUE(decoder.Open(padded.data(), padded.size()));
    EXPECT_EQ(Indices(*decoder.NextFrame()), std::vector<uint8_t>{1});
}

// A frame is bounded by the indices it keeps, whatever its shape: at most
// as many as the largest engine image has pixels.
TEST(GifDecoder, FramesAreBoundedByTheIndicesTheyKeep)
{
    struct Case
    {
        uint16_t screenWidth, screenHeight, width, height;
        bool opens;
    };
    const Case cases[] = {
        {65535, 1, 65535, 1, true},
        {1, 65535, 1, 65535, true},
        {6000, 8000, 6000, 8000, true},
        {6000, 8001, 6000, 8001, false},
        {65535, 733, 65535, 733, false},
        {65535, 65535, 65535, 65535, false},
        {8000, 6000, 65535, 65535, true},  // cut to the screen first
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> gif = OneImageGif(c.screenWidth, c.screenHeight, 0, 0, c.width, c.height, {1});
        QGifDecoder decoder;
        EXPECT_EQ(decoder.Open(gif.data(), gif.size()), c.opens) << c.width << " x " << c.height;
    }
    // A large screen with a small frame is fine.
    const std::vector<uint8_t> small = OneImageGif(65535, 65535, 9000, 9000, 2, 1, {1, 0});
    EXPECT_TRUE(QGifDecoder().Open(small.data(), small.size()));
}

// The longest row and the tallest column GIF allows, written by giflib's
// gifbuild: index (i % 7 + i / 5) % 4 at pixel i.
TEST(GifDecoder, ReadsTheLargestSides)
{
    std::vector<uint8_t> line(65535);
    for (size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<uint8_t>((i % 7 + i / 5) % 4);
    struct Case
    {
        const char* file;
        uint16_t width, height;
    };
    for (const Case& c : {Case{"max_width.gif", 65535, 1}, Case{"max_height.gif", 1, 65535}})
        for (bool decodeAll : {true, false})
        {
            QGifDecoder decoder;
            ASSERT_TRUE(decoder.Open(ImageFixture(c.file).c_str(), decodeAll)) << c.file;
            const stGifFrame* frame = decoder.NextFrame();
            ASSERT_NE(frame, nullptr) << c.file;
            EXPECT_EQ(frame->wWidth, c.width) << c.file;
            EXPECT_EQ(frame->wHeight, c.height) << c.file;
            ASSERT_NE(frame->pIndices, nullptr) << c.file;
            EXPECT_TRUE(Indices(*frame) == line) << c.file << (decodeAll ? " decoded at open" : " one by one");
        }
}

// gifbuild's interlaced frame of 16 rows, image row y all index y, on
// screens of fewer rows: the frame keeps its first image rows, stored as an
// interlaced image of that height is.
TEST(GifDecoder, InterlacedFramesTallerThanTheScreenKeepTheirFirstImageRows)
{
    const std::vector<uint8_t> file = ReadImageBytes(ImageFixture("interlaced_tall.gif"));
    ASSERT_GT(file.size(), 10u);
    struct Case
    {
        uint16_t screenHeight;
        std::vector<uint8_t> storedRows;
    };
    const Case cases[] = {
        {1, {0}},
        {2, {0, 1}},
        {3, {0, 2, 1}},
        {5, {0, 4, 2, 1, 3}},
        {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
        {16, {0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> gif = file;
        gif[8] = static_cast<uint8_t>(c.screenHeight);
        gif[9] = 0;
        std::vector<uint8_t> expected;
        for (uint8_t row : c.storedRows)
            expected.insert(expected.end(), 8, row);
        QGifDecoder decoder;
        ASSERT_TRUE(decoder.Open(gif.data(), gif.size())) << c.screenHeight;
        const stGifFrame* frame = decoder.NextFrame();
        EXPECT_EQ(frame->bInterlaced, 1);
        ASSERT_EQ(frame->wWidth, 8);
        ASSERT_EQ(frame->wHeight, c.screenHeight);
        EXPECT_EQ(Indices(*frame), expected) << "screen of " << c.screenHeight << " rows";
    }
    // The fixture's own screen of 5 rows, read one frame at a time.
    QGifDecoder single;
    ASSERT_TRUE(single.Open(ImageFixture("interlaced_tall.gif").c_str(), false));
    const stGifFrame* frame = single.NextFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->wHeight, 5);
    EXPECT_EQ(Indices(*frame), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2, 2,
                                                     2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3}));
}

TEST(GifDecoder, FrameRecordLayout)
{
    EXPECT_EQ(offsetof(stGifFrame, bLocalTable), 8u);
    EXPECT_EQ(offsetof(stGifFrame, nLocalTableSize), 20u);
    EXPECT_EQ(sizeof(stGifFrame), sizeof(void*) == 4 ? 56u : 64u);
}

}  // namespace
