// The lines a chat view keeps: the last ones only, so that a view left open
// in a busy room holds a bounded amount of text and pictures. A line is all
// that one call of its writer put at the view's end; the oldest lines go
// whole, their pictures with them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <deque>

#include "ui/chat/RichEditCtrlEx.h"

class CChatViewLines
{
public:
    // Past either bound the oldest lines go in one change, down to a
    // fortieth below the lines' bound or a quarter below the pictures':
    // each change lays the whole view out again, so one per line doubled a
    // line's cost. Pictures have a bound of their own: under Wine a view
    // costs more memory, and a line more time, the more pictures it holds.
    CChatViewLines(size_t maxLines, size_t maxPictures)
        : m_nMaxLines(maxLines), m_nMaxPictures(maxPictures), m_nLowLines(LowMark(maxLines, 40)),
          m_nLowPictures(LowMark(maxPictures, 4))
    {
    }

    // Around the writing of one line at the view's end.
    void BeginLine(const CRichEditCtrlEx& view);
    void EndLine(CRichEditCtrlEx& view);

    size_t LineCount() const { return m_lines.size(); }

private:
    struct stLine
    {
        long nLength;     // characters
        size_t nPictures;
    };

    static size_t LowMark(size_t bound, size_t share)
    {
        const size_t batch = std::max<size_t>(1, bound / share);
        return bound >= batch ? bound + 1 - batch : 0;
    }
    static size_t PictureCount(const CRichEditCtrlEx& view);

    size_t m_nMaxLines;
    size_t m_nMaxPictures;
    size_t m_nLowLines;
    size_t m_nLowPictures;
    long m_nLineStart = 0;
    size_t m_nPicturesBefore = 0;
    size_t m_nPictures = 0;      // of the kept lines
    std::deque<stLine> m_lines;  // oldest first
};
