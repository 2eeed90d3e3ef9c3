// Base of the lobby's dialogs: no system caption; the whole client area is
// painted off screen from the skin (DlgBKUnit and DlgCenterUnit entries of
// m_pFrameSkin; what they leave, the system's dialog face), the window
// region cut where magenta shows in the top band and the bottom corners, a
// title drawn into the top band, which also drags the window. Buttons take
// their bitmaps from m_pControlSkin. Escape never closes a skinned dialog.
#pragma once

#include <string>

#include "Dialog.h"
#include "GdiObject.h"
#include "ui/skin/SkinRecords.h"

class CSkinConfig;
class CSkinButton;

class CSkinDialog : public CDialog
{
public:
    CSkinDialog(UINT templateId, HWND parent);
    ~CSkinDialog() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    // Paints the whole dialog into the DC; FALSE when no memory DC could be
    // made.
    BOOL PaintSkin(HDC dc);
    // Paints what lies behind a see-through child into the DC: the skin's
    // pictures, the window's region untouched.
    BOOL PrintSkin(HDC dc);
    // Paints the DlgCenterUnit entries into the area; negative edges count
    // from the window's far edges.
    BOOL PaintCenterUnits(HDC dc, RECT area);
    // The window region for the painted picture in the DC.
    HRGN BuildSkinRegion(HDC dc);

    // Gives the button the ControlUnit's images for the states it has none
    // for (copies: the skin keeps its own).
    void ApplyControlSkin(CSkinButton& button, int unitId, BOOL keepWidth);
    // The standard push button (ControlUnit 4): stretched to the button's
    // width, caption in white.
    void ApplyButtonSkin(CSkinButton& button) { ApplyStretchedButtonSkin(button, 4); }
    void ApplyButtonSkin35(CSkinButton& button) { ApplyStretchedButtonSkin(button, 35); }
    // Stateful buttons of the main window (Unit entries by control id).
    void ApplyUnitState(CSkinButton& button, stSkinUnit& unit, int state);
    void SetUnitState(CSkinButton& button, int state);
    void ApplyUnitSkins();

    CFont* m_pTitleFont = nullptr;
    CSkinConfig* m_pControlSkin = nullptr;
    CSkinConfig* m_pFrameSkin = nullptr;
    std::string m_strTitle;
    HICON m_hIcon;
    BOOL m_bRegionDirty = TRUE;
    BOOL m_bUseRegion = TRUE;
    int m_nCornerSize = 10;
    COLORREF m_crKey = RGB(255, 0, 255);
    int m_nSkinOffsetX = 0;
    int m_nSkinOffsetY = 0;
    BOOL m_bTileOnOldWindows = FALSE;

protected:
    BOOL OnInitDialog() override;
    // Paints the centre of the dialog; the base paints the DlgCenterUnit
    // entries into (10, 59, -10, -10).
    virtual void PaintCenter(HDC dc);

    // The window width at which the title shows whole in the top band.
    int WidthForWholeTitle() const;
    // Takes the two skin configurations crosswise from the main window,
    // unless the creator has set them.
    void TakeSkinsFromMainWindow();
    // Skins the close button (ControlUnit 3) and puts it at the top right.
    void SkinCloseButton(CSkinButton& button);
    // Centres the dialog on the window, or on the work area without one.
    void CentreOver(HWND over);

    LRESULT OnNcHitTest(POINT screenPoint) override;
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnSize(UINT type, int width, int height) override;
    HBRUSH OnCtlColor(HDC dc, HWND control, UINT type) override;
    // The close button (1010) cancels, as Cancel does.
    BOOL OnCommand(UINT code, UINT id, HWND control) override;

private:
    // Paints the skin into the DC; the window's own paint also sets its
    // region when the size changed.
    BOOL ComposeSkin(HDC dc, bool ownPaint);
    // The picture of the paint under way while it sets the region.
    HDC m_hComposedSkin = nullptr;
    // The ControlUnit entry of the control skin, or null.
    const stSkinUnit* FindControlUnit(int unitId) const;
    void ApplyStretchedButtonSkin(CSkinButton& button, int unitId);
    // Copies the bitmap into the rectangle by the skin's rules (plain copy,
    // stretch, tiles); rowTiling tiles in rows when neither size fits. An
    // entry without a picture fills its rectangle white and gives false.
    bool BlitEntry(HDC canvas, const RECT& rect, CBitmap* bitmap, HDC source, bool rowTiling) const;
    RECT PlaceEntry(const RECT& entry, int nMove, int width, int height) const;
};

// Tiles the source's tile over the rectangle, one pixel beyond its right and
// bottom edges at most.
void TileBitmap(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int tileWidth, int tileHeight, DWORD rop);

// Resolves a skin entry's rectangle against a reference of width x height:
// a right or bottom of 0x10000 is the full size, negative left or top and
// non-positive right or bottom count from the far edge.
RECT ResolveAnchorRect(const RECT& entry, int width, int height);
// Shifts a resolved rectangle by the skin offsets by its layout code.
RECT ApplyMoveCode(RECT rect, int nMove, int dx, int dy);
