// The DIB surface's blits against the per-pixel reference, and the cases
// its arithmetic and clipping must get right.
#include <gtest/gtest.h>

#include "Engine/PixelSpan.h"
#include "Engine/RleSurface.h"
#include "SurfaceFixture.h"

using namespace fixture;
using reference::Random;

namespace {

// Enough random blits that a million source pixels meet a destination.
constexpr long kPixelPairs = 1000000;

// The using declaration makes Initialize a public member here, and the other one inherits the
// base's constructors, so MaskBlit can build a mask of a chosen size directly from an ordinary
// surface.
struct MaskOf : RLEMASKSURFACE
{
    using RLEMASKSURFACE::Initialize;
    using RLEMASKSURFACE::RLEMASKSURFACE;
};

// Runs blit on the library's surfaces and on the reference images, case
// after case, and compares the whole destination each time.
template <class Blit>
void CompareWithReference(uint32_t seed, Blit&& blit)
{
    // The fixed seed gives the same run of cases each time. The blit callback draws from this same
    // generator, so one draw more or less in a callback changes every case after it.
    Random random(seed);
    // The loop counts source pixels, not cases: sources of 20x10 add 200 each and would take 5000
    // rounds. The last case may go past the limit.
    for (long pairs = 0; pairs < kPixelPairs;)
    {
        Case c = RandomCase(random);
        auto src = MakeDib(c.src);
        auto dest = MakeDib(c.dest);
        SetClip(*dest, c.clip);
        // The expected image starts as the destination before the blit, so pixels that the blit
        // must leave alone are compared as well as those it draws.
        Image expected = c.dest;
        // The callback has to do the same operation twice, once on dest through the library and
        // once on expected through the reference, with the same position, clip and effect values.
        blit(random, c, *src, *dest, expected);
        const std::string difference = FirstDifference(expected, ReadBack(*dest));
        // ASSERT_EQ leaves the whole function at the first difference, so the message describes
        // the one case that failed, and later cases don't run.
        ASSERT_EQ(difference, "") << "source " << c.src.width << "x" << c.src.height << " at (" << c.x << ", "
                                  << c.y << "), clip (" << c.clip.left << ", " << c.clip.top << ", " << c.clip.right
                                  << ", " << c.clip.bottom << ")";
        // The cast comes before the multiplication, so the product is computed as a long.
        pairs += static_cast<long>(c.src.width) * c.src.height;
    }
}

}  // namespace

TEST(DibSurfaceReference, PlainBlit)
{
    CompareWithReference(1, [](Random&, Case& c, DIBSURFACE& src, DIBSURFACE& dest, Image& expected) {
        src.Blit(&dest, c.x, c.y);
        reference::PlainBlit(c.src, expected, c.clip, c.x, c.y);
    });
}

TEST(DibSurfaceReference, TranslucentBlit)
{
    CompareWithReference(2, [](Random& random, Case& c, DIBSURFACE& src, DIBSURFACE& dest, Image& expected) {
        DRAW_FX fx = Effect(FX_TRANS);
        // The same raw level goes to the library and to the reference, so both must treat a level
        // such as -3 or 40 alike.
        fx.nAlpha = random.Between(-3, 40);  // levels outside 0 to 32 as well
        src.Blit(&dest, c.x, c.y, fx);
        reference::TransBlit(c.src, expected, c.clip, c.x, c.y, fx.nAlpha);
    });
}

TEST(DibSurfaceReference, MosaicBlit)
{
    CompareWithReference(3, [](Random& random, Case& c, DIBSURFACE& src, DIBSURFACE& dest, Image& expected) {
        DRAW_FX fx = Effect(FX_MOSAIC);
        fx.nMosaic = random.Between(-1, 7);
        src.Blit(&dest, c.x, c.y, fx);
        // A block size of 1 expects two passes, a plain one and then the mosaic on top of it,
        // because both conditions hold. Sizes 2 to 7 expect the mosaic alone. For 0 and -1 neither
        // condition holds and the destination must stay as it was.
        if (fx.nMosaic == 1)
            reference::PlainBlit(c.src, expected, c.clip, c.x, c.y);
        if (fx.nMosaic >= 1)
            reference::MosaicBlit(c.src, expected, c.clip, c.x, c.y, fx.nMosaic);
    });
}

TEST(DibSurfaceReference, MirrorBlit)
{
    CompareWithReference(4, [](Random&, Case& c, DIBSURFACE& src, DIBSURFACE& dest, Image& expected) {
        DRAW_FX fx = Effect(FX_MIRROR);
        src.Blit(&dest, c.x, c.y, fx);
        reference::MirrorBlit(c.src, expected, c.clip, c.x, c.y);
    });
}

TEST(DibSurfaceReference, MaskBlit)
{
    CompareWithReference(5, [](Random& random, Case& c, DIBSURFACE& src, DIBSURFACE& dest, Image& expected) {
        // The mask shape is a second random picture of the source's size, so each source pixel has
        // a shape pixel at the same place.
        const Image shape = random.Sprite(c.src.width, c.src.height);
        auto shapeSurface = MakeDib(shape);
        // The mask lives until the callback returns, so the blit that reads it through src has to
        // happen in here.
        MaskOf mask(c.src.width, c.src.height);
        // Inside a lambda ASSERT_EQ leaves just the lambda: a failure is recorded, and
        // CompareWithReference carries on with its own comparison and the next case.
        ASSERT_EQ(mask.Initialize(shapeSurface.get()), 1);
        // The mask reaches the blit through the source surface, not through DRAW_FX, so it must be
        // attached before the call below.
        src.SetAttachedSurface(&mask, SURFACE_FLAG_NONE);
        DRAW_FX fx = Effect(FX_MASK);
        src.Blit(&dest, c.x, c.y, fx);
        reference::MaskBlit(c.src, shape, expected, c.clip, c.x, c.y);
    });
}

TEST(DibSurfaceReference, RotatedBlit)
{
    CompareWithReference(6, [](Random& random, Case& c, DIBSURFACE& src, DIBSURFACE& dest, Image& expected) {
        // One test covers both rotation effects. The last argument of the reference call tells it
        // which of them was drawn, so the two have to agree.
        DRAW_FX fx = Effect(random.Between(0, 1) ? FX_ROTATE : FX_ROTATE_COPY);
        // Whole thousandths are drawn and then scaled, so a draw of 1234 becomes an angle of 1.234
        // and the range runs from -7 to 7 in both directions.
        fx.fAngle = static_cast<float>(random.Between(-7000, 7000)) / 1000.0f;
        src.Blit(&dest, c.x, c.y, fx);
        reference::RotateBlit(c.src, false, expected, c.clip, c.x, c.y, fx.fAngle, fx.nEffect == FX_ROTATE_COPY);
    });
}

TEST(DibSurfaceReference, RectangleCopy)
{
    CompareWithReference(7, [](Random& random, Case& c, DIBSURFACE& src, DIBSURFACE& dest, Image& expected) {
        // The corner may lie up to 6 pixels before the source or just past its end, and the size
        // may be zero, negative or larger than the source. Declarators are evaluated from left to
        // right, so sx takes its random number before sy.
        const int sx = random.Between(-6, c.src.width + 2), sy = random.Between(-6, c.src.height + 2);
        const int w = random.Between(-2, c.src.width + 4), h = random.Between(-2, c.src.height + 4);
        src.Blit(&dest, sx, sy, c.x, c.y, w, h);
        reference::RectangleCopy(c.src, expected, c.clip, sx, sy, c.x, c.y, w, h);
    });
}

TEST(DibSurfaceReference, FillsTheCalledSurface)
{
    // The source surface has no name here because a fill reads no source pixels; the fill is
    // called on dest itself.
    CompareWithReference(8, [](Random& random, Case& c, DIBSURFACE&, DIBSURFACE& dest, Image& expected) {
        // The destination of the other tests is the surface filled here.
        DRAW_FX fx = Effect(random.Between(0, 1) ? FX_FILL : FX_RECTFILL);
        fx.clrFill = random.AnyPixel();
        fx.nWidth = random.Between(-2, c.dest.width + 3);
        fx.nHeight = random.Between(-2, c.dest.height + 3);
        dest.Blit(nullptr, c.x, c.y, fx);
        // FX_FILL is expected to fill the clip and to ignore position and size. FX_RECTFILL
        // ignores the clip and uses its own rectangle: x 3, y 2, width 4 and height 1 give {3, 2,
        // 7, 3}, with the right and bottom edges outside. Holds also gets the image, so parts
        // beyond its edges are left out.
        reference::Clip area = fx.nEffect == FX_FILL ? c.clip : Clip{c.x, c.y, c.x + fx.nWidth, c.y + fx.nHeight};
        // A rectangle fill with a negative corner or size draws nothing at all, not even the part
        // that lies on the surface: x -1 with width 5 would reach columns 0 to 3, yet they must
        // keep their pixels.
        const bool negative = fx.nEffect == FX_RECTFILL && (c.x < 0 || c.y < 0 || fx.nWidth < 0 || fx.nHeight < 0);
        for (int y = 0; y < expected.height && !negative; ++y)
            for (int x = 0; x < expected.width; ++x)
                if (area.Holds(expected, x, y))
                    expected.at(x, y) = fx.clrFill;
    });
}

TEST(DibSurfaceReference, WholeRowsOfEqualWidths)
{
    // Widths of a multiple of four keep rows back to back; others are padded.
    Random random(9);
    for (int width : {64, 30, 8, 3})
    {
        const Image src = random.Noise(width, 20);
        const Image background = random.Noise(width, 31);
        // No clip is set on these destinations, so the reference is given the whole surface as its
        // clip.
        const Clip full{0, 0, width, 31};
        // The source has 20 rows and the destination 31. At 0 and 5 it fits with rows to spare, at
        // 11 it ends exactly on the last row, and at -4 the top four rows are cut and 16 remain.
        for (int y : {0, 5, 11, -4})
        {
            auto source = MakeDib(src);
            // Both destinations start from the same background, so the plain and the translucent
            // copy are checked apart and neither sees the other's pixels.
            auto plain = MakeDib(background);
            auto translucent = MakeDib(background);
            source->Blit(plain.get(), 0, y);
            DRAW_FX fx = Effect(FX_TRANS);
            fx.nAlpha = 10;
            source->Blit(translucent.get(), 0, y, fx);
            Image expectedPlain = background, expectedTranslucent = background;
            reference::PlainBlit(src, expectedPlain, full, 0, y);
            reference::TransBlit(src, expectedTranslucent, full, 0, y, fx.nAlpha);
            EXPECT_EQ(FirstDifference(expectedPlain, ReadBack(*plain)), "") << width << " at " << y;
            EXPECT_EQ(FirstDifference(expectedTranslucent, ReadBack(*translucent)), "") << width << " at " << y;
        }
    }
}

TEST(DibSurface, PixelAccessFollowsClipAndBounds)
{
    DIBSURFACE surface(5, 4);
    ASSERT_EQ(surface.Initialize(), 1);
    surface.SetPixel(1, 1, 0x1234);
    // The right and bottom edges are outside the clip, so {2, 2, 4, 4} covers columns and rows 2
    // and 3, and (3, 3) is the last pixel that can still be written.
    surface.SetClipper(RECT{2, 2, 4, 4});
    surface.SetPixel(1, 1, 0x4321);  // outside the clip: ignored
    surface.SetPixel(3, 3, 0x0042);
    EXPECT_EQ(surface.GetPixel(1, 1).GetColor(), 0x1234);  // reading ignores the clip
    EXPECT_EQ(surface.GetPixel(3, 3).GetColor(), 0x0042);
    // Each point lies one step beyond one side of the 5x4 surface. Reading there gives the key
    // colour, which a caller can't tell from a key pixel inside the surface. The first pair is
    // spelled out because the element type is deduced from it.
    for (auto [x, y] : {std::pair{-1, 0}, {5, 0}, {0, -1}, {0, 4}})
        EXPECT_EQ(surface.GetPixel(x, y).GetColor(), COLOR_KEY) << x << "," << y;
    RECT clip{};
    surface.GetClipper(clip);
    EXPECT_EQ(clip.left, 2);
    EXPECT_EQ(clip.bottom, 4);
}

TEST(DibSurface, MarkedPixelIsSkippedByPlainBlitButDrawnByMosaicAndMirror)
{
    Image one(1, 1);
    // The top bit marks the pixel. All other bits are clear, so a drawn pixel reads 0x8000 and a
    // skipped one leaves the 0 of the blank destination.
    one.at(0, 0) = 0x8000;
    // A code of -1 stands for the blit without effects and isn't handed to the library. The braces
    // turn the effect codes into int, so that the list has one element type.
    for (int code : {-1, int{FX_MOSAIC}, int{FX_MIRROR}})
    {
        auto src = MakeDib(one);
        Image blank(2, 2);
        auto dest = MakeDib(blank);
        if (code < 0)
            src->Blit(dest.get(), 0, 0);
        else
        {
            DRAW_FX fx = Effect(code);
            // A block size of 1 makes the single pixel a whole block. With a larger size the block
            // would be partial and would be left out, as MosaicLeavesPartialBlocks shows.
            fx.nMosaic = 1;
            src->Blit(dest.get(), 0, 0, fx);
        }
        EXPECT_EQ(dest->GetPixel(0, 0).GetColor(), code < 0 ? 0 : 0x8000) << code;
    }
}

TEST(DibSurface, TranslucentHalfOfBlueOverBlack)
{
    Image blue(1, 1);
    // The low five bits hold 31. Level 16 of 32 over black gives 31 * 16 / 32 = 15.5, and the
    // expected 15 shows that the fraction is dropped, not rounded up.
    blue.at(0, 0) = 0x001F;
    auto src = MakeDib(blue);
    auto dest = MakeDib(Image(1, 1));
    DRAW_FX fx = Effect(FX_TRANS);
    fx.nAlpha = 16;
    src->Blit(dest.get(), 0, 0, fx);
    EXPECT_EQ(dest->GetPixel(0, 0).GetColor(), 15);
}

TEST(DibSurface, MosaicLeavesPartialBlocks)
{
    // Ten columns hold two whole blocks of 4, columns 0 to 7. Columns 8 and 9 don't fill a block
    // and keep the destination's 0. The height of 4 is exactly one block, so the rows cut nothing.
    const Image src = Filled(10, 4, 0x0001);
    auto source = MakeDib(src);
    auto dest = MakeDib(Image(10, 4));
    DRAW_FX fx = Effect(FX_MOSAIC);
    fx.nMosaic = 4;
    source->Blit(dest.get(), 0, 0, fx);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dest->GetPixel(x, 0).GetColor(), x < 8 ? 1 : 0) << x;
}

TEST(DibSurface, RectFillRestoresTheFullClip)
{
    auto surface = MakeDib(Image(8, 8));
    // This clip is there to be lost: the fill lies wholly outside it and must still be drawn, and
    // afterwards the clip is the full surface, not this rectangle. Callers that need their clip
    // have to set it again.
    surface->SetClipper(RECT{1, 1, 3, 3});
    DRAW_FX fx = Effect(FX_RECTFILL);
    fx.nWidth = 2;
    fx.nHeight = 2;
    fx.clrFill = 0x7FFF;
    // A fill needs no destination, so null is passed. It covers columns and rows 5 and 6, since 5
    // + 2 = 7 is already outside, which is why (7, 7) stays 0.
    surface->Blit(nullptr, 5, 5, fx);
    RECT clip{};
    surface->GetClipper(clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 8);
    EXPECT_EQ(clip.bottom, 8);
    EXPECT_EQ(surface->GetPixel(6, 6).GetColor(), 0x7FFF);
    EXPECT_EQ(surface->GetPixel(7, 7).GetColor(), 0);
}

TEST(DibSurface, FillEffectsFillTheCalledSurfaceAndOtherCodesDoNothing)
{
    const Image src = Filled(3, 3, 0x1111);
    auto source = MakeDib(src);
    auto dest = MakeDib(Image(3, 3));
    DRAW_FX fx = Effect(FX_FILL);
    fx.clrFill = 0x2222;
    // A destination is passed, but the fill goes to the surface the method is called on: source
    // changes and dest stays black.
    source->Blit(dest.get(), 0, 0, fx);
    EXPECT_EQ(source->GetPixel(2, 2).GetColor(), 0x2222);
    EXPECT_EQ(dest->GetPixel(2, 2).GetColor(), 0);
    // The source now holds 0x2222 throughout, so if one of these codes copied anything, it would
    // show in the black destination.
    for (int code : {int{FX_SECOND_ALPHA}, 9, -1})
    {
        DRAW_FX other = Effect(code);
        source->Blit(dest.get(), 0, 0, other);
        EXPECT_EQ(dest->GetPixel(1, 1).GetColor(), 0) << code;
    }
}

TEST(DibSurface, RotationByZeroDrawsOneColumnAndRowShort)
{
    // Drawn whole at (1, 1), a 4x3 picture would cover columns 1 to 4 and rows 1 to 3. At angle 0
    // the rotation reaches columns 1 to 3 and rows 1 and 2. The 6x5 destination leaves a border in
    // which stray pixels would show.
    const Image src = Filled(4, 3, 0x0300);
    auto source = MakeDib(src);
    auto dest = MakeDib(Image(6, 5));
    DRAW_FX fx = Effect(FX_ROTATE);
    fx.fAngle = 0;
    source->Blit(dest.get(), 1, 1, fx);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dest->GetPixel(x, y).GetColor(), (x >= 1 && x < 4 && y >= 1 && y < 3) ? 0x0300 : 0)
                << x << "," << y;
}

TEST(DibSurface, RectangleCopyWithNegativeSourceCornerMovesRight)
{
    Image src(5, 1);
    // Source pixels count from 1, so each value tells which column it came from, and 0 is left to
    // mean an untouched destination pixel.
    for (int x = 0; x < 5; ++x)
        src.at(x, 0) = static_cast<uint16_t>(x + 1);
    auto source = MakeDib(src);
    auto dest = MakeDib(Image(10, 1));
    // The source corner of -3 moves the copy three columns to the right and leaves its width at 4,
    // so source columns 0 to 3 land in 3 to 6. Cutting the rectangle at the source's edge instead
    // would leave a single pixel, in column 3.
    source->Blit(dest.get(), -3, 0, 0, 0, 4, 1);
    const uint16_t expected[10] = {0, 0, 0, 1, 2, 3, 4, 0, 0, 0};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(dest->GetPixel(x, 0).GetColor(), expected[x]) << x;
}

// Surfaces of one width whose rows lie back to back are copied in one
// move; the clip, the rows outside either surface and the rows of a copy
// within one surface must come out as row by row.
TEST(DibSurface, RectangleCopyOfWholeRows)
{
    // The copies start at column 0 and are 8 pixels wide, the full width of both surfaces, so a
    // case needs just the first source row, the first destination row and the row count.
    struct WholeRows
    {
        int sy, dy, h;
        Clip clip;
        bool sameSurface;
    };
    const WholeRows cases[] = {
        {0, 0, 6, {0, 0, 8, 6}, false},   // everything
        {2, 1, 3, {0, 0, 8, 6}, false},   // a band to another height
        {-2, 0, 9, {0, 0, 8, 6}, false},  // rows above and below the source
        {0, 3, 6, {0, 0, 8, 6}, false},   // past the destination's bottom
        {0, 0, 6, {0, 2, 8, 4}, false},   // clipped to two rows
        {0, 0, 6, {1, 0, 8, 6}, false},   // clipped at the left: row by row
        {0, 2, 4, {0, 0, 8, 6}, true},    // down within one surface
        {2, 0, 4, {0, 0, 8, 6}, true},    // up within one surface
    };
    Random random(11);
    for (const WholeRows& c : cases)
    {
        const Image src = random.Noise(8, 6);
        const Image before = random.Noise(8, 6);
        auto source = MakeDib(src);
        // For a copy within one surface dest stays null, so what follows has to go through target,
        // which then refers to the source itself.
        auto dest = c.sameSurface ? nullptr : MakeDib(before);
        DIBSURFACE& target = c.sameSurface ? *source : *dest;
        SetClip(target, c.clip);
        source->Blit(&target, 0, c.sy, 0, c.dy, 8, c.h);
        // Within one surface the pixels to be overwritten are the source's own, so the expected
        // image starts from src there and from the separate background otherwise.
        Image expected = c.sameSurface ? src : before;
        if (c.sameSurface)
        {
            // Row by row from the top, each row read as it stands then.
            for (int r = 0; r < c.h; ++r)
            {
                // The snapshot holds the picture after the rows already copied. Moving rows 0 to 3
                // down by two overwrites rows 2 and 3 before they are read, so rows 2 to 5 end up
                // with the old rows 0, 1, 0, 1. Reading from src instead would expect 0, 1, 2, 3.
                const Image now = expected;
                reference::RectangleCopy(now, expected, c.clip, 0, c.sy + r, 0, c.dy + r, 8, 1);
            }
        }
        else
            reference::RectangleCopy(src, expected, c.clip, 0, c.sy, 0, c.dy, 8, c.h);
        EXPECT_EQ(FirstDifference(expected, ReadBack(target)), "")
            << "rows " << c.sy << " to " << c.dy << ", " << c.h << (c.sameSurface ? ", same surface" : "");
    }
}

// On a surface with alpha the plain blit skips nothing: the key pixel is written too and gets
// transparency 32, and the others get 0, which is opaque. A marked pixel that isn't the key is
// therefore copied here, while a DIB destination would leave it out.
TEST(DibSurface, PlainBlitOntoAlphaSurfaceCopiesKeyAsTransparent)
{
    Image src(2, 2);
    src.at(0, 0) = COLOR_KEY;
    src.at(1, 0) = 0x1234;
    src.at(0, 1) = 0x8001;  // marked but not the key: opaque here
    src.at(1, 1) = 0x0042;
    auto source = MakeDib(src);
    ALPHASURFACE dest(3, 3);
    dest.Initialize();
    dest.ZeroFill();
    // The offset of (1, 1) puts source pixel (0, 0) at (1, 1) of the destination and leaves row 0
    // and column 0 as ZeroFill set them.
    source->Blit(&dest, 1, 1);
    EXPECT_EQ(dest.GetPixel(1, 1).GetColor(), COLOR_KEY);
    EXPECT_EQ(dest.GetAlphaPixel(1, 1), 32);
    EXPECT_EQ(dest.GetPixel(2, 1).GetColor(), 0x1234);
    EXPECT_EQ(dest.GetAlphaPixel(2, 1), 0);
    EXPECT_EQ(dest.GetPixel(1, 2).GetColor(), 0x8001);
    EXPECT_EQ(dest.GetAlphaPixel(1, 2), 0);
    EXPECT_EQ(dest.GetAlphaPixel(0, 0), 32);  // untouched
}

// The masked blit has to cope with no attached surface and with one that isn't a mask. Both blits
// go to the same destination, which must still be blank after the second.
TEST(DibSurface, MaskBlitWithoutMaskDrawsNothing)
{
    const Image src = Filled(3, 3, 0x0101);
    auto source = MakeDib(src);
    auto dest = MakeDib(Image(3, 3));
    DRAW_FX fx = Effect(FX_MASK);
    source->Blit(dest.get(), 0, 0, fx);
    auto other = MakeDib(Image(3, 3));
    source->SetAttachedSurface(other.get(), SURFACE_FLAG_NONE);  // not a mask
    source->Blit(dest.get(), 0, 0, fx);
    EXPECT_EQ(FirstDifference(Image(3, 3), ReadBack(*dest)), "");
}

TEST(PixelSpan, WideCopiesMatchThePlainOnes)
{
    Random random(10);
    for (const engine::span::WideCopyVariant& variant : engine::span::WideCopyVariants())
        for (int round = 0; round < 200; ++round)
        {
            const int n = random.Between(0, 700);
            const Image src = random.Noise(n, 1), dest = random.Noise(n, 1);
            Image expected = dest, unmarked = dest;
            reference::PlainBlit(src, expected, Clip{0, 0, n, 1}, 0, 0);
            // The variant returns how many leading pixels it has handled. It may do the whole span
            // or just blocks of 64: of 700 pixels it may do 640 and leave 60, and of fewer than 64
            // it may do none. CopyUnmarked then finishes from that point.
            const int done = variant.copyUnmarked(unmarked.pixels.data(), src.pixels.data(), n);
            ASSERT_TRUE(done == n || done == n / 64 * 64) << variant.name;
            engine::span::CopyUnmarked(unmarked.pixels.data() + done, src.pixels.data() + done, n - done);
            ASSERT_EQ(FirstDifference(expected, unmarked), "") << variant.name << ", " << n << " pixels";

            // A plain copy of a run inside a longer row leaves its neighbours.
            const int first = random.Between(0, n), count = random.Between(0, n - first);
            // The run of first + count stays within n, so there can be pixels on both sides of it.
            // They come from dest, and the comparison of the whole row shows whether the copy
            // wrote beyond its run.
            Image copied = dest;
            const int copiedNow = variant.copy(copied.pixels.data() + first, src.pixels.data() + first, count);
            // The plain copy may stop at a multiple of 16: of 100 pixels it may do 96 and leave 4
            // to Copy.
            ASSERT_TRUE(copiedNow == count || copiedNow == count / 16 * 16) << variant.name;
            engine::span::Copy(copied.pixels.data() + first + copiedNow, src.pixels.data() + first + copiedNow,
                               count - copiedNow);
            Image expectedCopy = dest;
            std::copy(src.pixels.begin() + first, src.pixels.begin() + first + count, expectedCopy.pixels.begin() + first);
            ASSERT_EQ(FirstDifference(expectedCopy, copied), "") << variant.name << ", " << count << " pixels";
        }
}

namespace {

// A long span as the plain blit of whole rows hands it over: copied by the
// variant, its rest by CopyUnmarked.
void CopyUnmarkedWith(const engine::span::WideCopyVariant& variant, uint16_t* dst, const uint16_t* src, int n)
{
    // Source and destination move on by the same count. When the variant has done the whole span,
    // the second call gets a length of 0.
    const int done = variant.copyUnmarked(dst, src, n);
    engine::span::CopyUnmarked(dst + done, src + done, n - done);
}

}  // namespace

// Long spans as whole pictures hand them over: marks at their ends, spread
// over them or everywhere, and destinations at every kind of offset.
TEST(PixelSpan, LongSpansLeaveOutEveryMarkedPixel)
{
    // The three lengths used below leave different rests after blocks of 64: 32767 leaves 63,
    // 32768 leaves none and 100001 leaves 33.
    constexpr int kLongest = 100001;
    constexpr int kLargestOffset = 2047;
    Random random(11);
    Image opaque(kLongest, 1);
    for (auto& p : opaque.pixels)
        p = random.Colour();
    // The background has room for the longest span at the largest offset, 102048 pixels in all.
    // Pixels before and after the span belong to the comparison, so writes outside it are noticed.
    const Image background = random.Noise(kLongest + kLargestOffset, 1);
    // Marks fall on first, first + step and so on, as long as they lie within the span. The opaque
    // row starts at kLongest, which no span reaches, so it gets none.
    struct Marks
    {
        const char* name;
        int first;  // -1: the last pixel of the span
        int step;   // 0: the first one only
    };
    // A step of 8191 is one less than a multiple of 64, so marks at 3, 8194, 16385 and 24576 sit
    // at places 3, 2, 1 and 0 of their blocks of 64.
    const Marks table[] = {
        {"opaque", kLongest, 0},
        {"first pixel marked", 0, 0},
        {"last pixel marked", -1, 0},
        {"a mark every 8191 pixels, at drifting places", 3, 8191},
        {"a few marks far apart", 5000, 40000},
        {"every pixel marked", 0, 1},
    };
    for (const engine::span::WideCopyVariant& variant : engine::span::WideCopyVariants())
        for (const Marks& marks : table)
            for (int n : {32767, 32768, kLongest})
                for (int offset : {0, 1, 1000, kLargestOffset})
                {
                    Image src = opaque;
                    // A step of 0 is replaced by n, which ends the loop after the first mark;
                    // adding 0 would repeat it forever. Odd positions get the key and even ones
                    // their own colour with the top bit set, so both kinds of marked pixel occur.
                    for (int i = marks.first < 0 ? n - 1 : marks.first; i < n; i += marks.step ? marks.step : n)
                        src.pixels[i] = i % 2 ? reference::kKey : static_cast<uint16_t>(0x8000 | src.pixels[i]);
                    Image expected = background, actual = background;
                    // The expected result is worked out pixel by pixel from the top bit alone:
                    // where it is set, the background stays.
                    for (int i = 0; i < n; ++i)
                        if (!(src.pixels[i] & 0x8000))
                            expected.pixels[offset + i] = src.pixels[i];
                    CopyUnmarkedWith(variant, actual.pixels.data() + offset, src.pixels.data(), n);
                    ASSERT_EQ(FirstDifference(expected, actual), "")
                        << variant.name << ", " << marks.name << ", " << n << " pixels at offset " << offset;
                }
}

// The screen-sized plain blit through the surfaces, whole rows at once and
// clipped to part of each row.
TEST(DibSurfaceReference, ScreenSizedPlainBlit)
{
    Random random(13);
    Image opaque(640, 480);
    for (auto& p : opaque.pixels)
        p = random.Colour();
    Image oneMark = opaque;
    // Just one of the 307200 pixels is marked, so a copy that decides for a whole row or picture
    // at once has to notice it and leave that one out.
    oneMark.at(320, 240) |= 0x8000;
    const Image noise = random.Noise(640, 480);
    const Image* const sources[] = {&opaque, &oneMark, &noise};
    for (const Image* src : sources)
        for (const Clip clip : {Clip{0, 0, 640, 480}, Clip{3, 0, 637, 480}})
        {
            auto source = MakeDib(*src);
            const Image background = random.Noise(640, 480);
            auto dest = MakeDib(background);
            SetClip(*dest, clip);
            source->Blit(dest.get(), 0, 0);
            Image expected = background;
            reference::PlainBlit(*src, expected, clip, 0, 0);
            EXPECT_EQ(FirstDifference(expected, ReadBack(*dest)), "") << "clip left " << clip.left;
        }
}
