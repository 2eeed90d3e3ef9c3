/*
 * Builds small BMP, PNG, GIF and JPEG files in memory and checks which of them ReadPictureHead
 * accepts and what size it reports. The builders write fixed layouts through the Put helpers, so
 * the damage table can change single bytes by index; a change to a builder's layout moves those
 * indexes too. WholePictures feeds two tests: the complete files must give their form and size,
 * and the same files cut short at each length must give kNone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/util/BmpLayout.h"
#include "net/util/PictureHead.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutBig32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutLittle(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// A bottom-up 24-bit BMP with zero pixels.
Bytes Bmp(uint32_t width, uint32_t height)
{
    // Rows are padded to a multiple of 4, so a width of 5 gives 15 bytes stored as 16. The file
    // size below uses the same stride: 54 + 240 * 20 = 4854 for 80 x 20.
    const uint32_t stride = (width * 3 + 3) / 4 * 4;
    Bytes out;
    PutText(out, "BM");
    PutLittle(out, 54 + stride * height, 4);
    PutLittle(out, 0, 4);
    PutLittle(out, 54, 4);
    for (uint32_t field : {40u, width, height})
        PutLittle(out, field, 4);
    PutLittle(out, 1, 2);
    PutLittle(out, 24, 2);
    for (int i = 0; i < 6; ++i)
        PutLittle(out, 0, 4);
    out.resize(out.size() + stride * height);
    return out;
}

void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    // The length counts the data alone; the length, type and check value add 12 bytes to the
    // chunk.
    PutBig32(out, static_cast<uint32_t>(data.size()));
    PutText(out, type);
    out.insert(out.end(), data.begin(), data.end());
    PutBig32(out, 0);  // the check value, which the decoder reads
}

// A PNG's chunks: its header, the chunks between, its end.
Bytes Png(uint32_t width, uint32_t height, const std::vector<std::pair<const char*, Bytes>>& between)
{
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    PutBig32(header, width);
    PutBig32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    for (const auto& chunk : between)
        PutChunk(out, chunk.first, chunk.second);
    PutChunk(out, "IEND", {});
    return out;
}

Bytes Png(uint32_t width, uint32_t height)
{
    // Four bytes are too few to carry the pixels, so the picture is accepted on its chunks and not
    // by unpacking them.
    return Png(width, height, {{"IDAT", {0x78, 0x9C, 0x03, 0x00}}});
}

// A GIF of a screen with a two-colour table, a control extension and one
// image at the place, then the trailer.
Bytes Gif(uint16_t width, uint16_t height, uint16_t left = 0, uint16_t top = 0)
{
    Bytes out;
    PutText(out, "GIF89a");
    PutLittle(out, width, 2);
    PutLittle(out, height, 2);
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    out.insert(out.end(), {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
    // The image block starts at byte 27, after 13 bytes of signature and screen, 6 of colour table
    // and 8 of extension.
    out.push_back(0x2C);
    for (uint16_t field : {left, top, width, height})
        PutLittle(out, field, 2);
    out.insert(out.end(), {0, 2, 2, 0x44, 0x01, 0, 0x3B});
    return out;
}

// A baseline JPEG's markers: start, an application segment, the frame, the
// scan with a stuffed FF in its data, the end.
Bytes Jpeg(uint16_t width, uint16_t height)
{
    Bytes out = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16};
    PutText(out, "JFIF");
    out.insert(out.end(), {0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    out.insert(out.end(), {0xFF, 0xC0, 0, 11, 8});
    // A JPEG frame gives the height before the width, high byte first, the reverse of this
    // function's parameters.
    out.insert(out.end(), {static_cast<uint8_t>(height >> 8), static_cast<uint8_t>(height),
                           static_cast<uint8_t>(width >> 8), static_cast<uint8_t>(width), 1, 1, 0x11, 0});
    out.insert(out.end(), {0xFF, 0xDA, 0, 8, 1, 1, 0, 0, 0x3F, 0});
    // FF 00 is a stuffed data byte and FF D0 a restart marker; the search for the end has to pass
    // both to reach FF D9.
    out.insert(out.end(), {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56, 0xFF, 0xD9});
    return out;
}

stPictureHead Head(const Bytes& bytes, size_t size)
{
    return ReadPictureHead(bytes.data(), size);
}

struct WholeCase
{
    const char* what;
    Bytes bytes;
    PictureForm form;
    int32_t width, height;
};

std::vector<WholeCase> WholePictures()
{
    // The size of the GIF beyond its screen reaches to the image's far edges: 70 + 80 = 150 and 15
    // + 20 = 35.
    return {
        {"BMP", Bmp(80, 20), PictureForm::kBmp, 80, 20},
        {"PNG", Png(80, 20), PictureForm::kPng, 80, 20},
        {"GIF", Gif(80, 20), PictureForm::kGif, 80, 20},
        {"JPEG", Jpeg(80, 20), PictureForm::kJpeg, 80, 20},
        {"GIF image beyond its screen", Gif(80, 20, 70, 15), PictureForm::kGif, 150, 35},
        {"the widest PNG", Png(kBmpLayoutMaxSide, 1), PictureForm::kPng, kBmpLayoutMaxSide, 1},
    };
}

}  // namespace

TEST(PictureHead, WholePicturesGiveTheirFormAndSize)
{
    for (const WholeCase& c : WholePictures()) {
        const stPictureHead head = Head(c.bytes, c.bytes.size());
        EXPECT_EQ(c.form, head.form) << c.what;
        EXPECT_EQ(c.width, head.width) << c.what;
        EXPECT_EQ(c.height, head.height) << c.what;
    }
}

TEST(PictureHead, EveryCutOfAWholePictureIsRefused)
{
    for (const WholeCase& c : WholePictures()) {
        // The sizes run from 0 to one byte short of whole, so even a missing last pixel byte or
        // half an end marker must be refused.
        for (size_t size = 0; size < c.bytes.size(); ++size) {
            const stPictureHead head = Head(c.bytes, size);
            EXPECT_EQ(PictureForm::kNone, head.form) << c.what << " cut to " << size << " bytes";
            EXPECT_EQ(0, head.width + head.height) << c.what << " cut to " << size << " bytes";
        }
    }
}

TEST(PictureHead, DamageAndOtherDataAreRefused)
{
    using Change = std::function<void(Bytes&)>;
    // In the BMP, byte 18 starts the width (40 42 0F is 1,000,000) and 22 the height, where 200
    // rows need 48,000 bytes and 4,800 are there. In the PNG, 12 starts the first chunk's type and
    // 33 the IDAT length; with FF in all four length bytes, adding the chunk's other 12 in 32 bits
    // would wrap to 11.
    const struct Case
    {
        const char* what;
        Bytes bytes;
        // Null leaves the bytes as built. In the GIF, byte 10 holds the flags, where 0x87 asks for
        // 256 colours or 768 bytes, and 19 starts the extension. In the JPEG, 4 is the high byte
        // of the first segment's length and 21 the frame's marker: E1 makes it an application
        // segment, so the scan has no frame before it.
        Change change;
    } cases[] = {
        {"no signature", Bmp(4, 4), [](Bytes& b) { b[0] = 'X'; }},
        {"BMP claiming a million pixels a row", Bmp(4, 4), [](Bytes& b) { b[18] = 0x40, b[19] = 0x42, b[20] = 0x0F; }},
        {"BMP claiming more rows than it holds", Bmp(80, 20), [](Bytes& b) { b[22] = 200; }},
        {"PNG wider than the lobby takes", Png(kBmpLayoutMaxSide + 1, 1), nullptr},
        {"PNG of no rows", Png(80, 0), nullptr},
        {"PNG without pixels", Png(80, 20, {}), nullptr},
        {"PNG end chunk with data", Png(80, 20), [](Bytes& b) { b[b.size() - 9] = 4, b.insert(b.end() - 4, 4, 0); }},
        {"PNG whose first chunk is no header", Png(80, 20), [](Bytes& b) { b[12] = 'X'; }},
        {"PNG chunk longer than the file", Png(80, 20), [](Bytes& b) { b[33] = 0x7F; }},
        {"PNG chunk of the largest length", Png(80, 20), [](Bytes& b) { b[33] = b[34] = b[35] = b[36] = 0xFF; }},
        {"GIF without an image", Gif(80, 20), [](Bytes& b) { b.erase(b.begin() + 27, b.end() - 1); }},
        {"GIF with an unknown block", Gif(80, 20), [](Bytes& b) { b[19] = 0x99; }},
        {"GIF image past the widest", Gif(80, 20, kBmpLayoutMaxSide, 0), nullptr},
        {"GIF colour table past the end", Gif(80, 20), [](Bytes& b) { b[10] = 0x87; }},
        {"GIF of no pixels", Gif(0, 0), nullptr},
        {"JPEG wider than the lobby takes", Jpeg(kBmpLayoutMaxSide + 1, 1), nullptr},
        {"JPEG whose height comes later", Jpeg(80, 0), nullptr},
        {"JPEG scan before its frame", Jpeg(80, 20), [](Bytes& b) { b[21] = 0xE1; }},
        {"JPEG without its end", Jpeg(80, 20), [](Bytes& b) { b.back() = 0xD8; }},
        {"JPEG segment longer than the file", Jpeg(80, 20), [](Bytes& b) { b[4] = 0x7F; }},
        {"JPEG end before its scan", Jpeg(80, 20), [](Bytes& b) { b[21] = 0xD9; }},
        {"text", {'h', 't', 'm', 'l', '>'}, nullptr},
    };
    for (const Case& c : cases) {
        // The table is const, so the damage is done to a copy.
        Bytes bytes = c.bytes;
        if (c.change)
            c.change(bytes);
        EXPECT_EQ(PictureForm::kNone, Head(bytes, bytes.size()).form) << c.what;
    }
}
