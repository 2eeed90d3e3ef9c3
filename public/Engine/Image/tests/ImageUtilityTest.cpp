// The image tools: colour depth, the two painters, the hit test, packing
// a BMP into a dBase-indexed pack and cutting a BMP into cells.
#include "Image/ImageUtility.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/ViewManage.h"
#include "Image/PackedImage.h"
#include "ImageFixtures.h"
#include "Pack/QRes.h"
#include "TableFiles.h"

using fixture::ImageFixture;

namespace {

// Exercises the image tools on small surfaces and command streams whose results can be worked out
// by hand, and on BMP fixtures. Filled builds the one-colour surfaces for the painters, which
// change their destination in place. The packing tests share PackedBmpTest: it prepares an empty
// table, index and pack file, and Stored sends a BMP through AddBmpToPack and reads the words back
// by ID. Message boxes are recorded, so the tests can tell a silent refusal from a reported one.
constexpr uint16_t K = COLOR_KEY;

// The caller owns the surface; the painters are given only the raw pointer. Initialize runs before
// the first SetPixel.
std::unique_ptr<DIBSURFACE> Filled(int width, int height, uint16_t colour)
{
    auto surface = std::make_unique<DIBSURFACE>(width, height);
    surface->Initialize();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            surface->SetPixel(x, y, colour);
    return surface;
}

TEST(ImageUtility, Color16To15)
{
    // Only pixel words may change: green 0x07E0 drops from six bits to five and becomes 0x03E0,
    // while sizes, commands and the unknown word 0x3234 stay as they are. A converter that shifted
    // each word alike would damage the stream.
    std::vector<unsigned short> image = {2, 1, 0x1001, 0xFFFF, 0x2001, 0x07E0, 0x0003, 0x3234, 0xF000};
    Color16To15(image.data());
    EXPECT_EQ(image, (std::vector<unsigned short>{2, 1, 0x1001, 0x7FFF, 0x2001, 0x03E0, 0x0003, 0x3234, 0xF000}));
    // A null image must simply be accepted; the check is that the call returns.
    Color16To15(nullptr);
}

TEST(ImageUtility, MarkMixShadesTheChosenTexture)
{
    auto red = Filled(4, 1, 0x7C00);
    auto green = Filled(4, 1, 0x03E0);
    auto blue = Filled(4, 1, 0x001F);
    auto other = Filled(4, 1, 0x4210);
    // Shading blue 31, 31, 0, 31; mark: red, green (fill of 2), unknown under copy (white).
    auto dst = Filled(4, 1, 0x001F);
    dst->SetPixel(2, 0, 0x7FE0);
    std::vector<unsigned short> mark = {4, 1, 0x1001, 0x7C00, 0x2002, 0x03E0, 0x1001, 0x1234, 0xF000};
    // The blue channel already in the destination is the shading, and the mark's colour picks the
    // texture it is applied to. Each channel becomes texture * shading / 32, rounded down, so even
    // full shading turns 31 into 30.
    EXPECT_TRUE(MarkMix(dst.get(), mark.data(), red.get(), green.get(), blue.get(), other.get()));
    EXPECT_EQ(dst->GetPixel(0, 0), 30 << 10);  // floor(31 * 31 / 32)
    EXPECT_EQ(dst->GetPixel(1, 0), 30 << 5);
    // 0x7FE0 has full red and green but a blue of 0, so this pixel goes black although its mark
    // picks the green texture.
    EXPECT_EQ(dst->GetPixel(2, 0), 0);         // shading 0: black
    EXPECT_EQ(dst->GetPixel(3, 0), 30 << 10 | 30 << 5 | 30);

    // Under a fill, an unknown mark takes the other texture; 0x7FE0 under a copy too.
    auto dst2 = Filled(2, 1, 0x001F);
    std::vector<unsigned short> mark2 = {2, 1, 0x2001, 0x1234, 0x1001, 0x7FE0, 0xF000};
    EXPECT_TRUE(MarkMix(dst2.get(), mark2.data(), red.get(), green.get(), blue.get(), other.get()));
    // The other texture, 0x4210, has 16 in each channel: 16 * 31 / 32 is 15.5, rounded down to 15.
    EXPECT_EQ(dst2->GetPixel(0, 0), 15 << 10 | 15 << 5 | 15);
    EXPECT_EQ(dst2->GetPixel(1, 0), 15 << 10 | 15 << 5 | 15);
    // A missing texture is refused even though neither mark in this stream selects green.
    EXPECT_FALSE(MarkMix(dst2.get(), mark2.data(), red.get(), nullptr, blue.get(), other.get()));
}

TEST(ImageUtility, BurrowPaintsOverOpaquePixelsAndCutsHoles)
{
    auto dst = Filled(4, 2, 0x1111);
    dst->SetPixel(1, 0, K);
    // At (1, 0): copy of 0, 0x2222, 0x3333 (a hole, then paint), next row a fill of 2 with 0.
    std::vector<unsigned short> image = {3, 2, 0x1003, 0, 0x2222, 0x3333, 0x8000, 0x2002, 0, 0xF000};
    // The image's column 0 lands on column 1 of the surface, so its three copied pixels reach
    // columns 1 to 3.
    EXPECT_TRUE(Burrow(dst.get(), image.data(), 1, 0));
    EXPECT_EQ(dst->GetPixel(0, 0), 0x1111);
    EXPECT_EQ(dst->GetPixel(1, 0), K);
    EXPECT_EQ(dst->GetPixel(2, 0), 0x2222);
    EXPECT_EQ(dst->GetPixel(3, 0), 0x3333);
    EXPECT_EQ(dst->GetPixel(1, 1), K);  // fill with 0 counts as the key
    // The fill covers columns 1 and 2 only, so column 3 of that row keeps its old colour.
    EXPECT_EQ(dst->GetPixel(3, 1), 0x1111);

    // A surface that is all key changes only where copy pixels are 0.
    auto keyed = Filled(3, 1, K);
    std::vector<unsigned short> paint = {3, 1, 0x1002, 0, 0x2222, 0x2001, 0x4444, 0xF000};
    // Paint is laid only on pixels that are not the key, so 0x2222 and 0x4444 leave no trace here,
    // and the 0 writes the key over the key.
    EXPECT_TRUE(Burrow(keyed.get(), paint.data(), 0, 0));
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(keyed->GetPixel(x, 0), K);

    // The start is checked differently for the two axes: x equal to the width of 4 is refused, y
    // only once it exceeds the height of 2.
    EXPECT_FALSE(Burrow(dst.get(), image.data(), 4, 0));
    EXPECT_FALSE(Burrow(dst.get(), image.data(), 0, 3));
    EXPECT_FALSE(Burrow(dst.get(), image.data(), -1, 0));
    EXPECT_TRUE(Burrow(dst.get(), image.data(), 0, 2));  // y may equal the height
}

TEST(ImageUtility, ImagePointed)
{
    // Row 0: gap of 2, run of 3 (columns 2 to 4); row 1: nothing.
    std::vector<unsigned short> image = {6, 2, 0x0002, 0x2003, 0x7FFF, 0x8000, 0xF000};
    struct Case
    {
        int x;
        int y;
        bool pointed;
    };
    // The run starts at column 2 and has 3 pixels, and the hit range includes 2 + 3 = 5, the
    // column just after it. Points outside the 6 by 2 image are answered with false.
    for (const Case& c : {Case{1, 0, false}, Case{2, 0, true}, Case{4, 0, true}, Case{5, 0, true},
                          Case{6, 0, false}, Case{3, 1, false}, Case{7, 0, false}, Case{-1, 0, false},
                          Case{3, 3, false}})
        EXPECT_EQ(ImagePointed(image.data(), 0, c.x, c.y), c.pointed) << c.x << "," << c.y;
    EXPECT_FALSE(ImagePointed(nullptr, 0, 0, 0));
}

class PackedBmpTest : public ::testing::Test
{
protected:
    // The members are constructed before this body runs, so the temporary folder exists by the
    // time the files are written.
    PackedBmpTest()
    {
        fixture::WriteTable("res.dbf", {{"ID", 'C', 10, 0}, {"PACKNAME", 'C', 40, 0}, {"START", 'N', 10, 0},
                                        {"END", 'N', 10, 0}});
        fixture::WriteEmptyIndex("res.idx", 10);
        // Creates the pack as an empty file; the stream is a temporary and closes at once.
        std::ofstream("pics.pak", std::ios::binary);
    }
    std::vector<unsigned short> Stored(const char* bmp)
    {
        QRES store("res", "res");
        char id[] = "PIC";
        char pack[] = "pics.pak";
        char extra[] = "";
        // EXPECT is used because gtest's ASSERT cannot return from a function that has a result.
        // On failure the function still goes on to LoadData.
        EXPECT_TRUE(AddBmpToPack(ImageFixture(bmp).c_str(), &store, id, pack, extra));
        unsigned char* buffer = nullptr;
        // LoadData hands back its buffer through the reference, and it is released with delete[]
        // below once the words are copied.
        const int length = store.LoadData(buffer, "PIC");
        std::vector<unsigned short> words(length / 2);  // the NUL behind the words is dropped
        if (buffer)
            std::memcpy(words.data(), buffer, words.size() * 2);
        delete[] buffer;
        return words;
    }

    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
};

TEST_F(PackedBmpTest, RunsRowsAndCompaction)
{
    // An image of nothing but the key colour needs no row commands: the sizes are followed
    // directly by the end word.
    EXPECT_EQ(Stored("magenta2.bmp"), (std::vector<unsigned short>{2, 2, 0xF000}));
    // runs.bmp, 8 by 6 (A, B two colours, M magenta):
    //   M M A A A A A B  /  A A A A A M B B  /  M x8  /  M x8  /  B A B M M A A A  /  M x8
    const unsigned short A = (10 >> 3) << 10 | (200 >> 3) << 5 | (30 >> 3);
    // A comes to 1 << 10 | 25 << 5 | 3, which is 0x0723; B has 31 in each channel, 0x7FFF.
    const unsigned short B = (250 >> 3) << 10 | (250 >> 3) << 5 | (250 >> 3);
    // Two equal pixels stay in a copy (0x1002, B, B), while three become a fill (0x2003, A). The
    // two blank rows in the middle merge into 0x4002, and the blank last row leaves nothing before
    // the end word. The ID is the same as in the call above, so the newer image must be the one
    // returned.
    EXPECT_EQ(Stored("runs.bmp"), (std::vector<unsigned short>{
                                      8, 6,
                                      0x0002, 0x2005, A, 0x1001, B, 0x8000,
                                      0x2005, A, 0x0001, 0x1002, B, B, 0x8000,
                                      0x4002,
                                      0x1003, B, A, B, 0x0002, 0x2003, A, 0x8000,
                                      0xF000}));
}

TEST_F(PackedBmpTest, DecodesBackToTheLoadedBmp)
{
    std::vector<unsigned short> words = Stored("w37.bmp");
    std::vector<uint16_t> pixels(37 * 23);
    std::vector<uint16_t*> rows;
    for (int y = 0; y < 23; ++y)
        rows.push_back(pixels.data() + 37 * y);
    // The two size words are skipped, and the remaining words are counted in bytes. The cast gives
    // the decoder the low byte first only on a little-endian machine.
    engine::image::DecodePackedImage(reinterpret_cast<const uint8_t*>(words.data() + 2), (words.size() - 2) * 2,
                                     rows.data(), 37, 23);
    CVIEWMANAGE view(800, 600, nullptr);
    // LoadBMP reads the same file without going through the pack, so a mistake in packing cannot
    // hide in both sides of the comparison.
    std::unique_ptr<SURFACE> loaded(view.LoadBMP(ImageFixture("w37.bmp").c_str(), SURFACE_STYLE_DIB));
    ASSERT_TRUE(loaded);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x)
            ASSERT_EQ(pixels[37 * y + x], loaded->GetPixel(x, y)) << x << "," << y;
}

TEST_F(PackedBmpTest, RefusalsAndMessages)
{
    QRES store("res", "res");
    char id[] = "PIC";
    char pack[] = "pics.pak";
    char extra[] = "";
    for (const char* bmp : {"pal8.bmp", "short.bmp", "huge.bmp"})
        EXPECT_FALSE(AddBmpToPack(ImageFixture(bmp).c_str(), &store, id, pack, extra)) << bmp;
    // Files of the wrong kind fail silently; only the missing file and the null store below each
    // add a message.
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(AddBmpToPack("missing.bmp", &store, id, pack, extra));
    EXPECT_FALSE(AddBmpToPack(ImageFixture("w3.bmp").c_str(), nullptr, id, pack, extra));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    // rfind with position 0 asks whether the text begins with this prefix; what follows it is left
    // open.
    EXPECT_EQ(boxes.Texts()[0].rfind("Open bmp file failed! ImageUtility.cpp ", 0), 0u) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1].rfind("QRES object is null! ImageUtility.cpp ", 0), 0u) << boxes.Texts()[1];
}

TEST_F(PackedBmpTest, PartitionCutsCellsInImageOrder)
{
    // The first file is cut into pieces of the second one's size, and the result is the number of
    // pieces written: two 32-pixel cells side by side.
    EXPECT_EQ(PartitionBmp(ImageFixture("wide64.bmp").c_str(), ImageFixture("cell32.bmp").c_str(), "cut"), 2);
    CVIEWMANAGE view(800, 600, nullptr);
    std::unique_ptr<SURFACE> whole(view.LoadBMP(ImageFixture("wide64.bmp").c_str(), SURFACE_STYLE_DIB));
    for (int cell = 0; cell < 2; ++cell)
    {
        const std::string name = "cutC0000" + std::to_string(cell) + ".BMP";
        // Each piece must be as long as the template file, header included.
        EXPECT_EQ(fixture::ReadImageBytes(name).size(), fixture::ReadImageBytes(ImageFixture("cell32.bmp")).size());
        std::unique_ptr<SURFACE> part(view.LoadBMP(name.c_str(), SURFACE_STYLE_DIB));
        ASSERT_TRUE(part) << name;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(part->GetPixel(x, y), whole->GetPixel(32 * cell + x, y)) << name << " " << x << "," << y;
    }
    // This BMP is 37 by 23, too few rows for one cell of 32, so nothing is cut and no message
    // appears.
    EXPECT_EQ(PartitionBmp(ImageFixture("w37.bmp").c_str(), ImageFixture("cell32.bmp").c_str(), "no"), 0);
    EXPECT_EQ(PartitionBmp(ImageFixture("short.bmp").c_str(), ImageFixture("cell32.bmp").c_str(), "no"), 0);
    EXPECT_EQ(PartitionBmp("missing.bmp", ImageFixture("cell32.bmp").c_str(), "no"), 0);
    EXPECT_EQ(PartitionBmp(ImageFixture("wide64.bmp").c_str(), "missing.bmp", "no"), 0);
    // The exact list shows that the two missing files were reported in call order and that the too
    // small and the damaged BMP added nothing.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Open bmp file failed! PartitionBmp",
                                                        "Open template file failed! PartitionBmp"}));
}

}  // namespace
