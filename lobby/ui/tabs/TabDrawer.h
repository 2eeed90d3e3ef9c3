// How a tab control looks: one exchangeable style (geometry and shape of
// the tabs) and one painter (colours and fills), the fonts, the flags the
// lobby sets, and the drawing and measuring that the styles share.
#pragma once

#include <windows.h>

#include "GdiObject.h"

class CTabCore;
class CTabItem;
class CTabStyle;
class CTabPainter;

class CTabDrawer
{
public:
    enum Position { kTop = 0, kLeft = 1, kBottom = 2, kRight = 3 };
    enum Layout { kLayoutScroll = 0, kLayoutFit = 1, kLayoutFixed = 2, kLayoutWidest = 3 };
    // The whole control is first filled with this colour.
    static constexpr COLORREF kBackground = 0xF0A778;

    CTabDrawer();
    ~CTabDrawer();
    CTabDrawer(const CTabDrawer&) = delete;
    CTabDrawer& operator=(const CTabDrawer&) = delete;

    // Styles 1 to 9; any other number gives style 0. Replaces the painter
    // by the one the style names.
    CTabStyle* SetStyle(int number);
    // Painters 2, 4 and 8; any other number gives painter 1.
    CTabPainter* SetPainter(int number);
    void SetOrientation(int position, const RECT* margins);
    void SetPlainColors(BOOL plain);
    void SetItemColors(BOOL on);
    void SetLayout(int mode) { m_nLayout = mode; }
    // Fonts, then the painter's colours and the style's metrics.
    void RefreshMetrics();

    void DrawControl(CTabCore& control, HDC dc, const RECT& rect);
    void Reposition(CTabCore& control, HDC dc, const RECT& rect);
    void AdjustClientRect(CTabCore& control, RECT& rect);
    // The part of the strip the tabs may use; the shown buttons take their
    // places from its end.
    RECT GetTabArea(CTabCore& control, const RECT& working);
    // Measures a tab (its width along the strip) and, with draw set, draws
    // its image and caption into the rectangle.
    int DrawItemText(CTabCore& control, HDC dc, const CTabItem* item, RECT rect, BOOL draw);

    BOOL IsHorizontal() const { return m_nPosition % 2 == 0; }
    // The margins (written for tabs on top) turned to the position.
    RECT TurnMargins(const RECT& margins) const;
    RECT DeflateByPosition(RECT rect, const RECT& margins) const;
    RECT InflateByPosition(RECT rect, const RECT& margins) const;
    HFONT GetItemFont(const CTabCore& control, const CTabItem* item) const;

    BOOL m_bHotTracking = FALSE;
    BOOL m_bShowImages = TRUE;
    BOOL m_bSongFonts = FALSE;   // the "宋体" fonts instead of the icon-title font
    BOOL m_bPlainColors = FALSE; // no luna colour variants
    BOOL m_bItemColors = FALSE;  // each tab in its own colour
    int m_nClientFrame = 0;      // 0 fill and frame the pane, 1 one edge line, else nothing
    BOOL m_bStaticFrame = FALSE;
    RECT m_rcClientMargins = {0, 0, 0, 0};
    RECT m_rcControlMargins = {0, 0, 0, 0};
    RECT m_rcTextMargins = {0, 0, 0, 0};
    BOOL m_bInvertGradients = FALSE;
    BOOL m_bFillBackground = TRUE;
    SIZE m_sizeImage = {16, 16};
    CTabStyle* m_pStyle = nullptr;
    CTabPainter* m_pPainter = nullptr;
    int m_nStyle = 0;
    int m_nPainter = 1;
    int m_nPosition = kTop;
    int m_nLayout = kLayoutScroll;
    CFont m_fontNormal;
    CFont m_fontBold;
    CFont m_fontSong;
    CFont m_fontSongSelected;

private:
    void InstallStyle(CTabStyle* style);
};
