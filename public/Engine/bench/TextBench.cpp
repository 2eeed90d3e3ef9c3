// Measures text drawing with cached glyphs against rendering every
// character through GDI (the cost of a first occurrence), on the same text
// in one run, and prints the ratio. Windows only (under Wine here):
//   wine build/win/public/Engine/bench/EngineTextBench.exe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Engine/DibSurface.h"
#include "Engine/DisplayServices.h"
#include "Engine/GlyphCache.h"

namespace {

constexpr int kRounds = 9;  // the best round counts: the others met interruptions
constexpr int kCalls = 200;
char g_text[] = "中文abc游戏大厅，欢迎光临！";
HWND g_window = nullptr;

void* MainWindow()
{
    return g_window;
}

int FontSize()
{
    return 16;
}

template <typename Work>
double BestSecondsPerCall(Work work)
{
    double best = 1e30;
    for (int round = 0; round < kRounds; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i)
            work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / kCalls);
    }
    return best;
}

}  // namespace

int main()
{
    g_window = CreateWindowA("STATIC", "bench", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    engine::SetDisplayServices({MainWindow, FontSize, nullptr, nullptr});
    DIBSURFACE surface(640, 480);
    surface.Initialize();

    const double rendered = BestSecondsPerCall([&] {
        engine::EmptyGlyphCaches();
        surface.DrawTextA(10, 10, 0x7FFF, g_text);
    });
    engine::EmptyGlyphCaches();
    surface.DrawTextA(10, 10, 0x7FFF, g_text);
    const double cached = BestSecondsPerCall([&] { surface.DrawTextA(10, 10, 0x7FFF, g_text); });

    std::printf("text of %zu bytes at 16: cached glyphs %.1f us, rendered through GDI %.1f us per draw\n",
                sizeof g_text - 1, cached * 1e6, rendered * 1e6);
    std::printf("cached drawing vs GDI rendering of every character (anchor): %.1fx faster\n", rendered / cached);
    DestroyWindow(g_window);
    return 0;
}
