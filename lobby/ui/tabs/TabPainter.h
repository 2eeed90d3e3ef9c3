// The colours and fills of one tab control, exchangeable by number
// (CTabDrawer::SetPainter): 1 the default, 2 flat, 4 the lobby's orange
// tabs with the luna colour variants, 8 drawn by the visual style when one
// is active.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/tabs/TabBarButton.h"

class CTabCore;
class CTabDrawer;
class CTabItem;
class CUxTheme;

// As the first colour of a gradient: fill with the 8 × 8 checker brush.
constexpr COLORREF kCheckerColour = static_cast<COLORREF>(-2);

class CTabPainter
{
public:
    explicit CTabPainter(CTabDrawer* drawer);
    virtual ~CTabPainter() = default;
    CTabPainter(const CTabPainter&) = delete;
    CTabPainter& operator=(const CTabPainter&) = delete;

    // Refreshes the colour scheme and sets the common colours.
    virtual void RefreshMetrics();
    virtual void SetItemTextColor(const CTabCore& control, HDC dc, const CTabItem* item);
    virtual void FillStrip(CTabCore& control, HDC dc, const RECT& rect);
    virtual void FillClient(CTabCore& control, HDC dc, const RECT& rect);
    virtual void DrawItemBackground(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item);
    // Fills the tab; returns the colour it used.
    virtual COLORREF FillItem(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item);
    virtual void DrawPane(CTabCore&, HDC, const RECT&) {}
    // Draws the button's background and sets the text colour; returns how
    // far the content moves (pressed buttons move by (1, 1)).
    virtual POINT FillButton(HDC dc, const CTabBarButton& button);
    virtual COLORREF GetItemColor(const CTabCore& control, const CTabItem* item) const;
    virtual BOOL IsThemed() { return FALSE; }

    // A gradient from the tabs' outer edge to the edge facing the pages.
    void FillGradientPair(HDC dc, const RECT& rect, COLORREF from, COLORREF to) const;

    COLORREF m_clrFrame = 0;
    COLORREF m_clrInnerFrame = 0;
    COLORREF m_clrHighlight = 0;
    COLORREF m_clrStrip[2] = {};
    COLORREF m_clrClient[2] = {};
    COLORREF m_clrSelectedFill = 0;
    COLORREF m_clrNormalFill = 0;
    COLORREF m_clrTextNoHighlight = 0;
    COLORREF m_clrTextHot = 0;
    COLORREF m_clrTextDisabled = 0;
    COLORREF m_clrTextNormal;    // set by the owner, never by a painter
    COLORREF m_clrTextSelected;  // likewise
    COLORREF m_clrSelected[2] = {};
    COLORREF m_clrSelectedFrame[2] = {};
    COLORREF m_clr3DLight = 0;
    COLORREF m_clr3DShadow = 0;
    COLORREF m_clr3DDark = 0;
    COLORREF m_edgeSelected[6] = {};  // CLR_NONE: the line is not drawn
    COLORREF m_edgeNormal[6] = {};
    COLORREF m_clrButtonFrame = 0;
    COLORREF m_clrButtonText = 0;

protected:
    CTabDrawer* m_pDrawer;
    // The button frame of painters 1 and 2: sunken when pressed, raised
    // when hot.
    POINT FillButtonClassic(HDC dc, const CTabBarButton& button);
};

class CTabPainterDefault : public CTabPainter
{
public:
    using CTabPainter::CTabPainter;
    void RefreshMetrics() override;
};

class CTabPainterFlat : public CTabPainter
{
public:
    using CTabPainter::CTabPainter;
    void RefreshMetrics() override;
    POINT FillButton(HDC dc, const CTabBarButton& button) override;
};

class CTabPainterOrange : public CTabPainter
{
public:
    using CTabPainter::CTabPainter;
    void RefreshMetrics() override;
    COLORREF FillItem(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item) override;
    POINT FillButton(HDC dc, const CTabBarButton& button) override;

    int LunaVariant() const { return m_nLuna; }

private:
    int m_nLuna = 0;
};

class CTabPainterThemed : public CTabPainterDefault
{
public:
    explicit CTabPainterThemed(CTabDrawer* drawer);
    ~CTabPainterThemed() override;
    void RefreshMetrics() override;
    void DrawPane(CTabCore& control, HDC dc, const RECT& rect) override;
    COLORREF FillItem(CTabCore& control, HDC dc, const RECT& rect, const CTabItem* item) override;
    POINT FillButton(HDC dc, const CTabBarButton& button) override;
    BOOL IsThemed() override;

private:
    std::unique_ptr<CUxTheme> m_tabTheme;
    std::unique_ptr<CUxTheme> m_toolbarTheme;
};

CTabPainter* CreateTabPainter(int number, CTabDrawer* drawer);
