#include "ui/chat/ChatTextWriter.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "GdiObject.h"
#include "net/util/GlobalCopy.h"
#include "net/util/PictureUtil.h"
#include "ui/chat/StaticPicture.h"
#include "ui/core/TextCut.h"

namespace {

// One process-wide lock makes each clipboard exchange (put, paste) whole.
std::mutex& PasteLock()
{
    static std::mutex lock;
    return lock;
}

// What the user had on the clipboard: text or a bitmap.
class SavedClipboard
{
public:
    explicit SavedClipboard(HWND owner) : m_hOwner(owner)
    {
        if (!::OpenClipboard(owner))
            return;
        if (::IsClipboardFormatAvailable(CF_TEXT)) {
            if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
                if (const char* text = static_cast<const char*>(::GlobalLock(data))) {
                    m_hText = GlobalCopy(text, strlen(text) + 1);
                    ::GlobalUnlock(data);
                }
            }
        } else if (::IsClipboardFormatAvailable(CF_BITMAP)) {
            m_hBitmap = CopyBitmap(static_cast<HBITMAP>(::GetClipboardData(CF_BITMAP)));
        }
        ::CloseClipboard();
    }
    ~SavedClipboard()
    {
        if (m_hText)
            ::GlobalFree(m_hText);
        if (m_hBitmap)
            ::DeleteObject(m_hBitmap);
    }
    // Puts the saved item back; when the clipboard cannot be opened it stays
    // as it is.
    void Restore()
    {
        if ((!m_hText && !m_hBitmap) || !::OpenClipboard(m_hOwner))
            return;
        ::EmptyClipboard();
        if (m_hText && ::SetClipboardData(CF_TEXT, m_hText))
            m_hText = nullptr;  // the clipboard owns it now
        if (m_hBitmap && ::SetClipboardData(CF_BITMAP, m_hBitmap))
            m_hBitmap = nullptr;
        ::CloseClipboard();
    }

private:
    HWND m_hOwner;
    HGLOBAL m_hText = nullptr;
    HBITMAP m_hBitmap = nullptr;
};

// The height of a line of the format's text in the view's pixels, with
// room for the font's leading: a little more is a scroll that was not
// needed, a little less a newest line cut at the bottom.
long LineHeightPixels(const CRichEditCtrlEx& richEdit, const CChatTextFormat& format)
{
    HDC dc = ::GetDC(richEdit.m_hWnd);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(richEdit.m_hWnd, dc);
    const long em = ::MulDiv(format.nHeight, dpi, 1440);
    return em + em / 3 + 1;
}

// Whether the view shows its last row of pixels already, by its scroll
// bar's state: a view written at its end scrolls itself that far, so the
// newest line needs no scroll of its own. Unknown (false) where the range is
// not the view's pixels: the control scales a range past 0xFFFF.
bool ShowsItsEnd(const CRichEditCtrlEx& richEdit)
{
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!::GetScrollInfo(richEdit.m_hWnd, SB_VERT, &info) || info.nPage == 0 || info.nMax >= 0xFFFF)
        return false;
    return info.nPos + static_cast<int>(info.nPage) >= info.nMax;
}

}  // namespace

void CChatTextWriter::SetRichEditCharFormat(CRichEditCtrlEx* richEdit, const CChatTextFormat* format)
{
    if (!richEdit || !format)
        return;
    CHARFORMAT2A chars = {};
    chars.cbSize = sizeof chars;
    richEdit->SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&chars));
    chars.dwMask |= CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_LINK | CFM_BACKCOLOR | CFM_COLOR | CFM_FACE | CFM_SIZE |
                    CFM_CHARSET;
    chars.dwEffects &= ~(CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_AUTOBACKCOLOR | CFE_AUTOCOLOR);
    if (format->bUnderline)
        chars.dwEffects |= CFE_UNDERLINE;
    if (format->bBold)
        chars.dwEffects |= CFE_BOLD;
    if (format->bItalic)
        chars.dwEffects |= CFE_ITALIC;
    chars.crTextColor = RGB(format->nRed, format->nGreen, format->nBlue);
    chars.crBackColor = RGB(format->nBackRed, format->nBackGreen, format->nBackBlue);
    chars.bCharSet = GB2312_CHARSET;
    chars.yHeight = format->nHeight;
    // The face name field holds 31 bytes; a cut never splits a character.
    const std::string face = CutLobbyText(format->strFaceName, sizeof chars.szFaceName - 1);
    lstrcpynA(chars.szFaceName, face.c_str(), sizeof chars.szFaceName);
    richEdit->SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&chars));
}

void CChatTextWriter::AppendText(CRichEditCtrlEx& richEdit, const std::string& text, const CChatTextFormat* format)
{
    richEdit.MoveCaretToEnd();
    SetRichEditCharFormat(&richEdit, format);
    richEdit.ReplaceSel(text, FALSE);
    richEdit.MoveCaretToEnd();
}

void CChatTextWriter::InsertFaceText(stFaceTextArgs args)
{
    if (!args.pRichEdit || !args.pRichEdit->m_hWnd)
        return;
    CRichEditCtrlEx& richEdit = *args.pRichEdit;
    std::vector<stTextSegment> segments;
    m_faces.SplitText(args.strText, segments);
    const bool pictures = !(segments.size() == 1 && segments[0].nType == SEGMENT_TEXT) || args.nLeadPicture >= 0;

    std::unique_ptr<SavedClipboard> saved;
    if (pictures && PastesPictures(richEdit))
        saved = std::make_unique<SavedClipboard>(richEdit.GetParent());

    richEdit.SetReadOnly(FALSE);
    richEdit.MoveCaretToEnd();
    if (args.bNewLine) {
        // The last line has text unless the view is empty or ends with its
        // paragraph mark; asked of the last character alone, since finding
        // a line by its number walks the whole text.
        const long length = richEdit.GetTextLength();
        if (length > 0 && richEdit.GetTextRange(length - 1, length) != "\r") {
            SetRichEditCharFormat(&richEdit, args.pFormat);
            richEdit.ReplaceSel("\n");
        }
    }
    PARAFORMAT2 paragraph = {};
    paragraph.cbSize = sizeof paragraph;
    richEdit.SendMessage(EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
    // Setting a paragraph's format lays the view out again: only a change.
    if (args.bIndent || paragraph.wAlignment != PFA_LEFT) {
        paragraph.dwMask = PFM_OFFSETINDENT | PFM_ALIGNMENT;
        paragraph.dxStartIndent = args.bIndent ? 200 : 0;
        paragraph.wAlignment = PFA_LEFT;
        richEdit.SendMessage(EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&paragraph));
        richEdit.MoveCaretToEnd();
    }

    const CChatTextFormat plain;
    const CChatTextFormat& format = args.pFormat ? *args.pFormat : plain;
    for (const stTextSegment& segment : segments) {
        if (segment.nType == SEGMENT_FACE && segment.hMetafile && m_nPictureCount < kMaxPictures) {
            ++m_nPictureCount;
            InsertPicture(richEdit, segment.hMetafile, format, args.pRichEditOle);
        } else {
            AppendText(richEdit, segment.strText, args.pFormat);
        }
    }
    if (saved)
        saved->Restore();

    if (!args.bNoScroll && !ShowsItsEnd(richEdit)) {
        // The newest line stays in view: where a line after the end would
        // start, found without writing one.
        POINTL end = {};
        richEdit.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), richEdit.GetTextLength());
        const RECT client = richEdit.GetClientRect();
        const POINT below = {end.x, end.y + LineHeightPixels(richEdit, format)};
        if (!::PtInRect(&client, below)) {
            if (args.bScrollNow)
                richEdit.SendMessage(WM_VSCROLL, SB_BOTTOM);
            else
                richEdit.PostMessage(WM_VSCROLL, SB_BOTTOM);
        }
    }
    richEdit.SetReadOnly(TRUE);
}

BOOL CChatTextWriter::InsertPicture(CRichEditCtrlEx& richEdit, HENHMETAFILE metafile, const CChatTextFormat& format,
                                   IRichEditOle* ole)
{
    if (!PastesPictures(richEdit))
        return InsertStaticPicture(richEdit, metafile, format, ole);
    return PasteMetafile(richEdit, metafile, format, ole);
}

BOOL CChatTextWriter::PasteMetafile(CRichEditCtrlEx& richEdit, HENHMETAFILE metafile, const CChatTextFormat& format,
                                    IRichEditOle* ole)
{
    const LONG objectsBefore = ole ? ole->GetObjectCount() : 0;
    bool put = false;
    {
        std::lock_guard<std::mutex> lock(PasteLock());
        if (::OpenClipboard(richEdit.GetParent())) {
            ::EmptyClipboard();
            ::SetClipboardData(CF_ENHMETAFILE, ::CopyEnhMetaFileA(metafile, nullptr));
            ::CloseClipboard();
            richEdit.SendMessage(WM_PASTE);
            put = true;
        }
    }
    // Another program holding the clipboard open costs the face nothing: it
    // goes in as a static picture.
    if (!put)
        return InsertStaticPicture(richEdit, metafile, format, ole);
    if (richEdit.IsObjectHeld() && ole) {
        REOBJECT& object = richEdit.HeldObject();
        object.sizel = PixelsToHimetric(m_faces.FaceSize(), g_bOldWindows != FALSE);
        ole->InsertObject(&object);
        if (g_bOldWindows) {
            const CHARRANGE selection = richEdit.GetSel();
            richEdit.SetSel(selection.cpMin - 1, selection.cpMax + 1);
            CChatTextFormat blackOnWhite = format;
            blackOnWhite.nRed = blackOnWhite.nGreen = blackOnWhite.nBlue = 0;
            blackOnWhite.nBackRed = blackOnWhite.nBackGreen = blackOnWhite.nBackBlue = 255;
            SetRichEditCharFormat(&richEdit, &blackOnWhite);
            richEdit.SetSel(selection.cpMax + 1, selection.cpMax + 1);
        }
        richEdit.ClearHeldObject();
    } else if (ole && ole->GetObjectCount() == objectsBefore) {
        // The control neither offered the pasted picture to its callback nor
        // placed it (some rich edits take no metafile from the clipboard):
        // the face goes in as a static picture instead, and so do the
        // control's later ones.
        richEdit.SetTakesNoPastedPicture();
        return InsertStaticPicture(richEdit, metafile, format, ole);
    }
    richEdit.MoveCaretToEnd();
    return TRUE;
}

BOOL CChatTextWriter::InsertStaticPicture(CRichEditCtrlEx& richEdit, HENHMETAFILE metafile,
                                          const CChatTextFormat& format, IRichEditOle* ole)
{
    if (!ole)
        return FALSE;
    const SIZE size = m_faces.FaceSize();
    HBITMAP bitmap =
        DrawPictureBitmap(metafile, size, RGB(format.nBackRed, format.nBackGreen, format.nBackBlue));
    richEdit.SetInsertingOwnObject(TRUE);
    const BOOL inserted = InsertStaticBitmap(ole, bitmap, PixelsToHimetric(size, g_bOldWindows != FALSE));
    richEdit.SetInsertingOwnObject(FALSE);
    richEdit.MoveCaretToEnd();
    return inserted;
}
