/*
 * Checks the headers of 24-bit bitmaps and builds new ones. ReadBmp24 first has ReadBmpInfo fill
 * the fields, then tests that the rows fit the file. Reading and writing both take the row length
 * from BmpStride, so they agree on padding.
 */
#include "Image/BmpFormat.h"

#include "Image/ByteOrder.h"

namespace engine::image {

bool ReadBmpInfo(const uint8_t* data, size_t size, BmpInfo& info)
{
    if (!data || size < 30 || data[0] != 'B' || data[1] != 'M' || Le16(data + 28) != 24)
        return false;
    const int32_t width = static_cast<int32_t>(Le32(data + 18));
    const int32_t height = static_cast<int32_t>(Le32(data + 22));
    // A negative height, the mark of a top-down bitmap, is refused too.
    if (width <= 0 || height <= 0)
        return false;
    info.width = width;
    info.height = height;
    info.dataOffset = Le32(data + 10);
    info.stride = BmpStride(width);
    return true;
}

bool ReadBmp24(const uint8_t* data, size_t size, BmpInfo& info)
{
    if (!ReadBmpInfo(data, size, info) || info.dataOffset > size)
        return false;
    // In 64 bits: stride and height are each below 2^33.
    const unsigned long long rows = static_cast<unsigned long long>(info.stride) * info.height;
    // The subtraction cannot wrap, because an offset beyond size was refused above.
    return rows <= size - info.dataOffset;
}

std::vector<uint8_t> BmpHeader(int width, int height)
{
    std::vector<uint8_t> header(kBmpHeaderSize, 0);
    // Width 5 and height 2 give rows of 16 bytes and a file of 86.
    const size_t fileSize = kBmpHeaderSize + BmpStride(width) * static_cast<size_t>(height);
    header[0] = 'B';
    header[1] = 'M';
    PutLe32(&header[2], static_cast<uint32_t>(fileSize));
    PutLe32(&header[10], kBmpHeaderSize);
    PutLe32(&header[14], 40);
    PutLe32(&header[18], static_cast<uint32_t>(width));
    PutLe32(&header[22], static_cast<uint32_t>(height));
    PutLe16(&header[26], 1);
    PutLe16(&header[28], 24);
    return header;
}

}  // namespace engine::image
