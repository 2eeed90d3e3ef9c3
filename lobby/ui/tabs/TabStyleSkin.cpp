/*
 * Draws tabs and their strip from bitmaps, stretching the middle pieces between fixed end pieces.
 * The constructor loads the six tab pictures into image lists, all or none, and prepares the two
 * middle pieces as image and mask pairs. DrawSingleButton then puts the end pieces down and has
 * DrawRun fill the gap, while DrawStrip takes its nine-patch style border from the global skin
 * configuration at each call. Without the tab pictures the captions are still drawn, and without
 * the skin unit the strip rectangle is still returned.
 */
#include "ui/tabs/TabStyleSkin.h"

#include <algorithm>

#include "ui/skin/Bitmap2.h"
#include "net/util/FileUtil.h"
#include "net/util/PictureUtil.h"
#include "ui/skin/SkinConfig.h"
#include "ui/tabs/TabCore.h"
#include "ui/tabs/TabDrawer.h"

namespace {

const char* const kPieceFiles[] = {"skin\\tabbuttonup.bmp",   "skin\\tabbuttonleft.bmp",
                                   "skin\\tabbuttondown.bmp", "skin\\tabbuttonright.bmp",
                                   "skin\\tabbuttonMid.bmp",  "skin\\tabbuttonMid_Horz.bmp"};

SIZE BitmapSize(HBITMAP bitmap)
{
    // Zeroed first, so a handle GetObject can't read gives a size of 0 x 0.
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

CTabStyleSkin::CTabStyleSkin() : CTabStyle(RECT{0, 0, 0, 0})
{
    SIZE sizes[kPieces] = {};
    for (int piece = 0; piece < kPieces; ++piece) {
        CBitmap2 bitmap;
        // Stopping at the first failure leaves the remaining lists null, which the check after the
        // loop notices.
        if (!LoadPictureFileKeep(GetAppFolder() + kPieceFiles[piece], bitmap))
            break;
        const SIZE size = BitmapSize(bitmap);
        // The two cells lie side by side in one file, so a cell is half the picture's width: a 30
        // x 20 bitmap gives two cells of 15 x 20. Pure magenta becomes the transparent colour.
        sizes[piece] = SIZE{size.cx / 2, size.cy};
        m_images[piece] = ::ImageList_Create(size.cx / 2, size.cy, ILC_COLOR24 | ILC_MASK, 10, 1);
        if (m_images[piece])
            ::ImageList_AddMasked(m_images[piece], bitmap, RGB(255, 0, 255));
        else
            break;
    }
    // All or nothing. HasPictures looks only at the first list, so a partial set has to be
    // destroyed and nulled here, or drawing would go on with null lists. The nulls also keep the
    // destructor from destroying a list twice.
    if (std::any_of(std::begin(m_images), std::end(m_images), [](HIMAGELIST list) { return !list; })) {
        for (HIMAGELIST& list : m_images) {
            if (list)
                ::ImageList_Destroy(list);
            list = nullptr;
        }
        return;
    }
    PrepareRun(kMid, sizes[kMid], m_midRun);
    PrepareRun(kMidHorz, sizes[kMidHorz], m_midHorzRun);
    m_nUpWidth = sizes[kUp].cx;
    m_nUpHeight = sizes[kUp].cy;
    m_nDownHeight = sizes[kDown].cy;
    m_nLeftHeight = sizes[kLeft].cy;
    m_nLeftWidth = sizes[kLeft].cx;
    m_nRightWidth = sizes[kRight].cx;
}

CTabStyleSkin::~CTabStyleSkin()
{
    for (HIMAGELIST list : m_images) {
        if (list)
            ::ImageList_Destroy(list);
    }
}

void CTabStyleSkin::PrepareRun(Piece piece, SIZE cell, RunCells& run)
{
    // kMid runs downwards, so its thickness is its height; kMidHorz runs rightwards, so its width
    // counts. With any other thickness than 1 the cells stay empty and DrawRun falls back to
    // drawing step by step.
    const int thickness = piece == kMid ? cell.cy : cell.cx;
    if (thickness != 1)
        return;
    HDC screen = ::GetDC(nullptr);
    HDC target = ::CreateCompatibleDC(screen);
    for (int index = 0; index < 2; ++index) {
        // Made compatible with the screen and not with the memory DC: a new memory DC holds a
        // monochrome bitmap, and a bitmap compatible with it would lose the colours.
        run.image[index].Attach(::CreateCompatibleBitmap(screen, cell.cx, cell.cy));
        run.mask[index].Attach(::CreateCompatibleBitmap(screen, cell.cx, cell.cy));
        if (!run.image[index].GetSafeHandle() || !run.mask[index].GetSafeHandle())
            break;
        // The DC's own bitmap is put back after each cell, because a bitmap still selected here
        // could not be selected into the DC that DrawRun uses.
        HGDIOBJ old = ::SelectObject(target, run.image[index]);
        ::ImageList_Draw(m_images[piece], index, target, 0, 0, ILD_IMAGE);
        ::SelectObject(target, run.mask[index]);
        ::ImageList_Draw(m_images[piece], index, target, 0, 0, ILD_MASK);
        ::SelectObject(target, old);
    }
    ::DeleteDC(target);
    ::ReleaseDC(nullptr, screen);
}

void CTabStyleSkin::DrawRun(HDC dc, Piece piece, const RunCells& run, int cell, int x, int y, int length)
{
    if (length <= 0)
        return;
    const bool down = piece == kMid;
    // The slow path draws the cell once per pixel of the run: a downward run of length 3 from y
    // draws at y, y + 1 and y + 2.
    if (!run.image[cell].GetSafeHandle() || !run.mask[cell].GetSafeHandle()) {
        for (int step = 0; step < length; ++step)
            ::ImageList_Draw(m_images[piece], cell, dc, down ? x : x + step, down ? y + step : y, ILD_NORMAL);
        return;
    }
    BITMAP info = {};
    run.image[cell].GetBitmap(&info);
    const int width = down ? info.bmWidth : length, height = down ? length : info.bmHeight;
    HDC source = ::CreateCompatibleDC(dc);
    // The mask is white where the cell is transparent. SRCAND keeps the background there and
    // blackens the rest, then SRCPAINT adds the image into the black part. The order matters, and
    // the image has to be black in its transparent parts, which ImageList_AddMasked sees to.
    HGDIOBJ old = ::SelectObject(source, run.mask[cell]);
    ::SetStretchBltMode(dc, COLORONCOLOR);
    ::StretchBlt(dc, x, y, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCAND);
    ::SelectObject(source, run.image[cell]);
    ::StretchBlt(dc, x, y, width, height, source, 0, 0, info.bmWidth, info.bmHeight, SRCPAINT);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

RECT CTabStyleSkin::DrawStrip(CTabCore& control, HDC dc, const RECT& working)
{
    const RECT strip = GetStripRect(control, working);
    if (!g_pSkinConfig)
        return strip;
    const auto found = g_pSkinConfig->m_mapControlUnit.find(12);
    if (found == g_pSkinConfig->m_mapControlUnit.end())
        return strip;
    const stSkinUnit& unit = found->second;
    HDC source = ::CreateCompatibleDC(dc);
    // A negative width or height asks for the bitmap's natural size, and an empty slot draws
    // nothing.
    auto piece = [&](int slot, int x, int y, int width, int height) {
        HBITMAP bitmap = unit.Slot(slot);
        if (!bitmap)
            return;
        const SIZE size = BitmapSize(bitmap);
        HGDIOBJ old = ::SelectObject(source, bitmap);
        ::StretchBlt(dc, x, y, width < 0 ? size.cx : width, height < 0 ? size.cy : height, source, 0, 0, size.cx,
                     size.cy, SRCCOPY);
        ::SelectObject(source, old);
    };
    // An empty slot counts as 0 x 0, so the edges beside a missing corner reach into its place.
    auto sizeOf = [&](int slot) { return unit.Slot(slot) ? BitmapSize(unit.Slot(slot)) : SIZE{0, 0}; };
    const SIZE topLeft = sizeOf(1), topRight = sizeOf(3), bottomLeft = sizeOf(4), bottomRight = sizeOf(6);
    const int width = strip.right - strip.left, height = strip.bottom - strip.top;
    // Corners 1, 3, 4 and 6 keep their size and the edges are stretched between them. On a strip
    // 300 wide with top corners 10 and 12 wide, piece 2 starts at 10 and is 278 wide.
    piece(1, strip.left, strip.top, -1, -1);
    piece(3, strip.right - topRight.cx, strip.top, -1, -1);
    piece(2, strip.left + topLeft.cx, strip.top, width - topLeft.cx - topRight.cx, sizeOf(2).cy);
    piece(4, strip.left, strip.bottom - bottomLeft.cy, -1, -1);
    piece(6, strip.right - bottomRight.cx, strip.bottom - bottomRight.cy, -1, -1);
    piece(5, strip.left + bottomLeft.cx, strip.bottom - sizeOf(5).cy, width - bottomLeft.cx - bottomRight.cx,
          sizeOf(5).cy);
    piece(7, strip.left, strip.top + topLeft.cy, sizeOf(7).cx, height - topLeft.cy - bottomLeft.cy);
    piece(8, strip.right - sizeOf(8).cx, strip.top + topRight.cy, sizeOf(8).cx, height - topRight.cy - bottomRight.cy);
    ::DeleteDC(source);
    return strip;
}

void CTabStyleSkin::DrawSingleButton(CTabCore& control, HDC dc, const CTabItem* item)
{
    const RECT r = item->m_rect;
    const int cell = item == control.m_pSelected ? 0 : 1;
    RECT text = r;
    if (m_pDrawer->IsHorizontal()) {
        if (HasPictures()) {
            // The saved state limits the clipping to the pictures; the caption is drawn after
            // RestoreDC and isn't cut by it.
            const int saved = ::SaveDC(dc);
            // A tab that begins left of the strip's inner edge is cut at that edge, and on the
            // right the pictures end 4 pixels before the strip does.
            const int left = std::max<int>(control.m_rcStrip.left + GetMargins().left, r.left);
            ::IntersectClipRect(dc, left, r.top, control.m_rcStrip.right - 4, r.bottom);
            ::ImageList_Draw(m_images[kLeft], cell, dc, r.left, r.top, ILD_NORMAL);
            // A tab 100 wide with end pieces of 8 and 9 leaves a run of 83 pixels; when the ends
            // leave no room, DrawRun returns at once.
            DrawRun(dc, kMidHorz, m_midHorzRun, cell, r.left + m_nLeftWidth, r.top,
                    r.right - m_nRightWidth - r.left - m_nLeftWidth);
            ::ImageList_Draw(m_images[kRight], cell, dc, r.right - m_nRightWidth, r.top, ILD_NORMAL);
            ::RestoreDC(dc, saved);
        }
        ::OffsetRect(&text, 10, 0);
    } else {
        if (HasPictures()) {
            const int saved = ::SaveDC(dc);
            ::ImageList_Draw(m_images[kUp], cell, dc, r.left, r.top, ILD_NORMAL);
            ::ImageList_Draw(m_images[kDown], cell, dc, r.left, r.bottom - m_nDownHeight, ILD_NORMAL);
            ::IntersectClipRect(dc, r.left, r.top + m_nUpHeight, r.left + 100, r.bottom - m_nDownHeight);
            // The clip is set only after both end pieces are drawn, since it excludes them. For a
            // tab 80 high with ends of 10 and 12 the run covers the 58 rows between.
            DrawRun(dc, kMid, m_midRun, cell, r.left, r.top + m_nUpHeight, r.bottom - m_nDownHeight - r.top - m_nUpHeight);
            ::RestoreDC(dc, saved);
        }
        ::OffsetRect(&text, 0, 10);
    }
    m_pDrawer->DrawItemText(control, dc, item, text, TRUE);
}
