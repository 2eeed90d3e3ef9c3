// The colours of the tab controls: the system colours plus shades derived
// from them, kept visibly apart from their neighbours by a perceptual
// distance rule. One process-wide table, g_colorScheme.
#pragma once

#include <windows.h>

class CColorScheme
{
public:
    static constexpr int kEntries = 56;

    CColorScheme();

    // Recomputes the table; with onlyFirstTime it does nothing once done.
    void Refresh(BOOL onlyFirstTime = FALSE);
    // Entry 0 .. 55; larger values are taken for a COLORREF and returned.
    COLORREF GetColor(int index) const;

    // Per channel (a × w + b × (D − w) + D / 2) / D, D = 100 for w < 100,
    // else 1000 (so 205 is 20.5 % of a).
    static COLORREF LightColor(COLORREF a, COLORREF b, int w);
    static float ColorWidth(int length, int width);
    // Squared distance and distance in the weighted colour space.
    static float ColorDelta(COLORREF a, COLORREF b);
    static float ColorLength(COLORREF a, COLORREF b);
    static BOOL IsFarColor(COLORREF a, COLORREF b, BOOL compute, int distance);
    // b moved towards a until it lies at the (widened) distance from a.
    static COLORREF PullToDistance(COLORREF a, COLORREF b, int distance);
    // b's shade at the (widened) distance from a, nearer black or white.
    static COLORREF AdjustColor(COLORREF a, COLORREF b, int distance);

    // For tests: computes the table as a display of that many bits would.
    void RefreshForDepth(int bitsPerPixel);

private:
    void Compute(bool palette);

    BOOL m_bInitialised = FALSE;
    COLORREF m_colors[kEntries] = {};
};

extern CColorScheme g_colorScheme;
