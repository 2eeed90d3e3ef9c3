#include "Image/PsdImage.h"

#include <algorithm>
#include <new>

#include "Image/ByteOrder.h"
#include "Image/PackedImage.h"

namespace engine::image {

namespace {

constexpr size_t kHeaderSize = 26;

// Reads forward through the document; every step checks what is left.
class Cursor
{
public:
    Cursor(const uint8_t* data, size_t size, size_t at) : m_data(data), m_size(size), m_at(at) {}

    size_t Left() const { return m_size - m_at; }
    bool Skip(unsigned long long n)
    {
        if (n > Left())
            return false;
        m_at += static_cast<size_t>(n);
        return true;
    }
    bool Be16(uint16_t& value)
    {
        if (Left() < 2)
            return false;
        value = image::Be16(m_data + m_at);
        m_at += 2;
        return true;
    }
    bool Be32(uint32_t& value)
    {
        if (Left() < 4)
            return false;
        value = image::Be32(m_data + m_at);
        m_at += 4;
        return true;
    }
    bool Byte(uint8_t& value)
    {
        if (Left() < 1)
            return false;
        value = m_data[m_at++];
        return true;
    }
    const uint8_t* Here() const { return m_data + m_at; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};

// Channel 0 (red) goes to byte 2 of each pixel, 1 to byte 1, 2 to byte 0,
// 3 (transparency) to byte 3.
constexpr int kChannelByte[4] = {2, 1, 0, 3};

enum class RowResult { Done, Stop, Short };

// One PackBits row of width bytes into every fourth byte from out; with
// out null the row is only checked.
RowResult UnpackRow(Cursor& in, uint8_t* out, int width)
{
    int left = width;
    while (left > 0)
    {
        uint8_t n;
        if (!in.Byte(n))
            return RowResult::Short;
        if (n == 128)
            return RowResult::Stop;
        if (n < 128)
        {
            const int count = n + 1;
            if (in.Left() < static_cast<size_t>(count))
                return RowResult::Short;
            const uint8_t* from = in.Here();
            const int kept = std::min(count, left);
            if (out)
                for (int i = 0; i < kept; ++i, out += 4)
                    *out = from[i];
            in.Skip(count);
            left -= kept;
        }
        else
        {
            uint8_t value;
            if (!in.Byte(value))
                return RowResult::Short;
            const int kept = std::min(257 - n, left);
            if (out)
                for (int i = 0; i < kept; ++i, out += 4)
                    *out = value;
            left -= kept;
        }
    }
    return RowResult::Done;
}

// The channels' rows into the image's buffer; with an empty buffer the
// data is only checked, so that a document whose data cannot hold its
// image is refused before the buffer is made.
bool ReadChannels(Cursor in, bool packBits, PsdImage& image)
{
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    const bool checkOnly = image.bgra.empty();
    auto rowOut = [&](int c, int y) {
        return checkOnly ? nullptr : image.bgra.data() + y * rowBytes + kChannelByte[c];
    };
    if (!packBits)
    {
        if (in.Left() / static_cast<size_t>(image.width) / image.height < static_cast<size_t>(image.channels))
            return false;
        for (int c = 0; c < image.channels && !checkOnly; ++c)
            for (int y = 0; y < image.height; ++y)
            {
                const uint8_t* from = in.Here();
                uint8_t* out = rowOut(c, y);
                for (int x = 0; x < image.width; ++x, out += 4)
                    *out = from[x];
                in.Skip(image.width);
            }
        return true;
    }
    // Each row starts where the table of row lengths puts it: encoders may
    // pad a row after its width bytes (ImageMagick adds a 128 to make the
    // length even), which must not be read as the next row's first run.
    const size_t rows = static_cast<size_t>(image.channels) * image.height;
    if (in.Left() < 2 * rows)
        return false;
    const uint8_t* table = in.Here();
    in.Skip(2 * rows);
    size_t rowStart = 0;
    for (int c = 0; c < image.channels; ++c)
        for (int y = 0; y < image.height; ++y)
        {
            Cursor row = in;
            if (!row.Skip(rowStart))
                return false;
            rowStart += image::Be16(table + 2 * (c * static_cast<size_t>(image.height) + y));
            switch (UnpackRow(row, rowOut(c, y), image.width))
            {
            case RowResult::Done:
                break;
            case RowResult::Stop:
                return true;
            case RowResult::Short:
                return false;
            }
        }
    return true;
}

}  // namespace

bool DecodePsd(const uint8_t* data, size_t size, PsdImage& image)
{
    if (!data || size < kHeaderSize || data[0] != '8' || data[1] != 'B' || data[2] != 'P' || data[3] != 'S' ||
        Be16(data + 4) != 1)
        return false;
    const int channels = Be16(data + 12);
    const uint32_t height = Be32(data + 14);
    const uint32_t width = Be32(data + 18);
    if ((channels != 3 && channels != 4) || Be16(data + 22) != 8 || Be16(data + 24) != 3 ||
        !InImageLimits(width, height))
        return false;

    Cursor in(data, size, kHeaderSize);
    for (int section = 0; section < 3; ++section)  // colour mode data, image resources, layers
    {
        uint32_t length;
        if (!in.Be32(length) || !in.Skip(length))
            return false;
    }
    uint16_t compression;
    if (!in.Be16(compression))
        return false;

    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.channels = channels;
    image.bgra.clear();
    if (!ReadChannels(in, compression != 0, image))
        return false;
    try
    {
        image.bgra.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (channels == 3)
        for (size_t i = 3; i < image.bgra.size(); i += 4)
            image.bgra[i] = 255;
    if (!ReadChannels(in, compression != 0, image))
        return false;

    if (channels == 4)
        for (size_t i = 0; i < image.bgra.size(); i += 4)
            for (int b = 0; b < 3; ++b)
                image.bgra[i + b] = Unmatte(image.bgra[i + b], image.bgra[i + 3]);
    return true;
}

}  // namespace engine::image
