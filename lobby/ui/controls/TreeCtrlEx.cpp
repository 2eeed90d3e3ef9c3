/*
 * Paints a tree in colours chosen per item without flicker. The control first draws itself into a
 * memory bitmap, PaintColouredItems then draws over the visible rows, and the finished picture is
 * copied to the window in one step. The styles come from a map keyed by item handle; an item
 * without an entry keeps the control's own look.
 */
#include "ui/controls/TreeCtrlEx.h"

#include "DeviceContext.h"
#include "GdiObject.h"

BOOL CTreeCtrlEx::DeleteAllItems()
{
    // The handles used as keys die with the items, and a later item could get the same value and
    // inherit an old style.
    m_mapStyles.clear();
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
}

void CTreeCtrlEx::OnPaint()
{
    CPaintDC paint(m_hWnd);
    RECT clip = {};
    ::GetClipBox(paint, &clip);
    const RECT client = GetClientRect();
    CMemoryDC memory(paint);
    CBitmap picture;
    picture.Attach(::CreateCompatibleBitmap(paint, client.right, client.bottom));
    CSelectObject select(memory, picture.GetSafeHandle());
    CRgn region;
    region.CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom);
    ::SelectClipRgn(memory, region);

    // The control paints itself into the memory DC first.
    ::CallWindowProcA(m_superProc, m_hWnd, WM_PAINT, reinterpret_cast<WPARAM>(memory.GetSafeHdc()), 0);
    // This must run between the control's own painting, which would cover it, and the copy to the
    // window.
    PaintColouredItems(memory);
    ::BitBlt(paint, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top, memory, clip.left, clip.top,
             SRCCOPY);
}

void CTreeCtrlEx::PaintColouredItems(HDC dc)
{
    // The visible count covers fully visible rows only; one more takes in a row cut off at the
    // bottom.
    const UINT limit = GetVisibleCount() + 1;
    HTREEITEM item = GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
    for (UINT i = 0; item && i < limit; ++i, item = GetNextItem(item, TVGN_NEXTVISIBLE)) {
        // An item whose data is 0 has its whole row filled with the background, which leaves it
        // blank.
        if (GetItemData(item) == 0) {
            RECT row = {};
            if (GetItemRect(item, row, FALSE)) {
                CBrush background;
                const COLORREF colour = GetBkColor();
                background.CreateSolidBrush(colour == CLR_NONE ? ::GetSysColor(COLOR_WINDOW) : colour);
                ::FillRect(dc, &row, background);
            }
            continue;
        }
        // While the tree has the focus, a drop target keeps the highlight the control drew.
        if ((GetItemState(item, TVIS_DROPHILITED) & TVIS_DROPHILITED) && ::GetFocus() == m_hWnd)
            continue;
        const auto entry = m_mapStyles.find(item);
        if (entry != m_mapStyles.end())
            PaintItem(dc, item, entry->second);
    }
}

void CTreeCtrlEx::PaintItem(HDC dc, HTREEITEM item, const stTreeItemStyle& style)
{
    // Starts from the parent's font, or the default GUI font if it reports none, and changes only
    // the weight for bold items.
    LOGFONTA description = {};
    HFONT parentFont = reinterpret_cast<HFONT>(::SendMessageA(GetParent(), WM_GETFONT, 0, 0));
    ::GetObjectA(parentFont ? static_cast<HGDIOBJ>(parentFont) : ::GetStockObject(DEFAULT_GUI_FONT),
                 sizeof description, &description);
    if (IsItemBold(item))
        description.lfWeight = FW_BOLD;
    CFont font;
    font.CreateFontIndirect(&description);
    CSelectObject select(dc, font.GetSafeHandle());

    ::SetTextColor(dc, style.clrText == kSystemTextColour ? ::GetSysColor(COLOR_WINDOWTEXT) : style.clrText);
    COLORREF background = GetBkColor();
    if (background == CLR_NONE)
        background = ::GetSysColor(COLOR_WINDOW);
    // Selection changes the background only; the text keeps the item's own colour.
    if (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED)
        background = ::GetSysColor(COLOR_HIGHLIGHT);
    ::SetBkColor(dc, background);
    ::SetBkMode(dc, OPAQUE);
    // TRUE asks for the text's rectangle alone, so the lines, buttons and icon drawn by the
    // control stay.
    RECT text = {};
    GetItemRect(item, text, TRUE);
    const std::string caption = GetItemText(item);
    ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}
