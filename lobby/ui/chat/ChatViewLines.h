// The lines a chat view keeps: the last ones only, so that a view left open
// in a busy room holds a bounded amount of text and pictures. A line is all
// that one call of its writer put at the view's end; the oldest lines go
// whole, their pictures with them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <deque>

#include "ui/chat/RichEditCtrlEx.h"

class CChatViewLines
{
public:
    explicit CChatViewLines(size_t maxLines) : m_nMaxLines(maxLines) {}

    // Around the writing of one line at the view's end.
    void BeginLine(const CRichEditCtrlEx& view) { m_nLineStart = view.GetTextLength(); }
    void EndLine(CRichEditCtrlEx& view);

    size_t LineCount() const { return m_lengths.size(); }

private:
    size_t m_nMaxLines;
    long m_nLineStart = 0;
    std::deque<long> m_lengths;  // characters of each kept line, oldest first
};
