// The GIF decoder on files made by ImageMagick and gifbuild and on
// hand-made streams: both ways of reading, control fields, failures.
#include "Image/GifDecoder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "ImageFixtures.h"

using fixture::ImageFixture;
using fixture::ReadBytes;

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
        const std::vector<uint8_t> bytes = ReadBytes(ImageFixture(name));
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
        const std::vector<uint8_t> bytes = ReadBytes(ImageFixture(c.file));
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

TEST(GifDecoder, FrameRecordLayout)
{
    EXPECT_EQ(offsetof(stGifFrame, bLocalTable), 8u);
    EXPECT_EQ(offsetof(stGifFrame, nLocalTableSize), 20u);
    EXPECT_EQ(sizeof(stGifFrame), sizeof(void*) == 4 ? 56u : 64u);
}

}  // namespace
