// Alpha surfaces: the transparency blend against the per-pixel reference,
// the conversions between opacity and transparency, and copies between
// alpha surfaces.
#include <gtest/gtest.h>

#include "SurfaceFixture.h"

using namespace fixture;
using reference::Random;

namespace {

// A random case whose source carries the given number of transparency planes.
Case RandomAlphaCase(Random& random, int planes = 1)
{
    Case c = RandomCase(random);
    // The planes lie one after another, each as long as the pixel array, so the second begins at
    // index pixels.size().
    c.src.transparency.resize(c.src.pixels.size() * static_cast<size_t>(planes));
    random.Transparency(c.src.transparency);
    return c;
}

// Needs an image with two transparency planes. The values go straight into the surface's rows,
// since PutAlphaPixel converts from opacity and could not store a transparency of 1.
std::unique_ptr<DOUBLEALPHASURFACE> MakeDoubleAlpha(const Image& image)
{
    auto surface = std::make_unique<DOUBLEALPHASURFACE>(image.width, image.height);
    surface->Initialize();
    const size_t plane = image.pixels.size();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            surface->SetPixel(x, y, image.at(x, y));
            const size_t at = static_cast<size_t>(y) * image.width + x;
            TransparencyRow(*surface, y, 0)[x] = image.transparency[at];
            TransparencyRow(*surface, y, 1)[x] = image.transparency[plane + at];
        }
    return surface;
}

// The callback must draw the same thing twice: with the engine into dest and with the reference
// into expected, which starts as a copy of the destination image. The loop ends once the sources
// add up to a million pixels, so small images bring more cases. The fixed seed makes a failing
// case come back on the next run.
template <class Blit>
void CompareWithReference(uint32_t seed, int planes, Blit&& blit)
{
    Random random(seed);
    for (long pairs = 0; pairs < 1000000;)
    {
        Case c = RandomAlphaCase(random, planes);
        auto dest = MakeDib(c.dest);
        SetClip(*dest, c.clip);
        Image expected = c.dest;
        blit(random, c, *dest, expected);
        ASSERT_EQ(FirstDifference(expected, ReadBack(*dest)), "");
        pairs += static_cast<long>(c.src.width) * c.src.height;
    }
}

}  // namespace

TEST(AlphaSurfaceReference, BlendBlit)
{
    CompareWithReference(21, 1, [](Random& random, Case& c, DIBSURFACE& dest, Image& expected) {
        auto src = MakeAlpha(c.src);
        if (random.Between(0, 1))
            src->Blit(&dest, c.x, c.y);
        else
        {
            DRAW_FX fx = Effect(random.Between(0, 1) ? FX_MIRROR : FX_TRANS);  // both blend plainly
            src->Blit(&dest, c.x, c.y, fx);
        }
        // One reference serves all the ways of drawing above, which therefore have to agree with
        // each other.
        reference::AlphaBlit(c.src, expected, c.clip, c.x, c.y);
    });
}

TEST(AlphaSurfaceReference, RectangleBlit)
{
    CompareWithReference(22, 1, [](Random& random, Case& c, DIBSURFACE& dest, Image& expected) {
        auto src = MakeAlpha(c.src);
        // The ranges reach past both ends on purpose: origins left of, above and beyond the
        // source, and sizes that are negative, zero or larger than the source.
        const int sx = random.Between(-6, c.src.width + 2), sy = random.Between(-6, c.src.height + 2);
        const int w = random.Between(-2, c.src.width + 4), h = random.Between(-2, c.src.height + 4);
        src->Blit(&dest, sx, sy, c.x, c.y, w, h);
        reference::RectangleBlit(c.src, expected, c.clip, sx, sy, c.x, c.y, w, h, reference::Blend);
    });
}

TEST(AlphaSurfaceReference, RotatedBlitComposites)
{
    CompareWithReference(23, 1, [](Random& random, Case& c, DIBSURFACE& dest, Image& expected) {
        auto src = MakeAlpha(c.src);
        DRAW_FX fx = Effect(random.Between(0, 1) ? FX_ROTATE : FX_ROTATE_COPY);
        // Angles run from -7.0 to 7.0 in steps of 0.001. Engine and reference get the same float,
        // so rounding of the angle cannot make them differ.
        fx.fAngle = static_cast<float>(random.Between(-7000, 7000)) / 1000.0f;
        src->Blit(&dest, c.x, c.y, fx);
        reference::RotateBlit(c.src, true, expected, c.clip, c.x, c.y, fx.fAngle, fx.nEffect == FX_ROTATE_COPY);
    });
}

TEST(AlphaSurfaceReference, RotatedCopyIntoAlphaSurfaceCarriesTransparency)
{
    Random random(24);
    for (int round = 0; round < 300; ++round)
    {
        Case c = RandomAlphaCase(random);
        ALPHASURFACE dest(c.dest.width, c.dest.height);
        dest.Initialize();
        for (int y = 0; y < c.dest.height; ++y)
            for (int x = 0; x < c.dest.width; ++x)
            {
                dest.SetPixel(x, y, c.dest.at(x, y));
                // Written directly into the row so that the destination starts with exactly the
                // transparency of the case, which the comparison needs when nothing is drawn.
                TransparencyRow(dest, y)[x] = c.dest.t(x, y);
            }
        SetClip(dest, c.clip);
        auto src = MakeAlpha(c.src);
        DRAW_FX fx = Effect(FX_ROTATE_COPY);
        fx.fAngle = static_cast<float>(random.Between(-7000, 7000)) / 1000.0f;
        src->Blit(&dest, c.x, c.y, fx);

        // The copy clears the whole destination first when the rotated box
        // meets the clip at all.
        Image cleared(c.dest.width, c.dest.height);
        std::fill(cleared.transparency.begin(), cleared.transparency.end(), 32);
        Image expected = cleared;
        // A false result means that the rotated box missed the clip; then the destination must
        // keep its old pixels and transparency instead of being cleared.
        if (!reference::RotateBlit(c.src, true, expected, c.clip, c.x, c.y, fx.fAngle, true))
            expected = c.dest;
        const Image actual = ReadBack(dest, true);
        ASSERT_EQ(FirstDifference(expected, actual), "") << round;
        ASSERT_EQ(expected.transparency, actual.transparency) << round;
    }
}

TEST(AlphaSurfaceReference, SecondPlaneBlend)
{
    CompareWithReference(25, 2, [](Random& random, Case& c, DIBSURFACE& dest, Image& expected) {
        auto src = MakeDoubleAlpha(c.src);
        // About three of four cases use the second-plane effect; the others take a code from 0 to
        // 8, which may be that effect again.
        const int code = random.Between(0, 3) ? FX_SECOND_ALPHA : random.Between(0, 8);
        DRAW_FX fx = Effect(code);
        src->Blit(&dest, c.x, c.y, fx);
        // For every other code expected stays as it was, so the test demands that such a blit
        // draws nothing. The last argument, 1, picks the second plane.
        if (code == FX_SECOND_ALPHA)
            reference::AlphaBlit(c.src, expected, c.clip, c.x, c.y, 1);
    });
}

TEST(AlphaSurface, OpacityBecomesTransparency)
{
    ALPHASURFACE single(2, 1);
    single.Initialize();
    DOUBLEALPHASURFACE twice(2, 1);
    twice.Initialize();
    struct Case
    {
        char opacity;
        int t;
        int t2;
    };
    // The first plane gets 32 - opacity, except that 31 counts as full and gives 0. The second
    // fits 32 - opacity / 3, rounded down: 16 gives 32 - 5 = 27, and 31 and 32 both give 32 - 10 =
    // 22.
    for (const Case& c : {Case{31, 0, 22}, Case{32, 0, 22}, Case{16, 16, 27}, Case{0, 32, 32}, Case{3, 29, 31}})
    {
        single.PutAlphaPixel(1, 0, c.opacity);
        EXPECT_EQ(single.GetAlphaPixel(1, 0), c.t) << int{c.opacity};
        // PutAlphaPixel is virtual, so a call through the base class must still fill both planes.
        static_cast<ALPHASURFACE&>(twice).PutAlphaPixel(1, 0, c.opacity);
        EXPECT_EQ(twice.GetAlphaPixel(1, 0), c.t) << int{c.opacity};
        EXPECT_EQ(TransparencyRow(twice, 0, 1)[1], c.t2) << int{c.opacity};
    }
    // Reads outside the surface answer "fully transparent" and the key colour.
    EXPECT_EQ(single.GetAlphaPixel(2, 0), 32);
    EXPECT_EQ(single.GetPixel(-1, 0).GetColor(), COLOR_KEY);
}

TEST(AlphaSurface, HalfWhiteOverBlack)
{
    Image white(1, 1);
    white.at(0, 0) = 0x7FFF;
    white.t(0, 0) = 16;
    auto src = MakeAlpha(white);
    auto dest = MakeDib(Image(1, 1));
    src->Blit(dest.get(), 0, 0);
    // Each channel is 31 * (32 - 16) / 32 = 15.5, cut to 15.
    EXPECT_EQ(dest->GetPixel(0, 0).GetColor(), 15 << 10 | 15 << 5 | 15);
}

TEST(AlphaSurface, FillsKeepTransparency)
{
    ALPHASURFACE surface(4, 3);
    surface.Initialize();
    surface.ZeroFill();
    EXPECT_EQ(surface.GetPixel(3, 2).GetColor(), 0);
    EXPECT_EQ(surface.GetAlphaPixel(3, 2), 32);
    // The argument is an opacity, so 32 here stores transparency 0, while the untouched places
    // keep the 32 left by ZeroFill.
    surface.PutAlphaPixel(1, 1, 32);
    // Four zeros stand for the whole surface, as the far corner shows.
    surface.FillRect(0, 0, 0, 0, PIXEL(0x1234));
    EXPECT_EQ(surface.GetPixel(3, 2).GetColor(), 0x1234);
    EXPECT_EQ(surface.GetAlphaPixel(3, 2), 32);
    EXPECT_EQ(surface.GetAlphaPixel(1, 1), 0);
    // Right and bottom are exclusive: columns 1 and 2 of row 1 are filled, column 3 and row 2 are
    // not.
    surface.FillRect(1, 1, 3, 2, PIXEL(0x0042));
    EXPECT_EQ(surface.GetPixel(1, 1).GetColor(), 0x0042);
    EXPECT_EQ(surface.GetPixel(2, 1).GetColor(), 0x0042);
    EXPECT_EQ(surface.GetPixel(3, 1).GetColor(), 0x1234);
    EXPECT_EQ(surface.GetPixel(1, 2).GetColor(), 0x1234);
}

TEST(AlphaSurface, CopiesIntoAlphaSurfaceWithTransparency)
{
    Image src(2, 1);
    src.pixels = {0x1111, 0x2222};
    src.transparency = {1, 20};  // 1 arrives as 0: an opacity of 31 counts as 32
    auto source = MakeAlpha(src);
    ALPHASURFACE dest(3, 2);
    dest.Initialize();
    dest.ZeroFill();
    source->Blit(&dest, 2, 1);  // the second pixel falls outside
    EXPECT_EQ(dest.GetPixel(2, 1).GetColor(), 0x1111);
    EXPECT_EQ(dest.GetAlphaPixel(2, 1), 0);
    // The rectangle form reads left of the source: the key colour, transparent.
    source->Blit(&dest, -1, 0, 0, 0, 5, 5);
    // The width is the smallest of 5 asked, 2 + 1 from source column -1 and 3 in the destination,
    // so columns -1, 0 and 1 land on 0, 1 and 2.
    EXPECT_EQ(dest.GetPixel(0, 0).GetColor(), COLOR_KEY);
    EXPECT_EQ(dest.GetAlphaPixel(0, 0), 32);
    EXPECT_EQ(dest.GetPixel(1, 0).GetColor(), 0x1111);
    EXPECT_EQ(dest.GetPixel(2, 0).GetColor(), 0x2222);
    EXPECT_EQ(dest.GetAlphaPixel(2, 0), 20);
    EXPECT_EQ(dest.GetAlphaPixel(2, 1), 0);  // one row only: the source has one
}

// Counts the places written into it.
class CountingAlphaSurface : public ALPHASURFACE
{
public:
    using ALPHASURFACE::ALPHASURFACE;
    // Alpha copies write their places through this virtual method, so the count shows how many
    // places a copy visited, including any that fall outside the surface.
    void PutAlphaPixel(int x, int y, char opacity) override
    {
        ++writes;
        ALPHASURFACE::PutAlphaPixel(x, y, opacity);
    }
    long writes = 0;
};

// A huge rectangle with negative offsets visits only the places that land,
// and they get what the per-pixel copy gives them.
TEST(AlphaSurface, RectangleCopyVisitsOnlyTheDestination)
{
    Image src(5, 5);
    for (int i = 0; i < 25; ++i)
    {
        // Each pixel has its own value, so a shifted copy shows; the transparencies 0 to 24
        // include the special 1.
        src.pixels[i] = static_cast<uint16_t>(0x0100 + i);
        src.transparency[i] = static_cast<uint8_t>(i);
    }
    auto source = MakeAlpha(src);
    auto dib = MakeDib(src);
    struct Case
    {
        int sx, sy, dx, dy;
        long landing;
    };
    // The second case copies 6 columns from x = -1, of which 5 land, and 5 rows from y = -2, of
    // which 3 land. In the first, the 20000 asked end at -1, just before the surface.
    for (const Case& c : {Case{-20000, -20000, -20000, -20000, 0}, Case{-3, 0, -1, -2, 5 * 3}, Case{2, -7, 1, 0, 3 * 5},
                          Case{0, 0, 4, 4, 1}, Case{0, 0, 5, 0, 0}})
    {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " to " << c.dx << "," << c.dy);
        CountingAlphaSurface dest(5, 5);
        dest.Initialize();
        dest.ZeroFill();
        source->Blit(&dest, c.sx, c.sy, c.dx, c.dy, 20000, 20000);
        EXPECT_EQ(dest.writes, c.landing);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
            {
                // The copied area: the smallest of what is asked, what the
                // source has from sx and what the destination has from dx.
                const int i = x - c.dx, j = y - c.dy;
                const bool copied = i >= 0 && j >= 0 && i < std::min({20000, 5 - c.sx, 5 - c.dx}) &&
                                    j < std::min({20000, 5 - c.sy, 5 - c.dy});
                const int u = c.sx + i, v = c.sy + j;
                const bool inSource = u >= 0 && v >= 0 && u < 5 && v < 5;
                const int pixel = !copied ? 0 : inSource ? src.at(u, v) : COLOR_KEY;
                // Places not copied keep the 32 of ZeroFill, and places outside the source get 32
                // with the key colour.
                const int t = !copied || !inSource ? 32 : src.t(u, v) == 1 ? 0 : src.t(u, v);
                EXPECT_EQ(dest.GetPixel(x, y).GetColor(), pixel) << x << "," << y;
                EXPECT_EQ(dest.GetAlphaPixel(x, y), t) << x << "," << y;
            }
        // A source without transparency must keep to the same bound; here only the number of
        // writes is checked.
        CountingAlphaSurface fromDib(5, 5);
        fromDib.Initialize();
        dib->Blit(&fromDib, c.sx, c.sy, c.dx, c.dy, 20000, 20000);
        EXPECT_EQ(fromDib.writes, c.landing);
    }
}

TEST(AlphaSurface, DoubleAlphaDrawsOnlyTheSecondPlane)
{
    Image src(2, 2);
    src.pixels = {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
    // The first plane is fully opaque and the second fully transparent, so the result tells which
    // plane a blit used.
    src.transparency = {0, 0, 0, 0, 32, 32, 32, 32};
    auto source = MakeDoubleAlpha(src);
    auto dest = MakeDib(Image(2, 2));
    DRAW_FX rotate = Effect(FX_ROTATE);
    source->Blit(dest.get(), 0, 0, rotate);
    source->Blit(dest.get(), 0, 0);  // the plain blit uses the first plane
    EXPECT_EQ(dest->GetPixel(1, 1).GetColor(), 0x7FFF);
    // A fresh destination shows the rotate effect alone: it must leave black. On the first one,
    // the plain blit that followed would have covered anything it drew.
    auto other = MakeDib(Image(2, 2));
    source->Blit(other.get(), 0, 0, rotate);
    EXPECT_EQ(other->GetPixel(0, 0).GetColor(), 0);
}
