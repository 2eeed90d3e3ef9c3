// The full-screen copy: 800 x 600 RGB555 pixels into a back surface of any
// pitch, straight for a 5-5-5 display, converted for a 5-6-5 one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Engine/ScreenCopy.h"

namespace {

using engine::CopyFrameToDisplay;
using engine::kFullScreenHeight;
using engine::kFullScreenWidth;
using engine::Rgb555To565;

TEST(ScreenCopy, RedAndGreenMoveUpOneBitBlueStays)
{
    struct Case
    {
        uint16_t rgb555;
        uint16_t rgb565;
    } cases[] = {
        {0x7C00, 0xF800},  // pure red
        {0x001F, 0x001F},  // pure blue
        {0x03E0, 0x07C0},  // pure green, its lowest bit 0
        {0x7FFF, 0xFFDF},  // white
        {0x0000, 0x0000},
        {0x8000, 0x0000},  // the unused top bit leaves the word
        {0x0421, 0x0841},  // the lowest bit of each channel
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rgb565, Rgb555To565(c.rgb555)) << std::hex << c.rgb555;
}

// Every 16-bit value appears in the frame; rows tell apart.
std::vector<uint16_t> Frame()
{
    std::vector<uint16_t> frame(static_cast<size_t>(kFullScreenWidth) * kFullScreenHeight);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<uint16_t>(i * 7919 + i / kFullScreenWidth);
    return frame;
}

TEST(ScreenCopy, EveryPixelByTheRuleAtEveryPitch)
{
    constexpr uint16_t kPadding = 0xA5A5;
    const std::vector<uint16_t> frame = Frame();
    struct Case
    {
        long pitch;
        bool rgb555;
    } cases[] = {{1600, false}, {1600, true}, {1664, false}, {1664, true}, {1602, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "pitch " << c.pitch << (c.rgb555 ? " 5-5-5" : " 5-6-5"));
        std::vector<uint16_t> back(static_cast<size_t>(c.pitch / 2) * kFullScreenHeight + 1, kPadding);
        CopyFrameToDisplay(frame.data(), back.data(), c.pitch, c.rgb555);
        int wrong = 0;
        for (int y = 0; y < kFullScreenHeight; ++y)
        {
            const uint16_t* row = back.data() + static_cast<size_t>(y) * (c.pitch / 2);
            for (int x = 0; x < c.pitch / 2; ++x)
            {
                const uint16_t source = frame[static_cast<size_t>(y) * kFullScreenWidth + std::min(x, 799)];
                const uint16_t expected = x >= kFullScreenWidth ? kPadding : c.rgb555 ? source : Rgb555To565(source);
                wrong += row[x] != expected;
            }
        }
        EXPECT_EQ(0, wrong);
        EXPECT_EQ(kPadding, back.back());
    }
}

}  // namespace
