// Measures the blits on the same data in one run and prints the ratios:
//   the plain 640x480 RGB555 blit against memcpy of the same bytes,
//   the run-length colour-key blit of a half-transparent sprite against the
//   DIB colour-key blit of the same sprite,
//   the translucent (FX_TRANS) blit against a per-pixel loop of its formula.
// Build it optimised and without sanitizers (see the engine's README notes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "Engine/DibSurface.h"
#include "Engine/RleSurface.h"
#include "PixelReference.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRounds = 15;  // the best round counts: the others met interruptions

struct Timings
{
    double first;
    double second;
};

// Seconds per call of two pieces of work, each the best of several rounds
// of many calls; the rounds alternate so that both meet the same machine.
Timings SecondsPerCall(int calls, const std::function<void()>& first, const std::function<void()>& second)
{
    Timings best{1e30, 1e30};
    auto time = [calls](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count() / calls;
    };
    for (int round = 0; round < kRounds; ++round)
    {
        best.first = std::min(best.first, time(first));
        best.second = std::min(best.second, time(second));
    }
    return best;
}

uint16_t* Pixels(SURFACE& surface, int y = 0)
{
    return static_cast<SURFACE_BITMAP*>(surface.GetBitmap())->pRows[y];
}

void Fill(DIBSURFACE& surface, const reference::Image& image)
{
    for (int y = 0; y < image.height; ++y)
        std::memcpy(Pixels(surface, y), &image.pixels[static_cast<size_t>(y) * image.width],
                    static_cast<size_t>(image.width) * sizeof(uint16_t));
}

bool SamePixels(DIBSURFACE& a, DIBSURFACE& b)
{
    for (int y = 0; y < a.GetHeight(); ++y)
        if (std::memcmp(Pixels(a, y), Pixels(b, y), static_cast<size_t>(a.GetWidth()) * sizeof(uint16_t)) != 0)
            return false;
    return true;
}

// A sprite whose opaque part is an ellipse covering half of its pixels,
// the rest the key colour.
reference::Image HalfTransparentSprite(reference::Random& random, int width, int height, double& transparentShare)
{
    reference::Image sprite(width, height);
    const double scale = std::sqrt(2.0 / 3.14159265358979);  // ellipse area = half the rectangle
    const double rx = width / 2.0 * scale, ry = height / 2.0 * scale;
    long transparent = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const double dx = (x + 0.5 - width / 2.0) / rx, dy = (y + 0.5 - height / 2.0) / ry;
            const bool inside = dx * dx + dy * dy <= 1.0;
            sprite.at(x, y) = inside ? random.Colour() : reference::kKey;
            transparent += inside ? 0 : 1;
        }
    transparentShare = static_cast<double>(transparent) / (static_cast<double>(width) * height);
    return sprite;
}

}  // namespace

int main()
{
    reference::Random random(2026);
    const reference::Image picture = [&] {
        reference::Image image(kWidth, kHeight);
        for (auto& p : image.pixels)
            p = random.Colour();
        return image;
    }();
    DIBSURFACE source(kWidth, kHeight), dest(kWidth, kHeight), expected(kWidth, kHeight);
    source.Initialize();
    dest.Initialize();
    expected.Initialize();
    Fill(source, picture);
    Fill(dest, random.Noise(kWidth, kHeight));
    const size_t bytes = static_cast<size_t>(kWidth) * kHeight * sizeof(uint16_t);

    // 1. Plain blit against memcpy of the same bytes (the rows lie back to back).
    const auto [blit, copy] = SecondsPerCall(
        400, [&] { source.Blit(&dest, 0, 0); },
        [&] {
            std::memcpy(Pixels(dest), Pixels(source), bytes);
            asm volatile("" ::: "memory");  // keep every copy
        });
    std::printf("plain blit 640x480 RGB555: %.1f us (%.2f GB/s), memcpy %.1f us (%.2f GB/s); "
                "blit/memcpy bandwidth = %.2f (goal >= 0.8)\n",
                blit * 1e6, bytes / blit / 1e9, copy * 1e6, bytes / copy / 1e9, copy / blit);

    // 2. Colour-key sprite: run-length against DIB.
    double share = 0;
    const reference::Image spriteImage = HalfTransparentSprite(random, 320, 240, share);
    DIBSURFACE sprite(spriteImage.width, spriteImage.height);
    sprite.Initialize();
    Fill(sprite, spriteImage);
    RLESURFACE runs(spriteImage.width, spriteImage.height);
    runs.Initialize(&sprite);
    const auto [dibKey, rleKey] =
        SecondsPerCall(2000, [&] { sprite.Blit(&dest, 100, 100); }, [&] { runs.Blit(&dest, 100, 100); });
    Fill(dest, picture);
    Fill(expected, picture);
    sprite.Blit(&expected, 100, 100);
    runs.Blit(&dest, 100, 100);
    std::printf("colour-key sprite %dx%d, %.1f%% transparent: run-length %.1f us, DIB %.1f us; "
                "run-length speed-up = %.2f (goal > 1), same pixels: %s\n",
                spriteImage.width, spriteImage.height, share * 100, rleKey * 1e6, dibKey * 1e6, dibKey / rleKey,
                SamePixels(dest, expected) ? "yes" : "NO");

    // 3. FX_TRANS against the per-pixel formula, from the same destination.
    const reference::Image background = random.Noise(kWidth, kHeight);
    DRAW_FX fx{};
    fx.nEffect = FX_TRANS;
    fx.nAlpha = 16;
    // Both start from the same destination: the refill's own time is taken
    // off each.
    const auto [translucentAndFill, refill] = SecondsPerCall(
        200,
        [&] {
            Fill(dest, background);
            source.Blit(&dest, 0, 0, fx);
        },
        [&] { Fill(expected, background); });
    const auto [perPixelAndFill, unused] = SecondsPerCall(
        200,
        [&] {
            Fill(expected, background);
            for (int y = 0; y < kHeight; ++y)
            {
                const uint16_t* s = Pixels(source, y);
                uint16_t* d = Pixels(expected, y);
                for (int x = 0; x < kWidth; ++x)
                    if (!(s[x] & 0x8000))
                        d[x] = reference::Translucent(s[x], d[x], fx.nAlpha);
            }
        },
        [] {});
    const double translucent = translucentAndFill - refill, perPixel = perPixelAndFill - refill;
    std::printf("FX_TRANS 640x480 level 16: library %.1f us, per-pixel reference %.1f us (each after a %.1f us "
                "refill); speed-up = %.2f (goal >= 4), bit-exact: %s\n",
                translucent * 1e6, perPixel * 1e6, refill * 1e6, perPixel / translucent,
                SamePixels(dest, expected) ? "yes" : "NO");
    return 0;
}
