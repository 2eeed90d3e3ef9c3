#include "net/util/BmpLayout.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;     // BITMAPCOREHEADER
constexpr uint32_t kInfoHeaderSize = 40;     // BITMAPINFOHEADER
constexpr uint32_t kLargestHeaderSize = 124; // BITMAPV5HEADER

// The compressions whose rows lie in the file as they are drawn; the
// others (run lengths, JPEG, PNG) name the length of their data.
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// The header fields every form has, as wide signed numbers.
struct BmpHeader
{
    uint32_t size = 0;
    int64_t width = 0;
    int64_t height = 0;  // negative: rows top-down
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t imageSize = 0;
    uint32_t coloursUsed = 0;

    bool Core() const { return size == kCoreHeaderSize; }
};

BmpHeader ReadHeader(const uint8_t* info, uint32_t size)
{
    BmpHeader header;
    header.size = size;
    if (header.Core()) {
        header.width = Read16(info + 4);
        header.height = Read16(info + 6);
        header.planes = Read16(info + 8);
        header.bitCount = Read16(info + 10);
        return header;
    }
    header.width = static_cast<int32_t>(Read32(info + 4));
    header.height = static_cast<int32_t>(Read32(info + 8));
    header.planes = Read16(info + 12);
    header.bitCount = Read16(info + 14);
    header.compression = Read32(info + 16);
    header.imageSize = Read32(info + 20);
    header.coloursUsed = Read32(info + 32);
    return header;
}

bool IsPlainBitCount(uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

BmpForm ReadBmpLayout(const uint8_t* data, size_t size, stBmpLayout& layout)
{
    if (!data || size < kFileHeaderSize + 4 || data[0] != 'B' || data[1] != 'M')
        return BmpForm::kDamaged;
    const uint32_t headerSize = Read32(data + kFileHeaderSize);
    if (headerSize != kCoreHeaderSize && (headerSize < kInfoHeaderSize || headerSize > kLargestHeaderSize))
        return BmpForm::kDamaged;
    if (headerSize > size - kFileHeaderSize)
        return BmpForm::kDamaged;
    const BmpHeader header = ReadHeader(data + kFileHeaderSize, headerSize);
    const int64_t rows = header.height < 0 ? -header.height : header.height;
    if (header.width < 1 || header.width > kBmpLayoutMaxSide || rows < 1 || rows > kBmpLayoutMaxSide)
        return BmpForm::kDamaged;

    // The plain header is followed by its colour masks, then the colour
    // table: three bytes an entry after the core header, four otherwise.
    uint64_t masks = 0;
    if (headerSize == kInfoHeaderSize && header.compression == kBitFields)
        masks = 12;
    else if (headerSize == kInfoHeaderSize && header.compression == kAlphaBitFields)
        masks = 16;
    const bool paletted = header.bitCount >= 1 && header.bitCount <= 8;
    const uint64_t fullTable = paletted ? uint64_t{1} << header.bitCount : 0;
    const uint64_t colours = header.coloursUsed != 0 ? header.coloursUsed : fullTable;
    const uint64_t tableEnd = kFileHeaderSize + headerSize + masks + colours * (header.Core() ? 3 : 4);
    const uint32_t bitsOffset = Read32(data + 10);
    if (tableEnd > bitsOffset || bitsOffset > size)
        return BmpForm::kDamaged;

    const uint64_t available = size - bitsOffset;
    const uint64_t stride = (static_cast<uint64_t>(header.width) * header.bitCount + 31) / 32 * 4;
    const uint64_t bitsSize = stride * static_cast<uint64_t>(rows);
    const bool rowsAsDrawn = header.compression == kRgb || header.compression == kBitFields ||
                             header.compression == kAlphaBitFields;
    if (rowsAsDrawn ? bitsSize > available : header.imageSize == 0 || header.imageSize > available)
        return BmpForm::kDamaged;

    // A paletted picture has at most 2^bits colours; a true-colour one may
    // carry a table too, which the system ignores for drawing.
    const uint64_t mostColours = paletted ? fullTable : 256;
    layout.width = static_cast<int32_t>(header.width);
    layout.height = static_cast<int32_t>(rows);
    if (headerSize != kInfoHeaderSize || header.planes != 1 || header.compression != kRgb || header.height < 0 ||
        !IsPlainBitCount(header.bitCount) || colours > mostColours)
        return BmpForm::kOther;
    layout.infoOffset = kFileHeaderSize;
    layout.infoSize = static_cast<size_t>(tableEnd - kFileHeaderSize);
    layout.bitsOffset = bitsOffset;
    layout.bitsSize = static_cast<size_t>(bitsSize);
    return BmpForm::kPlain;
}
