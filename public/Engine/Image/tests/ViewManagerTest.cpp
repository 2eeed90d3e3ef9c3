// The view manager's surface factory: empty surfaces of each style, pack
// images of every style, BMP files read and written, and its slot.
#include "Engine/ViewManage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Engine/AlphaSurface.h"
#include "Engine/DleSurface.h"
#include "Engine/ViewManagerSlot.h"
#include "FatalCheck.h"
#include "Image/BmpFormat.h"
#include "ImagePack.h"

using fixture::ImageFixture;
using fixture::ReadImageBytes;

namespace {

constexpr uint16_t K = COLOR_KEY;

using SurfacePtr = std::unique_ptr<SURFACE>;

std::vector<uint16_t> Pixels(SURFACE& surface)
{
    std::vector<uint16_t> pixels;
    for (int y = 0; y < surface.GetHeight(); ++y)
        for (int x = 0; x < surface.GetWidth(); ++x)
            pixels.push_back(surface.GetPixel(x, y));
    return pixels;
}

// The t byte an opacity of blue >> 3 leaves: 31 counts as 32 (opaque).
int TransparencyOfOpacity(int opacity)
{
    return opacity == 31 ? 0 : 32 - opacity;
}

class ViewManagerTest : public ::testing::Test
{
protected:
    ViewManagerTest() { view.Initialize(pack.Res()); }

    SURFACE* FromPack(const char* name, int style)
    {
        return view.CreateSurface(name, static_cast<SURFACE_STYLE>(style));
    }

    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
    fixture::ImagePack pack{fixture::StandardImages()};
    CVIEWMANAGE view{800, 600, nullptr};
};

TEST_F(ViewManagerTest, EmptySurfacesOfEachStyle)
{
    struct Case
    {
        int style;
        bool made;
    };
    for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, true}, Case{4, false},
                          Case{5, true}, Case{6, false}, Case{7, false}, Case{8, false}, Case{-1, false}})
    {
        SurfacePtr surface(view.CreateSurface(5, 3, static_cast<SURFACE_STYLE>(c.style)));
        EXPECT_EQ(surface != nullptr, c.made) << c.style;
        if (surface)
        {
            EXPECT_EQ(surface->GetStyle(), c.style);
            EXPECT_EQ(surface->GetWidth(), 5);
        }
    }
}

TEST_F(ViewManagerTest, PackedImagesAsDibRleAndMask)
{
    const std::vector<uint16_t> expected = {0x7C00, K, 0x001F, 0x001F, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};
    SurfacePtr dib(FromPack("IMG0", 0));
    ASSERT_TRUE(dib);
    EXPECT_EQ(Pixels(*dib), expected);
    SurfacePtr rle(FromPack("IMG0", 1));
    ASSERT_TRUE(rle);
    EXPECT_EQ(rle->GetStyle(), SURFACE_STYLE_RLE);
    EXPECT_EQ(Pixels(*rle), expected);
    SurfacePtr mask(FromPack("IMG0", 3));
    ASSERT_TRUE(mask);
    std::vector<uint16_t> covered;
    for (uint16_t p : expected)
        covered.push_back(p == K ? K : 0x7FFF);
    EXPECT_EQ(Pixels(*mask), covered);
}

TEST_F(ViewManagerTest, AlphaFromTheACompanionAndFromBlue)
{
    SurfacePtr alpha(FromPack("IMG0", 2));  // transparency from "AMG0"
    ASSERT_TRUE(alpha);
    EXPECT_EQ(Pixels(*alpha)[0], 0x7C00);
    auto* a = static_cast<ALPHASURFACE*>(alpha.get());
    const int blues[4] = {0, 10, 20, 31};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(a->GetAlphaPixel(x, y), TransparencyOfOpacity(blues[x])) << x << "," << y;

    SurfacePtr ownBlue(FromPack("BLUE", 6));
    ASSERT_TRUE(ownBlue);
    EXPECT_EQ(ownBlue->GetStyle(), SURFACE_STYLE_ALPHA);
    EXPECT_EQ(static_cast<ALPHASURFACE*>(ownBlue.get())->GetAlphaPixel(1, 1), TransparencyOfOpacity(10));
    EXPECT_EQ(Pixels(*ownBlue), std::vector<uint16_t>(8, 0));  // black

    EXPECT_EQ(FromPack("NOALPHA", 2), nullptr);      // no "AOALPHA"
    EXPECT_EQ(FromPack("LONGNAME00X", 2), nullptr);  // 11 characters
}

TEST_F(ViewManagerTest, PsdAndDleFromThePack)
{
    SurfacePtr psd(FromPack("PSD1", 4));
    ASSERT_TRUE(psd);
    EXPECT_EQ(psd->GetStyle(), SURFACE_STYLE_ALPHA);
    const std::vector<uint16_t> expected = fixture::Rgb555OfDump(ReadImageBytes(ImageFixture("psd.rgb")));
    std::vector<uint16_t> pixels = Pixels(*psd);
    for (size_t i = 0; i < expected.size(); ++i)  // a PSD has no key colour
        EXPECT_TRUE(expected[i] == K || pixels[i] == expected[i]) << i;
    EXPECT_EQ(static_cast<ALPHASURFACE*>(psd.get())->GetAlphaPixel(3, 3), 0);  // opaque

    SurfacePtr twoPlanes(FromPack("PSD4", 5));
    ASSERT_TRUE(twoPlanes);
    EXPECT_EQ(twoPlanes->GetStyle(), SURFACE_STYLE_DOUBLEALPHA);
    SurfacePtr viaName(view.CreateSurfaceFromPSD("PSD1", SURFACE_STYLE_ALPHA));
    ASSERT_TRUE(viaName);
    EXPECT_EQ(Pixels(*viaName), Pixels(*psd));
    EXPECT_EQ(view.CreateSurfaceFromPSD("PSD1", SURFACE_STYLE_DIB), nullptr);

    SurfacePtr dle(FromPack("DLE1", 7));
    ASSERT_TRUE(dle);
    auto* d = static_cast<DLESURFACE*>(dle.get());
    EXPECT_EQ(d->GetPixel(1, 0), 0x7C00);
    EXPECT_EQ(d->GetPixel(2, 0), 0x03E0);
    EXPECT_EQ(d->GetAlphaPixel(2, 0), 16);
    EXPECT_EQ(d->GetPixel(0, 0), 0);    // outside every run
    EXPECT_EQ(d->GetAlphaPixel(1, 1), 32);  // the 0xFFFF row has no pixels
    SurfacePtr dleByName(view.CreateSurfaceFromDLE("DLE1"));
    EXPECT_TRUE(dleByName);
}

TEST_F(ViewManagerTest, MissingDamagedAndOversizedImagesGiveNull)
{
    struct Case
    {
        const char* name;
        int style;
    };
    for (const Case& c : {Case{"NONE", 0}, Case{"WIDE", 0}, Case{"FLAT", 0}, Case{"WIDE", 7}, Case{"CUTDLE", 7},
                          Case{"IMG0", 8}, Case{"IMG0", 4}, Case{"IMG0", 5}, Case{"DLE1", 4}})
        EXPECT_EQ(FromPack(c.name, c.style), nullptr) << c.name << " style " << c.style;
    EXPECT_EQ(view.CreateSurfaceFromDLE("CUTDLE"), nullptr);
    EXPECT_EQ(view.CreateSurfaceFromPSD("NONE", SURFACE_STYLE_ALPHA), nullptr);
    EXPECT_TRUE(boxes.Texts().empty());
    CVIEWMANAGE bare(800, 600, nullptr);  // not initialised: no resources
    EXPECT_EQ(bare.CreateSurface("IMG0", SURFACE_STYLE_DIB), nullptr);
}

TEST_F(ViewManagerTest, BmpStylesAgreeWithImageMagick)
{
    for (const char* name : {"w3", "w37"})
    {
        const std::string file = ImageFixture(std::string(name) + ".bmp");
        const std::vector<uint16_t> expected =
            fixture::Rgb555OfDump(ReadImageBytes(ImageFixture(std::string(name) + ".rgb")));
        SurfacePtr dib(view.LoadBMP(file.c_str(), SURFACE_STYLE_DIB));
        ASSERT_TRUE(dib) << name;
        EXPECT_EQ(Pixels(*dib), expected) << name;
        SurfacePtr rle(view.LoadBMP(file.c_str(), SURFACE_STYLE_RLE));
        ASSERT_TRUE(rle);
        EXPECT_EQ(Pixels(*rle), expected) << name;
        SurfacePtr mask(view.LoadBMP(file.c_str(), SURFACE_STYLE_RLEMASK));
        ASSERT_TRUE(mask);
        std::vector<uint16_t> covered;
        for (uint16_t p : expected)
            covered.push_back(p == K ? K : 0x7FFF);
        EXPECT_EQ(Pixels(*mask), covered) << name;
    }

    // Style 2: colour as style 0, transparency from the blue of "a_w37.bmp"
    // (the file is opened by the name given, here relative to the fixtures).
    std::filesystem::copy_file(ImageFixture("w37.bmp"), "w37.bmp");
    std::filesystem::copy_file(ImageFixture("a_w37.bmp"), "a_w37.bmp");
    SurfacePtr alpha(view.LoadBMP("w37.bmp", SURFACE_STYLE_ALPHA));
    ASSERT_TRUE(alpha);
    EXPECT_EQ(Pixels(*alpha), fixture::Rgb555OfDump(ReadImageBytes(ImageFixture("w37.rgb"))));
    const std::vector<uint8_t> blue = ReadImageBytes(ImageFixture("a_w37.rgb"));
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(static_cast<ALPHASURFACE*>(alpha.get())->GetAlphaPixel(x, y),
                      TransparencyOfOpacity(blue[3 * (y * 37 + x) + 2] >> 3))
                << x << "," << y;

    // A companion smaller than the image, other kinds of BMP, other styles.
    std::filesystem::copy_file(ImageFixture("w5.bmp"), "w5.bmp");
    std::filesystem::copy_file(ImageFixture("a_w5.bmp"), "a_w5.bmp");
    EXPECT_EQ(view.LoadBMP("w5.bmp", SURFACE_STYLE_ALPHA), nullptr);
    for (const char* name : {"pal8.bmp", "short.bmp", "huge.bmp"})
        EXPECT_EQ(view.LoadBMP(ImageFixture(name).c_str(), SURFACE_STYLE_DIB), nullptr) << name;
    EXPECT_EQ(view.LoadBMP(ImageFixture("w3.bmp").c_str(), SURFACE_STYLE_DOUBLEALPHA), nullptr);
}

TEST_F(ViewManagerTest, SavedBmpIsSeventyEightBytesThatReadBack)
{
    SurfacePtr surface(view.CreateSurface(3, 2, SURFACE_STYLE_DIB));
    const uint16_t pixels[6] = {0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x1234, 0};
    for (int i = 0; i < 6; ++i)
        surface->SetPixel(i % 3, i / 3, pixels[i]);
    ASSERT_EQ(view.SaveBMP(surface.get(), "saved.bmp"), 1);
    const std::vector<uint8_t> bytes = ReadImageBytes("saved.bmp");
    ASSERT_EQ(bytes.size(), 78u);
    for (int row = 0; row < 2; ++row)  // 9 colour bytes, 3 zero bytes
        for (int pad = 9; pad < 12; ++pad)
            EXPECT_EQ(bytes[54 + 12 * row + pad], 0);
    SurfacePtr back(view.LoadBMP("saved.bmp", SURFACE_STYLE_DIB));
    ASSERT_TRUE(back);
    EXPECT_EQ(Pixels(*back), std::vector<uint16_t>(pixels, pixels + 6));
#if !defined(_WIN32)
    // ImageMagick reads the same pixels.
    ASSERT_EQ(std::system("convert saved.bmp -depth 8 rgb:saved.rgb"), 0);
    const std::vector<uint8_t> rgb = ReadImageBytes("saved.rgb");
    ASSERT_EQ(rgb.size(), 18u);
    for (int i = 0; i < 6; ++i)
    {
        uint8_t bgr[3];
        engine::image::BmpBytes(pixels[i], bgr);
        EXPECT_EQ(rgb[3 * i], bgr[2]) << i;
        EXPECT_EQ(rgb[3 * i + 1], bgr[1]) << i;
        EXPECT_EQ(rgb[3 * i + 2], bgr[0]) << i;
    }
#endif
}

// In the fixtures' folder rather than a fresh one: a death test's child
// under Windows runs the test again from the start and must find the
// parent's folder.
TEST(ViewManagerFatal, MissingBmpFileIsFatal)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(LUMO_IMAGE_FIXTURES);
    CVIEWMANAGE view(800, 600, nullptr);
    EXPECT_FATAL(view.LoadBMP("missing.bmp", SURFACE_STYLE_DIB), "Can't Open BMP file [missing.bmp]");
    // The message keeps 63 bytes: longer names are cut.
    const std::string longName(80, 'n');
    EXPECT_FATAL(view.LoadBMP(longName.c_str(), SURFACE_STYLE_DIB), "Can't Open BMP file [" + longName.substr(0, 42));
    // Style 2 whose companion is missing.
    EXPECT_FATAL(view.LoadBMP("w3.bmp", SURFACE_STYLE_ALPHA), "Can't Open BMP file [a_w3.bmp]");
    std::filesystem::current_path(previous);
}

TEST_F(ViewManagerTest, DeleteSurface)
{
    EXPECT_FALSE(view.DeleteSurface(nullptr));
    EXPECT_TRUE(view.DeleteSurface(view.CreateSurface(2, 2, SURFACE_STYLE_DIB)));
}

TEST(ViewManagerSlot, OneManagerUntilDeleted)
{
    EXPECT_EQ(AfxGetViewManager(), nullptr);
    EXPECT_NE(AfxCreateViewManager(640, 480, nullptr), 0);
    CVIEWMANAGE* first = AfxGetViewManager();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(AfxCreateViewManager(800, 600, nullptr), 0);
    EXPECT_EQ(AfxGetViewManager(), first);
    EXPECT_EQ(first->GetWidth(), 640);
    AfxDeleteViewManager();
    EXPECT_EQ(AfxGetViewManager(), nullptr);
    AfxDeleteViewManager();
}

}  // namespace
