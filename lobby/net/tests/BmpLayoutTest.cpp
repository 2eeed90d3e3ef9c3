/*
 * Builds small BMP files in memory and checks whether ReadBmpLayout calls them plain, other or
 * damaged, and where it finds the parts of the plain ones. MakeBmp lays out a sound file, writing
 * its header fields through Put16 and Put32. The first test compares the reported offsets and
 * sizes with values worked out by hand. The second starts each table case from the same 60 x 20
 * file at 24 bits, applies one change and checks the resulting form, then tries an oversized
 * colour table and no data at all.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "net/util/BmpLayout.h"

namespace {

// Low byte first, as BMP files store numbers, whatever the machine's own order. The vector must
// already reach at + 4: nothing is grown or checked here.
void Put32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put16(std::vector<uint8_t>& file, size_t at, uint16_t value)
{
    file[at] = static_cast<uint8_t>(value);
    file[at + 1] = static_cast<uint8_t>(value >> 8);
}

// A bottom-up BI_RGB file of the size and depth with the colour count (0:
// the full table of a paletted depth) and its rows right behind the table.
std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, uint32_t colours)
{
    // Bits rounded up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, so 12 bytes a row.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t table = colours != 0 ? colours : (bits <= 8 ? size_t{1} << bits : 0);
    const size_t offset = 14 + 40 + 4 * table;
    // The vector starts zeroed, so fields not written below stay 0, among them the compression at
    // 30 (BI_RGB) and the data length at 34. A negative height counts by its size.
    std::vector<uint8_t> file(offset + stride * static_cast<size_t>(height > 0 ? height : -height));
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
    // Counted from the start of the file, colour table included: 54 without a table, 1078 with 256
    // colours.
    Put32(file, 10, static_cast<uint32_t>(offset));
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<uint32_t>(width));
    Put32(file, 22, static_cast<uint32_t>(height));
    Put16(file, 26, 1);
    Put16(file, 28, bits);
    Put32(file, 46, colours);
    return file;
}

}  // namespace

TEST(BmpLayout, PlainFilesGiveTheirParts)
{
    // infoSize is the header with its colour table, bitsSize the padded rows. For 9 x 3 at 4 bits:
    // 40 + 16 * 4 = 104, and 36 bits a row round up to 8 bytes, three times.
    struct Case
    {
        int32_t width, height;
        uint16_t bits;
        uint32_t colours;
        size_t infoSize, bitsSize;
    } cases[] = {
        {60, 20, 24, 0, 40, 180 * 20},    // rows padded to 4 bytes: 180
        {3, 2, 24, 0, 40, 12 * 2},
        {16, 16, 8, 256, 40 + 1024, 16 * 16},
        {5, 1, 8, 0, 40 + 1024, 8},       // no count: the full table
        {9, 3, 4, 16, 40 + 64, 8 * 3},
        {33, 2, 1, 2, 40 + 8, 8 * 2},
        {7, 7, 32, 0, 40, 28 * 7},
        {3, 1, 16, 0, 40, 8},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = MakeBmp(c.width, c.height, c.bits, c.colours);
        stBmpLayout layout;
        // Stops the test on another form, since the parts checked below are expected of plain
        // files only.
        ASSERT_EQ(BmpForm::kPlain, ReadBmpLayout(file.data(), file.size(), layout)) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(14u, layout.infoOffset);
        EXPECT_EQ(c.infoSize, layout.infoSize);
        EXPECT_EQ(14 + c.infoSize, layout.bitsOffset);
        EXPECT_EQ(c.bitsSize, layout.bitsSize) << c.width << "x" << c.height << "x" << c.bits;
    }
}

TEST(BmpLayout, OtherFormsGoOnDamageStopsHere)
{
    using Change = std::function<void(std::vector<uint8_t>&)>;
    const auto withHeader = [](uint32_t headerSize) {
        // The 40-byte header moved back by the extra bytes; a core header
        // keeps 16-bit sizes and three-byte colours.
        return [headerSize](std::vector<uint8_t>& f) {
            const uint32_t offset = 14 + headerSize;
            if (headerSize == 12) {
                // The file is built anew, so "BM" must be written again. 60 pixels of three bytes
                // are 180, already a multiple of 4, so the rows need no padding.
                f.assign(14 + 12 + 60 * 3 * 20, 0);
                f[0] = 'B', f[1] = 'M';
                Put16(f, 18, 60), Put16(f, 20, 20), Put16(f, 22, 1), Put16(f, 24, 24);
            } else {
                // Byte 54 is where the 40-byte header ends. For a 108-byte header 68 bytes go in,
                // and the rows move from 54 to 122, which is 14 + 108.
                f.insert(f.begin() + 54, headerSize - 40, 0);
            }
            Put32(f, 14, headerSize);
            Put32(f, 10, offset);
        };
    };
    const auto compressed = [](uint32_t compression, uint16_t bits, uint32_t length) {
        return [=](std::vector<uint8_t>& f) {
            // The starting file has 24 bits and no table. At 8 bits 4 << 8 = 1024 bytes are put in
            // and the data moves to 1078; without them the table would overlap it. Depth 0, used
            // for an embedded PNG or JPEG, gets no table.
            if (bits >= 1 && bits <= 8) {  // the full colour table before the data
                const uint32_t table = 4u << bits;
                f.insert(f.begin() + 54, table, 0);
                Put32(f, 10, 54 + table);
            }
            Put16(f, 28, bits);
            Put32(f, 30, compression);
            // The 3600 bytes of the old rows stand in for the compressed data: a length of 3600
            // just fits, 3601 is one too many.
            Put32(f, 34, length);
        };
    };
    // Several cases sit on a limit. Height 0x80000000 is the lowest 32-bit signed number and has
    // no positive counterpart. 0x40000000 colours of 4 bytes make a product that wraps to 0 in 32
    // bits. Bit fields need 12 bytes of masks, so rows at 66 leave room for them and rows at 54 do
    // not.
    const struct Case
    {
        const char* what;
        Change change;
        BmpForm form;
    } cases[] = {
        // Forms for the system's loader, every part inside the file.
        {"top-down rows", [](auto& f) { Put32(f, 22, static_cast<uint32_t>(-20)); }, BmpForm::kOther},
        {"core header", withHeader(12), BmpForm::kOther},
        {"V4 header", withHeader(108), BmpForm::kOther},
        {"V5 header", withHeader(124), BmpForm::kOther},
        {"two planes", [](auto& f) { Put16(f, 26, 2); }, BmpForm::kOther},
        {"RLE", compressed(1, 8, 100), BmpForm::kOther},
        {"PNG inside", compressed(5, 0, 3600), BmpForm::kOther},
        {"bit fields", [](auto& f) { Put32(f, 30, 3), Put32(f, 10, 66), f.resize(f.size() + 12); }, BmpForm::kOther},
        {"12 bits", [](auto& f) { Put16(f, 28, 12); }, BmpForm::kOther},
        // Damage: no loader may see these.
        {"not BM", [](auto& f) { f[1] = 'A'; }, BmpForm::kDamaged},
        {"zero width", [](auto& f) { Put32(f, 18, 0); }, BmpForm::kDamaged},
        {"zero height", [](auto& f) { Put32(f, 22, 0); }, BmpForm::kDamaged},
        {"too wide", [](auto& f) { Put32(f, 18, kBmpLayoutMaxSide + 1); }, BmpForm::kDamaged},
        {"too high", [](auto& f) { Put32(f, 22, kBmpLayoutMaxSide + 1); }, BmpForm::kDamaged},
        {"too high top-down", [](auto& f) { Put32(f, 22, 0x80000000u); }, BmpForm::kDamaged},
        {"rows cut", [](auto& f) { f.pop_back(); }, BmpForm::kDamaged},
        {"rows cut top-down", [](auto& f) { Put32(f, 22, static_cast<uint32_t>(-20)), f.pop_back(); },
         BmpForm::kDamaged},
        {"rows far behind", [](auto& f) { Put32(f, 10, 0xFFFFFFF0u); }, BmpForm::kDamaged},
        {"rows at the last offset", [](auto& f) { Put32(f, 10, 0xFFFFFFFFu); }, BmpForm::kDamaged},
        {"rows inside the header", [](auto& f) { Put32(f, 10, 40); }, BmpForm::kDamaged},
        {"no rows offset", [](auto& f) { Put32(f, 10, 0); }, BmpForm::kDamaged},
        {"huge colour table", [](auto& f) { Put32(f, 46, 0x40000000u); }, BmpForm::kDamaged},
        {"colour table over the rows", [](auto& f) { Put32(f, 46, 2); }, BmpForm::kDamaged},
        {"header cut", [](auto& f) { f.resize(53); }, BmpForm::kDamaged},
        {"header size unknown", [](auto& f) { Put32(f, 14, 200); }, BmpForm::kDamaged},
        {"header longer than the file", [](auto& f) { Put32(f, 14, 124), f.resize(100); }, BmpForm::kDamaged},
        {"V5 header over the rows", [](auto& f) { Put32(f, 14, 124); }, BmpForm::kDamaged},
        {"bit fields without their masks", [](auto& f) { Put32(f, 30, 3); }, BmpForm::kDamaged},
        {"RLE past the end", compressed(1, 8, 3601), BmpForm::kDamaged},
        {"RLE without its length", compressed(1, 8, 0), BmpForm::kDamaged},
        {"JPEG past the end", compressed(4, 0, 0xFFFFFFFFu), BmpForm::kDamaged},
    };
    for (const Case& c : cases) {
        // A new file for each case, so changes never add up. It has 54 + 3600 = 3654 bytes and
        // ends with its last row, which is why losing one byte is already damage.
        std::vector<uint8_t> file = MakeBmp(60, 20, 24, 0);
        c.change(file);
        stBmpLayout layout;
        EXPECT_EQ(c.form, ReadBmpLayout(file.data(), file.size(), layout)) << c.what;
    }
    // MakeBmp leaves room for all 17 entries before the rows, so nothing overlaps and the form is
    // other, not damaged.
    std::vector<uint8_t> paletted = MakeBmp(4, 4, 4, 17);  // more colours than 4 bits name
    stBmpLayout layout;
    EXPECT_EQ(BmpForm::kOther, ReadBmpLayout(paletted.data(), paletted.size(), layout));
    EXPECT_EQ(BmpForm::kDamaged, ReadBmpLayout(nullptr, 0, layout));
}
