// Measures text drawing with cached glyphs against rendering every
// character through GDI (the cost of a first occurrence), on the same text
// in one run, and prints the ratio. Windows only (under Wine here):
//   wine64 build/win/public/Engine/bench/EngineTextBench.exe
#include <windows.h>

#include <cstdio>

#include "BestTime.h"
#include "Engine/DibSurface.h"
#include "Engine/DisplayServices.h"
#include "Engine/GlyphCache.h"

namespace {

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

}  // namespace

int main()
{
    g_window = CreateWindowA("STATIC", "bench", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    engine::SetDisplayServices({MainWindow, FontSize, nullptr, nullptr});
    DIBSURFACE surface(640, 480);
    surface.Initialize();

    const double rendered = bench::BestSecondsPerCall([&] {
        engine::EmptyGlyphCaches();
        surface.DrawTextA(10, 10, 0x7FFF, g_text);
    });
    engine::EmptyGlyphCaches();
    surface.DrawTextA(10, 10, 0x7FFF, g_text);
    const double cached = bench::BestSecondsPerCall([&] { surface.DrawTextA(10, 10, 0x7FFF, g_text); });

    std::printf("text of %zu bytes at 16: cached glyphs %.1f us, rendered through GDI %.1f us per draw\n",
                sizeof g_text - 1, cached * 1e6, rendered * 1e6);
    std::printf("cached drawing vs GDI rendering of every character (anchor): %.1fx faster\n", rendered / cached);
    DestroyWindow(g_window);
    return 0;
}
