/*
 * Shows a grid of colour swatches in a popup window and reports to the parent by messages. The
 * constructor does the whole setup: palette, window, layout, tool tips and mouse capture. Pointer
 * and arrow keys both lead to ChangeSelection, which redraws the two cells concerned and reports
 * the colour; a click, Enter, Space, Escape or the application losing activation leads to
 * EndSelection, which sends the final message and destroys the window. Cells are indexes from 0
 * and the two boxes are negative numbers, so the sign of an index decides how it is drawn and what
 * colour it means.
 */
#include "ui/dialogs/ColourPopup.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "DeviceContext.h"
#include "ui/skin/DrawHelpers.h"

// Row by row, kColumns to a row, so an entry's place here is its cell index. With fewer entries
// than kColourCount the rest would be black cells with null names.
const stColourEntry CColourPopup::s_colours[kColourCount] = {
    {RGB(0, 0, 0), "黑色"},       {RGB(0, 64, 64), ""},     {RGB(0, 85, 0), ""},      {RGB(0, 0, 94), ""},
    {RGB(0, 0, 139), ""},         {RGB(75, 0, 130), ""},    {RGB(40, 40, 40), ""},    {RGB(255, 215, 0), ""},
    {RGB(139, 139, 0), ""},       {RGB(0, 147, 0), ""},     {RGB(56, 142, 142), ""},  {RGB(0, 0, 255), ""},
    {RGB(123, 123, 192), ""},     {RGB(102, 102, 102), ""}, {RGB(210, 180, 140), ""}, {RGB(50, 205, 50), ""},
    {RGB(60, 179, 113), ""},      {RGB(127, 255, 212), ""}, {RGB(125, 158, 192), ""}, {RGB(128, 0, 128), ""},
    {RGB(127, 127, 127), ""},     {RGB(255, 192, 203), ""}, {RGB(255, 255, 0), ""},   {RGB(0, 255, 0), ""},
    {RGB(64, 224, 208), ""},      {RGB(192, 255, 255), ""}, {RGB(72, 0, 72), ""},     {RGB(192, 192, 192), ""},
    {RGB(255, 228, 225), ""},     {RGB(255, 255, 224), ""}, {RGB(152, 251, 152), ""}, {RGB(175, 238, 238), ""},
    {RGB(104, 131, 139), ""},     {RGB(230, 230, 250), ""}, {RGB(255, 255, 255), ""},
};

namespace {

const char kClassName[] = "LumoColourPopup";

// The class stays registered after a popup closes, so later popups find it and leave here early.
void RegisterPopupClass()
{
    WNDCLASSA wc = {};
    if (::GetClassInfoA(::GetModuleHandleA(nullptr), kClassName, &wc))
        return;
    // CS_SAVEBITS lets the system keep the picture under the popup and put it back on closing,
    // without the windows below having to repaint.
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC | CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    ::RegisterClassA(&wc);
}

}  // namespace

CColourPopup::CColourPopup(POINT point, COLORREF start, HWND parent, const char* defaultText, const char* customText)
    : m_nMargin(::GetSystemMetrics(SM_CXEDGE)), m_strDefaultText(defaultText ? defaultText : ""),
      m_strCustomText(customText ? customText : ""), m_clrStart(start), m_clrColour(start), m_hParentWnd(parent)
{
    // Rounds up, so a partly filled last row still counts: (35 + 6) / 7 = 5.
    m_nRows = (m_nColourCount + m_nColumns - 1) / m_nColumns;
    // DrawCell takes m_nMargin + 1 pixels off each side of a cell. This keeps at least 5 pixels of
    // swatch: with a margin of 6 a cell of 18 would leave 4, so it grows to 19.
    if (m_nCellSize - (2 * m_nMargin + 2) < 5)
        m_nCellSize = 2 * m_nMargin + 7;
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    m_font.CreateFontIndirect(&metrics.lfMessageFont);
    // LOGPALETTE ends in an array declared with one entry, so the room for the others has to be
    // allocated behind it. The buffer is needed just until CreatePalette has read it.
    std::vector<BYTE> buffer(sizeof(LOGPALETTE) + kColourCount * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(buffer.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = kColourCount;
    for (int i = 0; i < kColourCount; ++i) {
        palette->palPalEntry[i] = PALETTEENTRY{GetRValue(s_colours[i].colour), GetGValue(s_colours[i].colour),
                                               GetBValue(s_colours[i].colour), 0};
    }
    m_hPalette = ::CreatePalette(palette);

    RegisterPopupClass();
    // The 100 by 100 size is provisional, as the texts can be measured only with the window's DC;
    // SizeAndPlace sets the real one.
    if (!CreateEx(0, kClassName, "", WS_POPUP | WS_VISIBLE, RECT{point.x, point.y, point.x + 100, point.y + 100},
                  parent, 0))
        return;
    // Must come before CreateToolTips: the tip rectangles come from GetCellRect, which moves the
    // grid down by the height of the default box set here.
    SizeAndPlace(point);
    CreateToolTips();
    // Marks the starting colour. m_nCurrent stays kNone until the pointer or a key picks a cell.
    m_nChosen = FindCell(start);
    ::SetCapture(m_hWnd);
}

RECT CColourPopup::GetCellRect(int index) const
{
    // With a margin of 2, cells of 18 and no default box, index 8 is row 1, column 1 and starts at
    // (20, 20).
    const int row = index / m_nColumns, column = index % m_nColumns;
    int top = row * m_nCellSize + m_nMargin;
    if (!m_strDefaultText.empty())
        top += m_rcDefaultBox.bottom - m_rcDefaultBox.top + m_nMargin;
    const int left = column * m_nCellSize + m_nMargin;
    return RECT{left, top, left + m_nCellSize, top + m_nCellSize};
}

void CColourPopup::SizeAndPlace(POINT point)
{
    // The grid alone, before the boxes add to it: with a margin of 2 and cells of 18 this is 130
    // by 94.
    int width = 2 * m_nMargin + m_nColumns * m_nCellSize;
    int height = m_nRows * m_nCellSize + 2 * m_nMargin;
    if (!m_strDefaultText.empty() || !m_strCustomText.empty()) {
        CClientDC dc(m_hWnd);
        CSelectObject font(dc, m_font);
        SIZE a = {0, 0}, b = {0, 0};
        ::GetTextExtentPoint32A(dc, m_strDefaultText.c_str(), static_cast<int>(m_strDefaultText.size()), &a);
        ::GetTextExtentPoint32A(dc, m_strCustomText.c_str(), static_cast<int>(m_strCustomText.size()), &b);
        // Both boxes share the size of the larger text, so they look alike whichever texts are
        // given.
        const int boxWidth = std::max(a.cx, b.cx) + 2 * m_nMargin;
        const int boxHeight = std::max(a.cy, b.cy) + 4 * m_nMargin + 2;
        // The default box goes first, because the custom box starts at the height reached so far
        // and has to land below the shifted grid.
        if (!m_strDefaultText.empty()) {
            width = std::max(width, boxWidth);
            m_rcDefaultBox = RECT{m_nMargin, m_nMargin, width - m_nMargin, 2 * m_nMargin + boxHeight};
            height += m_nMargin + boxHeight + 2 * m_nMargin;
        }
        if (!m_strCustomText.empty()) {
            width = std::max(width, boxWidth);
            m_rcCustomBox = RECT{m_nMargin, height, width - m_nMargin, height + m_nMargin + boxHeight};
            height += m_nMargin + boxHeight + 2 * m_nMargin;
        }
        // The custom text may have widened the popup after the default box was laid out, so its
        // right edge is set again.
        m_rcDefaultBox.right = width - m_nMargin;
    }
    RECT rect = {point.x, point.y, point.x + width, point.y + height};
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // The left edge is checked after the right one, so a popup wider than the screen keeps its
    // left side visible.
    if (rect.right > screenWidth)
        ::OffsetRect(&rect, screenWidth - rect.right, 0);
    if (rect.left < 0)
        ::OffsetRect(&rect, -rect.left, 0);
    // Flips above the opening point instead of sliding up: the bottom ends 25 pixels above it. At
    // y 700 with a height of 94 on a 768-pixel screen, the popup runs from 581 to 675.
    if (rect.bottom > screenHeight)
        ::OffsetRect(&rect, 0, -(height + 25));
    m_rcWindow = rect;
    SetWindowPos(nullptr, rect.left, rect.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CColourPopup::CreateToolTips()
{
    m_hToolTip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    // The popup works without tips; OnMessage tests the handle before relaying to it.
    if (!m_hToolTip)
        return;
    for (int i = 0; i < m_nColourCount; ++i) {
        TOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = m_hWnd;
        // Ids start at 1, one above the cell index. The tool is an area of the popup, not a
        // window, and is found by its rectangle.
        tool.uId = static_cast<UINT_PTR>(i + 1);
        tool.rect = GetCellRect(i);
        tool.lpszText = const_cast<char*>(s_colours[i].name);
        ::SendMessageA(m_hToolTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

int CColourPopup::FindCell(COLORREF colour) const
{
    // Tested before the table, as the default colour, white, is also the last swatch: with a
    // default box, a white start marks the box and not the cell.
    if (colour == m_clrDefault && !m_strDefaultText.empty())
        return kDefaultBox;
    for (int i = 0; i < m_nColourCount; ++i) {
        if (s_colours[i].colour == colour)
            return i;
    }
    // A colour outside the table can have come from the colour dialog, so the custom box stands
    // for it when there is one.
    return m_strCustomText.empty() ? kNone : kCustomBox;
}

int CColourPopup::HitCell(POINT client) const
{
    // The boxes must be tested before the grid. The truncating division below takes up to a cell's
    // height above the grid as row 0, which would claim the lower part of the default box.
    if (!m_strCustomText.empty() && ::PtInRect(&m_rcCustomBox, client))
        return kCustomBox;
    if (!m_strDefaultText.empty() && ::PtInRect(&m_rcDefaultBox, client))
        return kDefaultBox;
    int x = client.x - m_nMargin, y = client.y - m_nMargin;
    if (!m_strDefaultText.empty())
        y -= m_rcDefaultBox.bottom - m_rcDefaultBox.top + m_nMargin;
    // Truncated toward zero, as the pointer in the top or left margin still
    // touches the first row or column.
    const int row = y / m_nCellSize, column = x / m_nCellSize;
    if (column < 0 || column >= m_nColumns || row < 0 || row >= m_nRows)
        return kNone;
    const int index = row * m_nColumns + column;
    // Guards a partly filled last row, whose empty places would index past the table. With 35
    // colours in 7 columns the last row is full.
    return index < m_nColourCount ? index : kNone;
}

void CColourPopup::ChangeSelection(int index)
{
    if (index > m_nColourCount)
        index = kCustomBox;
    const int previous = m_nCurrent;
    // Set before drawing, because DrawCell and DrawBox compare their index with m_nCurrent: the
    // previous one loses its highlight and the new one gains it.
    m_nCurrent = index;
    if (m_hWnd) {
        CClientDC dc(m_hWnd);
        if (previous >= 0)
            DrawCell(dc, previous);
        else if (previous == kCustomBox || previous == kDefaultBox)
            DrawBox(dc, previous);
        if (index >= 0)
            DrawCell(dc, index);
        else if (index == kCustomBox || index == kDefaultBox)
            DrawBox(dc, index);
    }
    // The custom box has no colour of its own yet, so it reports the starting colour and leaves
    // m_clrColour alone until the dialog has been answered.
    COLORREF reported = m_clrStart;
    if (index >= 0)
        reported = m_clrColour = s_colours[index].colour;
    else if (index == kDefaultBox)
        reported = m_clrColour = m_clrDefault;
    ::SendMessageA(m_hParentWnd, WM_COLOUR_SELCHANGE, reported, 0);
}

// Works out the next index without changing anything. The default box, the cells and the custom
// box form a ring, and a box without text is skipped.
int CColourPopup::MoveByKey(UINT key) const
{
    const bool d = !m_strDefaultText.empty(), c = !m_strCustomText.empty();
    const int current = m_nCurrent;
    const int last = LastCell();
    // Where a forward move goes from the end of the grid: the custom box, else the default box,
    // else around to cell 0.
    const int fallbackForward = c ? kCustomBox : d ? kDefaultBox : 0;
    switch (key) {
    case VK_DOWN:
        if (current == kDefaultBox)
            return 0;
        if (current == kCustomBox)
            return d ? kDefaultBox : 0;
        // From cell 30, one row down would be 37, past the last cell 34, so the move leaves the
        // grid. The test for 0 keeps kNone from landing on cell 6; it goes to cell 0 instead.
        if (current + m_nColumns <= last && current >= 0)
            return current + m_nColumns;
        return current < 0 ? 0 : fallbackForward;
    case VK_UP:
        if (current == kDefaultBox)
            return c ? kCustomBox : last;
        if (current == kCustomBox)
            return last;
        if (current >= m_nColumns)
            return current - m_nColumns;
        // Reached from the top row and from kNone. Without boxes it goes to the last cell,
        // whatever the column.
        return d ? kDefaultBox : c ? kCustomBox : last;
    case VK_RIGHT:
        if (current == kDefaultBox)
            return 0;
        if (current == kCustomBox)
            return d ? kDefaultBox : 0;
        // kNone is -1, so the first press of Right lands on cell 0.
        if (current + 1 <= last)
            return current + 1;
        return fallbackForward;
    case VK_LEFT:
        if (current == kDefaultBox)
            return c ? kCustomBox : last;
        if (current == kCustomBox)
            return last;
        if (current > 0)
            return current - 1;
        return d ? kDefaultBox : c ? kCustomBox : last;
    default:
        return current;
    }
}

void CColourPopup::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    switch (key) {
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
        ChangeSelection(MoveByKey(key));
        return;
    case VK_RETURN:
    case VK_SPACE:
        // With nothing selected yet this still counts as chosen, and the parent gets the starting
        // colour.
        EndSelection(true);
        return;
    case VK_ESCAPE:
        EndSelection(false);
        return;
    default:
        CWindow::OnKeyDown(key, repeat, flags);
    }
}

void CColourPopup::OnMouseMove(UINT, POINT point)
{
    // The capture makes moves and clicks outside the popup arrive here, so it is taken again if
    // something else took it.
    if (::GetCapture() != m_hWnd)
        ::SetCapture(m_hWnd);
    const int cell = HitCell(point);
    // Off the cells the last one stays selected, and an unchanged cell sends no second message to
    // the parent.
    if (cell != kNone && cell != m_nCurrent)
        ChangeSelection(cell);
}

void CColourPopup::OnLButtonUp(UINT, POINT point)
{
    // Under capture the point may lie outside the client area, so it is compared with the window
    // in screen coordinates. A release inside takes the current cell, even over a margin; one
    // outside cancels.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    const RECT window = GetWindowRect();
    EndSelection(::PtInRect(&window, screen) != FALSE);
}

void CColourPopup::OnKillFocus(HWND)
{
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
}

void CColourPopup::EndSelection(bool chosen)
{
    // Released first, so that the colour dialog gets the mouse.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (chosen && m_nCurrent == kCustomBox) {
        // Static, so the dialog's custom colours last from one popup to the next while the program
        // runs. The dialog requires 16 of them.
        static COLORREF custom[16];
        CHOOSECOLORA dialog = {};
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = m_hWnd;
        dialog.rgbResult = m_clrStart;
        dialog.lpCustColors = custom;
        dialog.Flags = CC_FULLOPEN | CC_ANYCOLOR | CC_RGBINIT;
        // The dialog runs its own message loop, in which WM_ACTIVATEAPP can call this method
        // again. The flag keeps that inner call from destroying the window that owns the dialog.
        m_bDialogOpen = TRUE;
        chosen = ::ChooseColorA(&dialog) != FALSE;
        m_bDialogOpen = FALSE;
        if (chosen)
            m_clrColour = dialog.rgbResult;
    }
    // Undoes what ChangeSelection stored while the pointer moved, so a cancel reports the starting
    // colour.
    if (!chosen)
        m_clrColour = m_clrStart;
    ::SendMessageA(m_hParentWnd, chosen ? WM_COLOUR_CHOSEN : WM_COLOUR_CANCELLED, m_clrColour, m_nCallerTag);
    // The message above is sent, not posted, so the parent has handled it while the popup still
    // exists. Destroying the window leads to the object deleting itself, so no member may be used
    // after this.
    if (!m_bDialogOpen && m_hWnd)
        DestroyWindow();
}

LRESULT CColourPopup::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The tools were added without subclassing, so the tip control sees the pointer only through
    // these relayed messages.
    if (m_hToolTip && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
        MSG relay = {m_hWnd, msg, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
        ::SendMessageA(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
    }
    switch (msg) {
    case WM_ACTIVATEAPP:
        if (!wParam) {
            // Another application becomes active: the popup cancels. It returns at once, since the
            // object may be gone after EndSelection.
            EndSelection(false);
            return 0;
        }
        break;
    case WM_PALETTECHANGED:
        // A change made by this window itself is ignored; repainting for it would realize the
        // palette again.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd)
            Invalidate();
        break;
    case WM_QUERYNEWPALETTE:
        Invalidate();
        break;
    // The palette is freed with the window, and the message still goes on to the base class.
    case WM_NCDESTROY:
        if (m_hPalette) {
            ::DeleteObject(m_hPalette);
            m_hPalette = nullptr;
        }
        break;
    default:
        break;
    }
    return CWindow::OnMessage(msg, wParam, lParam);
}

void CColourPopup::OnPaint()
{
    CPaintDC dc(m_hWnd);
    if (!m_strDefaultText.empty())
        DrawBox(dc, kDefaultBox);
    for (int i = 0; i < m_nColourCount; ++i)
        DrawCell(dc, i);
    if (!m_strCustomText.empty())
        DrawBox(dc, kCustomBox);
    // The border comes last, so nothing drawn above covers it.
    const RECT client = GetClientRect();
    CBrush frame;
    frame.CreateSolidBrush(g_clrMenuFrameLine);
    ::FrameRect(dc, &client, frame);
}

void CColourPopup::DrawCell(HDC dc, int index)
{
    RECT cell = GetCellRect(index);
    HPALETTE oldPalette = nullptr;
    // Only a display that works with a palette needs this; elsewhere oldPalette stays null and
    // nothing is restored at the end.
    if (IsPaletteDisplay(dc) && m_hPalette) {
        oldPalette = ::SelectPalette(dc, m_hPalette, FALSE);
        ::RealizePalette(dc);
    }
    // Also wipes the frame of a cell that is no longer current, as ChangeSelection redraws without
    // erasing the background.
    FillSolidRect(dc, cell, RGB(255, 255, 255));
    if (index == m_nCurrent || index == m_nChosen) {
        CBrush frame;
        frame.CreateSolidBrush(g_clrMenuFrameLine);
        ::FrameRect(dc, &cell, frame);
    }
    ::InflateRect(&cell, -(m_nMargin + 1), -(m_nMargin + 1));
    const COLORREF colour = s_colours[index].colour;
    CPenSelector pen(dc, ::GetSysColor(COLOR_BTNSHADOW));
    // PALETTERGB makes GDI look the colour up in the selected palette; on a display without one it
    // acts as plain RGB.
    CBrushSelector brush(dc, PALETTERGB(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    ::Rectangle(dc, cell.left, cell.top, cell.right, cell.bottom);
    // Puts the old palette back, so m_hPalette is not left selected in the DC when it is deleted.
    if (oldPalette)
        ::SelectPalette(dc, oldPalette, FALSE);
}

void CColourPopup::DrawBox(HDC dc, int index)
{
    const bool custom = index == kCustomBox;
    const RECT box = custom ? m_rcCustomBox : m_rcDefaultBox;
    const std::string& text = custom ? m_strCustomText : m_strDefaultText;
    RECT face = box;
    // The custom box has a two-tone separator line along its top, and its face starts 2 *
    // m_nMargin lower to leave room for it.
    if (custom) {
        RECT filled = box;
        filled.top += 2 * m_nMargin;
        FillSolidRect(dc, filled, g_clrMenuBk);
        FillSolidRect(dc, RECT{box.left + 2 * m_nMargin, box.top, box.right - 2 * m_nMargin, box.top + 1},
                      ::GetSysColor(COLOR_BTNSHADOW));
        FillSolidRect(dc, RECT{box.left + 2 * m_nMargin, box.top + 1, box.right - 2 * m_nMargin, box.top + 2},
                      ::GetSysColor(COLOR_BTNHIGHLIGHT));
        face = filled;
        ::InflateRect(&face, -1, -1);
        const bool light = m_nChosen == index && m_nCurrent != index;
        FillSolidRect(dc, face, ::GetSysColor(light ? COLOR_3DLIGHT : COLOR_BTNFACE));
    } else {
        FillSolidRect(dc, box, g_clrMenuBk);
        ::InflateRect(&face, -1, -1);
        FillSolidRect(dc, face, g_clrMenuBk);
        RECT outline = face;
        ::InflateRect(&outline, -2 * m_nMargin, -2 * m_nMargin);
        CBrush brush;
        brush.CreateSolidBrush(g_clrMenuBk);
        ::FrameRect(dc, &outline, brush);
    }
    // Current wins over chosen: a box that is both is drawn raised, and sunken only once the
    // selection has moved on.
    if (m_nCurrent == index)
        ::DrawEdge(dc, &face, BDR_RAISEDINNER, BF_RECT);
    else if (m_nChosen == index)
        ::DrawEdge(dc, &face, BDR_SUNKENOUTER, BF_RECT);
    CSelectObject font(dc, m_font);
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, text.c_str(), -1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
