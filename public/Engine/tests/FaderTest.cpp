// Screen transitions step by step on small surfaces, and the particle
// fields with particle images from a stand-in for the pack resources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/DisplayServices.h"
#include "Engine/Fader.h"
#include "SurfaceFixture.h"
#include "SurfacePicture.h"

namespace {

using fixture::Filled;
using fixture::Image;
using fixture::MakeDib;
using fixture::ReadBack;

// The two colours share no bits, and neither uses bits 5 to 9, so the row stripes can be put there
// without touching them.
constexpr uint16_t kOld = 0x001F;  // what the target shows before
constexpr uint16_t kNew = 0x7C00;  // the arriving image

// An image of horizontal stripes, so that rows can be told apart.
Image Stripes(int width, int height)
{
    Image image(width, height);
    // The row number goes into the green bits modulo 32, so row 1 is 0x7C20 and row 33 is 0x7C20
    // again. Only images of up to 32 rows have a different colour in each row.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = static_cast<uint16_t>(kNew | (y & 31) << 5);
    return image;
}

std::string Difference(const Image& expected, const Image& actual)
{
    return fixture::FirstDifference(expected, actual);
}

// Steps until Draw returns 0 (at most `limit` calls); the number of calls.
int RunToEnd(CFader& fader, int limit = 1000)
{
    // The count includes the call that returned 0. A fader that does not end within the limit
    // gives -1, which fails both an exact count and a "greater than 0" check.
    for (int call = 1; call <= limit; ++call)
        if (fader.Draw() == 0)
            return call;
    return -1;
}

// There is no clipping: the caller must keep the rectangle inside the surface.
Image Region(SURFACE& surface, int x, int y, int width, int height)
{
    Image whole = ReadBack(surface);
    Image part(width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            part.at(i, j) = whole.at(x + i, y + j);
    return part;
}

struct Transition
{
    // Both surfaces are declared before the fader, which gets raw pointers to them. They are
    // therefore built before it and destroyed after it.
    std::unique_ptr<DIBSURFACE> image;
    std::unique_ptr<DIBSURFACE> target;
    CFader fader;

    // The image of the region's size at (4, 2) of a larger target.
    Transition(int effect, int width, int height)
        : image(MakeDib(Stripes(width, height))), target(MakeDib(Filled(width + 8, height + 4, kOld)))
    {
        // The target is 8 wider and 4 higher than the region, so a border of 4 columns and 2 rows
        // is left on each side to show stray drawing.
        fader.Initialize(image.get(), target.get(), 4, 2, width, height, effect, 0);
    }

    bool ShowsImage()
    {
        return fixture::FirstDifference(ReadBack(*image), Region(*target, 4, 2, image->GetWidth(), image->GetHeight()))
            .empty();
    }
};

}  // namespace

TEST(Fader, EveryTransitionEndsWithTheImageInItsRegion)
{
    // Effect 3 is left out because it fills the whole target with white, which would fail the
    // corner checks below. It has its own test.
    struct Case
    {
        int effect;
        int calls;  // the call that returns 0; 0: not fixed (random)
    } cases[] = {{1, 32}, {2, 6}, {4, 22}, {5, 22}, {6, 3}, {7, 0}, {8, 105}};
    for (const Case& c : cases)
    {
        // Seeding again for each case makes an effect's random numbers independent of how many the
        // effects before it used.
        std::srand(7);
        Transition t(c.effect, 40, 20);
        const int calls = RunToEnd(t.fader);
        if (c.calls)
            EXPECT_EQ(c.calls, calls) << "effect " << c.effect;
        else
            EXPECT_GT(calls, 0) << "effect " << c.effect;
        EXPECT_TRUE(t.ShowsImage()) << "effect " << c.effect;
        // Outside the region the target is untouched, except where the
        // effect draws the whole target.
        EXPECT_EQ(kOld, t.target->GetPixel(0, 0)) << "effect " << c.effect;
        // This is the last pixel of the 48 x 24 target, diagonally opposite the first check.
        EXPECT_EQ(kOld, t.target->GetPixel(47, 23)) << "effect " << c.effect;
    }
}

TEST(Fader, CrossFadeTakesThirtyOneTranslucentSteps)
{
    Transition t(1, 16, 8);
    EXPECT_EQ(1, t.fader.Draw());
    EXPECT_EQ("", Difference(Filled(16, 8, kOld), Region(*t.target, 4, 2, 16, 8))) << "step 0 is invisible";
    // Step 0 was drawn above, so these 30 calls bring the total to 31, and the call that finishes
    // is the 32nd, as in the table of the first test.
    for (int i = 1; i < 31; ++i)
        ASSERT_EQ(1, t.fader.Draw()) << i;
    EXPECT_FALSE(t.ShowsImage());
    EXPECT_EQ(0, t.fader.Draw());
    EXPECT_TRUE(t.ShowsImage());
}

TEST(Fader, FadeFromWhiteEndsWithoutDrawing)
{
    Transition t(3, 16, 8);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(1, t.fader.Draw()) << i;
    EXPECT_EQ(0x7FFF, t.target->GetPixel(0, 0)) << "the whole target was filled white";
    EXPECT_TRUE(t.ShowsImage()) << "opacity 32 is the image";
    // One pixel outside the region gets the old colour back. If the final call filled the target
    // with white once more, the comparison would show it here.
    t.target->SetPixel(0, 0, kOld);
    const Image before = ReadBack(*t.target);
    EXPECT_EQ(0, t.fader.Draw());
    EXPECT_EQ("", Difference(before, ReadBack(*t.target)));
}

TEST(Fader, RollDownOfTenRowsEndsOnTheThirdCall)
{
    Transition t(2, 16, 10);
    EXPECT_EQ(1, t.fader.Draw());
    EXPECT_EQ(1, t.fader.Draw());
    // Rows 0 to 3 shown, row 4 stretched to the bottom.
    Image expected = Stripes(16, 10);
    // Rows 5 to 9 all take the colour of row 4, 0x7C80. Row 4 is copied onto itself, so the source
    // does not change during the loop.
    for (int y = 4; y < 10; ++y)
        for (int x = 0; x < 16; ++x)
            expected.at(x, y) = expected.at(x, 4);
    EXPECT_EQ("", Difference(expected, Region(*t.target, 4, 2, 16, 10)));
    EXPECT_EQ(0, t.fader.Draw());
    EXPECT_TRUE(t.ShowsImage());
}

TEST(Fader, BlindsOfFiftyRowsShowTheLastTenOnlyAtTheEnd)
{
    Transition t(4, 16, 50);
    for (int i = 0; i < 21; ++i)
        ASSERT_EQ(1, t.fader.Draw()) << i;
    const Image shown = Region(*t.target, 4, 2, 16, 50);
    const Image image = Stripes(16, 50);
    // Column 0 is enough because each stripe has one colour over its whole width. Rows 40 to 49
    // must still hold the old colour after 21 calls, and the 22nd call fills them in.
    for (int y = 0; y < 50; ++y)
        EXPECT_EQ(y < 40 ? image.at(0, y) : kOld, shown.at(0, y)) << "row " << y;
    EXPECT_EQ(0, t.fader.Draw());
    EXPECT_TRUE(t.ShowsImage());
}

TEST(Fader, MosaicRunsTwiceInARow)
{
    for (int run = 0; run < 2; ++run)
    {
        // Each run has a new fader and new surfaces, so only state kept outside them could make
        // the second run differ from the first.
        Transition t(8, 40, 20);
        EXPECT_EQ(105, RunToEnd(t.fader)) << run;
        EXPECT_TRUE(t.ShowsImage()) << run;
    }
}

TEST(Fader, UnknownEffectsAndParticleCounts)
{
    Transition t(9, 8, 8);
    EXPECT_EQ(0, t.fader.Draw());
    const struct
    {
        int speed;
        int count;
    } speeds[] = {{-250, 100}, {250, 100}, {-7, 7}, {0, 0}, {100, 100}, {INT32_MIN, 100}};
    // The count is the speed without its sign, limited to 100: -7 gives 7, and both 250 and -250
    // give 100. INT32_MIN has no positive counterpart in an int and must still give 100.
    for (const auto& s : speeds)
    {
        CFader fader;
        fader.Initialize(t.image.get(), t.target.get(), 0, 0, 8, 8, 21, s.speed);
        EXPECT_EQ(s.count, fader.GetParticleCount()) << s.speed;
    }
}

namespace {

std::vector<std::string> g_loads;
// ParticleImages does not reset this value, so a test that changes it must put it back to 2.
int g_setsThere = 2;

// Particle images: 3 x 3 green squares for the sets below g_setsThere,
// found at the second try (the PSD style).
SURFACE* LoadParticleImage(char* name, SURFACE_STYLE style)
{
    g_loads.push_back(std::string(name) + "/" + std::to_string(style));
    // After the eight letters of the name come a set digit and a frame digit, so name[8] is the
    // set. With two sets there, SNOWFLAK14 is found with style 4 and SNOWFLAK20 is not.
    if (style != 4 || name[8] - '0' >= g_setsThere)
        return nullptr;
    // release() gives up the surface, so whoever asked for the image has to free it.
    return MakeDib(Filled(3, 3, 0x03E0)).release();
}

struct ParticleImages
{
    // SetDisplayServices hands back the services that were in place, and the destructor installs
    // them again. The fields are reset at both ends, so that no field passes from one test into
    // another.
    ParticleImages() : before(engine::SetDisplayServices({nullptr, nullptr, nullptr, LoadParticleImage}))
    {
        g_loads.clear();
        CFader::ResetParticleFields();
    }
    ~ParticleImages()
    {
        engine::SetDisplayServices(before);
        CFader::ResetParticleFields();
    }
    engine::DisplayServices before;
};

// The picture after `steps` steps of the effect, split between faders that
// take turns: each fader runs `turn` steps.
Image RunField(int effect, int steps, int turn)
{
    // The same seed and empty fields give each run the same start, so two runs can be compared
    // pixel by pixel.
    std::srand(11);
    CFader::ResetParticleFields();
    auto field = MakeDib(Filled(120, 90, 0));
    auto target = MakeDib(Filled(120, 90, 0));
    // The turn should divide the steps: 60 steps in turns of 20 use three faders, but 50 steps in
    // turns of 20 would run 60.
    for (int done = 0; done < steps; done += turn)
    {
        CFader fader;
        char name[] = "SNOWFLAK";
        fader.LoadParticle(name);
        fader.Initialize(field.get(), target.get(), 0, 0, 120, 90, effect, 60);
        for (int i = 0; i < turn; ++i)
            EXPECT_EQ(1, fader.Draw());
    }
    return ReadBack(*target);
}

int GreenPixels(const Image& image)
{
    int count = 0;
    // Any green level above 0 counts, so a particle that is drawn only faintly is counted too.
    for (uint16_t p : image.pixels)
        count += (p >> 5 & 31) != 0;
    return count;
}

}  // namespace

TEST(FaderParticles, LoadParticleAsksForEverySetAndFrame)
{
    ParticleImages images;
    CFader fader;
    char seven[] = "SNOWFLA";
    EXPECT_FALSE(fader.LoadParticle(seven));
    EXPECT_TRUE(g_loads.empty());

    char eight[] = "SNOWFLAK";
    EXPECT_TRUE(fader.LoadParticle(eight));
    // The 40 requests are 4 sets of 5 frames, each asked for with style 0 and then with style 4,
    // since the first try finds nothing.
    ASSERT_EQ(40u, g_loads.size());
    EXPECT_EQ("SNOWFLAK00/0", g_loads[0]);
    EXPECT_EQ("SNOWFLAK00/4", g_loads[1]);
    EXPECT_EQ("SNOWFLAK34/4", g_loads[39]);
}

TEST(FaderParticles, FieldsDrawAndContinueAcrossFaders)
{
    ParticleImages images;
    for (int effect : {10, 20, 21, 22, 23})
    {
        const Image whole = RunField(effect, 60, 60);
        EXPECT_GT(GreenPixels(whole), 0) << "effect " << effect;
        EXPECT_EQ("", Difference(whole, RunField(effect, 60, 20))) << "effect " << effect << ": a later fader continues the field";
    }
}

TEST(FaderParticles, WithoutParticleImagesNothingIsDrawn)
{
    ParticleImages images;
    // With no sets there, each load returns null. RunField still expects Draw to return 1 on every
    // step, so the effect must keep running without images.
    g_setsThere = 0;
    for (int effect : {10, 20, 21, 22, 23})
        EXPECT_EQ(0, GreenPixels(RunField(effect, 30, 30))) << "effect " << effect;
    g_setsThere = 2;
}

TEST(FaderPicture, MosaicAndBlindsMidway)
{
    // Red over a green-to-blue gradient.
    Image gradient(200, 120);
    // Dividing by 119 and 199, the last row and column, lets green and blue reach their full level
    // of 31 exactly at the edge.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            gradient.at(x, y) = static_cast<uint16_t>(0x4000 | (y * 31 / 119) << 5 | (x * 31 / 199));
    auto image = MakeDib(gradient);
    auto target = MakeDib(Filled(240, 160, kOld));
    CFader fader;
    fader.Initialize(image.get(), target.get(), 20, 20, 200, 120, 8, 0);
    for (int i = 0; i < 80; ++i)
        fader.Draw();
    EXPECT_TRUE(fixture::SavePicture(*target, "fader-mosaic-midway"));
    CFader blinds;
    auto target2 = MakeDib(Filled(240, 160, kOld));
    blinds.Initialize(image.get(), target2.get(), 20, 20, 200, 120, 4, 0);
    for (int i = 0; i < 10; ++i)
        blinds.Draw();
    EXPECT_TRUE(fixture::SavePicture(*target2, "fader-blinds-midway"));
}
