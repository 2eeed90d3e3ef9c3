// The layout of a BMP file on any bytes. Rules: a plain file's parts lie
// inside the data, the rows behind the information, and the rows hold
// exactly the padded rows the header names; a file left to the system's
// loader has its pixels at an offset inside the data.
#include <cstdint>

#include "FuzzBytes.h"
#include "net/util/BmpLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    stBmpLayout layout;
    const BmpForm form = ReadBmpLayout(data, size, layout);
    if (form == BmpForm::kOther) {
        FUZZ_CHECK(size >= 54 || (size >= 26 && data[14] == 12));
        const uint32_t offset = data[10] | data[11] << 8 | data[12] << 16 | static_cast<uint32_t>(data[13]) << 24;
        FUZZ_CHECK(offset <= size);
    }
    if (form != BmpForm::kPlain)
        return 0;
    FUZZ_CHECK(layout.infoOffset == 14);
    FUZZ_CHECK(layout.infoSize >= 40 && layout.infoOffset + layout.infoSize <= layout.bitsOffset);
    FUZZ_CHECK(layout.bitsOffset <= size && layout.bitsSize <= size - layout.bitsOffset);
    const uint8_t* info = data + layout.infoOffset;
    const uint32_t width = info[4] | info[5] << 8 | info[6] << 16 | static_cast<uint32_t>(info[7]) << 24;
    const uint32_t height = info[8] | info[9] << 8 | info[10] << 16 | static_cast<uint32_t>(info[11]) << 24;
    const uint32_t bits = info[14] | info[15] << 8;
    FUZZ_CHECK(width >= 1 && width <= kBmpLayoutMaxSide && height >= 1 && height <= kBmpLayoutMaxSide);
    FUZZ_CHECK(layout.bitsSize == (uint64_t{width} * bits + 31) / 32 * 4 * height);
    return 0;
}
