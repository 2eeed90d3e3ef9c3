// The view manager's image files and data: BMP files read and written,
// PSD documents and DLE images from the packs.
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "Engine/AlphaSurface.h"
#include "Engine/DebugOut.h"
#include "Engine/DleSurface.h"
#include "Engine/ViewManage.h"
#include "Image/BmpFormat.h"
#include "Image/DleImage.h"
#include "Image/PsdImage.h"

using namespace engine::image;

namespace {

// Does not return, so the callers go on to use the file handle without a second check. The fixed
// text takes 22 characters and the NUL one, so up to 41 characters of the name are shown; a null
// name gives empty brackets.
[[noreturn]] void CannotOpenBmp(const char* file)
{
    // The message always had room for 64 bytes; longer names are cut.
    char message[64];
    std::snprintf(message, sizeof message, "Can't Open BMP file [%s]", file ? file : "");
    ENGINE_FATAL(message);
}

// Appends blocks of up to 64 KB until fread gives 0. That happens at the end of the file and on a
// read error alike, so ferror decides the result. An empty file is a success with no bytes.
bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& bytes)
{
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    return !std::ferror(file);
}

// Closes the file on every way out of the function that holds it. A unique_ptr does not call its
// deleter for null, so a failed fopen never reaches fclose.
struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void SetWholeClip(SURFACE* surface)
{
    surface->SetClipper(RECT{0, 0, surface->GetWidth(), surface->GetHeight()});
}

}  // namespace

// Sets width and height only when it returns rows, so callers must test the pointer before they
// read the size. The caller owns the buffer and frees it with delete[].
unsigned char* CVIEWMANAGE::LoadBMP(const char* file, int& width, int& height)
{
    FilePtr in(file ? std::fopen(file, "rb") : nullptr);
    if (!in)
        CannotOpenBmp(file);
    std::vector<uint8_t> bytes;
    BmpInfo info;
    if (!ReadWholeFile(in.get(), bytes) || !ReadBmp24(bytes.data(), bytes.size(), info))
        return nullptr;
    auto* rows = new (std::nothrow) unsigned char[info.PixelBytes()];
    if (!rows)
        return nullptr;
    std::memcpy(rows, bytes.data() + info.dataOffset, info.PixelBytes());
    width = info.width;
    height = info.height;
    return rows;
}

// Run-length styles are made in two steps: this method calls itself for a DIB, then RunLengthOf
// converts it. The temporary DIB is destroyed on return, and a null one passes through as null.
SURFACE* CVIEWMANAGE::LoadBMP(const char* file, SURFACE_STYLE style)
{
    if (style != SURFACE_STYLE_DIB && style != SURFACE_STYLE_RLE && style != SURFACE_STYLE_ALPHA &&
        style != SURFACE_STYLE_RLEMASK)
        return nullptr;
    if (style == SURFACE_STYLE_RLE || style == SURFACE_STYLE_RLEMASK)
    {
        std::unique_ptr<SURFACE> pixels(LoadBMP(file, SURFACE_STYLE_DIB));
        return RunLengthOf(pixels.get(), style);
    }

    int width, height;
    std::unique_ptr<unsigned char[]> rows(LoadBMP(file, width, height));
    if (!rows)
        return nullptr;
    std::unique_ptr<SURFACE> surface(CreateSurface(width, height, style));
    const size_t stride = BmpStride(width);
    // The rows are stored bottom-up, so stored row r belongs at height - 1 - r: with a height of
    // 3, row 0 goes to y = 2 and row 2 to y = 0.
    for (int r = 0; r < height; ++r)
    {
        const unsigned char* row = rows.get() + stride * r;
        for (int x = 0; x < width; ++x)
            surface->SetPixel(x, height - 1 - r, BmpPixel(row + 3 * x));
    }
    if (style != SURFACE_STYLE_ALPHA)
        return surface.release();

    // The transparency: the blue channel of "a_" and the file name, at
    // least the colour's size, aligned at the top left.
    const std::string alphaFile = std::string("a_") + file;
    // The second file goes through the same loader, so one that cannot be opened is fatal, while a
    // damaged or smaller one gives null and frees the colour surface.
    int alphaWidth, alphaHeight;
    std::unique_ptr<unsigned char[]> alphaRows(LoadBMP(alphaFile.c_str(), alphaWidth, alphaHeight));
    if (!alphaRows || alphaWidth < width || alphaHeight < height)
        return nullptr;
    auto* alpha = static_cast<ALPHASURFACE*>(surface.get());
    const size_t alphaStride = BmpStride(alphaWidth);
    for (int y = 0; y < height; ++y)
    {
        // Counting from the alpha image's own height keeps the tops aligned: with 10 alpha rows, y
        // = 0 reads stored row 9 even if the colour image is shorter.
        const unsigned char* row = alphaRows.get() + alphaStride * (alphaHeight - 1 - y);
        // Blue is the first of a pixel's three bytes. The shift brings 0..255 to the 0..31 scale
        // of the transparency: 255 gives 31, 128 gives 16.
        for (int x = 0; x < width; ++x)
            alpha->PutAlphaPixel(x, y, static_cast<char>(row[3 * x] >> 3));
    }
    return surface.release();
}

int CVIEWMANAGE::SaveBMP(SURFACE* surface, const char* file)
{
    // Tested before the file is opened, so a null surface neither creates nor empties a file.
    if (!surface)
        return 0;
    FilePtr out(file ? std::fopen(file, "wb") : nullptr);
    if (!out)
        CannotOpenBmp(file);
    const int width = surface->GetWidth();
    const int height = surface->GetHeight();
    std::vector<uint8_t> bytes = BmpHeader(width, height);
    // One buffer serves all rows. It starts as zeros, which gives the padding after the last pixel
    // a defined value.
    std::vector<uint8_t> row(BmpStride(width), 0);
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = 0; x < width; ++x)
            BmpBytes(surface->GetPixel(x, y), &row[3 * x]);
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out.get());
    return 1;
}

SURFACE* CVIEWMANAGE::LoadPSD(unsigned char* data, SURFACE_STYLE style)
{
    return LoadPSD(data, std::numeric_limits<size_t>::max(), style);
}

SURFACE* CVIEWMANAGE::LoadPSD(const unsigned char* data, size_t length, SURFACE_STYLE style)
{
    // Both styles accepted here are written through an ALPHASURFACE pointer below, so a further
    // style must support that cast as well.
    if (style != SURFACE_STYLE_ALPHA && style != SURFACE_STYLE_DOUBLEALPHA)
        return nullptr;
    PsdImage image;
    if (!DecodePsd(data, length, image))
        return nullptr;
    SURFACE* surface = CreateSurface(image.width, image.height, style);
    auto* alpha = static_cast<ALPHASURFACE*>(surface);
    auto* block = static_cast<SURFACE_BITMAP*>(surface->GetBitmap());
    const uint8_t* pixel = image.bgra.data();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x, pixel += 4)
        {
            // Packs 8-bit channels into 5-5-5: red in bits 10 to 14, green in 5 to 9, blue in 0 to
            // 4. Red 255, green 128 and blue 8 give 0x7C00 | 0x0200 | 0x0001 = 0x7E01.
            block->pRows[y][x] = static_cast<uint16_t>((pixel[2] & 0xF8) << 7 | (pixel[1] & 0xF8) << 2 | pixel[0] >> 3);
            alpha->PutAlphaPixel(x, y, static_cast<char>(pixel[3] >> 3));
        }
    SetWholeClip(surface);
    return surface;
}

SURFACE* CVIEWMANAGE::LoadDLE(unsigned char* data)
{
    return LoadDLE(data, std::numeric_limits<size_t>::max());
}

SURFACE* CVIEWMANAGE::LoadDLE(const unsigned char* data, size_t length)
{
    int width, height;
    if (!ReadDleImage(data, length, width, height))
        return nullptr;
    auto* surface = new DLESURFACE(width, height);
    // The rows were checked to lie inside the data; the surface only reads.
    surface->Initialize(const_cast<unsigned char*>(data) + 4);
    // CreateSurface sets the owner of the surfaces it makes. It has no case for DLE, so this
    // surface is built directly and needs its owner set here.
    surface->m_pOwner = this;
    SetWholeClip(surface);
    return surface;
}
