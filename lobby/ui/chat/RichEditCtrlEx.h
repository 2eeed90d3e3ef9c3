// The rich edit of the chat views and the notice pop-up: Rich Edit 2.0
// with the skinned vertical bar in place of the system one, an OLE callback
// through which face pictures are inserted, web links opened in the user's
// browser, a Ctrl+V that pastes only text, and a copy / cut / paste menu.
#pragma once

#include <windows.h>
#include <richole.h>

#include <string>

#include "ImageList.h"
#include "RichEditCtrl.h"
#include "ui/skin/SkinGlobals.h"
#include "ui/controls/SkinScrollBar.h"

// Posted to the parent after a link was opened: the link's first and end
// character positions.
constexpr UINT WM_RICHEDIT_LINK_OPENED = WM_USER + 3001;

// Loads RICHED20.DLL once; TRUE when it is loaded.
BOOL LoadRichEditLibrary();

class CRichEditCtrlEx : public CRichEditCtrl
{
public:
    CRichEditCtrlEx();
    ~CRichEditCtrlEx() override;

    virtual void SetAutoUrlDetect(BOOL detect);
    virtual BOOL Create(DWORD style, const RECT& rect, HWND parent, UINT id);
    virtual BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id);

    void SetOleCallback(BOOL install);
    // Keeps the interface (one reference) and makes a fresh storage; FALSE
    // when one is kept already.
    BOOL SetRichEditOle(IRichEditOle* ole);
    // Owners call it before destroying the window.
    void ReleaseRichEditOle();
    IRichEditOle* GetRichEditOle() const { return m_pRichEditOle; }
    void SetSyncOnChange(BOOL sync) { m_bSyncOnChange = sync; }
    // While a writer holds the bar, its scrolls leave the skinned bar be:
    // the writer syncs it once, when its line is whole.
    void HoldScrollBar(BOOL hold) { m_bBarHeld = hold; }
    void ScrollToTop();
    void MoveCaretToEnd();
    void SyncScrollBar();

    // The insertion handshake of a pasted picture: the OLE callback loads
    // the object offered and refuses the paste; the writer then inserts the
    // held object with its own size.
    BOOL IsObjectHeld() const { return m_bObjectHeld; }
    REOBJECT& HeldObject() { return m_reobject; }
    void ClearHeldObject();
    // While set, the OLE callback lets every insertion through: the writer
    // is inserting an object it made itself.
    void SetInsertingOwnObject(BOOL inserting) { m_bInsertingOwnObject = inserting; }
    // Set once a picture pasted into the control placed nothing: it takes no
    // metafile from the clipboard (Wine's rich edit offers its callback no
    // storage), so its writers insert static pictures from then on and leave
    // the clipboard alone.
    void SetTakesNoPastedPicture() { m_bTakesNoPastedPicture = TRUE; }
    BOOL TakesNoPastedPicture() const { return m_bTakesNoPastedPicture; }

    CSkinScrollBar& ScrollBar() { return m_scrollBar; }
    BOOL IsNarrow() const { return m_bNarrow; }

    // Opens a web link: the shell first, else the registered browser with
    // the link as one quoted argument.
    static void OpenUrl(const std::string& url, int show);

protected:
    // Hands a web link to the browser; tests record it instead.
    virtual void LaunchWebLink(const std::string& url);

    void PreSubclassWindow() override;
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int width, int height) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnTimer(UINT_PTR id) override;
    void OnMouseMove(UINT flags, POINT point) override;
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message) override;
    LRESULT OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) override { return 0; }
    BOOL OnReflectCommand(UINT code) override;
    LRESULT OnReflectNotify(NMHDR* header) override;

private:
    class OleCallback;

    void OnLink(const ENLINK& link);
    void ShowContextMenu(POINT point);
    void OnMenuCommand(UINT id);
    void SetNarrow(BOOL narrow);
    void ResetHeldObject();

    IRichEditOle* m_pRichEditOle = nullptr;
    BOOL m_bMenuUp = FALSE;
    BOOL m_bObjectHeld = FALSE;
    REOBJECT m_reobject = {};
    IStorage* m_pStorage = nullptr;
    CSkinScrollBar m_scrollBar;
    BOOL m_bSyncOnChange = TRUE;
    BOOL m_bBarHeld = FALSE;
    CImageList m_imlMenu;
    CSkinGlobals m_globals;
    OleCallback* m_pCallback;
    BOOL m_bNarrow = FALSE;
    BOOL m_bInsertingOwnObject = FALSE;
    BOOL m_bTakesNoPastedPicture = FALSE;
};
