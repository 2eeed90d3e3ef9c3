/*
 * Converts 24-bit BMP files into packed images or into smaller BMPs, and edits packed images or
 * stamps them onto surfaces. AddBmpToPack loads a file through ReadBmpFile, has PackBmp turn its
 * rows into command words and hands those to the pack. PartitionBmp loads two files the same way
 * and overwrites the template's pixels once per cell. The tools that take a packed image give
 * WalkPacked a callback for each run, whose return value decides whether the walk goes on.
 */
#include "Image/ImageUtility.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "Engine/ErrorBox.h"
#include "Image/BmpFormat.h"
#include "Image/PackedWalk.h"
#include "Pack/QRes.h"

using namespace engine::image;

// Expands to two arguments, for the %s and %ld of a message; as a macro it reports the line it is
// used on.
#define UTILITY_WHERE __FILE_NAME__, static_cast<long>(__LINE__)

namespace {

constexpr unsigned short kMarkRed = 0x7C00;
constexpr unsigned short kMarkGreen = 0x03E0;
constexpr unsigned short kMarkBlue = 0x001F;
constexpr unsigned short kMarkOther = 0x7FE0;
constexpr unsigned short kWhite = 0x7FFF;
constexpr unsigned short kBmpTransparent = 0x7C1F;  // magenta reduced to 5 bits
constexpr unsigned kMaxRun = 0xFFF;
// A fill takes two words, and splitting a copy around it adds one more command, so three equal
// pixels break even. A B B C is 5 words as one copy but would be 6 with the pair as a fill.
constexpr int kMinFillRun = 3;
constexpr int kCellNumbers = 100000;

// A whole 24-bit BMP file in memory; false (without a message) when it is
// anything else or its rows are not all there.
bool ReadBmpFile(std::FILE* file, std::vector<uint8_t>& bytes, BmpInfo& info)
{
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread gives 0 both at the end of the file and on an error, so ferror has to tell them apart.
    // Sizes above 0xFFFF are refused because a packed image keeps its width and height in 16-bit
    // words.
    return !std::ferror(file) && ReadBmp24(bytes.data(), bytes.size(), info) && info.width <= 0xFFFF &&
           info.height <= 0xFFFF;
}

struct FileCloser
{
    // unique_ptr calls this only for a non-null pointer, so a failed fopen needs no special case.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Commands of up to 4095 columns each.
void PutCommand(std::vector<unsigned short>& out, PackedOp op, size_t count)
{
    // Skips add up, so 5000 can be written as 4095 and 905. Exactly 4095 stays one command, and 0
    // writes nothing.
    for (; count > kMaxRun; count -= kMaxRun)
        out.push_back(PackedWord(op, kMaxRun));
    if (count > 0)
        out.push_back(PackedWord(op, static_cast<unsigned>(count)));
}

// An opaque run: stretches of 3 or more equal pixels become fill commands,
// the pixels between them copy commands.
void PutOpaqueRun(std::vector<unsigned short>& out, const unsigned short* pixels, size_t count)
{
    // First pixel not yet written. Short repeats stay pending here and only a fill moves it on: A
    // A B C C C C gives a copy of 3 (A A B), then a fill of 4.
    size_t literalStart = 0;
    auto flushLiteral = [&](size_t end) {
        for (size_t at = literalStart; at < end;)
        {
            const size_t n = std::min<size_t>(end - at, kMaxRun);
            out.push_back(PackedWord(kPackedCopy, static_cast<unsigned>(n)));
            out.insert(out.end(), pixels + at, pixels + at + n);
            at += n;
        }
    };
    size_t i = 0;
    while (i < count)
    {
        size_t same = 1;
        while (i + same < count && pixels[i + same] == pixels[i])
            ++same;
        if (same >= kMinFillRun)
        {
            flushLiteral(i);
            for (size_t left = same; left > 0;)
            {
                const size_t n = std::min<size_t>(left, kMaxRun);
                out.push_back(PackedWord(kPackedFill, static_cast<unsigned>(n)));
                out.push_back(pixels[i]);
                left -= n;
            }
            literalStart = i + same;
        }
        i += same;
    }
    // Writes what follows the last fill; nothing when the run ended with one, since literalStart
    // then equals count.
    flushLiteral(count);
}

// The packed image of a BMP file's rows: transparent rows gathered into
// row skips (none at the end), each other row as its runs and a row end.
std::vector<unsigned short> PackBmp(const uint8_t* rows, const BmpInfo& info)
{
    std::vector<unsigned short> out{static_cast<unsigned short>(info.width), static_cast<unsigned short>(info.height)};
    std::vector<unsigned short> line(info.width);
    size_t transparentRows = 0;
    for (int y = 0; y < info.height; ++y)
    {
        // Rows are stored bottom up, so image row 0 is read from the last stored row.
        const uint8_t* row = rows + info.stride * (info.height - 1 - y);
        bool empty = true;
        for (int x = 0; x < info.width; ++x)
        {
            const uint8_t* bgr = row + 3 * x;
            line[x] = static_cast<unsigned short>((bgr[2] >> 3) << 10 | (bgr[1] >> 3) << 5 | (bgr[0] >> 3));
            // Compared after the reduction to 5 bits, so close shades count as transparent too:
            // red 250, green 5, blue 255 also gives 0x7C1F.
            empty = empty && line[x] == kBmpTransparent;
        }
        if (empty)
        {
            ++transparentRows;
            continue;
        }
        // Row skips are written only at the start of a row. That keeps both readers in step, since
        // WalkPacked keeps the column on this command while DecodePackedImage sets it to 0.
        PutCommand(out, kPackedSkipRows, transparentRows);
        transparentRows = 0;
        for (int x = 0; x < info.width;)
        {
            const bool transparent = line[x] == kBmpTransparent;
            int end = x;
            while (end < info.width && (line[end] == kBmpTransparent) == transparent)
                ++end;
            if (transparent)
                PutCommand(out, kPackedSkip, end - x);
            else
                PutOpaqueRun(out, line.data() + x, end - x);
            x = end;
        }
        out.push_back(PackedWord(kPackedNextRow, 0));
    }
    // Both readers stop here, and WalkPacked has no other bound. Transparent rows still counted at
    // this point are dropped, so a wholly transparent image is just its size and this word.
    out.push_back(PackedWord(kPackedEnd, 0));
    return out;
}

unsigned Channel(unsigned short p, int shift) { return (p >> shift) & 0x1F; }

}  // namespace

void Color16To15(unsigned short* image)
{
    if (!image)
        return;
    WalkPacked(image, 0, 0, [](const PackedRun& run) {
        // A fill run owns a single pixel word whatever its count; going on to count would rewrite
        // the commands behind it.
        for (int i = 0; i < (run.fill ? 1 : run.count); ++i)
        {
            const unsigned short p = run.pixels[i];
            // Red and green move down one bit, green losing its lowest, and blue stays: 0x07E0
            // becomes 0x03E0. A second pass would shift again (0x7FFF to 0x3FFF), so an image must
            // be converted only once.
            run.pixels[i] = static_cast<unsigned short>(((p >> 1) & 0x7FE0) | (p & 0x1F));
        }
        return true;
    });
}

bool MarkMix(SURFACE* dst, unsigned short* mark, SURFACE* red, SURFACE* green, SURFACE* blue, SURFACE* other)
{
    if (!dst || !mark || !red || !green || !blue || !other)
        return false;
    return WalkPacked(mark, 0, 0, [&](const PackedRun& run) {
        for (int i = 0; i < run.count; ++i)
        {
            const int x = run.x + i;
            const unsigned short m = run.fill ? run.pixels[0] : run.pixels[i];
            // A mark colour outside the four takes the other texture in a fill run, but white in a
            // copy run.
            SURFACE* texture = m == kMarkRed     ? red
                               : m == kMarkGreen ? green
                               : m == kMarkBlue  ? blue
                               : run.fill || m == kMarkOther ? other
                                                             : nullptr;
            const unsigned short s = texture ? texture->GetPixel(x, run.y).GetColor() : kWhite;
            // The shade is 0 to 31 but is divided by 32 below, so full white under shade 31 gives
            // 31 * 31 / 32 = 30 per channel, and shade 0 gives black.
            const unsigned k = dst->GetPixel(x, run.y) & 0x1F;
            dst->SetPixel(x, run.y,
                          static_cast<unsigned short>((Channel(s, 10) * k / 32) << 10 | (Channel(s, 5) * k / 32) << 5 |
                                                      Channel(s, 0) * k / 32));
        }
        return true;
    });
}

bool Burrow(SURFACE* dst, unsigned short* image, int x, int y)
{
    if (!dst || !image || x < 0 || y < 0 || x >= dst->GetWidth() || y > dst->GetHeight())
        return false;
    return WalkPacked(image, x, y, [&](const PackedRun& run) {
        for (int i = 0; i < run.count; ++i)
        {
            const int at = run.x + i;
            const unsigned short p = run.fill ? run.pixels[0] : run.pixels[i];
            // A 0 in a copy run writes the key whatever is there. Other pixels are painted only
            // where dst is not the key yet, so holes, old or just cut, stay open.
            if (!run.fill && p == 0)
                dst->SetPixel(at, run.y, COLOR_KEY);
            else if (dst->GetPixel(at, run.y) != COLOR_KEY)
                dst->SetPixel(at, run.y, p == 0 ? COLOR_KEY : p);
        }
        return true;
    });
}

bool ImagePointed(unsigned short* image, int, int x, int y)
{
    if (!image || x < 0 || y < 0 || x > image[0] || y > image[1])
        return false;
    bool pointed = false;
    WalkPacked(image, 0, 0, [&](const PackedRun& run) {
        // Returning false on a hit ends the walk early, so the answer is kept in pointed and not
        // taken from WalkPacked's result.
        pointed = run.y == y && run.x <= x && x <= run.x + run.count;
        return !pointed;
    });
    return pointed;
}

bool AddBmpToPack(const char* path, QRES* res, char* id, char* pack, char* extra)
{
    FilePtr file(path ? std::fopen(path, "rb") : nullptr);
    if (!file)
    {
        ErrorBox("Open bmp file failed! %s %ld", UTILITY_WHERE);
        return false;
    }
    if (!res)
    {
        ErrorBox("QRES object is null! %s %ld", UTILITY_WHERE);
        return false;
    }
    std::vector<uint8_t> bytes;
    BmpInfo info;
    std::vector<unsigned short> image;
    // Loading and packing both grow vectors; running out of memory becomes a false result and does
    // not reach the caller as an exception.
    try
    {
        if (!ReadBmpFile(file.get(), bytes, info))
            return false;
        image = PackBmp(bytes.data() + info.dataOffset, info);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    // The length is in bytes, two per word: a 1 by 1 opaque image is two size words, a copy and
    // its pixel, a row end and the end, so 12 bytes.
    res->AddDataToPack(reinterpret_cast<unsigned char*>(image.data()), static_cast<long>(image.size() * 2), id, pack,
                       extra);
    return true;
}

int PartitionBmp(const char* bmpPath, const char* templatePath, const char* prefix)
{
    FilePtr bmpFile(bmpPath ? std::fopen(bmpPath, "rb") : nullptr);
    if (!bmpFile)
    {
        ErrorBox("Open bmp file failed! PartitionBmp");
        return 0;
    }
    std::vector<uint8_t> bmp;
    BmpInfo image;
    if (!ReadBmpFile(bmpFile.get(), bmp, image))
        return 0;
    FilePtr templateFile(templatePath ? std::fopen(templatePath, "rb") : nullptr);
    if (!templateFile)
    {
        ErrorBox("Open template file failed! PartitionBmp");
        return 0;
    }
    // The template's whole file doubles as the output buffer: each cell replaces its pixels, while
    // the headers are written out unchanged.
    std::vector<uint8_t> cell;
    BmpInfo cellInfo;
    if (!ReadBmpFile(templateFile.get(), cell, cellInfo))
        return 0;
    const int cellWidth = cellInfo.width;
    const int cellHeight = cellInfo.height;
    if (image.height % cellHeight != 0 || image.width % cellWidth != 0)
        return 0;

    int counter = 0;
    // Cells are numbered left to right, then down: a 64 by 64 image with a 32 by 32 template puts
    // number 2 at left 0, top 32.
    for (int top = 0; top < image.height; top += cellHeight)
        for (int left = 0; left < image.width; left += cellWidth)
        {
            char name[1024];
            std::snprintf(name, sizeof name, "%sC%05d.BMP", prefix ? prefix : "", counter);
            FilePtr out(std::fopen(name, "wb"));
            if (!out)
            {
                ErrorBox("Create CellBmp file failed! PartitionBmp");
                return counter;
            }
            counter = (counter + 1) % kCellNumbers;
            // Image row top + i is stored at file row height - 1 - top - i;
            // the cell's row i at its own file row cellHeight - 1 - i.
            for (int i = 0; i < cellHeight; ++i)
            {
                const uint8_t* from =
                    bmp.data() + image.dataOffset + image.stride * (image.height - 1 - top - i) + 3 * left;
                uint8_t* to = cell.data() + cellInfo.dataOffset + cellInfo.stride * (cellHeight - 1 - i);
                // Copies pixel bytes only, so any padding at the end of a row remains the
                // template's.
                std::copy(from, from + 3 * cellWidth, to);
            }
            std::fwrite(cell.data(), 1, cell.size(), out.get());
        }
    return counter;
}
