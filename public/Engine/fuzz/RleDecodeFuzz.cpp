// The run-length surface made from a packed image's command words. Rules:
// the surface encoded again from its own pixels shows the same pixels, and
// a plain blit draws exactly its pixels wherever it lands (COLOR_KEY runs
// may be drawn or left out).
#include <cstring>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/RleSurface.h"
#include "FuzzBytes.h"

namespace {

constexpr uint16_t kBackground = 0x1234;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzBytes in(data, size);
    const int width = 1 + static_cast<int>(in.Upto(47));
    const int height = 1 + static_cast<int>(in.Upto(47));
    const int x = static_cast<int>(in.Upto(80)) - 40;
    const int y = static_cast<int>(in.Upto(80)) - 40;
    const std::string bytes = in.Rest();
    std::vector<unsigned short> words(bytes.size() / 2 + 1);  // never empty: the decoder gets a real pointer
    std::memcpy(words.data(), bytes.data(), bytes.size() / 2 * 2);

    RLESURFACE image(width, height);
    if (!image.Initialize(words.data(), bytes.size() / 2))
        return 0;
    RLESURFACE again(width, height);
    FUZZ_CHECK(again.Initialize(&image));
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            FUZZ_CHECK(uint16_t(again.GetPixel(column, row)) == uint16_t(image.GetPixel(column, row)));
    FUZZ_CHECK(image.GetFirstLinePos() >= 0 && image.GetFirstLinePos() <= height);

    DIBSURFACE screen(40, 30);
    FUZZ_CHECK(screen.Initialize());
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 40; ++column)
            screen.SetPixel(column, row, PIXEL(kBackground));
    image.Blit(&screen, x, y);
    for (int row = 0; row < 30; ++row)
        for (int column = 0; column < 40; ++column)
        {
            const uint16_t drawn = uint16_t(screen.GetPixel(column, row));
            const uint16_t source = uint16_t(image.GetPixel(column - x, row - y));
            if (source == COLOR_KEY)
                FUZZ_CHECK(drawn == kBackground || drawn == COLOR_KEY);
            else
                FUZZ_CHECK(drawn == source);
        }
    DRAW_FX fx{};
    fx.nEffect = FX_TRANS;
    fx.nAlpha = static_cast<int>(in.Upto(255));
    image.Blit(&screen, x, y, fx);
    return 0;
}
