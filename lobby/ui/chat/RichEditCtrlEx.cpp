/*
 * Wraps a rich edit window so that a skinned bar stands in for the system one and OLE insertions
 * pass through a callback object. Wheel, size and scroll messages go to the control first through
 * Default(); SyncScrollBar then reads where the text ended up and shows or hides the bar. The
 * callback works on the control's own m_reobject, m_bObjectHeld and m_pStorage: an object offered
 * by a paste is loaded into the record and stays there until ClearHeldObject. SetRichEditOle has
 * to come before such a paste, because it makes the storage that the callback hands out, and
 * ReleaseRichEditOle ends that state.
 */
#include "ui/chat/RichEditCtrlEx.h"

#include <ole2.h>
#include <shellapi.h>

#include "ui/skin/AppFolder.h"
#include "ui/chat/ChatResource.h"
#include "GdiObject.h"
#include "ui/core/LinkLaunch.h"
#include "net/util/PictureUtil.h"
#include "ui/controls/SkinMenu.h"

namespace {

constexpr UINT_PTR kSyncTimer = 1;
constexpr int kBarWidth = 16;

// Windows gives every program that registers this name the same number, so data copied from
// another rich edit is recognised by it.
UINT RichEditClipboardFormat()
{
    static const UINT format = ::RegisterClipboardFormatA("RichEdit Text and Objects");
    return format;
}

// The library stays loaded until the program's static objects go.
struct RichEditLibrary
{
    HMODULE module = ::LoadLibraryA("RICHED20.DLL");
    ~RichEditLibrary()
    {
        if (module)
            ::FreeLibrary(module);
    }
};

// Reads the unnamed value of a key under HKEY_CLASSES_ROOT. A missing key, or a value too long for
// the buffer, gives an empty string, on which OpenUrl gives up.
std::string ReadClassesRootDefault(const std::string& key)
{
    char value[MAX_PATH + 1] = {};
    // One byte less than the buffer is offered, so the zero fill leaves a terminator even if the
    // stored text has none.
    LONG size = sizeof value - 1;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

}  // namespace

BOOL LoadRichEditLibrary()
{
    // Built on the first call only: if the load fails then, later calls return FALSE without
    // trying again.
    static RichEditLibrary library;
    return library.module != nullptr;
}

// The OLE callback: its identity and reference count are the control's.
class CRichEditCtrlEx::OleCallback final : public IRichEditOleCallback
{
public:
    explicit OleCallback(CRichEditCtrlEx& owner) : m_owner(owner) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IRichEditOleCallback) {
            *object = static_cast<IRichEditOleCallback*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The count is fixed, so a Release by the rich edit cannot delete the object, and
    // QueryInterface needs no AddRef. The control's destructor deletes it.
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // Lends the storage made by SetRichEditOle, with a reference added for the receiver. Before
    // that call, and after ReleaseRichEditOle, there is none and the insertion fails.
    STDMETHODIMP GetNewStorage(LPSTORAGE* storage) override
    {
        if (!m_owner.m_pStorage)
            return E_FAIL;
        m_owner.m_pStorage->AddRef();
        *storage = m_owner.m_pStorage;
        return S_OK;
    }
    STDMETHODIMP GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*, LPOLEINPLACEFRAMEINFO) override
    {
        return S_OK;
    }
    STDMETHODIMP ShowContainerUI(BOOL) override { return S_OK; }
    // S_OK lets the rich edit insert the object, S_FALSE refuses it. An object offered by a paste
    // is loaded from its storage into the held record first.
    STDMETHODIMP QueryInsertObject(LPCLSID, LPSTORAGE storage, LONG) override
    {
        // The writer's insertion of the held object can come through here too; it has to pass, or
        // the object would be refused again.
        if (m_owner.m_bObjectHeld || m_owner.m_bInsertingOwnObject)
            return S_OK;
        if (!m_owner.m_pRichEditOle || !storage)
            return S_FALSE;
        IOleClientSite* site = nullptr;
        if (FAILED(m_owner.m_pRichEditOle->GetClientSite(&site)) || !site)
            return S_FALSE;
        IOleObject* object = nullptr;
        if (FAILED(::OleLoad(storage, IID_IOleObject, site, reinterpret_cast<void**>(&object))) || !object) {
            // On this path no record takes over the site's reference, so it is given back here.
            site->Release();
            return S_FALSE;
        }
        // The record now owns three references: the object's from OleLoad, the site's from
        // GetClientSite and the one added to the storage. ClearHeldObject gives them back.
        REOBJECT& record = m_owner.m_reobject;
        object->GetUserClassID(&record.clsid);
        record.poleobj = object;
        storage->AddRef();
        record.pstg = storage;
        record.polesite = site;  // the record keeps this reference until the insertion
        m_owner.m_bObjectHeld = TRUE;
        return S_FALSE;  // the writer inserts the held object itself
    }
    STDMETHODIMP DeleteObject(LPOLEOBJECT) override { return S_OK; }
    STDMETHODIMP QueryAcceptData(LPDATAOBJECT data, CLIPFORMAT* format, DWORD, BOOL really, HGLOBAL) override
    {
        // The rich edit's own format is preferred when the data has it, so that text keeps its
        // embedded objects. Otherwise the format stays as the control chose it, and a mere query
        // (really is FALSE) changes nothing.
        if (really && data) {
            FORMATETC offered = {static_cast<CLIPFORMAT>(RichEditClipboardFormat()), nullptr, DVASPECT_CONTENT, -1,
                                 TYMED_HGLOBAL};
            if (data->QueryGetData(&offered) == S_OK)
                *format = offered.cfFormat;
        }
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetClipboardData(CHARRANGE* range, DWORD operation, LPDATAOBJECT* data) override
    {
        if (m_owner.m_pRichEditOle && SUCCEEDED(m_owner.m_pRichEditOle->GetClipboardData(range, operation, data)))
            return S_OK;
        // With this answer the rich edit makes its default data object itself.
        return E_NOTIMPL;
    }
    STDMETHODIMP GetDragDropEffect(BOOL drag, DWORD keys, LPDWORD effect) override
    {
        if (drag)
            return S_OK;
        // Ctrl with Shift links, Ctrl alone copies, anything else moves, but only where the
        // allowed effects contain the choice. With copy and move allowed, Ctrl narrows the effect
        // to copy, while Ctrl with Shift leaves both standing.
        DWORD wanted = DROPEFFECT_MOVE;
        if ((keys & MK_CONTROL) && (keys & MK_SHIFT))
            wanted = DROPEFFECT_LINK;
        else if (keys & MK_CONTROL)
            wanted = DROPEFFECT_COPY;
        if (*effect & wanted)
            *effect = wanted;
        return S_OK;
    }
    STDMETHODIMP GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU* menu) override
    {
        *menu = nullptr;
        return S_OK;
    }

private:
    CRichEditCtrlEx& m_owner;
};

CRichEditCtrlEx::CRichEditCtrlEx() : m_pCallback(new OleCallback(*this))
{
    RichEditClipboardFormat();
    ResetHeldObject();
    if (m_imlMenu.Create(16, 16, ILC_COLOR24 | ILC_MASK, 0, 4)) {
        CBitmap icons;
        // The strip is cut into images 16 pixels wide, with magenta as the transparent colour. If
        // the file does not load, the list stays empty and the menu items get no icons.
        if (LoadBitmapFile(g_strAppFolder + "pic\\History.gif", icons))
            m_imlMenu.Add(icons, RGB(255, 0, 255));
    }
}

// The callback is deleted last, because the rich edit may still call it while its window is being
// destroyed.
CRichEditCtrlEx::~CRichEditCtrlEx()
{
    ReleaseRichEditOle();
    if (m_hWnd)
        DestroyWindow();
    delete m_pCallback;
}

// Blanks the record without releasing anything, so its references must be gone already, or they
// leak. The position is the selection: an inserted object goes where the caret is.
void CRichEditCtrlEx::ResetHeldObject()
{
    m_reobject = {};
    m_reobject.cbStruct = sizeof(REOBJECT);
    m_reobject.cp = REO_CP_SELECTION;
    m_reobject.dvaspect = DVASPECT_CONTENT;
}

// May be called with nothing held: each pointer is tested, and the reset clears them, so a second
// call releases nothing twice.
void CRichEditCtrlEx::ClearHeldObject()
{
    if (m_reobject.poleobj)
        m_reobject.poleobj->Release();
    if (m_reobject.pstg)
        m_reobject.pstg->Release();
    if (m_reobject.polesite)
        m_reobject.polesite->Release();
    ResetHeldObject();
    m_bObjectHeld = FALSE;
}

BOOL CRichEditCtrlEx::Create(DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return CreateEx(0, style, rect, parent, id);
}

BOOL CRichEditCtrlEx::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    // The library registers the window class as it loads, so without it the creation below could
    // not succeed.
    if (!LoadRichEditLibrary())
        return FALSE;
    return CWindow::CreateEx(exStyle, RICHEDIT_CLASSA, "", style, rect, parent, id);
}

// The bar is a child of the rich edit itself. It starts empty and hidden: OnSize places it and
// SyncScrollBar decides when it shows.
void CRichEditCtrlEx::PreSubclassWindow()
{
    const RECT empty = {};
    m_scrollBar.Create(WS_CHILD | WS_VISIBLE | 1, empty, m_hWnd, 101);
    m_scrollBar.ShowWindow(SW_HIDE);
}

void CRichEditCtrlEx::SetAutoUrlDetect(BOOL detect)
{
    SendMessage(EM_AUTOURLDETECT, detect);
}

void CRichEditCtrlEx::SetOleCallback(BOOL install)
{
    if (install)
        SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(m_pCallback)));
}

BOOL CRichEditCtrlEx::SetRichEditOle(IRichEditOle* ole)
{
    if (m_pRichEditOle || !ole)
        return FALSE;
    // This reference is separate from the caller's, who still releases the one it came with.
    ole->AddRef();
    m_pRichEditOle = ole;
    ResetHeldObject();
    // The storage lives in memory. TRUE makes the byte array free its memory block with its last
    // reference, which the storage holds once the array is released here. A failure does not
    // change the result: m_pStorage is then null and GetNewStorage refuses.
    ILockBytes* bytes = nullptr;
    if (SUCCEEDED(::CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes))) {
        ::StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &m_pStorage);
        bytes->Release();
    }
    return TRUE;
}

void CRichEditCtrlEx::ReleaseRichEditOle()
{
    // The object is closed while its site and storage are still referenced; only then do the
    // references go.
    if (m_bObjectHeld && m_reobject.poleobj)
        m_reobject.poleobj->Close(OLECLOSE_NOSAVE);
    ClearHeldObject();
    if (m_pStorage) {
        m_pStorage->Release();
        m_pStorage = nullptr;
    }
    if (m_pRichEditOle) {
        m_pRichEditOle->Release();
        m_pRichEditOle = nullptr;
    }
}

void CRichEditCtrlEx::ScrollToTop()
{
    SetSel(0, 0);
    m_scrollBar.SetPos(0, TRUE);
}

void CRichEditCtrlEx::MoveCaretToEnd()
{
    // Each move of the selection redraws the caret and tells the parent:
    // a caret at the end already stays.
    const long length = GetTextLength();
    const CHARRANGE now = GetSel();
    if (now.cpMin == now.cpMax && now.cpMax == length)
        return;
    // The range is clipped to the text, so the end read back is the control's own last position,
    // even if the length was counted differently, such as two characters for a line end.
    SetSel(length, -1);
    const CHARRANGE range = GetSel();
    SetSel(range.cpMax, range.cpMax);
}

// Takes the bar's 16 pixels off the text area, so that lines wrap beside the bar and not beneath
// it: a client width of 200 leaves a right edge of 184. The rectangle is set only on a change, as
// setting it lays the text out again.
void CRichEditCtrlEx::SetNarrow(BOOL narrow)
{
    if (narrow == m_bNarrow)
        return;
    m_bNarrow = narrow;
    RECT format = GetClientRect();
    if (narrow)
        format.right -= kBarWidth;
    SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}

void CRichEditCtrlEx::SyncScrollBar()
{
    POINTL first = {};
    POINTL last = {};
    // Both positions are relative to the client area, so first.y turns negative once the text is
    // scrolled. The huge index stands for the end of the text.
    SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&first), 0);
    SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&last), 0x7fffffff);
    CHARFORMATA format = {};
    format.cbSize = sizeof format;
    SendMessage(EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // Font heights are in twips, 1440 to the inch: a yHeight of 180 without offset at 96 dpi adds
    // 180 * 96 / 1440 = 12 pixels below the top of the last line.
    const long textBottom = last.y + (format.yHeight + format.yOffset) * dpi / 1440;
    const RECT client = GetClientRect();
    const long height = client.bottom - client.top;
    // Scrolled text needs the bar even when its last line is in view: with a height of 100,
    // first.y at -50 and textBottom at 90, the text spans 140 pixels.
    const bool taller = first.y < 0 || height < textBottom || height < textBottom - first.y;

    SCROLLINFO info;
    if (taller && CSkinScrollBar::OwnerNeedsBar(m_hWnd, SB_VERT, true, info)) {
        m_scrollBar.Show(TRUE);
        m_scrollBar.SetRange(info.nMin, info.nMax, info.nPage, TRUE);
        m_scrollBar.SetPos(info.nPos, TRUE);
        SetTimer(kSyncTimer, 10);
        SetNarrow(TRUE);
        return;
    }
    m_scrollBar.Show(FALSE);
    SetNarrow(FALSE);
}

void CRichEditCtrlEx::OnSize(UINT, int width, int height)
{
    Default();
    m_scrollBar.SetWindowPos(nullptr, width - kBarWidth, 0, kBarWidth, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Posted, so that they run after the size handling. They come back through WM_VSCROLL in
    // OnMessage, which syncs the bar again, and leave the view at the bottom.
    PostMessage(WM_VSCROLL, SB_TOP);
    PostMessage(WM_VSCROLL, SB_BOTTOM);
    SyncScrollBar();
}

// The sync timer fires once: its first tick stops it until SyncScrollBar sets it again.
void CRichEditCtrlEx::OnTimer(UINT_PTR id)
{
    Default();
    if (id == kSyncTimer)
        KillTimer(kSyncTimer);
}

void CRichEditCtrlEx::OnKeyDown(UINT key, UINT, UINT)
{
    if ((::GetKeyState(VK_CONTROL) & 0x8000) && (key == 'V' || key == 'v')) {
        // An owner may not have handed over the interface yet. The message returns a reference of
        // its own and SetRichEditOle adds another, so the first is released.
        if (!m_pRichEditOle) {
            IRichEditOle* ole = nullptr;
            if (SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) && ole) {
                SetRichEditOle(ole);
                ole->Release();
            }
        }
        if (::OpenClipboard(m_hWnd)) {
            const bool text = ::IsClipboardFormatAvailable(CF_TEXT) && CanPaste(CF_TEXT);
            ::CloseClipboard();
            // The clipboard is closed by now, as it must be: the control opens it itself to paste.
            if (text)
                SendMessage(WM_PASTE);
            return;  // a picture alone on the clipboard pastes nothing
        }
    }
    Default();
    SyncScrollBar();
}

void CRichEditCtrlEx::OnMouseMove(UINT flags, POINT)
{
    Default();
    // Dragging a selection past the edge scrolls the text while this window has the capture; other
    // moves need no sync.
    if ((flags & MK_LBUTTON) && ::GetCapture() == m_hWnd)
        SyncScrollBar();
}

BOOL CRichEditCtrlEx::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    if (m_bMenuUp) {
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    }
    return CRichEditCtrl::OnSetCursor(window, hitTest, message);
}

LRESULT CRichEditCtrlEx::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_MOUSEWHEEL: {
        const LRESULT result = Default();
        SyncScrollBar();
        return result;
    }
    case WM_VSCROLL: {
        const LRESULT result = Default();
        // While the skinned bar has the capture the user is dragging it, and a sync would set its
        // position in mid-drag.
        if (::GetCapture() != m_scrollBar.m_hWnd && !m_bBarHeld)
            SyncScrollBar();
        return result;
    }
    case WM_RBUTTONUP: {
        // Coordinates are signed, hence the casts through short: a low word of 0xFFF6 is -10, not
        // 65526.
        ShowContextMenu(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return Default();
    }
    case WM_EXITMENULOOP:
        m_bMenuUp = FALSE;
        return Default();
    case WM_COMMAND:
        // This is the form of a menu choice, as ShowContextMenu posts it. Notifications of child
        // controls carry a window handle in lParam and go to the base class.
        if (lParam == 0 && HIWORD(wParam) == 0) {
            OnMenuCommand(LOWORD(wParam));
            return 0;
        }
        return CRichEditCtrl::OnMessage(msg, wParam, lParam);
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (CSkinMenu::HandleMenuMessage(msg, lParam))
            return TRUE;
        return CRichEditCtrl::OnMessage(msg, wParam, lParam);
    default:
        return CRichEditCtrl::OnMessage(msg, wParam, lParam);
    }
}

BOOL CRichEditCtrlEx::OnReflectCommand(UINT code)
{
    if (code == EN_CHANGE && m_bSyncOnChange)
        SyncScrollBar();
    return FALSE;
}

LRESULT CRichEditCtrlEx::OnReflectNotify(NMHDR* header)
{
    switch (header->code) {
    case EN_LINK:
        OnLink(*reinterpret_cast<ENLINK*>(header));
        return 0;  // the control goes on with the mouse message
    case EN_SELCHANGE:
    case EN_DRAGDROPDONE:
        return 1;  // answered here; the parent does not see them
    default:
        return 0;
    }
}

void CRichEditCtrlEx::OnLink(const ENLINK& link)
{
    // EN_LINK also reports mouse moves and the release of the button; without this test one click
    // would open the link several times.
    if (link.msg != WM_LBUTTONDOWN)
        return;
    // The notification carries only a character range, so the text is read by selecting it
    // briefly, and the user's selection is then put back.
    const CHARRANGE saved = GetSel();
    SetSel(link.chrg.cpMin, link.chrg.cpMax);
    const std::string text = GetSelText();
    SetSel(saved.cpMin, saved.cpMax);
    // A link in chat text is written by another user: only web addresses
    // are opened, nothing else is handed to the shell.
    if (!IsWebLink(text))
        return;
    HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    LaunchWebLink(text);
    ::PostMessageA(GetParent(), WM_RICHEDIT_LINK_OPENED, link.chrg.cpMin, link.chrg.cpMax);
    ::SetCursor(old);
}

void CRichEditCtrlEx::LaunchWebLink(const std::string& url)
{
    OpenUrl(url, SW_SHOWNORMAL);
}

void CRichEditCtrlEx::OpenUrl(const std::string& url, int show)
{
    const auto result = reinterpret_cast<INT_PTR>(::ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, show));
    // ShellExecute reports success by a value above 32; lower ones are error codes.
    if (result > 32)
        return;
    // The fallback takes two steps: the default value of .htm names a file type, and that type's
    // open command holds the browser's command line. If either is missing, the link stays unopened
    // without a message.
    const std::string type = ReadClassesRootDefault(".htm");
    if (type.empty())
        return;
    const std::string command = ReadClassesRootDefault(type + "\\shell\\open\\command");
    if (command.empty())
        return;
    ::WinExec(BuildBrowserCommandLine(command, url).c_str(), show);
}

void CRichEditCtrlEx::ShowContextMenu(POINT point)
{
    CSkinMenu menu;
    if (!menu.LoadMenu(IDR_RICHEDIT_MENU))
        return;
    // An icon is given only when the list holds its index: with two images, copy (0) and paste (1)
    // get theirs and cut (3) goes without.
    menu.ModifyItem(nullptr, ID_RICHEDIT_COPY, m_imlMenu.GetImageCount() > 0 ? m_imlMenu.GetSafeHandle() : nullptr, 0);
    menu.ModifyItem(nullptr, ID_RICHEDIT_PASTE, m_imlMenu.GetImageCount() > 1 ? m_imlMenu.GetSafeHandle() : nullptr, 1);
    menu.ModifyItem(nullptr, ID_RICHEDIT_CUT, m_imlMenu.GetImageCount() > 3 ? m_imlMenu.GetSafeHandle() : nullptr, 3);
    const CHARRANGE selection = GetSel();
    if (selection.cpMin == selection.cpMax) {
        menu.EnableMenuItem(ID_RICHEDIT_COPY, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(ID_RICHEDIT_CUT, MF_BYCOMMAND | MF_GRAYED);
    }
    if (!CanPaste(CF_TEXT) || !::IsClipboardFormatAvailable(CF_TEXT) || (GetStyle() & ES_READONLY)) {
        menu.EnableMenuItem(ID_RICHEDIT_PASTE, MF_BYCOMMAND | MF_GRAYED);
        menu.EnableMenuItem(ID_RICHEDIT_CUT, MF_BYCOMMAND | MF_GRAYED);
    }
    // TrackPopupMenu returns only once the menu has closed; until then OnSetCursor shows the arrow
    // in place of the text cursor.
    m_bMenuUp = TRUE;
    ::ClientToScreen(m_hWnd, &point);
    // The control owns the pop-up, so its items are measured and drawn here.
    const UINT chosen = ::TrackPopupMenu(menu.GetSubMenu(0), TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN,
                                         point.x, point.y, 0, m_hWnd, nullptr);
    m_bMenuUp = FALSE;
    // Zero means that the menu was dismissed. Posting lets this method end and its menu object go
    // before OnMenuCommand runs.
    if (chosen)
        PostMessage(WM_COMMAND, chosen, 0);
}

void CRichEditCtrlEx::OnMenuCommand(UINT id)
{
    switch (id) {
    case ID_RICHEDIT_COPY:
        SendMessage(WM_COPY);
        break;
    case ID_RICHEDIT_CUT:
        SendMessage(WM_CUT);
        break;
    case ID_RICHEDIT_PASTE: {
        SendMessage(WM_PASTE);
        const long limit = GetLimitText();
        // Text over the limit is cut from two characters before it: with a limit of 100 and 120
        // plain characters, those from 98 on are removed and 98 remain.
        if (GetTextLength() > limit) {
            SetSel(limit - 2, -1);
            ReplaceSel("");
        }
        break;
    }
    default:
        break;
    }
}
