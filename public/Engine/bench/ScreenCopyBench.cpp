// Measures the full-screen copy (800 x 600 pixels into a back surface of
// pitch 1600) against memcpy of the same frame, the anchor, in one run, and
// prints the ratios: the 5-5-5 copy and the 5-6-5 conversion. Build as the
// blit benchmark (see CMakeLists.txt) and run
//   build/engine-bench/public/Engine/bench/EngineScreenCopyBench
// or under Wine: wine64 build/win/public/Engine/bench/EngineScreenCopyBench.exe
#include <cstdio>
#include <cstring>
#include <vector>

#include "BestTime.h"
#include "Engine/ScreenCopy.h"

int main()
{
    constexpr size_t kPixels = static_cast<size_t>(engine::kFullScreenWidth) * engine::kFullScreenHeight;
    std::vector<uint16_t> frame(kPixels);
    for (size_t i = 0; i < kPixels; ++i)
        frame[i] = static_cast<uint16_t>(i * 2654435761u >> 17);
    std::vector<uint16_t> back(kPixels);
    volatile uint16_t sink = 0;

    const double anchor = bench::BestSecondsPerCall([&] {
        std::memcpy(back.data(), frame.data(), kPixels * 2);
        sink = sink + back[kPixels / 2];
    });
    const double straight = bench::BestSecondsPerCall([&] {
        engine::CopyFrameToDisplay(frame.data(), back.data(), engine::kFullScreenRowBytes, true);
        sink = sink + back[kPixels / 2];
    });
    const double converted = bench::BestSecondsPerCall([&] {
        engine::CopyFrameToDisplay(frame.data(), back.data(), engine::kFullScreenRowBytes, false);
        sink = sink + back[kPixels / 2];
    });
    std::printf("800 x 600 frame, pitch 1600; anchor: memcpy of the frame, %.1f us\n", anchor * 1e6);
    std::printf("5-5-5 copy:       %.1f us, %.2f x the anchor's time\n", straight * 1e6, straight / anchor);
    std::printf("5-6-5 conversion: %.1f us, %.2f x the anchor's time\n", converted * 1e6, converted / anchor);
    return 0;
}
