// Run-length surfaces: encoding, decoding of packed images, and blits that
// must equal the DIB surface's.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "Engine/RleSurface.h"
#include "FatalCheck.h"
#include "SurfaceFixture.h"

using namespace fixture;
using reference::Random;

namespace {

// Checks that run-length surfaces hold the same picture as the DIB surface they were encoded from,
// and how packed command words become stored rows. A test usually builds a DIB with MakeDib,
// encodes it, then reads it back through GetPixel or draws it. RowWords and ControlWords read the
// stored words themselves, so a test can pin down the encoding and not just the picture. In a
// stored row, a control word has a transparent count in its high byte and an opaque count in its
// low byte, the opaque pixels follow it, and a 0 word ends the row.
struct MaskOf : RLEMASKSURFACE
{
    using RLEMASKSURFACE::Initialize;
    using RLEMASKSURFACE::RLEMASKSURFACE;
};

// The surface takes the size of src, so each source pixel has a place in it. The check is EXPECT
// because ASSERT needs a void function: a failed Initialize is reported and the surface is still
// returned.
std::unique_ptr<RLESURFACE> MakeRle(SURFACE& src)
{
    auto rle = std::make_unique<RLESURFACE>(src.GetWidth(), src.GetHeight());
    EXPECT_EQ(rle->Initialize(&src), 1);
    return rle;
}

// The words of row y: control words with their pixels, and the final 0.
std::vector<uint16_t> RowWords(RLESURFACE& surface, int y)
{
    const uint16_t* at = static_cast<RLE_BITMAP*>(surface.GetBitmap())->pRows[y];
    std::vector<uint16_t> words;
    // Pixels are copied by count without being looked at, so a pixel of value 0 does not end the
    // row; only a control word of 0 does. For 0x0305, 7, 8, 9, 9, 9, 0 the first pass takes the
    // control word and five pixels, the second takes the 0.
    for (uint16_t word = *at++; ; word = *at++)
    {
        words.push_back(word);
        if (word == 0)
            return words;
        words.insert(words.end(), at, at + (word & 0xFF));
        at += word & 0xFF;
    }
}

// The control words of row y without their pixels.
std::vector<uint16_t> ControlWords(RLESURFACE& surface, int y)
{
    const std::vector<uint16_t> words = RowWords(surface, y);
    std::vector<uint16_t> controls;
    // Jumps over the pixels each control word counts: after a 255 at index 0 the next control word
    // is at 256. The final 0 counts no pixels, so it is kept and the loop ends one step later.
    for (size_t i = 0; i < words.size(); i += 1 + (words[i] & 0xFF))
        controls.push_back(words[i]);
    return controls;
}

// Builds a one-row image from (length, opaque) pairs. The opaque pixel at x holds x + 1, wrapping
// after 0x7FFF, so it is never 0 and never has the top bit that the key colour carries. Neighbours
// differ, which makes a run shifted by one pixel visible.
Image Row(std::initializer_list<std::pair<int, bool>> runs)
{
    int width = 0;
    for (auto [n, opaque] : runs)
        width += n;
    Image image(width, 1);
    int x = 0;
    for (auto [n, opaque] : runs)
        for (int i = 0; i < n; ++i, ++x)
            image.at(x, 0) = opaque ? static_cast<uint16_t>(x % 0x7FFF + 1) : COLOR_KEY;
    return image;
}

// A random sprite (long runs and holes of the key colour) over a noisy
// background with a random clip, at a position partly or wholly outside.
struct SpriteCase
{
    Image sprite;
    Image background;
    Clip clip;
    int x;
    int y;
};

// Sizes are drawn first because the clip and the position depend on them. At x = -width - 2 the
// sprite ends before the left edge, so blits that must draw nothing occur as well.
SpriteCase RandomSpriteCase(Random& random, int maxWidth)
{
    SpriteCase c;
    c.sprite = random.Sprite(random.Between(1, maxWidth), random.Between(1, 12));
    c.background = random.Noise(random.Between(1, maxWidth + 100), random.Between(1, 16));
    c.clip = random.AnyClip(c.background);
    c.x = random.Between(-c.sprite.width - 2, c.background.width + 2);
    c.y = random.Between(-c.sprite.height - 2, c.background.height + 2);
    return c;
}

}  // namespace

TEST(RleSurfaceReference, BlitEqualsTheDibBlitOfItsSource)
{
    Random random(11);
    // Counts source pixels, not cases, so the amount of work stays about the same whatever sizes
    // are drawn. Widths up to 700 allow runs longer than the 255 one control word can hold.
    for (long pairs = 0; pairs < 1000000;)
    {
        const auto [sprite, background, clip, x, y] = RandomSpriteCase(random, 700);
        auto dib = MakeDib(sprite);
        auto rle = MakeRle(*dib);
        auto viaDib = MakeDib(background);
        auto viaRle = MakeDib(background);
        SetClip(*viaDib, clip);
        SetClip(*viaRle, clip);
        dib->Blit(viaDib.get(), x, y);
        rle->Blit(viaRle.get(), x, y);
        ASSERT_EQ(FirstDifference(ReadBack(*viaDib), ReadBack(*viaRle)), "") << sprite.width << "x" << sprite.height;
        ASSERT_EQ(FirstDifference(sprite, ReadBack(*rle)), "");  // GetPixel gives back every pixel
        pairs += static_cast<long>(sprite.width) * sprite.height;
    }
}

TEST(RleSurfaceReference, TranslucentBlit)
{
    Random random(12);
    for (long pairs = 0; pairs < 1000000;)
    {
        const SpriteCase c = RandomSpriteCase(random, 400);
        const Image& sprite = c.sprite;
        DRAW_FX fx{};
        fx.nEffect = FX_TRANS;
        // Levels below 0 and above 32 are included, so the blit must agree with the reference
        // outside the normal scale too.
        fx.nAlpha = random.Between(-2, 34);
        auto dib = MakeDib(sprite);
        auto rle = MakeRle(*dib);
        auto dest = MakeDib(c.background);
        SetClip(*dest, c.clip);
        rle->Blit(dest.get(), c.x, c.y, fx);
        Image expected = c.background;
        // The expected image starts as the background, so key-coloured and clipped pixels keep it.
        // Each drawn pixel blends sprite pixel (i, j) with what is at (dx, dy) before overwriting
        // it.
        reference::ForEachDrawn(sprite, expected, c.clip, c.x, c.y, [&](int i, int j, int dx, int dy) {
            if (sprite.at(i, j) != COLOR_KEY)
                expected.at(dx, dy) = reference::Translucent(sprite.at(i, j), expected.at(dx, dy), fx.nAlpha);
        });
        ASSERT_EQ(FirstDifference(expected, ReadBack(*dest)), "");
        pairs += static_cast<long>(sprite.width) * sprite.height;
    }
}

TEST(RleSurface, EncodesRunsAtTheirLimits)
{
    struct Case
    {
        const char* name;
        Image row;
        std::vector<uint16_t> controls;
    };
    // Each count stops at 255 and a new control word carries on: 256 opaque pixels become 255 and
    // 1. Transparent pixels at the end of a row get no word of their own, so 600 of them store two
    // full words of 255 and the last 90 are dropped.
    const Case cases[] = {
        {"600 transparent", Row({{600, false}}), {255 << 8, 255 << 8, 0}},
        {"255 opaque, 1 transparent, 1 opaque", Row({{255, true}, {1, false}, {1, true}}), {255, 1 << 8 | 1, 0}},
        {"256 opaque", Row({{256, true}}), {255, 1, 0}},
        {"3 transparent, 2 opaque, 4 transparent", Row({{3, false}, {2, true}, {4, false}}), {3 << 8 | 2, 0}},
        {"255 transparent then opaque", Row({{255, false}, {2, true}}), {255 << 8, 2, 0}},
        {"one opaque", Row({{1, true}}), {1, 0}},
    };
    for (const Case& c : cases)
    {
        auto dib = MakeDib(c.row);
        auto rle = MakeRle(*dib);
        EXPECT_EQ(ControlWords(*rle, 0), c.controls) << c.name;
        EXPECT_EQ(FirstDifference(c.row, ReadBack(*rle)), "") << c.name;
    }
}

TEST(RleSurface, PixelsOutsideRunsAndSurfaceAreTheKey)
{
    auto dib = MakeDib(Row({{2, false}, {3, true}, {2, false}}));
    auto rle = MakeRle(*dib);
    EXPECT_EQ(rle->GetPixel(2, 0).GetColor(), 3);  // first pixel of the run
    EXPECT_EQ(rle->GetPixel(5, 0).GetColor(), COLOR_KEY);  // just after its last
    EXPECT_EQ(rle->GetPixel(-1, 0).GetColor(), COLOR_KEY);
    EXPECT_EQ(rle->GetPixel(0, 1).GetColor(), COLOR_KEY);
}

// A second Initialize reports success but keeps the first image, so the return value does not tell
// whether the source was encoded.
TEST(RleSurface, EncodesOverItsOwnSizeAndOnlyOnce)
{
    Image small(2, 2);
    small.pixels = {1, 2, 3, 4};
    auto dib = MakeDib(small);
    RLESURFACE rle(3, 3);  // larger than its source: the rest is transparent
    ASSERT_EQ(rle.Initialize(dib.get()), 1);
    EXPECT_EQ(rle.GetPixel(1, 1).GetColor(), 4);
    EXPECT_EQ(rle.GetPixel(2, 1).GetColor(), COLOR_KEY);
    EXPECT_EQ(rle.GetPixel(0, 2).GetColor(), COLOR_KEY);
    Image other(3, 3);
    auto otherDib = MakeDib(other);
    EXPECT_EQ(rle.Initialize(otherDib.get()), 1);
    EXPECT_EQ(rle.GetPixel(1, 1).GetColor(), 4);  // unchanged
}

// A surface with no opaque pixel gives its full height, here 6, so the result can be one past the
// last row.
TEST(RleSurface, FirstLinePosCountsEmptyRowsAtTheTop)
{
    Image image(4, 6);
    for (auto& p : image.pixels)
        p = COLOR_KEY;
    auto empty = MakeDib(image);
    EXPECT_EQ(MakeRle(*empty)->GetFirstLinePos(), 6);
    image.at(2, 3) = 0x0100;
    auto three = MakeDib(image);
    EXPECT_EQ(MakeRle(*three)->GetFirstLinePos(), 3);
}

TEST(RleSurface, DecodesPackedImages)
{
    std::vector<uint16_t> literal300 = {static_cast<uint16_t>(0x1000 | 300)};
    for (int i = 0; i < 300; ++i)
        literal300.push_back(static_cast<uint16_t>(i + 1));
    literal300.push_back(0x8000);
    literal300.push_back(0xF000);

    struct Case
    {
        const char* name;
        int height;
        std::vector<uint16_t> commands;
        std::vector<std::vector<uint16_t>> rows;  // expected words per row
    };
    // The top four bits select the operation and the low twelve give its count: 0 skips pixels, 1
    // copies the pixels that follow, 2 repeats one pixel, 4 skips rows, 8 ends the row and F ends
    // the image. In the first case a literal of 2 and a fill of 3 join into one run of 5 after a
    // skip of 3. Two cases have no 0xF000, so decoding must also finish with the last row.
    const Case cases[] = {
        {"skip, literal, fill, next row", 2,
         {0x0003, 0x1002, 7, 8, 0x2003, 9, 0x8000, 0x2001, 5, 0x8000, 0xF000},
         {{3 << 8 | 5, 7, 8, 9, 9, 9, 0}, {1, 5, 0}}},
        {"skip ends a run", 1, {0x1001, 4, 0x0002, 0x1001, 6, 0x8000, 0xF000}, {{1, 4, 2 << 8 | 1, 6, 0}}},
        {"long skip", 1, {0x0258, 0x1001, 3, 0x8000, 0xF000}, {{255 << 8, 255 << 8, 90 << 8 | 1, 3, 0}}},
        {"skip rows drops the pending run", 3, {0x1001, 4, 0x4002, 0x2001, 2, 0x8000}, {{0}, {0}, {1, 2, 0}}},
        {"end fills the missing rows", 3, {0x2002, 1, 0x8000, 0xF000, 0x2001, 9}, {{2, 1, 1, 0}, {0}, {0}}},
        {"unknown operations do nothing", 1, {0x3005, 0x2001, 6, 0x8000, 0xF000}, {{1, 6, 0}}},
        {"rows past the height are not stored", 1, {0x2001, 1, 0x8000, 0x2001, 2, 0x8000}, {{1, 1, 0}}},
    };
    for (const Case& c : cases)
    {
        // A width of 700 holds the longest row, 601 pixels, so no row is cut at the edge here.
        RLESURFACE rle(700, c.height);
        std::vector<uint16_t> commands = c.commands;
        ASSERT_EQ(rle.Initialize(commands.data()), 1) << c.name;
        for (int y = 0; y < c.height; ++y)
            EXPECT_EQ(RowWords(rle, y), c.rows[static_cast<size_t>(y)]) << c.name << " row " << y;
    }

    RLESURFACE wide(300, 1);
    ASSERT_EQ(wide.Initialize(literal300.data()), 1);
    const std::vector<uint16_t> controls = ControlWords(wide, 0);
    // The literal of 300 is split as 255 + 45. Pixel x holds x + 1, so reading 254 and 299 checks
    // the last pixel of each part.
    EXPECT_EQ(controls, (std::vector<uint16_t>{255, 45, 0}));
    EXPECT_EQ(wide.GetPixel(254, 0).GetColor(), 255);
    EXPECT_EQ(wide.GetPixel(299, 0).GetColor(), 300);
}

// A fill word's count can reach 4095 and counts add up along a row: what
// passes the right edge is not stored, however long the row claims to be.
TEST(RleSurface, PackedRowsAreCutAtTheSurfaceWidth)
{
    struct Case
    {
        const char* name;
        std::vector<uint16_t> commands;
        std::vector<uint16_t> row;  // expected words of the one row
    };
    // In the literal case the 9 falls outside but must still be consumed, or it would be taken for
    // a command. In the last case 0x4000 must not return to column 0, or the fill after it would
    // be stored in the row again.
    const Case cases[] = {
        {"fills of 4095", {0x2FFF, 5, 0x2FFF, 6, 0x8000, 0xF000}, {4, 5, 5, 5, 5, 0}},
        {"literal across the edge", {0x0002, 0x1003, 7, 8, 9, 0x8000, 0xF000}, {2 << 8 | 2, 7, 8, 0}},
        {"skip past the edge", {0x0FFF, 0x2FFF, 1, 0x1001, 2, 0x8000, 0xF000}, {0}},
        {"runs after the edge", {0x2004, 3, 0x0001, 0x2FFF, 4, 0x8000, 0xF000}, {4, 3, 3, 3, 3, 0}},
        {"a skip of no rows stays in the row", {0x2004, 3, 0x0001, 0x4000, 0x2FFF, 4, 0x0001, 0x8000, 0xF000},
         {4, 3, 3, 3, 3, 0}},
    };
    for (const Case& c : cases)
    {
        RLESURFACE rle(4, 2);
        std::vector<uint16_t> commands = c.commands;
        ASSERT_EQ(rle.Initialize(commands.data(), commands.size()), 1) << c.name;
        EXPECT_EQ(RowWords(rle, 0), c.row) << c.name;
        // The second row must stay empty: pixels cut at the edge do not run over into it.
        EXPECT_EQ(RowWords(rle, 1), std::vector<uint16_t>{0}) << c.name;
    }
}

TEST(RleSurface, BoundedDecodingStopsAtTheEndOfTheWords)
{
    // A literal whose pixels are cut off by the end of the data.
    const uint16_t commands[] = {0x2002, 5, 0x8000, 0x1010, 1, 2};
    RLESURFACE rle(16, 2);
    // 0x1010 announces 16 pixels and only two words remain. Initialize still succeeds, the
    // finished first row is kept, and the cut literal leaves the second row transparent.
    ASSERT_EQ(rle.Initialize(commands, sizeof commands / sizeof commands[0]), 1);
    EXPECT_EQ(rle.GetPixel(1, 0).GetColor(), 5);
    EXPECT_EQ(rle.GetPixel(0, 1).GetColor(), COLOR_KEY);
}

TEST(RleSurface, OnlyTranslucencyIsAnEffect)
{
    Image image(2, 2);
    image.pixels = {1, 2, 3, 4};
    auto dib = MakeDib(image);
    auto rle = MakeRle(*dib);
    auto dest = MakeDib(Image(2, 2));
    for (int code : {int{FX_FILL}, int{FX_MOSAIC}, int{FX_MIRROR}, int{FX_ROTATE}, 9})
    {
        DRAW_FX fx{};
        fx.nEffect = code;
        // The parameters are filled in so that a fill or mosaic carried out by mistake would have
        // values to work with.
        fx.nMosaic = 1;
        fx.clrFill = 0x7FFF;
        rle->Blit(dest.get(), 0, 0, fx);
        EXPECT_EQ(FirstDifference(Image(2, 2), ReadBack(*dest)), "") << code;
    }
}

TEST(RleMaskSurface, ReadsAsWhiteInsideRuns)
{
    auto dib = MakeDib(Row({{2, false}, {3, true}, {1, false}}));
    MaskOf mask(6, 1);
    ASSERT_EQ(mask.Initialize(dib.get()), 1);
    // The source pixels in the run are 3, 4 and 5, yet the mask gives 0x7FFF for each: only the
    // shape of the runs counts.
    const uint16_t expected[6] = {COLOR_KEY, COLOR_KEY, 0x7FFF, 0x7FFF, 0x7FFF, COLOR_KEY};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(mask.GetPixel(x, 0).GetColor(), expected[x]) << x;
    EXPECT_EQ(mask.GetPixel(0, 1).GetColor(), COLOR_KEY);
}

TEST(RunLengthSurfaceDeathTest, UnsupportedOperationsAreFatal)
{
    auto dib = MakeDib(Row({{3, true}}));
    auto rle = MakeRle(*dib);
    MaskOf mask(3, 1);
    mask.Initialize(dib.get());
    auto dest = MakeDib(Image(3, 1));
    DRAW_FX fx{};
    // Each message ends in its own number, which tells the refused operations apart, including the
    // Blit overloads. The mask refuses the plain Blit as well, which the run-length surface
    // supports.
    EXPECT_FATAL(rle->SetPixel(0, 0, 1), "the function doesn't support.2");
    EXPECT_FATAL(rle->Blit(dest.get(), 0, 0, 0, 0, 1, 1), "the function doesn't support.3");
    EXPECT_FATAL(mask.Blit(dest.get(), 0, 0), "the function doesn't support.4");
    EXPECT_FATAL(mask.SetPixel(0, 0, 1), "the function doesn't support.5");
    EXPECT_FATAL(mask.Blit(dest.get(), 0, 0, 0, 0, 1, 1), "the function doesn't support.6");
    EXPECT_FATAL(mask.Blit(dest.get(), 0, 0, fx), "the function doesn't support.7");
}
