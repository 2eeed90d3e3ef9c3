// One avatar figure: its two pictures and the three rectangles they are
// placed in, with the figure's config.xml and its package form. No Win32
// here, so it is also built natively.
#pragma once

#include <cstdint>
#include <string>

class CPackage;

struct stFigureRect
{
    int32_t x, y, cx, cy;
};

struct stFigureInfo
{
    std::string strNudePath;     // full path of nude.gif
    std::string strDefaultPath;  // full path of default.gif
    stFigureRect rect[3] = {{26, 26, 64, 64}, {18, 15, 96, 137}, {0, 0, 140, 220}};
};

enum class FigureConfig
{
    Missing,  // no readable file: the rectangles keep their defaults
    Read,     // pic0, pic1 and pic2 were read
    Broken,   // no root, or a picN missing: the rectangles before it were read
};

// Reads the rectangles of a config.xml: picN's x, y, cx and cy set rectangle
// N, an attribute that is missing or no number counting as 0.
FigureConfig ReadFigureConfig(const std::string& path, stFigureInfo& figure);

// The two paths, then the twelve rectangle numbers.
CPackage& WriteFigureInfo(CPackage& package, const stFigureInfo& figure);
