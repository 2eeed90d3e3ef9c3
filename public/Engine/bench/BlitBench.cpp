// Measures the blits on the same data in one run, both sides of each
// comparison alternating round by round, and prints the minimum, median
// and maximum time of each side and their ratio:
//   the plain 640x480 RGB555 blit against memcpy of the same bytes (and,
//   to show where its time goes, plain vector moves of those bytes),
//   each of the plain blit's kernels on this processor against memcpy, all
//   alternating,
//   the rectangle copy of the same picture against memcpy,
//   the run-length colour-key blit of a half-transparent sprite against the
//   DIB colour-key blit of the same sprite,
//   the translucent (FX_TRANS) blit against a per-pixel loop of its formula.
// Build it optimised and without sanitizers; the figures that count are
// those under Wine, where the product runs (bench/README.md).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Engine/DibSurface.h"
#include "Engine/PixelSpan.h"
#include "Engine/RleSurface.h"
#include "PixelReference.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRounds = 41;

// Seconds per call of each round.
struct Rounds
{
    std::vector<double> seconds;

    double Min() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double Max() const { return *std::max_element(seconds.begin(), seconds.end()); }
    double Median() const
    {
        std::vector<double> sorted(seconds);
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    // "min / median / max" in microseconds.
    std::string Micro() const
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f us", Min() * 1e6, Median() * 1e6, Max() * 1e6);
        return text;
    }
};

struct Timings
{
    Rounds first;
    Rounds second;
};

// Pieces of work timed in rounds of many calls; the rounds alternate so
// that every side meets the same machine, busy or not.
std::vector<Rounds> AlternateAll(int calls, const std::vector<std::function<void()>>& sides)
{
    std::vector<Rounds> timings(sides.size());
    auto time = [calls](const std::function<void()>& work) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        return took.count() / calls;
    };
    for (int round = 0; round < kRounds; ++round)
        for (size_t side = 0; side < sides.size(); ++side)
            timings[side].seconds.push_back(time(sides[side]));
    return timings;
}

Timings Alternate(int calls, const std::function<void()>& first, const std::function<void()>& second)
{
    const std::vector<Rounds> timings = AlternateAll(calls, {first, second});
    return {timings[0], timings[1]};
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
    const auto [blit, copy] = Alternate(
        200, [&] { source.Blit(&dest, 0, 0); },
        [&] {
            std::memcpy(Pixels(dest), Pixels(source), bytes);
            asm volatile("" ::: "memory");  // keep every copy
        });
    std::printf("plain blit 640x480 RGB555 (%d rounds, min / median / max): blit %s, memcpy %s; "
                "blit/memcpy bandwidth = %.2f at the medians, %.2f at the minimums\n",
                kRounds, blit.Micro().c_str(), copy.Micro().c_str(), copy.Median() / blit.Median(),
                copy.Min() / blit.Min());

    // Where the plain blit's time goes: the widest vector moves of this
    // processor copying the same bytes without the transparency test.
    const auto [moves, moveAnchor] = Alternate(
        200, [&] { engine::span::Copy(Pixels(dest), Pixels(source), kWidth * kHeight); },
        [&] {
            std::memcpy(Pixels(dest), Pixels(source), bytes);
            asm volatile("" ::: "memory");
        });
    std::printf("  vector moves without the test: %s, memcpy %s; moves/memcpy bandwidth = %.2f at the medians\n",
                moves.Micro().c_str(), moveAnchor.Micro().c_str(), moveAnchor.Median() / moves.Median());

    // The plain blit's widest kernels on this processor, each copying the
    // whole picture as one span (its rows lie back to back), alternating
    // with each other and with memcpy.
    const std::vector<engine::span::WideCopyVariant> kernels = engine::span::WideCopyVariants();
    std::vector<std::function<void()>> sides;
    for (const engine::span::WideCopyVariant& kernel : kernels)
        sides.push_back([&, kernel] { kernel.copyUnmarked(Pixels(dest), Pixels(source), kWidth * kHeight); });
    sides.push_back([&] {
        std::memcpy(Pixels(dest), Pixels(source), bytes);
        asm volatile("" ::: "memory");
    });
    const std::vector<Rounds> kernelTimes = AlternateAll(200, sides);
    const Rounds& kernelAnchor = kernelTimes.back();
    std::printf("  plain blit kernels, alternating (memcpy %s):\n", kernelAnchor.Micro().c_str());
    for (size_t k = 0; k < kernels.size(); ++k)
        std::printf("    %-26s %s; kernel/memcpy bandwidth = %.2f at the medians, %.2f at the minimums\n",
                    kernels[k].name, kernelTimes[k].Micro().c_str(), kernelAnchor.Median() / kernelTimes[k].Median(),
                    kernelAnchor.Min() / kernelTimes[k].Min());

    // The rectangle copy has no transparency test: whole rows go at once.
    const auto [rectangle, rectangleAnchor] = Alternate(
        200, [&] { source.Blit(&dest, 0, 0, 0, 0, kWidth, kHeight); },
        [&] {
            std::memcpy(Pixels(dest), Pixels(source), bytes);
            asm volatile("" ::: "memory");
        });
    std::printf("rectangle copy 640x480 RGB555: copy %s, memcpy %s; copy/memcpy bandwidth = %.2f at the medians "
                "(goal >= 0.8)\n",
                rectangle.Micro().c_str(), rectangleAnchor.Micro().c_str(),
                rectangleAnchor.Median() / rectangle.Median());

    // 2. Colour-key sprite: run-length against DIB.
    double share = 0;
    const reference::Image spriteImage = HalfTransparentSprite(random, 320, 240, share);
    DIBSURFACE sprite(spriteImage.width, spriteImage.height);
    sprite.Initialize();
    Fill(sprite, spriteImage);
    RLESURFACE runs(spriteImage.width, spriteImage.height);
    runs.Initialize(&sprite);
    const auto [dibKey, rleKey] =
        Alternate(2000, [&] { sprite.Blit(&dest, 100, 100); }, [&] { runs.Blit(&dest, 100, 100); });
    Fill(dest, picture);
    Fill(expected, picture);
    sprite.Blit(&expected, 100, 100);
    runs.Blit(&dest, 100, 100);
    std::printf("colour-key sprite %dx%d, %.1f%% transparent: run-length %s, DIB %s; "
                "run-length speed-up = %.2f at the medians (goal > 1), same pixels: %s\n",
                spriteImage.width, spriteImage.height, share * 100, rleKey.Micro().c_str(), dibKey.Micro().c_str(),
                dibKey.Median() / rleKey.Median(), SamePixels(dest, expected) ? "yes" : "NO");

    // 3. FX_TRANS against the per-pixel formula, from the same destination.
    const reference::Image background = random.Noise(kWidth, kHeight);
    DRAW_FX fx{};
    fx.nEffect = FX_TRANS;
    fx.nAlpha = 16;
    // Both start from the same destination: the refill's own median time is
    // taken off each side's median.
    auto library = [&] {
        Fill(dest, background);
        source.Blit(&dest, 0, 0, fx);
    };
    auto perPixelReference = [&] {
        Fill(expected, background);
        for (int y = 0; y < kHeight; ++y)
        {
            const uint16_t* s = Pixels(source, y);
            uint16_t* d = Pixels(expected, y);
            for (int x = 0; x < kWidth; ++x)
                if (!(s[x] & 0x8000))
                    d[x] = reference::Translucent(s[x], d[x], fx.nAlpha);
        }
    };
    const auto [libraryAndFill, referenceAndFill] = Alternate(200, library, perPixelReference);
    const auto [refill, unused] = Alternate(200, [&] { Fill(expected, background); }, [] {});
    // The refill rounds left the reference's destination bare: both are
    // drawn once more before they are compared.
    library();
    perPixelReference();
    const double translucent = libraryAndFill.Median() - refill.Median();
    const double perPixel = referenceAndFill.Median() - refill.Median();
    std::printf("FX_TRANS 640x480 level 16, each after a refill (%s): library %s, per-pixel reference %s; "
                "speed-up = %.2f at the medians without the refill (goal >= 4), bit-exact: %s\n",
                refill.Micro().c_str(), libraryAndFill.Micro().c_str(), referenceAndFill.Micro().c_str(),
                perPixel / translucent, SamePixels(dest, expected) ? "yes" : "NO");
    return 0;
}
