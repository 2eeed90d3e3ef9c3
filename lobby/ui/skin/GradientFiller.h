// The system's GradientFill, looked up in msimg32.dll by name at start-up so
// that the program runs where the library is missing; FillGradient then
// draws line by line.
#pragma once

#include <windows.h>

class CGradientFiller
{
public:
    CGradientFiller() { Load("msimg32.dll"); }
    ~CGradientFiller() { Unload(); }
    CGradientFiller(const CGradientFiller&) = delete;
    CGradientFiller& operator=(const CGradientFiller&) = delete;

    // Frees what is loaded and loads the named library; tests pass a name
    // that does not exist to see the program without it.
    void Load(const char* libraryName);
    BOOL IsAvailable() const { return m_pfnGradientFill != nullptr; }
    // FALSE when the function is missing or fails.
    BOOL Fill(HDC dc, const RECT& rect, COLORREF from, COLORREF to, BOOL horizontal) const;

private:
    using GradientFillProc = BOOL(WINAPI*)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);

    void Unload();

    HMODULE m_hModule = nullptr;
    GradientFillProc m_pfnGradientFill = nullptr;
};

extern CGradientFiller g_gradientFiller;
