// The character format of chat text, as the room client keeps it and the
// toolkit writes it into rich edit controls.
#pragma once

#include <windows.h>

#include <string>

struct CChatTextFormat
{
    int nFlag = 1;
    int bUnderline = 0;
    int bBold = 0;
    int bItalic = 0;
    std::string strText;
    std::string strFaceName = "宋体";
    int nHeight = 180;  // twips
    BYTE bFlag1 = 1;
    BYTE bFlag2 = 1;
    int nRed = 0;
    int nGreen = 0;
    int nBlue = 0;
    int nBackRed = 255;
    int nBackGreen = 255;
    int nBackBlue = 255;
    RECT rect = {100, 40, 392, 294};
};
