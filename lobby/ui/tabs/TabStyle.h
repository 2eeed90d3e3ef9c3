// The geometry and shape of the tabs of one tab control, exchangeable by
// number (CTabDrawer::SetStyle). The base lays out the strip; each style
// draws its strip and its tabs.
#pragma once

#include <windows.h>

class CTabCore;
class CTabDrawer;
class CTabItem;

class CTabStyle
{
public:
    explicit CTabStyle(const RECT& margins) : m_margins(margins) {}
    virtual ~CTabStyle() = default;
    CTabStyle(const CTabStyle&) = delete;
    CTabStyle& operator=(const CTabStyle&) = delete;

    // The strip height from the screen's default font.
    virtual void RefreshMetrics();
    virtual RECT GetStripRect(CTabCore& control, const RECT& working);
    virtual RECT GetClientPaneRect(CTabCore& control, const RECT& working);
    virtual RECT GetMargins() const { return m_margins; }
    virtual RECT GetClientMargins() const;
    virtual int GetItemWidth(CTabCore& control, HDC dc, const CTabItem* item);
    virtual int GetStripHeight(CTabCore& control);
    virtual void DrawControl(CTabCore& control, HDC dc, RECT rect);
    // Draws the strip's background; returns the strip.
    virtual RECT DrawStrip(CTabCore& control, HDC dc, const RECT& working);
    // Lays out the items, the buttons and the strip.
    virtual void Reposition(CTabCore& control, HDC dc);
    virtual void AdjustClientRect(CTabCore& control, RECT& rect);
    virtual void DrawSingleButton(CTabCore& control, HDC dc, const CTabItem* item) = 0;
    virtual int GetPainterType() const { return 1; }

    RECT m_margins;
    int m_nStripHeight = 23;
    CTabDrawer* m_pDrawer = nullptr;

protected:
    // The family's common strip: painter fill, and the page pane filled and
    // framed (frame mode 0) or edged on the tab side (mode 1).
    RECT DrawCommonStrip(CTabCore& control, HDC dc, const RECT& working, COLORREF frame);
    // The working rectangle of the layout: the control less the static
    // frame and the control margins.
    RECT GetWorkingRect(CTabCore& control) const;
};

// Styles 0 to 9; any other number gives style 0.
CTabStyle* CreateTabStyle(int number);
