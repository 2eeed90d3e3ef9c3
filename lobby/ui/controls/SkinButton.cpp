/*
 * Paints an owner-drawn push button from up to three state bitmaps and cuts its window to the
 * shape of the pressed one. The bitmap setters store their options first and then go through
 * HoldBitmaps, which resizes the window and rebuilds the region from those options. Mouse moves
 * switch the hover state on, and a timer or a loss of focus switches it off; each change only
 * invalidates the button. The next paint request reaches DrawItem, which picks the bitmap,
 * composes face, frame and caption in memory and copies the result through the region.
 */
#include "ui/controls/SkinButton.h"

#include "Application.h"
#include "DeviceContext.h"
#include "net/util/PictureUtil.h"
#include "net/util/WindowRegion.h"

namespace {

constexpr UINT_PTR kHoverTimer = 1;
constexpr int kStretchEnd = 10;  // columns kept unstretched at each end

SIZE BitmapSize(HBITMAP bitmap)
{
    // A null or invalid handle counts as 0 by 0, so the callers need no check of their own.
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

CSkinButton::CSkinButton() : m_crCaption(::GetSysColor(COLOR_WINDOWTEXT)) {}

CSkinButton::~CSkinButton()
{
    for (HBITMAP bitmap : {m_hNormal, m_hHover, m_hPressed}) {
        if (bitmap)
            ::DeleteObject(bitmap);
    }
    // This is the button's own copy of the shape; the one given to SetWindowRgn belongs to the
    // system and is not deleted here.
    if (m_hRegion)
        ::DeleteObject(m_hRegion);
    if (m_hCursor)
        ::DestroyCursor(m_hCursor);
}

BOOL CSkinButton::Create(const char* caption, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    return CButton::Create(caption, style, rect, parent, id);
}

void CSkinButton::PreSubclassWindow()
{
    // Button types are values in a shared bit field, not separate flags: the old type has to be
    // cleared, or its bits would mix with BS_OWNERDRAW into another type.
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CSkinButton::SetTransparentColor(COLORREF colour)
{
    m_bKeyColour = TRUE;
    m_crKey = colour;
}

// Turning the mode on also drops the classic frame; turning it off does not bring the frame back.
void CSkinButton::SetBitmapMode(BOOL on)
{
    m_bBitmapMode = on;
    if (on)
        m_bClassicFrame = FALSE;
}

void CSkinButton::SetBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, BOOL keepWidth)
{
    // Set before HoldBitmaps, because RebuildRegion reads the key-colour flag.
    SetTransparentColor(RGB(255, 0, 255));
    m_bShowText = FALSE;
    SetBitmapMode(TRUE);
    HoldBitmaps(normal, hover, pressed, keepWidth);
}

void CSkinButton::HoldBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, BOOL keepWidth)
{
    m_hNormal = normal;
    m_hHover = hover;
    m_hPressed = pressed;
    // The size comes before the region: a stretched region is built from the window's current
    // width.
    if (pressed)
        ResizeToPressed(keepWidth);
    RebuildRegion();
}

void CSkinButton::SetStretchBitmaps(HBITMAP normal, HBITMAP hover, HBITMAP pressed, COLORREF captionColour)
{
    // Must be on before HoldBitmaps runs, or the region would keep the bitmap's own width. The
    // region is widened only if a key colour is set too, which this method leaves to an earlier
    // call.
    m_bStretch = TRUE;
    m_crCaption = captionColour;
    SetBitmapMode(TRUE);
    for (HBITMAP old : {m_hNormal, m_hHover, m_hPressed}) {
        if (old && old != normal && old != hover && old != pressed) {
            ::DeleteObject(old);
            // One handle may have filled several states.
            for (HBITMAP* held : {&m_hNormal, &m_hHover, &m_hPressed}) {
                if (*held == old)
                    *held = nullptr;
            }
        }
    }
    HoldBitmaps(normal, hover, pressed, TRUE);
}

void CSkinButton::GetBitmaps(HBITMAP* normal, HBITMAP* hover, HBITMAP* pressed) const
{
    *normal = m_hNormal;
    *hover = m_hHover;
    *pressed = m_hPressed;
}

BOOL CSkinButton::SetButtonCursor(int cursorId)
{
    // The old cursor goes first, so after a failed load the button has none and OnSetCursor falls
    // back to the default.
    if (m_hCursor) {
        ::DestroyCursor(m_hCursor);
        m_hCursor = nullptr;
    }
    if (cursorId == -1)
        return TRUE;
    // Loaded without LR_SHARED, so the handle belongs to the button, which has to destroy it.
    m_hCursor = static_cast<HCURSOR>(::LoadImageA(CApplication::GetInstance(), MAKEINTRESOURCEA(cursorId & 0xFFFF),
                                                  IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    return m_hCursor != nullptr;
}

void CSkinButton::ResizeToPressed(BOOL keepWidth)
{
    // Bitmaps given before the window exists are kept, but they size nothing.
    if (!m_hWnd)
        return;
    const SIZE size = BitmapSize(m_hPressed);
    const RECT window = GetWindowRect();
    // A 60 by 24 pressed bitmap on a window 100 wide gives 100 by 24 with keepWidth, 60 by 24
    // without.
    const int width = keepWidth ? window.right - window.left : size.cx;
    SetWindowPos(nullptr, 0, 0, width, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinButton::RebuildRegion()
{
    if (m_hRegion) {
        ::DeleteObject(m_hRegion);
        m_hRegion = nullptr;
    }
    // Without a pressed bitmap there is no shape, and DrawItem copies the face unclipped.
    if (!m_hPressed)
        return;
    m_hRegion = CreateRegionFromBitmap(m_hPressed, kSkinKeyColour, kSkinKeyColour);
    if (!m_hRegion)
        return;

    if (m_bKeyColour && m_bStretch && m_hWnd) {
        // Stretched: the key-colour shape stays only in the two ends.
        RECT box;
        ::GetRgnBox(m_hRegion, &box);
        const RECT window = GetWindowRect();
        const int width = window.right - window.left;
        const int boxWidth = box.right - box.left;
        // For a shape 40 wide from x 0 on a button 100 wide, the middle is a full rectangle from
        // 10 to 90. The shape's columns 0 to 10 are joined on the left; its columns 30 to 40 move
        // by 100 - 40 = 60 and close the right end at 90 to 100.
        HRGN stretched = ::CreateRectRgn(kStretchEnd, box.top, width - kStretchEnd, box.bottom);
        HRGN part = ::CreateRectRgn(box.left, box.top, box.left + kStretchEnd, box.bottom);
        ::CombineRgn(part, part, m_hRegion, RGN_AND);
        ::CombineRgn(stretched, stretched, part, RGN_OR);
        ::SetRectRgn(part, box.right - kStretchEnd, box.top, box.right, box.bottom);
        ::CombineRgn(part, part, m_hRegion, RGN_AND);
        ::OffsetRgn(part, width - boxWidth, 0);
        ::CombineRgn(stretched, stretched, part, RGN_OR);
        ::DeleteObject(part);
        ::DeleteObject(m_hRegion);
        m_hRegion = stretched;
    }

    if (m_hWnd) {
        // The window owns its copy; the button keeps its own for clipping.
        HRGN copy = ::CreateRectRgn(0, 0, 0, 0);
        ::CombineRgn(copy, m_hRegion, nullptr, RGN_COPY);
        ::SetWindowRgn(m_hWnd, copy, TRUE);
    }
}

BOOL CSkinButton::OnReflectDrawItem(DRAWITEMSTRUCT* item)
{
    DrawItem(item);
    return TRUE;
}

void CSkinButton::DrawItem(DRAWITEMSTRUCT* item)
{
    const bool pressed = item->itemState & ODS_SELECTED;
    const bool disabled = item->itemState & ODS_DISABLED;
    const RECT& itemRect = item->rcItem;
    const int width = itemRect.right - itemRect.left, height = itemRect.bottom - itemRect.top;

    CMemoryDC memory(item->hDC);
    if (!memory.GetSafeHdc())
        return;
    CBitmap surface;
    // Made compatible with the item's DC, not the memory DC: a new memory DC holds a monochrome
    // bitmap, and a surface made from it would have no colours.
    if (!surface.Attach(::CreateCompatibleBitmap(item->hDC, width, height)))
        return;
    // Declared after the surface and the memory DC, so it is destroyed before them.
    CSelectObject surfaceSelection(memory, surface);
    CSelectObject fontSelection(memory, GetFont());
    ::SetBkMode(memory, TRANSPARENT);

    RECT rect = {0, 0, width, height};
    HBITMAP image;
    // Pressed wins over hover, and hover has a picture only in bitmap mode. In classic mode a
    // press moves the face by one pixel instead, and a missing pressed bitmap is replaced by the
    // normal one.
    if (m_bHovered && m_bBitmapMode && !pressed) {
        image = m_hHover;
    } else if (pressed) {
        if (!m_bBitmapMode)
            ::OffsetRect(&rect, 1, 1);
        image = m_hPressed ? m_hPressed : m_hNormal;
    } else {
        image = m_hNormal;
    }
    if (image)
        DrawImage(memory, rect, image);
    else  // a skin without this button's picture: a plain face, not black
        ::FillRect(memory, &rect, ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_bClassicFrame)
        DrawClassicFrame(memory, rect, pressed);
    // Gets the unmoved rectangle, because DrawCaption adds its own shift for the pressed state.
    DrawCaption(memory, RECT{0, 0, width, height}, pressed, disabled);

    if (m_hRegion)
        ::SelectClipRgn(item->hDC, m_hRegion);
    ::BitBlt(item->hDC, itemRect.left, itemRect.top, width, height, memory, 0, 0, SRCCOPY);
    // The DC belongs to whoever asked for the drawing, so the clipping is taken off again.
    if (m_hRegion)
        ::SelectClipRgn(item->hDC, nullptr);
}

void CSkinButton::DrawImage(HDC dc, const RECT& rect, HBITMAP bitmap)
{
    const SIZE size = BitmapSize(bitmap);
    CMemoryDC source(dc);
    CSelectObject selection(source, bitmap);
    // COLORONCOLOR drops or repeats pixels without blending them, so no mixed shades of the key
    // colour appear along the edges.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    ::SetStretchBltMode(dc, COLORONCOLOR);
    // With a bitmap 50 wide on a button 120 wide, columns 0 to 9 and 40 to 49 are copied as they
    // are, and the 30 between them are stretched to 100. Only the middle is scaled in height; the
    // ends rely on the button being as high as the bitmap, which ResizeToPressed sees to.
    if (m_bStretch) {
        // The key colour is not left out here: the window region hides it.
        const int middle = size.cx - 2 * kStretchEnd;
        ::BitBlt(dc, rect.left, rect.top, kStretchEnd, height, source, 0, 0, SRCCOPY);
        ::StretchBlt(dc, rect.left + kStretchEnd, rect.top, width - 2 * kStretchEnd, height, source, kStretchEnd, 0,
                     middle, size.cy, SRCCOPY);
        ::BitBlt(dc, rect.right - kStretchEnd, rect.top, kStretchEnd, height, source, size.cx - kStretchEnd, 0,
                 SRCCOPY);
    } else if (m_bKeyColour) {
        // Where the bitmap has the key colour, this fill shows through.
        CBrush fill;
        fill.CreateSolidBrush(m_crFill);
        ::FillRect(dc, &rect, fill);
        DrawTransparentBitmap(dc, rect.left, rect.top, width, height, source, 0, 0, size.cx, size.cy, m_crKey);
    } else {
        ::StretchBlt(dc, rect.left, rect.top, width, height, source, 0, 0, size.cx, size.cy, SRCCOPY);
    }
}

// Light falls from the upper left: a pressed button has its shadow on the left and top, a hovered
// one its highlight. A button in neither state gets no frame.
void CSkinButton::DrawClassicFrame(HDC dc, const RECT& rect, bool pressed)
{
    // Draws one connected line through the points; LineTo leaves out the last pixel of the line.
    auto line = [dc](int colourIndex, std::initializer_list<POINT> points) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, ::GetSysColor(colourIndex));
        CSelectObject selection(dc, pen);
        auto point = points.begin();
        ::MoveToEx(dc, point->x, point->y, nullptr);
        for (++point; point != points.end(); ++point)
            ::LineTo(dc, point->x, point->y);
    };
    if (pressed) {
        line(COLOR_BTNSHADOW, {{rect.left, rect.bottom - 2}, {rect.left, rect.top}, {rect.right, rect.top}});
        line(COLOR_BTNHILIGHT,
             {{rect.left, rect.bottom - 2}, {rect.right - 2, rect.bottom - 2}, {rect.right - 2, rect.top}});
    } else if (m_bHovered) {
        line(COLOR_BTNHILIGHT, {{rect.left, rect.bottom - 1}, {rect.left, rect.top}, {rect.right, rect.top}});
        line(COLOR_BTNSHADOW,
             {{rect.left, rect.bottom - 1}, {rect.right - 1, rect.bottom - 1}, {rect.right - 1, rect.top}});
    }
}

void CSkinButton::DrawCaption(HDC dc, const RECT& item, bool pressed, bool disabled)
{
    const std::string text = m_bShowText ? GetWindowText() : std::string();
    if (text.empty())
        return;
    // Created at the first caption drawn and kept; the size is in tenths of a point.
    if (!m_captionFont.GetSafeHandle())
        m_captionFont.CreatePointFont(90, "宋体");
    CSelectObject selection(dc, m_captionFont);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_crCaption);

    RECT reference = item;
    ::OffsetRect(&reference, -15, 1);
    if (pressed && !m_bBitmapMode)
        ::OffsetRect(&reference, 1, 1);
    const int referenceWidth = reference.right - reference.left;
    const int referenceHeight = reference.bottom - reference.top;

    // The shifts of -15 and 16 leave the text one pixel right of centre. On a 100 by 24 button, a
    // 40 by 12 text starts at x -15 + 16 + 30 = 31 and y 1 + 3 + 6 = 10; pressed in bitmap mode it
    // starts at 32 and 9.
    RECT textRect = reference;
    ::OffsetRect(&textRect, pressed ? 17 : 16, (!pressed && referenceHeight >= 20) ? 3 : 2);
    ::DrawTextA(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_CALCRECT);
    // DT_CALCRECT moved only the right and bottom edges, so the size can be read off and the left
    // and top still hold the shifts.
    const int textWidth = textRect.right - textRect.left, textHeight = textRect.bottom - textRect.top;
    ::OffsetRect(&textRect, (referenceWidth - textWidth) / 2, (referenceHeight - textHeight) / 2);

    ::DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()), 0, textRect.left, textRect.top,
                 textWidth, textHeight, DST_PREFIXTEXT | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

BOOL CSkinButton::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    if (!m_hCursor)
        return CButton::OnSetCursor(window, hitTest, message);
    ::SetCursor(m_hCursor);
    return TRUE;
}

void CSkinButton::OnKillFocus(HWND newFocus)
{
    // The timer is left running: it ends itself at the first tick that finds the cursor outside.
    if (m_bHovered) {
        m_bHovered = FALSE;
        Invalidate();
    }
    CButton::OnKillFocus(newFocus);
}

void CSkinButton::OnMouseMove(UINT flags, POINT point)
{
    if ((flags & MK_LBUTTON) && !m_bHovered)
        return;  // entered with the button held: no hover, no default
    // Only the move that starts the hover sets the timer; setting it on every move would restart
    // the interval and put off the check.
    if (!m_bHovered) {
        m_bHovered = TRUE;
        SetTimer(kHoverTimer, 100);
    }
    Invalidate();
    CButton::OnMouseMove(flags, point);
}

BOOL CSkinButton::OnEraseBkgnd(HDC)
{
    // Reported as erased without painting: DrawItem covers the face in one copy, and erasing first
    // would flicker.
    return TRUE;
}

void CSkinButton::OnTimer(UINT_PTR id)
{
    // Leaving the button sends it nothing: each tick looks where the cursor is.
    POINT cursor;
    ::GetCursorPos(&cursor);
    // The cursor is in screen coordinates, so the client rectangle is mapped there too. The test
    // uses the rectangle, not the button's cut shape.
    RECT client = GetClientRect();
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (!::PtInRect(&client, cursor)) {
        m_bHovered = FALSE;
        KillTimer(kHoverTimer);
        Invalidate();
    }
    CButton::OnTimer(id);
}
