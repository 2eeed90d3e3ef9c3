/*
 * Builds a table of 56 colours by copying system colours and deriving further shades from them.
 * Both refresh methods end in Compute and differ in how they decide whether the display uses a
 * palette. Distances are measured in a weighted RGB space where green counts most and blue least;
 * colours are converted into it, moved, and converted back with clamping. The order of steps
 * inside Compute matters, because later entries read values that earlier steps have finished.
 */
#include "ui/skin/ColorScheme.h"

#include <algorithm>
#include <cmath>

#include "ui/skin/DrawHelpers.h"

CColorScheme g_colorScheme;

namespace {

// The weighted colour space: red, green and blue scaled to 195, 390 and 65.
struct WeightedColour
{
    double r, g, b;
};
constexpr double kRange[3] = {195.0, 390.0, 65.0};
// Just above the distance from black to white, sqrt(195² + 390² + 65²), about 440.9.
constexpr int kFarBound = 442;

WeightedColour Weigh(COLORREF c)
{
    return {GetRValue(c) * kRange[0] / 255.0, GetGValue(c) * kRange[1] / 255.0, GetBValue(c) * kRange[2] / 255.0};
}

BYTE Unweigh(double value, double range)
{
    value = std::clamp(value, 0.0, range);
    const double channel = value * 255.0 / range + 0.5;
    return static_cast<BYTE>(std::clamp(channel, 0.0, 255.0));
}

COLORREF Unweigh(const WeightedColour& w)
{
    return RGB(Unweigh(w.r, kRange[0]), Unweigh(w.g, kRange[1]), Unweigh(w.b, kRange[2]));
}

double Length(const WeightedColour& w)
{
    return std::sqrt(w.r * w.r + w.g * w.g + w.b * w.b);
}

COLORREF ScaleToMax(COLORREF c, int newMax, int max)
{
    return RGB(GetRValue(c) * newMax / max, GetGValue(c) * newMax / max, GetBValue(c) * newMax / max);
}

}  // namespace

CColorScheme::CColorScheme()
{
    Refresh(FALSE);
}

COLORREF CColorScheme::GetColor(int index) const
{
    return index >= 0 && index < kEntries ? m_colors[index] : static_cast<COLORREF>(index);
}

void CColorScheme::Refresh(BOOL onlyFirstTime)
{
    // The constructor has already filled the table, so Refresh(TRUE) returns here; picking up
    // changed system colours takes FALSE.
    if (onlyFirstTime && m_bInitialised)
        return;
    Compute(IsPaletteDisplay(nullptr) != FALSE);
}

void CColorScheme::RefreshForDepth(int bitsPerPixel)
{
    Compute(bitsPerPixel >= 1 && bitsPerPixel <= 8);
}

COLORREF CColorScheme::LightColor(COLORREF a, COLORREF b, int w)
{
    const int d = w < 100 ? 100 : 1000;
    auto mix = [&](int ca, int cb) { return static_cast<BYTE>((ca * w + cb * (d - w) + d / 2) / d); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

float CColorScheme::ColorWidth(int length, int width)
{
    // Dark colours need a wider gap: a width of 100 becomes 200 at length 0, 150 at length 110,
    // and stays 100 from 220 on.
    return (2.0f - static_cast<float>(std::min(length, 220)) / 220.0f) * static_cast<float>(width);
}

float CColorScheme::ColorDelta(COLORREF a, COLORREF b)
{
    const WeightedColour wa = Weigh(a), wb = Weigh(b);
    const double dr = wa.r - wb.r, dg = wa.g - wb.g, db = wa.b - wb.b;
    return static_cast<float>(dr * dr + dg * dg + db * db);
}

float CColorScheme::ColorLength(COLORREF a, COLORREF b)
{
    return std::sqrt(ColorDelta(a, b));
}

BOOL CColorScheme::IsFarColor(COLORREF a, COLORREF b, BOOL compute, int distance)
{
    float d = static_cast<float>(distance);
    // The widening depends on a alone, so swapping a and b can change the answer.
    if (compute)
        d = ColorWidth(static_cast<int>(ColorLength(a, 0)), distance);
    return ColorDelta(a, b) > d * d;
}

COLORREF CColorScheme::PullToDistance(COLORREF a, COLORREF b, int distance)
{
    const double l = ColorLength(a, b);
    if (l <= 0.0)
        return b;
    const double w = ColorWidth(static_cast<int>(ColorLength(0, a)), distance);
    const WeightedColour wa = Weigh(a), wb = Weigh(b);
    // With l = 100 and w = 40, t is 0.6: b covers 60 % of the way and stops 40 from a. Were l
    // below w, t would be negative and b would move away, so Compute calls this only after
    // IsFarColor.
    const double t = (l - w) / l;
    return Unweigh(WeightedColour{wb.r + (wa.r - wb.r) * t, wb.g + (wa.g - wb.g) * t, wb.b + (wa.b - wb.b) * t});
}

COLORREF CColorScheme::AdjustColor(COLORREF a, COLORREF b, int distance)
{
    const double w = ColorWidth(static_cast<int>(ColorLength(a, 0)), distance);
    WeightedColour wa = Weigh(a), wb = Weigh(b);
    const double la = Length(wa), lb = Length(wb);
    // Picks the end of the scale to work from: white when b is the brighter and a leaves room for
    // w above it, or when b is no brighter but a lies within w of black. Mirroring both colours
    // lets the same arithmetic serve either end.
    const bool whiteOrigin = (lb > la && la <= kFarBound - w) || (lb <= la && la <= w);
    auto mirror = [](WeightedColour& c) {
        c = {kRange[0] - c.r, kRange[1] - c.g, kRange[2] - c.b};
    };
    if (whiteOrigin) {
        mirror(wa);
        mirror(wb);
    }
    // The floor avoids dividing by zero when b is the origin itself; the unit vector is then zero
    // and the result is that origin.
    const double nb = std::max(Length(wb), 0.001);
    const WeightedColour unit = {wb.r / nb, wb.g / nb, wb.b / nb};
    const double p = wa.r * unit.r + wa.g * unit.g + wa.b * unit.b;
    const WeightedColour projected = {unit.r * p, unit.g * p, unit.b * p};
    const double q2 = (wa.r - projected.r) * (wa.r - projected.r) + (wa.g - projected.g) * (wa.g - projected.g) +
                      (wa.b - projected.b) * (wa.b - projected.b);
    // The line from the origin through b meets the sphere of radius w around a; this takes the
    // crossing nearer the origin. If the line misses the sphere, the root is 0 and the point
    // closest to a is used. With a white, b a light grey and w = 50, p is about 440.9 and t about
    // 390.9, which gives grey 226.
    const double t = p - std::sqrt(std::max(0.0, w * w - q2));
    WeightedColour result = {unit.r * t, unit.g * t, unit.b * t};
    if (whiteOrigin)
        mirror(result);
    return Unweigh(result);
}

void CColorScheme::Compute(bool palette)
{
    m_bInitialised = TRUE;
    COLORREF* e = m_colors;
    e[0] = 0;
    for (int i = 1; i <= 27; ++i)
        e[i] = ::GetSysColor(i);
    e[28] = e[29] = 0;

    // Derived entries as they stand on palette displays.
    static const int kDefaults[][2] = {{30, 15}, {31, 5},  {32, 13}, {33, 13}, {34, 16}, {35, 17}, {36, 5},
                                       {37, 13}, {38, 16}, {39, 16}, {40, 16}, {41, 5},  {42, 16}, {43, 16},
                                       {44, 8},  {45, 7},  {46, 18}, {47, 14}, {48, 15}, {49, 18}, {50, 13},
                                       {51, 15}, {52, 16}, {53, 15}, {54, 16}, {55, 15}};
    for (const auto& d : kDefaults)
        e[d[0]] = e[d[1]];
    if (palette)
        return;

    // Rows are target, a, b and weight for LightColor: entry 30 takes 16.5 % of entry 5 and the
    // rest of entry 15. Entry 43 reads entry 46 while that still holds its default.
    static const int kBlends[][4] = {{30, 5, 15, 165}, {31, 13, 5, 30},  {33, 13, 5, 50}, {41, 15, 5, 143},
                                     {35, 17, 5, 70},  {38, 16, 5, 75},  {39, 16, 5, 70}, {43, 46, 16, 20},
                                     {40, 16, 5, 90},  {42, 15, 16, 90}};
    for (const auto& b : kBlends)
        e[b[0]] = LightColor(e[b[1]], e[b[2]], b[3]);

    if (IsFarColor(e[15], e[30], TRUE, 35))
        e[30] = PullToDistance(e[15], e[30], 35);

    // Rows are target, reference, starting shade and distance; a target changes only if the shade
    // is too close to the reference. Row order counts: 33 is settled before 37 is measured against
    // it, while 43 is compared with 47 before 47 is adjusted.
    static const int kContrast[][4] = {{31, 30, 31, 50},  {32, 30, 13, 100}, {33, 30, 33, 30},  {35, 41, 35, 80},
                                       {37, 33, 37, 100}, {38, 30, 38, 85},  {39, 30, 39, 50},  {43, 47, 43, 100},
                                       {40, 30, 40, 80},  {44, 41, 44, 180}, {45, 31, 45, 180}, {46, 30, 46, 180},
                                       {47, 33, 47, 180}};
    for (const auto& c : kContrast) {
        if (!IsFarColor(e[c[1]], e[c[2]], TRUE, c[3]))
            e[c[0]] = AdjustColor(e[c[1]], e[c[2]], c[3]);
    }
    // The upper bound to the 80 used for the same pair in the table above.
    if (IsFarColor(e[41], e[35], TRUE, 145))
        e[35] = PullToDistance(e[41], e[35], 145);

    auto mix36 = [&](int c30, int c5, int c13) { return static_cast<BYTE>(c30 / 2 + c5 * 4 / 10 + c13 / 10); };
    // Half, four tenths and one tenth, each cut to an integer: three channels of 255 give 127 +
    // 102 + 25 = 254, so a byte cannot overflow.
    e[36] = RGB(mix36(GetRValue(e[30]), GetRValue(e[5]), GetRValue(e[13])),
                mix36(GetGValue(e[30]), GetGValue(e[5]), GetGValue(e[13])),
                mix36(GetBValue(e[30]), GetBValue(e[5]), GetBValue(e[13])));

    auto maxChannel = [](COLORREF c) { return std::max({GetRValue(c), GetGValue(c), GetBValue(c)}); };
    // Raises the brightest channel by up to 35 and the others in proportion: (200, 100, 0) becomes
    // (235, 117, 0). Black has no proportions to scale and would divide by zero, so it gets a
    // fixed grey.
    if (const int m = maxChannel(e[15]); m == 0)
        e[48] = RGB(0x23, 0x23, 0x23);
    else
        e[48] = ScaleToMax(e[15], m + std::min(35, 255 - m), m);
    if (e[15] == 0)
        e[49] = RGB(0x7F, 0x7F, 0x7F);
    else if (const int m = maxChannel(e[16]); m == 0)
        e[49] = 0;
    else
        e[49] = ScaleToMax(e[16], std::max(0, m - 43), m);

    e[34] = RGB(GetRValue(e[31]) * 3 / 4, GetGValue(e[31]) * 3 / 4, GetBValue(e[31]) * 3 / 4);
    e[53] = e[30];
    // Replaces the system colour copied at the start; palette displays keep that copy.
    e[22] = RGB(std::min(255, GetRValue(e[15]) + 15), std::min(255, GetGValue(e[15]) + 15),
                std::min(255, GetBValue(e[15]) + 15));
}
