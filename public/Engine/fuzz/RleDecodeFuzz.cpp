// The run-length surface made from a packed image's command words. Rules:
// it shows the pixels that a plain reading of the commands, on a row of no
// width limit, puts inside the surface; the surface encoded again from its
// own pixels shows the same pixels; and a plain blit draws exactly its
// pixels wherever it lands (COLOR_KEY runs may be drawn or left out).
#include <algorithm>
#include <cstring>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/RleSurface.h"
#include "FuzzBytes.h"

namespace {

constexpr uint16_t kBackground = 0x1234;

// The commands read as they say, each run placed at its own column and cut
// only when it is drawn: pending skip and run, written when a skip or the
// next row ends them, dropped by a skip of rows and at the end.
class ReferenceImage
{
public:
    ReferenceImage(int width, int height)
        : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, COLOR_KEY)
    {
    }

    uint16_t At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    void Decode(const uint16_t* words, size_t count)
    {
        for (size_t at = 0; at < count;)
        {
            const int op = words[at] >> 12;
            const int n = words[at++] & 0xFFF;
            if (op == 0x0)
            {
                if (!m_pending.empty())
                    Write();
                m_skip += n;
            }
            else if (op == 0x1 || op == 0x2)
            {
                const size_t needed = op == 0x1 ? static_cast<size_t>(n) : 1;
                if (needed > count - at)
                    return;
                if (n > 0)
                    m_pending.push_back({n, words + at, op == 0x2});
                at += needed;
            }
            else if (op == 0x4)
            {
                Drop();
                if (n > 0)
                {
                    m_row += n;
                    m_column = 0;
                }
            }
            else if (op == 0x8)
            {
                Write();
                ++m_row;
                m_column = 0;
            }
            else if (op == 0xF)
                return;
        }
    }

private:
    struct Piece
    {
        long long count;
        const uint16_t* pixels;
        bool fill;  // one pixel for the whole count
    };

    void Write()
    {
        long long x = m_column + m_skip;
        for (const Piece& piece : m_pending)
        {
            const long long drawn = m_row < m_height ? std::clamp<long long>(m_width - x, 0, piece.count) : 0;
            for (long long i = 0; i < drawn; ++i)
                m_pixels[static_cast<size_t>(m_row * m_width + x + i)] = piece.pixels[piece.fill ? 0 : i];
            x += piece.count;
        }
        m_column = x;
        Drop();
    }

    void Drop()
    {
        m_skip = 0;
        m_pending.clear();
    }

    const int m_width;
    const int m_height;
    std::vector<uint16_t> m_pixels;
    long long m_row = 0;
    long long m_column = 0;
    long long m_skip = 0;
    std::vector<Piece> m_pending;
};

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
    ReferenceImage reference(width, height);
    reference.Decode(words.data(), bytes.size() / 2);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            FUZZ_CHECK(uint16_t(image.GetPixel(column, row)) == reference.At(column, row));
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
