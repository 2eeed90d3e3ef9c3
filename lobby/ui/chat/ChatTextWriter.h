// Writes chat text with faces at the end of a rich edit: plain runs as
// formatted text, faces as picture objects. The user's clipboard is saved
// before and put back after the pictures, which are pasted through it.
#pragma once

#include <windows.h>
#include <richole.h>

#include <string>

#include "ui/chat/ChatTextFormat.h"
#include "ui/chat/FaceStore.h"
#include "ui/chat/RichEditCtrlEx.h"

struct stFaceTextArgs
{
    CRichEditCtrlEx* pRichEdit = nullptr;
    std::string strText;
    const CChatTextFormat* pFormat = nullptr;
    BOOL bNoScroll = FALSE;     // FALSE: keep the end in view
    BOOL bScrollNow = FALSE;    // scroll before returning (a view not painting), not posted
    int nLeadPicture = -1;      // no caller uses a leading picture
    BOOL bIndent = FALSE;
    IRichEditOle* pRichEditOle = nullptr;
    BOOL bNewLine = FALSE;
};

class CChatTextWriter
{
public:
    // How a face picture gets into the control. The lobby pastes each
    // metafile through the clipboard and inserts the object the control's
    // OLE callback holds; when asked, or when the clipboard is busy, the
    // picture goes in as a static bitmap object instead, and so does every
    // later picture of a control where a paste placed nothing.
    enum enPictureInsertion
    {
        PASTE_THROUGH_CLIPBOARD,
        INSERT_STATIC_PICTURE,
    };

    // After this many pictures a writer shows every further face as its code.
    static constexpr int kMaxPictures = 3001;
    // A chat view keeps this many of its last lines, and of its last
    // pictures, which keeps a full view within 32 MiB (ChatViewLines.h).
    // Under Wine a line costs more the more pictures its view holds:
    // with 300 a line past the bounds cost about a seventh more than at an
    // empty view, with 150 within about a tenth.
    static constexpr size_t kMaxLines = 2000;
    static constexpr size_t kMaxViewPictures = 150;

    explicit CChatTextWriter(const CFaceStore& faces) : m_faces(faces) {}

    void SetPictureInsertion(enPictureInsertion mode) { m_nInsertion = mode; }
    void InsertFaceText(stFaceTextArgs args);
    // Applies the chat format to the control's selection.
    static void SetRichEditCharFormat(CRichEditCtrlEx* richEdit, const CChatTextFormat* format);
    // Pastes one picture (a copy of the metafile) at the insertion point.
    BOOL PasteMetafile(CRichEditCtrlEx& richEdit, HENHMETAFILE metafile, const CChatTextFormat& format,
                       IRichEditOle* ole);
    BOOL InsertStaticPicture(CRichEditCtrlEx& richEdit, HENHMETAFILE metafile, const CChatTextFormat& format,
                             IRichEditOle* ole);

    int PictureCount() const { return m_nPictureCount; }

private:
    BOOL PastesPictures(const CRichEditCtrlEx& richEdit) const
    {
        return m_nInsertion == PASTE_THROUGH_CLIPBOARD && !richEdit.TakesNoPastedPicture();
    }
    BOOL InsertPicture(CRichEditCtrlEx& richEdit, HENHMETAFILE metafile, const CChatTextFormat& format,
                       IRichEditOle* ole);
    static void AppendText(CRichEditCtrlEx& richEdit, const std::string& text, const CChatTextFormat* format);

    const CFaceStore& m_faces;
    int m_nPictureCount = 0;
    enPictureInsertion m_nInsertion = PASTE_THROUGH_CLIPBOARD;
};
