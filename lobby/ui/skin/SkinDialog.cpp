/*
 * Paints a dialog from skin tables, cuts its window to the picture's shape and dresses its
 * buttons. PaintSkin and PrintSkin lead to ComposeSkin, which builds the picture off-screen:
 * background entries, centre entries, then the title, each over the last. A resize marks the
 * region dirty, and the next PaintSkin rebuilds it from the finished picture. m_pFrameSkin
 * supplies the pictures and m_pControlSkin the control units; the dialog does not delete either,
 * so they must outlive its use of them. Buttons are given copies of the skin's bitmaps.
 */
#include "ui/skin/SkinDialog.h"

#include <algorithm>
#include <vector>

#include "Application.h"
#include "DeviceContext.h"
#include "net/util/PictureUtil.h"
#include "ui/controls/SkinButton.h"
#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinConfig.h"

namespace {

// As the right or bottom edge of a skin entry this stands for the full width or height, whatever
// the window's size.
constexpr int kAnchorFull = 0x10000;
// Shared by OnNcHitTest, where the band drags the window, and BuildSkinRegion, where it is
// searched for the key colour.
constexpr int kDragBandHeight = 50;
// The title's place in the top band: from x = 85 to 35 short of the right edge.
constexpr int kTitleLeft = 85;
constexpr int kTitleRightMargin = 35;
constexpr UINT kCloseButtonId = 1010;

// A null or unreadable handle gives 0 by 0, which BlitEntry treats as no picture.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// GetVersion keeps the major version in its lowest byte: 4 counts as old, 5 and above do not.
bool IsOldWindows()
{
    return LOBYTE(LOWORD(::GetVersion())) < 5;
}

// Builds the region in one call from a header followed by the rectangles, instead of combining
// them one at a time. An empty list is answered first because front() needs an element; the bounds
// start as the first rectangle and grow over the rest.
HRGN RegionFromRects(const std::vector<RECT>& rects)
{
    if (rects.empty())
        return ::CreateRectRgn(0, 0, 0, 0);
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* data = reinterpret_cast<RGNDATA*>(block.data());
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = static_cast<DWORD>(rects.size());
    data->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    data->rdh.rcBound = rects.front();
    for (const RECT& rect : rects)
        ::UnionRect(&data->rdh.rcBound, &data->rdh.rcBound, &rect);
    std::copy(rects.begin(), rects.end(), reinterpret_cast<RECT*>(data->Buffer));
    return ::ExtCreateRegion(nullptr, static_cast<DWORD>(block.size()), data);
}

// The pixels of the key colour within columns x0..x1 and rows y0..y1
// (inclusive), as runs of one row each.
HRGN KeyColourRegion(HDC dc, COLORREF key, int x0, int x1, int y0, int y1)
{
    std::vector<RECT> runs;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (::GetPixel(dc, x, y) != key)
                continue;
            // Key pixels at x = 3, 4 and 5 in row 7 give the run {3, 7, 6, 8}, right and bottom
            // being exclusive.
            int end = x + 1;
            while (end <= x1 && ::GetPixel(dc, end, y) == key)
                ++end;
            runs.push_back(RECT{x, y, end, y + 1});
            // The loop's ++x then skips column end, which either failed the colour test already or
            // lies past x1.
            x = end;
        }
    }
    return RegionFromRects(runs);
}

// The button's images, each state it has none for filled with a copy of the
// entry's slot 1 (normal), 2 (hover) or 3 (pressed): the skin keeps its
// bitmaps, the button owns what it is given.
void StatesWithSkinImages(const CSkinButton& button, const stSkinUnit& unit, HBITMAP& normal, HBITMAP& hover,
                          HBITMAP& pressed)
{
    button.GetBitmaps(&normal, &hover, &pressed);
    if (!normal)
        normal = CopyBitmap(unit.Slot(1));
    if (!hover)
        hover = CopyBitmap(unit.Slot(2));
    if (!pressed)
        pressed = CopyBitmap(unit.Slot(3));
}

}  // namespace

// Turns an entry's edges into coordinates within width by height. The full marker is replaced
// first, then negative values count back from the far side. A right or bottom of 0 also means the
// far side, while a left or top of 0 stays at the near one. At width 400, left -50 and right 0
// become 350 and 400.
RECT ResolveAnchorRect(const RECT& entry, int width, int height)
{
    RECT rect = entry;
    if (rect.right == kAnchorFull)
        rect.right = width;
    if (rect.bottom == kAnchorFull)
        rect.bottom = height;
    if (rect.left < 0)
        rect.left += width;
    if (rect.top < 0)
        rect.top += height;
    if (rect.right <= 0)
        rect.right += width;
    if (rect.bottom <= 0)
        rect.bottom += height;
    return rect;
}

// Codes 1 and 2 move the whole rectangle across or down; 3 to 6 move just the right, bottom, left
// or top edge. A negative code reverses the offsets: with dx = 10, code 3 moves the right edge 10
// to the right and -3 moves it 10 to the left. Other codes change nothing.
RECT ApplyMoveCode(RECT rect, int nMove, int dx, int dy)
{
    const int sign = nMove < 0 ? -1 : 1;
    dx *= sign;
    dy *= sign;
    switch (nMove * sign) {
    case 1: rect.left += dx; rect.right += dx; break;
    case 2: rect.top += dy; rect.bottom += dy; break;
    case 3: rect.right += dx; break;
    case 4: rect.bottom += dy; break;
    case 5: rect.left += dx; break;
    case 6: rect.top += dy; break;
    default: break;
    }
    return rect;
}

void TileBitmap(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int tileWidth, int tileHeight, DWORD rop)
{
    if (tileWidth <= 0 || tileHeight <= 0)
        return;
    // The clip set below replaces the target's own, so its box is kept and selected again at the
    // end.
    RECT kept;
    ::GetClipBox(target, &kept);
    // A region's right and bottom are exclusive, so this clip lets through one column and one row
    // beyond width and height. The spans below are reckoned with the same + 1.
    HRGN clip = ::CreateRectRgn(x, y, x + width + 1, y + height + 1);
    ::SelectClipRgn(target, clip);
    // From a corner inside the canvas, every copied pixel was painted first.
    const bool inside = x >= 0 && y >= 0 && ::GetObjectType(target) == OBJ_MEMDC;
    // Copying the target onto itself works for SRCCOPY alone; another operation combines with what
    // each place already shows, so it goes tile by tile.
    if (width > 0 && height > 0 && rop == SRCCOPY && inside) {
        // One tile, then what is painted copied beside and below itself at
        // multiples of the tile's size: the pixels of a blit per tile, in a
        // few blits. The tiles cover whole tiles, cut by the clip.
        const int columns = (width + tileWidth - 1) / tileWidth, rows = (height + tileHeight - 1) / tileHeight;
        // For width 100 and tiles of 30 there are 4 columns and the span is min(101, 120) = 101.
        // The loop below starts at 30, copies 30 pixels and then the remaining 41. A part is never
        // longer than what is done, so source and destination do not overlap.
        const int spanWidth = std::min(width + 1, columns * tileWidth);
        const int spanHeight = std::min(height + 1, rows * tileHeight);
        ::BitBlt(target, x, y, tileWidth, tileHeight, source, sourceX, sourceY, SRCCOPY);
        for (int done = tileWidth; done < spanWidth;) {
            const int part = std::min(done, spanWidth - done);
            ::BitBlt(target, x + done, y, part, tileHeight, target, x, y, SRCCOPY);
            done += part;
        }
        // The top row of tiles is complete by now, so strips of the whole spanWidth are copied
        // down and the columns need no loop of their own.
        for (int done = tileHeight; done < spanHeight;) {
            const int part = std::min(done, spanHeight - done);
            ::BitBlt(target, x, y + done, spanWidth, part, target, x, y, SRCCOPY);
            done += part;
        }
    } else {
        for (int column = x; column < x + width; column += tileWidth) {
            for (int row = y; row < y + height; row += tileHeight)
                ::BitBlt(target, column, row, tileWidth, tileHeight, source, sourceX, sourceY, rop);
        }
    }
    ::SetRectRgn(clip, kept.left, kept.top, kept.right, kept.bottom);
    ::SelectClipRgn(target, clip);
    ::DeleteObject(clip);
}

// LoadIcon returns a shared icon, which is why the destructor does not destroy it.
CSkinDialog::CSkinDialog(UINT templateId, HWND parent)
    : CDialog(templateId, parent), m_hIcon(::LoadIconA(CApplication::GetInstance(), MAKEINTRESOURCEA(128)))
{
}

CSkinDialog::~CSkinDialog()
{
    delete m_pTitleFont;
    DestroyWindow();
}

BOOL CSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    LOGFONTA description = {};
    // The title font is the dialog's own font with just the weight changed, so it keeps the face
    // and size of the other texts.
    if (HFONT font = GetFont(); font && ::GetObjectA(font, sizeof description, &description)) {
        description.lfWeight = FW_BOLD;
        m_pTitleFont = new CFont;
        m_pTitleFont->CreateFontIndirect(&description);
    }
    if (m_hIcon) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    }
    return TRUE;
}

BOOL CSkinDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;  // Escape never closes a skinned dialog
    return CDialog::PreTranslateMessage(msg);
}

// A dialog that already has either skin keeps what it has, so skins set beforehand are not
// overwritten.
void CSkinDialog::TakeSkinsFromMainWindow()
{
    if (m_pControlSkin || m_pFrameSkin)
        return;
    auto* main = dynamic_cast<CSkinDialog*>(CApplication::GetMainWindow());
    if (!main || main == this)
        return;
    // The main window paints itself from the scene skin; every other dialog
    // paints itself from the dialog skin and takes its buttons from the scene.
    m_pControlSkin = main->m_pFrameSkin;
    m_pFrameSkin = main->m_pControlSkin;
}

// Takes the pictures of control unit 3 and sets the place from the client's right edge: at a width
// of 400 the button starts at x = 367. It does not follow a resize by itself; the method has to be
// called again.
void CSkinDialog::SkinCloseButton(CSkinButton& button)
{
    if (!button.m_hWnd)
        return;
    ApplyControlSkin(button, 3, FALSE);
    const RECT client = GetClientRect();
    button.SetWindowPos(nullptr, client.right - 33, 28, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Anchors are resolved before the move code applies, because an edge holding the full marker would
// no longer equal it once shifted.
RECT CSkinDialog::PlaceEntry(const RECT& entry, int nMove, int width, int height) const
{
    return ApplyMoveCode(ResolveAnchorRect(entry, width, height), nMove, m_nSkinOffsetX, m_nSkinOffsetY);
}

// Draws one entry and tells whether it had a picture. One of the exact size is copied as it is;
// otherwise it is tiled or stretched to fit. Row tiling applies when both dimensions differ; with
// one equal, the picture is stretched along the other alone.
bool CSkinDialog::BlitEntry(HDC canvas, const RECT& rect, CBitmap* bitmap, HDC source, bool rowTiling) const
{
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HBITMAP handle = bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr;
    const SIZE size = BitmapSize(handle);
    // Opaque output of no text fills the rectangle with the background colour, here white.
    if (!handle || size.cx <= 0 || size.cy <= 0) {
        ::SetBkColor(canvas, RGB(255, 255, 255));
        ::ExtTextOutA(canvas, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        return false;
    }
    CSelectObject selection(source, handle);
    if (width == size.cx && height == size.cy) {
        ::BitBlt(canvas, rect.left, rect.top, width, height, source, 0, 0, SRCCOPY);
    } else if (m_bTileOnOldWindows && IsOldWindows()) {
        TileBitmap(canvas, rect.left, rect.top, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
    } else if (rowTiling && width != size.cx && height != size.cy) {
        // The whole rows in one call: its tiles end where the rows end.
        const int rows = height / size.cy;
        if (rows > 0)
            TileBitmap(canvas, rect.left, rect.top, width, rows * size.cy, source, 0, 0, size.cx, size.cy, SRCCOPY);
        if (const int rest = height - rows * size.cy; rest > 0)
            TileBitmap(canvas, rect.left, rect.bottom - rest, width, rest, source, 0, 0, size.cx, rest, SRCCOPY);
    } else {
        ::SetStretchBltMode(canvas, COLORONCOLOR);
        ::StretchBlt(canvas, rect.left, rect.top, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
    }
    return true;
}

BOOL CSkinDialog::PaintSkin(HDC dc)
{
    return ComposeSkin(dc, true);
}

BOOL CSkinDialog::PrintSkin(HDC dc)
{
    // The paint under way, setting the region, redraws the child: its
    // picture is whole by then.
    if (m_hComposedSkin) {
        const RECT client = GetClientRect();
        return ::BitBlt(dc, 0, 0, client.right, client.bottom, m_hComposedSkin, 0, 0, SRCCOPY);
    }
    // Passing false leaves the window region alone; a dirty one waits for the next PaintSkin.
    return ComposeSkin(dc, false);
}

// Everything is drawn into a memory bitmap and reaches dc in one final blit, so no half-painted
// state shows. FALSE means that a memory DC could not be had and nothing was drawn.
BOOL CSkinDialog::ComposeSkin(HDC dc, bool ownPaint)
{
    const RECT client = GetClientRect();
    const int width = client.right, height = client.bottom;
    CMemoryDC canvas(dc), source(dc);
    if (!canvas.GetSafeHdc() || !source.GetSafeHdc())
        return FALSE;
    CBitmap surface;
    surface.Attach(::CreateCompatibleBitmap(dc, width, height));
    CSelectObject surfaceSelection(canvas, surface);
    // A new bitmap is black: what no skin picture covers (all of it when the
    // skin files are missing) shows the system's dialog face, on which the
    // dialogs' dark texts read.
    ::SetBkColor(canvas, ::GetSysColor(COLOR_BTNFACE));
    ::ExtTextOutA(canvas, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);

    bool skinPictures = false;
    if (m_pFrameSkin) {
        // By key, so later entries paint over earlier ones.
        const auto& units = m_pFrameSkin->m_mapDlgBKUnit;
        // CSkinConfig::ReadBkUnits numbers the entries from 1 without gaps, so size() is also the
        // last key. An entry with bShow off keeps its number and is passed over.
        for (int key = 1; key <= static_cast<int>(units.size()); ++key) {
            auto found = units.find(key);
            if (found == units.end() || !found->second.bShow)
                continue;
            const stSkinBkUnit& unit = found->second;
            const RECT rect = PlaceEntry(unit.rc, unit.nMove, width, height);
            // One entry with a picture is enough for the white title. The |= still calls BlitEntry
            // for the later entries, which a short-circuiting || would skip.
            skinPictures |= BlitEntry(canvas, rect, unit.pBitmap, source, true);
        }
        PaintCenter(canvas);
    }

    if (!m_strTitle.empty()) {
        const int oldMode = ::SetBkMode(canvas, TRANSPARENT);
        CSelectObject fontSelection(canvas, m_pTitleFont ? m_pTitleFont->GetSafeHandle() : nullptr);
        const COLORREF oldColour = ::GetTextColor(canvas);
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT;
        if (skinPictures) {
            // White with a grey shadow on the skin's band.
            ::SetTextColor(canvas, RGB(0x55, 0x55, 0x55));
            // This is the title's box moved one pixel right and down, drawn first so that the
            // white text lies over it.
            RECT shadow = {kTitleLeft + 1, 26, width - kTitleRightMargin + 1, 46};
            ::DrawTextA(canvas, m_strTitle.c_str(), -1, &shadow, format);
            ::SetTextColor(canvas, RGB(255, 255, 255));
        } else {
            ::SetTextColor(canvas, ::GetSysColor(COLOR_BTNTEXT));  // on the plain face
        }
        RECT title = {kTitleLeft, 25, width - kTitleRightMargin, 45};
        ::DrawTextA(canvas, m_strTitle.c_str(), -1, &title, format);
        ::SetTextColor(canvas, oldColour);
        ::SetBkMode(canvas, oldMode);
    }

    // A region set while a child is erased would redraw the window, the
    // child and its background again.
    if (ownPaint && m_bRegionDirty && m_bUseRegion) {
        // Cleared before SetWindowRgn, whose redraw can lead back into this method: a flag still
        // set would start another region.
        m_bRegionDirty = FALSE;
        // The window owns the region from here on.
        m_hComposedSkin = canvas;
        ::SetWindowRgn(m_hWnd, BuildSkinRegion(canvas), TRUE);
        // The canvas lives only as long as this call, so PrintSkin must not find its handle
        // afterwards.
        m_hComposedSkin = nullptr;
    }

    ::BitBlt(dc, 0, 0, width, height, canvas, 0, 0, SRCCOPY);
    return TRUE;
}

// Measures the text without the ellipsis that painting may put in, then adds margins and frame: a
// text 200 wide in a window whose frame takes 6 needs 6 + 85 + 200 + 35 = 326. An empty title
// gives 0.
int CSkinDialog::WidthForWholeTitle() const
{
    if (m_strTitle.empty())
        return 0;
    CClientDC dc(m_hWnd);
    CSelectObject fontSelection(dc, m_pTitleFont ? m_pTitleFont->GetSafeHandle() : GetFont());
    RECT extent = {0, 0, 0, 0};
    ::DrawTextA(dc, m_strTitle.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const RECT window = GetWindowRect(), client = GetClientRect();
    const int frame = (window.right - window.left) - client.right;
    return frame + kTitleLeft + (extent.right - extent.left) + kTitleRightMargin;
}

// Leaves 10 at the left, right and bottom and 59 at the top: a window of 400 by 300 gets the
// centre area {10, 59, 390, 290}.
void CSkinDialog::PaintCenter(HDC dc)
{
    PaintCenterUnits(dc, RECT{10, 59, -10, -10});
}

// Negative edges of the area count back from the window's right or bottom; zero and positive ones
// stand as given. Without a frame skin nothing is painted and the answer is still TRUE.
BOOL CSkinDialog::PaintCenterUnits(HDC dc, RECT area)
{
    if (!m_pFrameSkin)
        return TRUE;
    const RECT window = GetWindowRect();
    const int windowWidth = window.right - window.left, windowHeight = window.bottom - window.top;
    if (area.left < 0)
        area.left += windowWidth;
    if (area.right < 0)
        area.right += windowWidth;
    if (area.top < 0)
        area.top += windowHeight;
    if (area.bottom < 0)
        area.bottom += windowHeight;

    CMemoryDC source(dc);
    const auto& units = m_pFrameSkin->m_mapDlgCenterUnit;
    for (int key = 1; key <= static_cast<int>(units.size()); ++key) {
        auto found = units.find(key);
        if (found == units.end() || !found->second.bShow)
            continue;
        const stSkinBkUnit& unit = found->second;
        // The entry is anchored to the area's own size and then shifted to its corner, so a left
        // of 0 means the area's left edge and not the window's.
        RECT rect = ResolveAnchorRect(unit.rc, area.right - area.left, area.bottom - area.top);
        ::OffsetRect(&rect, area.left, area.top);
        BlitEntry(dc, ApplyMoveCode(rect, unit.nMove, m_nSkinOffsetX, m_nSkinOffsetY), unit.pBitmap, source, false);
    }
    return TRUE;
}

// Returns a new region, which the caller owns until SetWindowRgn takes it. It starts as the whole
// client rectangle, and XOR with a part lying inside takes that part's key-coloured pixels out.
// The scanned areas must therefore not overlap, as a pixel taken out twice would come back.
// Without a DC the plain rectangle is returned.
HRGN CSkinDialog::BuildSkinRegion(HDC dc)
{
    const RECT client = GetClientRect();
    if (!dc)
        return ::CreateRectRgn(client.left, client.top, client.right - client.left, client.bottom - client.top);
    const int width = client.right, height = client.bottom, corner = m_nCornerSize;
    HRGN region = ::CreateRectRgn(0, 0, width, height);
    // Only the top band and the two bottom corners are scanned: the key
    // colour elsewhere in the picture stays visible.
    HRGN parts[] = {
        KeyColourRegion(dc, m_crKey, 0, width, 0, kDragBandHeight),
        KeyColourRegion(dc, m_crKey, 0, corner, height - corner, height - 1),
        KeyColourRegion(dc, m_crKey, width - corner, width - 1, height - corner, height - 1),
    };
    for (HRGN part : parts) {
        ::CombineRgn(region, region, part, RGN_XOR);
        ::DeleteObject(part);
    }
    // XOR would add any part lying outside the rectangle, and the band is scanned up to column
    // width itself, so the result is cut back to the client area.
    HRGN bounds = ::CreateRectRgn(0, 0, width, height);
    ::CombineRgn(region, region, bounds, RGN_AND);
    ::DeleteObject(bounds);
    return region;
}

// PtInRect leaves out the bottom edge, so rows 0 to 49 drag the window and row 50 does not. A
// maximised window skips the band and gets the base class's answer.
LRESULT CSkinDialog::OnNcHitTest(POINT screenPoint)
{
    if (!::IsZoomed(m_hWnd)) {
        POINT point = screenPoint;
        ::ScreenToClient(m_hWnd, &point);
        RECT band = GetClientRect();
        band.bottom = band.top + kDragBandHeight;
        if (::PtInRect(&band, point))
            return HTCAPTION;  // the top band drags the window
    }
    return CDialog::OnNcHitTest(screenPoint);
}

BOOL CSkinDialog::OnEraseBkgnd(HDC)
{
    return TRUE;  // WM_PAINT paints everything
}

void CSkinDialog::OnSize(UINT type, int width, int height)
{
    // The region is only marked here, because building it needs the picture in the new size, which
    // the next PaintSkin composes.
    m_bRegionDirty = TRUE;
    CDialog::OnSize(type, width, height);
}

HBRUSH CSkinDialog::OnCtlColor(HDC dc, HWND control, UINT type)
{
    if (type != CTLCOLOR_EDIT && type != CTLCOLOR_STATIC)
        return CDialog::OnCtlColor(dc, control, type);
    char className[16] = {};
    ::GetClassNameA(control, className, sizeof className);
    // The class name decides, not the type: a read-only or disabled edit control also asks with
    // CTLCOLOR_STATIC and has to be coloured as an edit.
    if (::lstrcmpiA(className, "Edit") != 0) {
        // Statics show the skin through.
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, g_clrStaticText);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    // The control's rectangle is moved to start at 0, 0 and grown by one pixel: for a control of
    // 100 by 20 the frame is {-1, -1, 101, 21}.
    RECT frame;
    ::GetWindowRect(control, &frame);
    ::OffsetRect(&frame, -frame.left, -frame.top);
    ::InflateRect(&frame, 1, 1);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, g_clrEditBorder);
    {
        CSelectObject penSelection(dc, pen);
        CSelectObject brushSelection(dc, ::GetStockObject(NULL_BRUSH));
        ::Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    }
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, g_clrEditText);
    return CDialog::OnCtlColor(dc, control, type);
}

BOOL CSkinDialog::OnCommand(UINT code, UINT id, HWND control)
{
    if (id == kCloseButtonId) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(code, id, control);
}

// Gives null without a control skin or without the entry. The pointer leads into the skin's own
// table, so it must not be kept across FreeAll.
const stSkinUnit* CSkinDialog::FindControlUnit(int unitId) const
{
    if (!m_pControlSkin)
        return nullptr;
    auto found = m_pControlSkin->m_mapControlUnit.find(unitId);
    return found == m_pControlSkin->m_mapControlUnit.end() ? nullptr : &found->second;
}

// Only states without an image are filled, so a button that already has all three keeps them even
// when another unitId is passed.
void CSkinDialog::ApplyControlSkin(CSkinButton& button, int unitId, BOOL keepWidth)
{
    const stSkinUnit* unit = FindControlUnit(unitId);
    if (!unit || !button.m_hWnd)
        return;
    HBITMAP normal, hover, pressed;
    StatesWithSkinImages(button, *unit, normal, hover, pressed);
    button.SetBitmaps(normal, hover, pressed, keepWidth);
}

// Fills missing states as ApplyControlSkin does, but hands the images over for stretching, with
// magenta as the transparent colour and the text switched on.
void CSkinDialog::ApplyStretchedButtonSkin(CSkinButton& button, int unitId)
{
    const stSkinUnit* unit = FindControlUnit(unitId);
    if (!unit || !button.m_hWnd)
        return;
    HBITMAP normal, hover, pressed;
    StatesWithSkinImages(button, *unit, normal, hover, pressed);
    button.SetTransparentColor(RGB(255, 0, 255));
    button.SetStretchBitmaps(normal, hover, pressed, RGB(255, 255, 255));
    button.SetShowText(TRUE);
}

// State 1 takes the active slots and any other value the inactive ones, from row nImage - 1. Four
// images give slots 1, 2, 3 when active and slot 4 three times when not; five give 4, 5, 4 when
// not. A count outside 1 to 6 changes neither button nor unit.
void CSkinDialog::ApplyUnitState(CSkinButton& button, stSkinUnit& unit, int state)
{
    // Slots (normal, hover, pressed) for each image count, active and not.
    struct Choice
    {
        int active[3];
        int inactive[3];
    };
    static const Choice choices[] = {
        {{1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}, {2, 2, 2}}, {{1, 2, 3}, {1, 2, 3}},
        {{1, 2, 3}, {4, 4, 4}}, {{1, 2, 3}, {4, 5, 4}}, {{1, 2, 3}, {4, 5, 6}},
    };
    if (unit.nImage < 1 || unit.nImage > 6)
        return;
    const int* slots = state == 1 ? choices[unit.nImage - 1].active : choices[unit.nImage - 1].inactive;
    if (unit.nImage < 3)
        button.SetBitmapMode(FALSE);
    // The images change together or not at all: one empty slot among the three leaves the button's
    // pictures as they are, while the state is still recorded below.
    if (unit.Slot(slots[0]) && unit.Slot(slots[1]) && unit.Slot(slots[2])) {
        HBITMAP old[3];
        // The old handles are fetched before SetBitmaps replaces them and deleted only after the
        // button has the new ones.
        button.GetBitmaps(&old[0], &old[1], &old[2]);
        button.SetBitmaps(CopyBitmap(unit.Slot(slots[0])), CopyBitmap(unit.Slot(slots[1])),
                          CopyBitmap(unit.Slot(slots[2])), FALSE);
        // The replaced copies were this dialog's: each is deleted once.
        for (int i = 0; i < 3; ++i) {
            // Handles may repeat: with {A, A, B}, A is deleted at i = 0, skipped at i = 1, and B
            // is deleted at i = 2.
            if (old[i] && (i == 0 || old[i] != old[0]) && (i < 2 || old[i] != old[1]))
                ::DeleteObject(old[i]);
        }
    }
    unit.nState = state;
}

// Finds the entry by the button's control id, the key under which ReadUnits stored it; a button
// without one is left alone.
void CSkinDialog::SetUnitState(CSkinButton& button, int state)
{
    if (!m_pFrameSkin)
        return;
    auto found = m_pFrameSkin->m_mapUnit.find(button.GetDlgCtrlID());
    if (found == m_pFrameSkin->m_mapUnit.end())
        return;
    stSkinUnit unit = found->second;  // the table's own state stays as read
    if (unit.nState != state)
        ApplyUnitState(button, unit, state);
}

// Puts buttons that have an entry with images into the active state. The control skin comes
// second, so its pictures go on last where both skins name the same control.
void CSkinDialog::ApplyUnitSkins()
{
    for (CSkinConfig* skin : {m_pFrameSkin, m_pControlSkin}) {
        if (!skin)
            continue;
        for (auto& [controlId, unit] : skin->m_mapUnit) {
            // A control that is not a CSkinButton gives null here and is skipped below.
            auto* button = dynamic_cast<CSkinButton*>(CWindow::FromHandle(GetDlgItem(controlId)));
            if (unit.nImage > 0 && button) {
                // ApplyUnitState writes nState, so it works on a copy. The copy shares the bitmap
                // pointers, which stay the skin's.
                stSkinUnit copy = unit;
                ApplyUnitState(*button, copy, 1);
            }
        }
    }
}

// With a null window, or one whose rectangle cannot be read, the dialog is centred in the
// desktop's work area.
void CSkinDialog::CentreOver(HWND over)
{
    RECT area;
    if (!over || !::GetWindowRect(over, &area))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const RECT self = GetWindowRect();
    const int width = self.right - self.left, height = self.bottom - self.top;
    // In an area from 100 to 1100 a dialog 400 wide starts at 100 + (1000 - 400) / 2 = 400. One
    // wider than the area gets a negative half and sticks out on both sides.
    SetWindowPos(nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
