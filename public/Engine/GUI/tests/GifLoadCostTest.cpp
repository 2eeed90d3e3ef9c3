// What loading a GIF into a sprite costs, decoder and surfaces together:
// files of a few dozen bytes that claim many huge frames, frames that
// change nothing, animations of many frames and of millions of tiny ones,
// and what a refused load leaves. The load's peak memory is read from the
// kernel, so that table runs natively on Linux only.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "GUI/Animation/GifLoadBudget.h"
#include "GUI/Animation/GifSprite.h"
#include "GifBytes.h"
#include "WidgetScene.h"
#if !defined(_WIN32)
#  include "PeakMemory.h"
#endif

namespace {

using fixture::GifBytes;

// Clear, index 1 (white), end: one white pixel.
const std::vector<uint8_t> kWhite = {0x4C, 0x01};

// Frames of the whole screen, each with a control extension and the data
// of one white pixel (padded to three bytes).
std::vector<uint8_t> WhiteCornerFrames(uint16_t side, int frames)
{
    GifBytes gif(side, side, true);
    for (int i = 0; i < frames; ++i)
        gif.Control().Image(0, 0, side, side, {0x4C, 0x01, 0});
    return gif.Finish();
}

// One white pixel more in each frame, along the top rows of the screen.
std::vector<uint8_t> GrowingFrames(uint16_t screenWidth, uint16_t screenHeight, int frames)
{
    GifBytes gif(screenWidth, screenHeight, true);
    for (int i = 0; i < frames; ++i)
        gif.Image(static_cast<uint16_t>(i % screenWidth), static_cast<uint16_t>(i / screenWidth), 1, 1, kWhite);
    return gif.Finish();
}

class GifLoadCostTest : public fixture::WidgetScene
{
};

// A sprite shows a small black GIF, then loads one that is refused: before
// it is decoded, or once its first frames and grey copy are made. The
// sprite is left with the black GIF or with nothing; neither its frames
// nor its grey copy draw a pixel of the white GIF.
TEST_F(GifLoadCostTest, ARefusedLoadLeavesNothingOfTheRefusedFile)
{
    struct RefusedCase
    {
        const char* what;
        std::vector<uint8_t> gif;
    };
    // The second: a white pixel more in each frame of a 4096 x 4096
    // screen, whose surfaces the budget holds seven of, the grey one with
    // them.
    const RefusedCase cases[] = {
        {"refused before it is decoded", WhiteCornerFrames(4096, 16)},
        {"refused after its grey copy is made", GrowingFrames(4096, 4096, 10)},
    };
    const std::vector<uint8_t> black = GifBytes(2, 1, true).Image(0, 0, 2, 1, {}).Finish();
    std::ofstream("black.gif", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(black.data()), static_cast<std::streamsize>(black.size()));
    constexpr uint16_t kWhitePixel = 0x7FFF;
    constexpr uint16_t kUntouched = 0x1234;
    for (const RefusedCase& c : cases)
    {
        std::ofstream("refused.gif", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.gif.data()), static_cast<std::streamsize>(c.gif.size()));
        QGifSprite gif(0, 0, 7, 5);
        ASSERT_TRUE(gif.LoadImages("black.gif", true, false)) << c.what;
        EXPECT_FALSE(gif.LoadImages("refused.gif", true, false)) << c.what;
        EXPECT_TRUE(gif.GetFrameCount() == 0 || gif.GetFrameCount() == 1) << c.what << ": " << gif.GetFrameCount();
        for (const bool grey : {false, true})
        {
            Clear(kUntouched);
            gif.Show(&Render(), 0, 0, grey);
            int white = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 16; ++x)
                    white += Render().GetPixel(x, y).GetColor() == kWhitePixel;
            EXPECT_EQ(0, white) << c.what << (grey ? ", grey" : "");
        }
    }
}

#if !defined(_WIN32)

using engine::kGifFrameCellBytes;
using engine::kMaxGifLoadBytes;
using engine::kSurfaceOverheadBytes;
using engine::PlainSurfaceBytes;
using engine::image::kGifFrameRecordBytes;

constexpr size_t kMiB = size_t{1} << 20;

std::vector<uint8_t> EmptyFrames(uint16_t screenWidth, uint16_t screenHeight, uint16_t width, uint16_t height,
                                 int frames)
{
    GifBytes gif(screenWidth, screenHeight, false);
    for (int i = 0; i < frames; ++i)
        gif.Image(0, 0, width, height, {});
    return gif.Finish();
}

// Frames of one pixel on a screen of one pixel, black and white by turns:
// each has its own surface. The data of a black one is empty.
std::vector<uint8_t> AlternatingPixels(int frames)
{
    GifBytes gif(1, 1, true);
    for (int i = 0; i < frames; ++i)
        gif.Image(0, 0, 1, 1, i % 2 ? kWhite : std::vector<uint8_t>{});
    return gif.Finish();
}

// How many such frames the budget holds: each is charged its index, the
// decoder's record, its cell and a surface; the grey copy one surface more.
int AlternatingPixelsInBudget()
{
    const uint64_t surface = PlainSurfaceBytes(1, 1) + kSurfaceOverheadBytes;
    return static_cast<int>((kMaxGifLoadBytes - surface) / (1 + kGifFrameRecordBytes + kGifFrameCellBytes + surface));
}

struct LoadCase
{
    const char* what;
    std::vector<uint8_t> gif;
    int frames;         // loaded; 0: refused
    int surfaces;       // distinct frame images of a loaded file
    uint64_t most;      // what the load needs at its peak, in bytes
};

// Far more than the load's few buffers for a small file.
constexpr size_t kSlack = 16 * kMiB;

std::vector<LoadCase> LoadCases()
{
    return {
        // Every frame is a screen-sized picture of index 0: the indices and
        // two surfaces (the first frame and its grey copy) cannot fit.
        {"74 bytes: five empty 8000 x 6000 frames", EmptyFrames(8000, 6000, 8000, 6000, 5), 0, 0, 0},
        {"86 bytes: six empty 7456 x 6000 frames", EmptyFrames(7456, 6000, 7456, 6000, 6), 0, 0, 0},
        {"404 bytes: sixteen 4096 x 4096 frames, the decoder's whole budget in indices alone",
         WhiteCornerFrames(4096, 16), 0, 0, 0},
        // No surface can be as wide as the screen.
        {"134 bytes: ten empty 11782 x 2052 frames on a screen of 63476 x 65530",
         EmptyFrames(63476, 65530, 11782, 2052, 10), 0, 0, 0},
        // The later frames paint what the first painted: they share its
        // surface.
        {"five empty 3000 x 2000 frames", EmptyFrames(3000, 2000, 3000, 2000, 5), 5, 1,
         5 * 3000 * 2000 + 2 * PlainSurfaceBytes(3000, 2000)},
        {"a real animation: 100 frames of 800 x 600 that each change a pixel", GrowingFrames(800, 600, 100), 100,
         100, 101 * PlainSurfaceBytes(800, 600)},
        // Each frame needs a surface of its own, and 300 of them pass the
        // budget while the frames are composed.
        {"300 frames of 800 x 600 that each change a pixel", GrowingFrames(800, 600, 300), 0, 0, kMaxGifLoadBytes},
        // Records and surfaces of one pixel cost more than their pixels:
        // 27 MB of such frames are refused before they are decoded.
        {"2,000,000 frames of one pixel, black and white by turns", AlternatingPixels(2'000'000), 0, 0, 0},
        {"as many frames of one pixel, black and white by turns, as the budget holds",
         AlternatingPixels(AlternatingPixelsInBudget()), AlternatingPixelsInBudget(), AlternatingPixelsInBudget(),
         kMaxGifLoadBytes},
    };
}

TEST_F(GifLoadCostTest, ALoadCostsNoMoreThanItsBudgetAndFramesThatChangeNothingShareASurface)
{
    for (const LoadCase& c : LoadCases())
    {
        std::ofstream("cost.gif", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.gif.data()), static_cast<std::streamsize>(c.gif.size()));
        QGifSprite gif(0, 0, 7, 5);
        bool loaded = false;
        const size_t growth = fixture::PeakGrowth([&] { loaded = gif.LoadImages("cost.gif", true, false); });
        EXPECT_EQ(c.frames != 0, loaded) << c.what;
        EXPECT_EQ(c.frames, gif.GetFrameCount()) << c.what;
        // The sanitizers' shadow of the memory adds an eighth.
        EXPECT_LT(growth, c.most + c.most / 8 + kSlack) << c.what << ": " << (growth / kMiB) << " MiB";
        int surfaces = 0;
        for (int i = 0; i < gif.GetFrameCount(); ++i)
            if (i == 0 || gif.m_FrameList.At(i)->pImage != gif.m_FrameList.At(i - 1)->pImage)
                ++surfaces;
        EXPECT_EQ(c.surfaces, surfaces) << c.what;
    }
}

// Many frames that repeat the first, then frames that each change a pixel
// until their surfaces pass the budget: the load is refused once its frame
// list holds every frame before them. What the refused load leaves in use is
// what the sprite held before it, nothing of that list.
TEST_F(GifLoadCostTest, ALateRefusalGivesBackItsFrameList)
{
    constexpr int kRepeats = 500'000;
    GifBytes bytes(800, 600, true);
    for (int i = 0; i < kRepeats; ++i)
        bytes.Image(0, 0, 1, 1, {});
    for (int i = 0; i < 300; ++i)
        bytes.Image(static_cast<uint16_t>(i + 1), 0, 1, 1, kWhite);
    const std::vector<uint8_t> gif = bytes.Finish();
    std::ofstream("late.gif", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
    QGifSprite sprite(0, 0, 7, 5);
    bool loaded = true;
    const size_t held = fixture::HeldGrowth([&] { loaded = sprite.LoadImages("late.gif", true, false); });
    ASSERT_FALSE(loaded);
    EXPECT_EQ(0, sprite.GetFrameCount());
    // The list of so many frames alone would hold 7.6 MiB.
    EXPECT_LT(held, 2 * kMiB) << (held / kMiB) << " MiB";
}

#endif

}  // namespace
