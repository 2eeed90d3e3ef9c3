// The DLE surface made from row records of any content. The records'
// lengths are kept within the input (a loader hands over a whole image);
// what they hold is the input's. Rules: every pixel found takes a fill
// colour and a transparency byte and gives them back; no pixel means the
// surface's "none" answers.
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/DleSurface.h"
#include "FuzzBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const int width = 1 + static_cast<int>(in.Upto(47));
    const int height = 1 + static_cast<int>(in.Upto(31));
    const int x = static_cast<int>(in.Upto(80)) - 40;
    const int y = static_cast<int>(in.Upto(80)) - 40;

    std::vector<unsigned char> records;
    for (int row = 0; row < height; ++row)
    {
        const size_t length = in.Upto(600);
        if (length == 0 || in.Empty())
        {
            records.insert(records.end(), {0xFF, 0xFF});  // a row without pixels
            continue;
        }
        const std::string bytes = in.Take(length);
        records.push_back(static_cast<unsigned char>(bytes.size() & 0xFF));
        records.push_back(static_cast<unsigned char>(bytes.size() >> 8));
        records.insert(records.end(), bytes.begin(), bytes.end());
    }

    DLESURFACE image(width, height);
    FUZZ_CHECK(image.Initialize(records.data()));

    DIBSURFACE screen(40, 30);
    FUZZ_CHECK(screen.Initialize());
    image.Blit(&screen, x, y);

    image.FillRect(PIXEL(static_cast<unsigned short>(0x0421)));
    for (int row = -1; row <= height; ++row)
        for (int column = -1; column <= width; ++column)
        {
            const uint8_t t = image.GetAlphaPixel(column, row);
            if (uint16_t(image.GetPixel(column, row)) == 0x0421)
            {
                image.PutAlphaPixel(column, row, 7);
                FUZZ_CHECK(image.GetAlphaPixel(column, row) == 7);
                image.PutAlphaPixel(column, row, t);
            }
            else
                FUZZ_CHECK(t == 32 && uint16_t(image.GetPixel(column, row)) == 0);
        }
    image.Blit(&screen, x, y);
    return 0;
}
