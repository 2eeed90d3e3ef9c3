/*
 * Draws a source turned about its centre by going backwards: it finds the box around the turned
 * corners, clips it, and for each destination pixel in it computes the source position to sample.
 * Positions advance along a row in 16.16 steps, and the four pixels around each are mixed by 5-bit
 * fractions. Transparency bytes, where the source has them, are mixed the same way and then either
 * copied or used to composite.
 */
#include "Engine/RotateBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Engine/AlphaSurface.h"
#include "Engine/PixelMath.h"
#include "Engine/SurfaceBlock.h"

namespace engine {
namespace {

// The offset is added while the pointer still counts 16-bit pixels: for a width of 10 the bytes
// start 20 bytes into the row.
const uint8_t* TransparencyRow(const SURFACE_BITMAP& block, int y)
{
    return reinterpret_cast<const uint8_t*>(block.pRows[y] + block.nWidth);
}

// Transparency between two neighbours, weight f (0 to 31) on b.
int MixTransparency(int a, int b, int f)
{
    // The 16 rounds to nearest: a 10, b 20 and f 8 give (160 + 240 + 16) / 32 = 13 for an exact
    // 12.5.
    if (a == b || f == 0)
        return a;
    return (f * b + (32 - f) * a + 16) / 32;
}

}  // namespace

void RotateBlit(const RotateSource& source, SURFACE* dest, int x, int y, float angle, bool copy)
{
    SURFACE_BITMAP* target = DestinationBlock(dest);
    if (!source.block || !target)
        return;
    const SURFACE_BITMAP& src = *source.block;
    const int w = src.nWidth, h = src.nHeight;
    const double c = std::cos(static_cast<double>(angle)), s = std::sin(static_cast<double>(angle));

    // Corner A, where source (0, 0) lands; (u, 0) goes to A + u (c, -s) and
    // (0, v) to A + v (s, c).
    const double x0 = x + w / 2.0 - (w * c + h * s) / 2;
    const double y0 = y + h / 2.0 - (h * c - w * s) / 2;
    const double cornersX[4] = {x0, x0 + w * c, x0 + h * s, x0 + w * c + h * s};
    const double cornersY[4] = {y0, y0 - w * s, y0 + h * c, y0 - w * s + h * c};
    const RECT clip = UsableClip(*target);
    const double left = std::max(*std::min_element(cornersX, cornersX + 4), static_cast<double>(clip.left));
    const double right = std::min(*std::max_element(cornersX, cornersX + 4), static_cast<double>(clip.right));
    const double top = std::max(*std::min_element(cornersY, cornersY + 4), static_cast<double>(clip.top));
    const double bottom = std::min(*std::max_element(cornersY, cornersY + 4), static_cast<double>(clip.bottom));
    // Written as a negated test so that a NaN angle, which makes the box NaN, also returns here.
    if (!(right - left > 0) || !(bottom - top > 0))
        return;

    const bool alphaDest = dest->GetStyle() == SURFACE_STYLE_ALPHA;
    // Comes after the box test, so a blit wholly outside the clip does not clear the destination.
    if (copy && alphaDest)
        static_cast<ALPHASURFACE*>(dest)->ZeroFill();

    const int boxWidth = static_cast<int>(right - left), boxHeight = static_cast<int>(bottom - top);
    // Rounding the start while cutting the width keeps the columns inside the clip: left 2.6 and
    // right 10 give 7 columns from 3, ending at 9.
    const int firstColumn = static_cast<int>(left + 0.5);
    const int64_t du = static_cast<int64_t>(c * 65536), dv = static_cast<int64_t>(s * 65536);
    for (int r = 0; r < boxHeight; ++r)
    {
        const int row = static_cast<int>(top + r + 0.5);
        const double dx = firstColumn - x0, dy = row - y0;
        // The inverse turn, from destination offset to source position. It is computed anew for
        // each row, so the error of the truncated steps builds up over one row only.
        int64_t u = static_cast<int64_t>((dx * c - dy * s) * 65536);
        int64_t v = static_cast<int64_t>((dx * s + dy * c) * 65536);
        uint16_t* out = PixelAt(*target, firstColumn, row);
        uint8_t* outTransparency = alphaDest ? reinterpret_cast<uint8_t*>(target->pRows[row] + target->nWidth) : nullptr;
        for (int i = 0; i < boxWidth; ++i, u += du, v += dv)
        {
            const int64_t iu = u >> 16, iv = v >> 16;
            // The last column and row serve only as right and lower neighbours.
            if (u < 0 || v < 0 || iu >= w - 1 || iv >= h - 1)
                continue;
            // The top 5 bits of the fraction: u = 3.75 is 245760, so iu is 3 and fx is 49152 >> 11
            // = 24.
            const int fx = static_cast<int>((u - iu * 65536) >> 11);
            const int fy = static_cast<int>((v - iv * 65536) >> 11);
            const uint16_t* upper = src.pRows[iv] + iu;
            const uint16_t* lower = src.pRows[iv + 1] + iu;
            // The right or lower neighbour is the first argument here but the second in
            // MixTransparency.
            const uint16_t colour = MixPixel(MixPixel(lower[1], lower[0], fx), MixPixel(upper[1], upper[0], fx), fy);
            if (!source.hasTransparency)
            {
                out[i] = colour;
                continue;
            }
            const uint8_t* upperT = TransparencyRow(src, static_cast<int>(iv)) + iu;
            const uint8_t* lowerT = TransparencyRow(src, static_cast<int>(iv + 1)) + iu;
            const int topT = MixTransparency(upperT[0], upperT[1], fx);
            const int bottomT = MixTransparency(lowerT[0], lowerT[1], fx);
            const int t = MixTransparency(topT, bottomT, fy);
            if (copy)
            {
                out[i] = colour;
                // This pointer starts at column 0 of the row, unlike out, so firstColumn is added.
                if (outTransparency)
                    outTransparency[firstColumn + i] = static_cast<uint8_t>(t);
            }
            else
            {
                // The limit of 32 keeps the weight from going negative; t 8 gives 24.
                out[i] = MixPixel(colour, out[i], 32 - std::min(t, 32));
            }
        }
    }
}

}  // namespace engine
