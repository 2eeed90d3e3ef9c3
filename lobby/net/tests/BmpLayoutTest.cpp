#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "net/util/BmpLayout.h"

namespace {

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
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t table = colours != 0 ? colours : (bits <= 8 ? size_t{1} << bits : 0);
    const size_t offset = 14 + 40 + 4 * table;
    std::vector<uint8_t> file(offset + stride * static_cast<size_t>(height > 0 ? height : -height));
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<uint32_t>(file.size()));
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
        ASSERT_TRUE(ReadBmpLayout(file.data(), file.size(), layout)) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(14u, layout.infoOffset);
        EXPECT_EQ(c.infoSize, layout.infoSize);
        EXPECT_EQ(14 + c.infoSize, layout.bitsOffset);
        EXPECT_EQ(c.bitsSize, layout.bitsSize) << c.width << "x" << c.height << "x" << c.bits;
    }
}

TEST(BmpLayout, OtherFormsAndDamageAreRefused)
{
    using Change = std::function<void(std::vector<uint8_t>&)>;
    const struct Case
    {
        const char* what;
        Change change;
    } cases[] = {
        {"not BM", [](auto& f) { f[1] = 'A'; }},
        {"top-down rows", [](auto& f) { Put32(f, 22, static_cast<uint32_t>(-20)); }},
        {"zero width", [](auto& f) { Put32(f, 18, 0); }},
        {"too wide", [](auto& f) { Put32(f, 18, kBmpLayoutMaxSide + 1); }},
        {"too high", [](auto& f) { Put32(f, 22, kBmpLayoutMaxSide + 1); }},
        {"core header", [](auto& f) { Put32(f, 14, 12); }},
        {"V5 header", [](auto& f) { Put32(f, 14, 124); }},
        {"two planes", [](auto& f) { Put16(f, 26, 2); }},
        {"RLE", [](auto& f) { Put32(f, 30, 1); }},
        {"bit fields", [](auto& f) { Put32(f, 30, 3); }},
        {"12 bits", [](auto& f) { Put16(f, 28, 12); }},
        {"rows cut", [](auto& f) { f.pop_back(); }},
        {"rows far behind", [](auto& f) { Put32(f, 10, 0xFFFFFFF0u); }},
        {"rows inside the header", [](auto& f) { Put32(f, 10, 40); }},
        {"huge colour table", [](auto& f) { Put32(f, 46, 0x40000000u); }},
        {"header cut", [](auto& f) { f.resize(53); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = MakeBmp(60, 20, 24, 0);
        c.change(file);
        stBmpLayout layout;
        EXPECT_FALSE(ReadBmpLayout(file.data(), file.size(), layout)) << c.what;
    }
    std::vector<uint8_t> paletted = MakeBmp(4, 4, 4, 17);  // more colours than 4 bits name
    stBmpLayout layout;
    EXPECT_FALSE(ReadBmpLayout(paletted.data(), paletted.size(), layout));
    EXPECT_FALSE(ReadBmpLayout(nullptr, 0, layout));
}
