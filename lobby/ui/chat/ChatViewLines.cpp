#include "ui/chat/ChatViewLines.h"

void CChatViewLines::EndLine(CRichEditCtrlEx& view)
{
    const long length = view.GetTextLength() - m_nLineStart;
    if (length <= 0)
        return;
    m_lengths.push_back(length);
    if (m_lengths.size() <= m_nMaxLines)
        return;
    long dropped = 0;
    while (m_lengths.size() > m_nLowMark) {
        dropped += m_lengths.front();
        m_lengths.pop_front();
    }
    // A line after the first starts with the paragraph mark that ended the
    // one before; as the view's first line it goes too.
    if (view.GetTextRange(dropped, dropped + 1) == "\r") {
        ++dropped;
        --m_lengths.front();
    }
    const BOOL readOnly = (view.GetStyle() & ES_READONLY) != 0;
    view.SetReadOnly(FALSE);
    view.SetSel(0, dropped);
    view.ReplaceSel("");
    view.MoveCaretToEnd();
    view.SetReadOnly(readOnly);
}
