// The portable readers: BMP headers and rows, packed images, PSD documents
// and DLE records, on ImageMagick's files and on hand-made damaged ones.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Engine/RleSurface.h"
#include "Image/BmpFormat.h"
#include "Image/DleImage.h"
#include "Image/PackedImage.h"
#include "Image/PsdImage.h"
#include "ImageFixtures.h"

using namespace engine::image;
using fixture::ImageFixture;
using fixture::ReadImageBytes;
using fixture::Words;

namespace {

// Feeds byte buffers to the image readers and checks the sizes, pixels or refusals that come back.
// Inputs are fixture files or short streams built in place, where Words writes 16-bit values low
// byte first. Decode and StoredPlanes are the shared helpers: one runs the packed decoder over
// prefilled pixels, the other cuts the reference planes out of a raw PSD. Several tests pass a
// shortened length with a valid buffer, so the readers have to respect the length they are given.
TEST(BmpFormat, ReadsImageMagicksFilesAndRefusesTheRest)
{
    struct Case
    {
        const char* file;
        bool whole;
        int width;
        int height;
    };
    // The files marked false have to be refused by the 24-bit reader, so their sizes are
    // placeholders that are not compared.
    for (const Case& c : {Case{"w3.bmp", true, 3, 2}, Case{"w37.bmp", true, 37, 23}, Case{"pal8.bmp", false, 0, 0},
                          Case{"short.bmp", false, 0, 0}, Case{"huge.bmp", false, 0, 0}})
    {
        const std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture(c.file));
        ASSERT_FALSE(bytes.empty()) << c.file;
        BmpInfo info;
        EXPECT_EQ(ReadBmp24(bytes.data(), bytes.size(), info), c.whole) << c.file;
        if (c.whole)
        {
            EXPECT_EQ(info.width, c.width);
            EXPECT_EQ(info.height, c.height);
            // Rows are padded to a multiple of four bytes: 3 pixels take 9 bytes and become 12, 37
            // pixels take 111 and become 112.
            EXPECT_EQ(info.stride, c.width == 3 ? 12u : 112u);
        }
    }
    BmpInfo info;
    EXPECT_FALSE(ReadBmp24(nullptr, 0, info));
    const std::vector<uint8_t> w3 = ReadImageBytes(ImageFixture("w3.bmp"));
    // A BMP's bit count occupies bytes 28 and 29, so a length of 29 cuts that field in half.
    EXPECT_FALSE(ReadBmp24(w3.data(), 29, info));
}

TEST(BmpFormat, HeaderOfThreeByTwoSaysSeventyEightBytes)
{
    const std::vector<uint8_t> header = BmpHeader(3, 2);
    ASSERT_EQ(header.size(), 54u);
    BmpInfo info;
    // ReadBmpInfo accepts the 54 header bytes alone, although no pixel rows follow them.
    EXPECT_TRUE(ReadBmpInfo(header.data(), header.size(), info));
    // Byte 2 is the low byte of the file size: 54 header bytes plus two rows of 12 give 78, which
    // fits in one byte.
    EXPECT_EQ(header[2], 78);
    EXPECT_EQ(info.dataOffset, 54u);
}

TEST(BmpFormat, PixelsAndTheKeyColour)
{
    const uint8_t magenta[] = {255, 0, 255};
    const uint8_t almost[] = {255, 1, 255};
    const uint8_t white[] = {255, 255, 255};
    // Only exact magenta becomes the key. A green of 1 also shifts down to 0, yet gives 0x7C1F,
    // which differs from the key in the top bit; testing for the key after the reduction to 5 bits
    // would confuse the two.
    EXPECT_EQ(BmpPixel(magenta), 0xFC1F);
    EXPECT_EQ(BmpPixel(almost), 0x7C1F);
    EXPECT_EQ(BmpPixel(white), 0x7FFF);
    uint8_t bgr[3];
    BmpBytes(0x7C1F, bgr);
    // Going back to bytes shifts each channel left by three: 31 becomes 248, not 255, because the
    // low bits are gone.
    EXPECT_EQ(bgr[0], 0xF8);
    EXPECT_EQ(bgr[1], 0);
    EXPECT_EQ(bgr[2], 0xF8);
}

// A decoded packed image of the given size.
std::vector<uint16_t> Decode(int width, int height, const std::vector<uint8_t>& commands)
{
    // The filler 0x1234 is not the key, so a pixel the decoder leaves untouched shows up as a
    // mismatch. Gaps expected as the key must therefore be written by the decoder.
    std::vector<uint16_t> pixels(static_cast<size_t>(width) * height, 0x1234);
    std::vector<uint16_t*> rows;
    for (int y = 0; y < height; ++y)
        rows.push_back(pixels.data() + y * width);
    // The stream starts at the first command; the two size words that lead a stored image are not
    // part of it.
    DecodePackedImage(commands.data(), commands.size(), rows.data(), width, height);
    return pixels;
}

TEST(PackedImage, DecodesTheCommands)
{
    const uint16_t K = 0xFC1F;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> commands;
        std::vector<uint16_t> expected;  // 4 by 2
    };
    // The top four bits of a command select the operation and the low twelve give its count: 0
    // skips, 1 copies, 2 fills, 4 skips rows, 8 ends the row and F ends the image. In "copy past
    // the edge", a skip of 3 leaves one column, so 1 is drawn while 2 and 3 are read and dropped;
    // without reading them the decoder would take pixels for commands. Runs are cut at the edge
    // and do not wrap into the next row.
    const Case cases[] = {
        {"end alone", Words({0xF000}), {K, K, K, K, K, K, K, K}},
        {"fill of five cut at the edge", Words({0x2005, 0x7FFF, 0xF000}), {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, K, K, K, K}},
        {"skip, copy, next row", Words({0x0001, 0x1002, 1, 2, 0x8000, 0x1001, 3, 0xF000}), {K, 1, 2, K, 3, K, K, K}},
        {"skip rows", Words({0x4001, 0x0003, 0x1001, 9, 0xF000}), {K, K, K, K, K, K, K, 9}},
        {"copy past the edge consumes its words", Words({0x0003, 0x1003, 1, 2, 3, 0x8000, 0x1001, 4, 0xF000}),
         {K, K, K, 1, 4, K, K, K}},
        {"unknown operations are passed over", Words({0x3001, 0x5007, 0x1001, 5, 0xF000}), {5, K, K, K, K, K, K, K}},
        {"data ending inside a copy", Words({0x1004, 1, 2}), {1, 2, K, K, K, K, K, K}},
        {"data ending before a fill's pixel", Words({0x2004}), {K, K, K, K, K, K, K, K}},
        {"rows below the image", Words({0x4005, 0x2004, 1, 0xF000}), {K, K, K, K, K, K, K, K}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(4, 2, c.commands), c.expected) << c.what;

    // Five white pixels in a row that has room for them.
    EXPECT_EQ(Decode(5, 1, Words({0x2005, 0x7FFF, 0xF000})), std::vector<uint16_t>(5, 0x7FFF));
}

// A skip of zero rows in the middle of a row. The run-length surface drops
// the pending skip and run and goes on from the column after the runs it
// has written; the loader goes back to column 0 of the same row. Width 10,
// two rows; runs that start past the right edge are cut away whole.
TEST(PackedImage, ZeroRowSkipsInBothDecoders)
{
    const uint16_t K = 0xFC1F;
    const uint16_t A = 0x1111, B = 0x2222, C = 0x3333, D = 0x5555;
    using Rows = std::vector<std::vector<uint16_t>>;
    const std::vector<uint16_t> empty(10, K);
    struct Case
    {
        const char* what;
        std::vector<uint16_t> commands;
        Rows rle;     // the run-length surface
        Rows loader;  // the surface the loader fills
    };
    // In "after a written run and a pending skip", A fills columns 0 to 5 and a skip of 1 follows.
    // The run-length surface forgets that skip and puts B in columns 6 to 9; the loader returns to
    // column 0, so B covers A in columns 0 to 3. In "after a run that starts past the edge", C is
    // invisible but still moves the surface's column on, so B is cut away there too.
    const Case cases[] = {
        {"at the row's start", {0x4000, 0x2003, A, 0x8000, 0xF000},
         {{A, A, A, K, K, K, K, K, K, K}, empty},
         {{A, A, A, K, K, K, K, K, K, K}, empty}},
        {"after a pending skip", {0x0008, 0x4000, 0x2005, A, 0x8000, 0xF000},
         {{A, A, A, A, A, K, K, K, K, K}, empty},
         {{A, A, A, A, A, K, K, K, K, K}, empty}},
        {"after a written run and a pending skip", {0x2006, A, 0x0001, 0x4000, 0x2004, B, 0x8000, 0xF000},
         {{A, A, A, A, A, A, B, B, B, B}, empty},
         {{B, B, B, B, A, A, K, K, K, K}, empty}},
        {"after a pending run", {0x0001, 0x2003, A, 0x4000, 0x2002, B, 0x8000, 0xF000},
         {{B, B, K, K, K, K, K, K, K, K}, empty},
         {{B, B, A, A, K, K, K, K, K, K}, empty}},
        {"after a run that starts past the edge", {0x2002, A, 0x000A, 0x2003, C, 0x0001, 0x4000, 0x2002, B, 0x8000},
         {{A, A, K, K, K, K, K, K, K, K}, empty},
         {{B, B, K, K, K, K, K, K, K, K}, empty}},
        {"after a run cut at the edge", {0x2FFF, A, 0x0001, 0x4000, 0x2002, B, 0x8000},
         {{A, A, A, A, A, A, A, A, A, A}, empty},
         {{B, B, A, A, A, A, A, A, A, A}, empty}},
        {"at the row's end", {0x2003, A, 0x0002, 0x2001, B, 0x4000, 0x8000, 0x2001, D, 0x8000, 0xF000},
         {{A, A, A, K, K, K, K, K, K, K}, {D, K, K, K, K, K, K, K, K, K}},
         {{A, A, A, K, K, B, K, K, K, K}, {D, K, K, K, K, K, K, K, K, K}}},
    };
    for (const Case& c : cases)
    {
        RLESURFACE rle(10, 2);
        // Initialize counts 16-bit words, while Decode takes the same stream as bytes, so the
        // words are split below, low byte first.
        ASSERT_EQ(rle.Initialize(c.commands.data(), c.commands.size()), 1) << c.what;
        std::vector<uint8_t> bytes;
        for (uint16_t word : c.commands)
            bytes.insert(bytes.end(), {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
        const std::vector<uint16_t> loaded = Decode(10, 2, bytes);
        for (int y = 0; y < 2; ++y)
        {
            // The loader's pixels lie in one block of 20, so row y is the slice from 10 * y up to
            // 10 * (y + 1).
            std::vector<uint16_t> rleRow, loaderRow(loaded.begin() + 10 * y, loaded.begin() + 10 * (y + 1));
            for (int x = 0; x < 10; ++x)
                rleRow.push_back(rle.GetPixel(x, y).GetColor());
            EXPECT_EQ(rleRow, c.rle[static_cast<size_t>(y)]) << c.what << ", run-length surface row " << y;
            EXPECT_EQ(loaderRow, c.loader[static_cast<size_t>(y)]) << c.what << ", loader row " << y;
        }
    }
}

TEST(PackedImage, SizeLimits)
{
    struct Case
    {
        uint16_t width;
        uint16_t height;
        bool ok;
    };
    // Both limits are inclusive: 8000 by 6000 passes, while one more column or row fails even when
    // the other side is 1. Zero is refused on either side.
    for (const Case& c : {Case{1, 1, true}, Case{8000, 6000, true}, Case{8001, 1, false}, Case{1, 0, false},
                          Case{0, 1, false}, Case{1, 6001, false}})
    {
        const std::vector<uint8_t> bytes = Words({c.width, c.height});
        int width, height;
        EXPECT_EQ(ReadImageSize(bytes.data(), bytes.size(), width, height), c.ok) << c.width << "x" << c.height;
    }
    int width, height;
    // Two bytes hold the width but no height, so the length alone must cause the refusal.
    EXPECT_FALSE(ReadImageSize(Words({1}).data(), 2, width, height));
}

// The 8-bit channel planes stored in a raw PSD: its last bytes.
std::vector<uint8_t> StoredPlanes(const std::vector<uint8_t>& file, size_t bytes)
{
    // A raw PSD ends with its pixel data, one whole plane after another, so counting back from the
    // end finds the planes without parsing the sections before them.
    return std::vector<uint8_t>(file.end() - static_cast<std::ptrdiff_t>(bytes), file.end());
}

TEST(PsdImage, ThreeChannelsEqualTheSourcePixels)
{
    const std::vector<uint8_t> rgb = ReadImageBytes(ImageFixture("psd.rgb"));
    for (const char* file : {"rgb_raw.psd", "rgb_rle.psd"})
    {
        const std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture(file));
        PsdImage image;
        ASSERT_TRUE(DecodePsd(bytes.data(), bytes.size(), image)) << file;
        ASSERT_EQ(image.width, 19);
        ASSERT_EQ(image.height, 7);
        // This size check keeps the indexing below inside both buffers: three source bytes per
        // pixel against four decoded ones.
        ASSERT_EQ(image.bgra.size(), rgb.size() / 3 * 4);
        for (size_t i = 0; i < rgb.size() / 3; ++i)
        {
            // The source holds red, green, blue and the decoded image blue, green, red, alpha, so
            // channels 0 and 2 change places.
            EXPECT_EQ(image.bgra[4 * i + 2], rgb[3 * i]) << file << " pixel " << i;
            EXPECT_EQ(image.bgra[4 * i + 1], rgb[3 * i + 1]) << file << " pixel " << i;
            EXPECT_EQ(image.bgra[4 * i], rgb[3 * i + 2]) << file << " pixel " << i;
            // With three channels there is no transparency plane, and alpha is expected to be
            // opaque.
            EXPECT_EQ(image.bgra[4 * i + 3], 255);
        }
    }
}

TEST(PsdImage, FourChannelsLoseTheirWhiteMatte)
{
    const std::vector<uint8_t> raw = ReadImageBytes(ImageFixture("rgba_raw.psd"));
    const size_t pixels = 19 * 7;
    // The raw file's planes serve as the reference for both files, so the PackBits version must
    // decode to the same pixels as the uncompressed one.
    const std::vector<uint8_t> planes = StoredPlanes(raw, 4 * pixels);
    for (const char* file : {"rgba_raw.psd", "rgba_rle.psd"})
    {
        const std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture(file));
        PsdImage image;
        ASSERT_TRUE(DecodePsd(bytes.data(), bytes.size(), image)) << file;
        for (size_t i = 0; i < pixels; ++i)
        {
            const uint8_t a = planes[3 * pixels + i];
            EXPECT_EQ(image.bgra[4 * i + 3], a);
            for (int c = 0; c < 3; ++c)
            {
                const uint8_t stored = planes[c * pixels + i];
                // Colours are stored blended over white, which adds 255 - a; adding a + 1 modulo
                // 256 takes that off again, and the division by a undoes the scaling. For stored
                // 191 and a 128: 320 % 256 is 64, and 64 * 255 / 128 gives 127. An alpha of 0
                // cannot be divided by, so the stored value stays.
                const uint8_t expected = a ? static_cast<uint8_t>(((stored + a + 1) % 256) * 255 / a) : stored;
                // The planes come in the order red, green, blue; 2 - c turns that into the
                // blue-first order of the output.
                EXPECT_EQ(image.bgra[4 * i + 2 - c], expected) << file << " pixel " << i << " channel " << c;
            }
        }
    }
    EXPECT_EQ(Unmatte(255, 0), 255);
    EXPECT_EQ(Unmatte(255, 255), 255);
}

TEST(PsdImage, RefusesOtherKindsAndShortData)
{
    for (const char* file : {"rgb16.psd", "grey.psd"})
    {
        const std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture(file));
        PsdImage image;
        EXPECT_FALSE(DecodePsd(bytes.data(), bytes.size(), image)) << file;
    }
    for (const char* file : {"rgb_raw.psd", "rgb_rle.psd", "rgba_rle.psd"})
    {
        const std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture(file));
        PsdImage image;
        // (ImageMagick ends each PackBits row with a padding byte, which
        // the image does not need.)
        for (size_t cut : {size_t{0}, size_t{25}, size_t{40}, bytes.size() / 2, bytes.size() - 2})
            EXPECT_FALSE(DecodePsd(bytes.data(), cut, image)) << file << " cut at " << cut;
    }
    // Width 8001 is past the limit, and the header alone says so.
    std::vector<uint8_t> bytes = ReadImageBytes(ImageFixture("rgb_raw.psd"));
    // The width is a big-endian number in bytes 18 to 21, and 0x1F41 is 8001. The remaining data
    // is left as it was.
    bytes[18] = 0, bytes[19] = 0, bytes[20] = 0x1F, bytes[21] = 0x41;
    PsdImage image;
    EXPECT_FALSE(DecodePsd(bytes.data(), bytes.size(), image));
}

TEST(PsdImage, PackBitsStopKeepsThePreparedBytes)
{
    // 2 by 1, 3 channels, PackBits: red row "literal 2" (3 bytes), then
    // the green row (1 byte) is 128, which stops.
    std::vector<uint8_t> psd = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 8, 0, 3,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 0, 1, 0, 0,
                                1, 10, 20, 128};
    PsdImage image;
    ASSERT_TRUE(DecodePsd(psd.data(), psd.size(), image));
    // The literal run gives red 10 and 20. Green stops at once and blue has a row length of 0, so
    // both keep the prepared 0, while alpha keeps 255.
    EXPECT_EQ(image.bgra, (std::vector<uint8_t>{0, 0, 10, 255, 0, 0, 20, 255}));
    // The same with 4 channels: transparency starts at 0.
    psd[13] = 4;
    // A fourth channel needs its own entry in the table of row lengths. The table starts at byte
    // 40 with three two-byte entries, so the new one goes in at 46, and its 0 means that the row
    // has no data.
    psd.insert(psd.begin() + 46, {0, 0});
    ASSERT_TRUE(DecodePsd(psd.data(), psd.size(), image));
    // Alpha is 0 here, so removing the matte leaves the stored 10 and 20 as they are.
    EXPECT_EQ(image.bgra, (std::vector<uint8_t>{0, 0, 10, 0, 0, 0, 20, 0}));
}

// A header may claim 8000 x 6000 pixels (192 MB of work buffer) in a few
// bytes: such documents are refused before the buffer is made.
TEST(PsdImage, DataThatCannotHoldTheImageIsRefusedBeforeTheBufferIsMade)
{
    // 8000 x 6000, 3 channels, no sections; the compression and data follow.
    const std::vector<uint8_t> header = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0x17, 0x70, 0, 0,
                                         0x1F, 0x40, 0, 8, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    struct Case
    {
        const char* what;
        std::vector<uint8_t> tail;  // compression, then data
    };
    // Two bytes of compression kind, then a two-byte length for each of 6000 rows in 3 channels:
    // 36002 bytes. The table is complete, but its lengths are all 0.
    std::vector<uint8_t> emptyRows(2 + 2 * 3 * 6000, 0);  // a table of rows, and no row
    // Sets the low byte of the big-endian compression word, which selects PackBits.
    emptyRows[1] = 1;
    const Case cases[] = {
        {"raw, two bytes of pixels", {0, 0, 1, 2}},
        {"PackBits without its table of rows", {0, 1, 0, 2, 0x81, 7}},
        {"PackBits whose first row is missing", emptyRows},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> psd = header;
        psd.insert(psd.end(), c.tail.begin(), c.tail.end());
        PsdImage image;
        EXPECT_FALSE(DecodePsd(psd.data(), psd.size(), image)) << c.what;
        // Capacity is checked, not size: a vector that was filled and then cleared would have size
        // 0 but keep its memory.
        EXPECT_EQ(image.bgra.capacity(), 0u) << c.what;
    }
}

TEST(DleImage, RowRecordsMustLieInTheData)
{
    const std::vector<uint8_t> image = Words({4, 3, 0xFFFF, 8, 1, 1, 0x7FFF, 0xFEFE, 0xFFFF});
    int width, height;
    EXPECT_TRUE(ReadDleImage(image.data(), image.size(), width, height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 3);
    // Each proper prefix is refused, down to a cut inside the last word, so the closing 0xFFFF
    // must be there as well.
    for (size_t cut = 0; cut < image.size(); ++cut)
        EXPECT_FALSE(ReadDleImage(image.data(), cut, width, height)) << cut;
    // Width 8001 is one past the limit that the other image readers keep.
    const std::vector<uint8_t> tooWide = Words({8001, 1, 0xFFFF});
    EXPECT_FALSE(ReadDleImage(tooWide.data(), tooWide.size(), width, height));
}

}  // namespace
