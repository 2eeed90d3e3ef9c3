// The user figures: a 32 x 32 and a 16 x 16 image list loaded from the
// folders outshow\0\, outshow\1\, ... of the program folder (their 32.gif and
// 16.gif), numbered without gaps from 0. The first-login dialog offers the
// 32-pixel list as head pictures; the room windows' user lists show both.
#pragma once

#include <string>

#include "ImageList.h"

class COutshowImages
{
public:
    static constexpr int kMostFigures = 100;

    // Loads the figures of the folder (with its trailing backslash), stopping
    // at the first figure folder that lacks either picture; the count loaded.
    int Load(const std::string& folder);

    CImageList m_large;      // 32 x 32
    CImageList m_small;      // 16 x 16
    CImageList m_smallSpare; // made with the others, stays empty
};
