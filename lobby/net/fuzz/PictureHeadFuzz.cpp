// What a picture file holds, on any bytes. Rules: a picture that passes
// has the signature of its form and sides of 1 to the largest; its size is
// the same for every longer run of the same bytes; and the shortest run of
// its bytes that passes ends with the form's last part (a plain BMP's last
// row, a PNG's end chunk, a GIF's trailer, a JPEG's end marker): a picture
// cut before its end never passes.
#include <cstdint>
#include <cstring>

#include "FuzzBytes.h"
#include "net/util/BmpLayout.h"
#include "net/util/PictureHead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const stPictureHead head = ReadPictureHead(data, size);
    if (head.form == PictureForm::kNone) {
        FUZZ_CHECK(head.width == 0 && head.height == 0);
        return 0;
    }
    FUZZ_CHECK(head.width >= 1 && head.width <= kBmpLayoutMaxSide);
    FUZZ_CHECK(head.height >= 1 && head.height <= kBmpLayoutMaxSide);

    // Passing only grows with the run's length: the shortest run that
    // passes, by halving.
    size_t refused = 0, passed = size;
    while (passed - refused > 1) {
        const size_t middle = refused + (passed - refused) / 2;
        (ReadPictureHead(data, middle).form == PictureForm::kNone ? refused : passed) = middle;
    }
    const stPictureHead shortest = ReadPictureHead(data, passed);
    FUZZ_CHECK(shortest.form == head.form && shortest.width == head.width && shortest.height == head.height);
    FUZZ_CHECK(ReadPictureHead(data, passed - 1).form == PictureForm::kNone);

    const uint8_t* end = data + passed;
    switch (head.form) {
    case PictureForm::kBmp: {
        FUZZ_CHECK(data[0] == 'B' && data[1] == 'M');
        stBmpLayout layout;
        if (ReadBmpLayout(data, size, layout) == BmpForm::kPlain)
            FUZZ_CHECK(passed == layout.bitsOffset + layout.bitsSize);
        break;
    }
    case PictureForm::kPng:
        FUZZ_CHECK(data[0] == 0x89 && std::memcmp(data + 1, "PNG", 3) == 0);
        FUZZ_CHECK(passed >= 8 + 25 + 12 && std::memcmp(end - 8, "IEND", 4) == 0);
        break;
    case PictureForm::kGif:
        FUZZ_CHECK(std::memcmp(data, "GIF8", 4) == 0 && end[-1] == 0x3B);
        break;
    case PictureForm::kJpeg:
        FUZZ_CHECK(data[0] == 0xFF && data[1] == 0xD8 && end[-2] == 0xFF && end[-1] == 0xD9);
        break;
    case PictureForm::kNone:
        break;
    }
    return 0;
}
