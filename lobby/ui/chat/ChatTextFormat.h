// How a run of chat text looks: face, size, effects and colours. The room
// client's panels keep one each and the toolkit's chat writer applies it to
// a rich edit's selection, so the record lives here, below both. The fields
// keep the room client's order; those marked "not read" are carried for
// the callers that fill them. No Win32 here.
#pragma once

#include <cstdint>
#include <string>

struct stFormatRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class CChatTextFormat
{
public:
    CChatTextFormat() = default;
    CChatTextFormat(const CChatTextFormat&) = default;
    CChatTextFormat& operator=(const CChatTextFormat&) = default;
    virtual ~CChatTextFormat() = default;

    int32_t nFlag = 1;  // not read
    int32_t bUnderline = 0;
    int32_t bBold = 0;
    int32_t bItalic = 0;
    std::string strText;  // not read
    std::string strFaceName = "宋体";  // at most 31 bytes reach the rich edit
    int32_t nHeight = 180;  // twips: 180 is 9 points
    uint8_t bFlag1 = 1;  // not read
    uint8_t bFlag2 = 1;  // not read
    // Each colour component is used as one byte.
    int32_t nRed = 0;
    int32_t nGreen = 0;
    int32_t nBlue = 0;
    int32_t nBackRed = 255;
    int32_t nBackGreen = 255;
    int32_t nBackBlue = 255;
    stFormatRect rect = {100, 40, 392, 294};  // not read
};
