/*
 * Keeps a chat view within its bounds by measuring it, not by parsing its text. BeginLine notes
 * the view's length and picture count, the caller writes, and EndLine books the growth as one
 * line, then cuts the oldest lines from the front.
 */
#include "ui/chat/ChatViewLines.h"

size_t CChatViewLines::PictureCount(const CRichEditCtrlEx& view)
{
    IRichEditOle* ole = view.GetRichEditOle();
    return ole ? static_cast<size_t>(std::max<LONG>(0, ole->GetObjectCount())) : 0;
}

void CChatViewLines::BeginLine(const CRichEditCtrlEx& view)
{
    m_nLineStart = view.GetTextLength();
    m_nPicturesBefore = PictureCount(view);
}

void CChatViewLines::EndLine(CRichEditCtrlEx& view)
{
    const long length = view.GetTextLength() - m_nLineStart;
    if (length <= 0)
        return;
    const size_t after = PictureCount(view);
    const size_t pictures = after > m_nPicturesBefore ? after - m_nPicturesBefore : 0;
    m_lines.push_back({length, pictures});
    m_nPictures += pictures;
    if (m_lines.size() <= m_nMaxLines && m_nPictures <= m_nMaxPictures)
        return;
    long dropped = 0;
    while (m_lines.size() > 1 && (m_lines.size() > m_nLowLines || m_nPictures > m_nLowPictures)) {
        dropped += m_lines.front().nLength;
        m_nPictures -= m_lines.front().nPictures;
        m_lines.pop_front();
    }
    // A line after the first starts with the paragraph mark that ended the
    // one before; as the view's first line it goes too.
    if (view.GetTextRange(dropped, dropped + 1) == "\r") {
        ++dropped;
        --m_lines.front().nLength;
    }
    const BOOL readOnly = (view.GetStyle() & ES_READONLY) != 0;
    view.SetReadOnly(FALSE);
    view.SetSel(0, dropped);
    view.ReplaceSel("");
    view.MoveCaretToEnd();
    view.SetReadOnly(readOnly);
}
