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
    // Past maxLines the oldest lines go down to the low mark in one change
    // (a fortieth of the lines at a time): each change lays the whole view
    // out again, so one per line doubled a line's cost.
    explicit CChatViewLines(size_t maxLines) : m_nMaxLines(maxLines), m_nLowMark(LowMark(maxLines)) {}

    // Around the writing of one line at the view's end.
    void BeginLine(const CRichEditCtrlEx& view) { m_nLineStart = view.GetTextLength(); }
    void EndLine(CRichEditCtrlEx& view);

    size_t LineCount() const { return m_lengths.size(); }

private:
    static size_t LowMark(size_t maxLines)
    {
        const size_t batch = std::max<size_t>(1, maxLines / 40);
        return maxLines >= batch ? maxLines + 1 - batch : 1;
    }

    size_t m_nMaxLines;
    size_t m_nLowMark;
    long m_nLineStart = 0;
    std::deque<long> m_lengths;  // characters of each kept line, oldest first
};
