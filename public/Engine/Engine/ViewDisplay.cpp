// The view manager's life around its display: building, rebuilding and
// releasing it, and the choice of mode. How the pixels reach the screen is
// in ViewDisplayWin.cpp (GDI and DirectDraw) and ViewDisplayNone.cpp
// (without a screen).
#include "Engine/ViewManage.h"

#include "Engine/DisplayServices.h"
#include "Engine/ScreenCopy.h"
#include "Engine/ViewManagerSlot.h"

namespace {

// Text drawing and the faders reach the engine's view manager (the one in
// the slot) while it exists; before and after, the table's defaults serve.
void* ViewMainWindow()
{
    return AfxGetViewManager()->GetMainWnd();
}

int ViewFontSize()
{
    return AfxGetViewManager()->GetFontSize();
}

SURFACE* ViewCreateSurface(int width, int height, SURFACE_STYLE style)
{
    return AfxGetViewManager()->CreateSurface(width, height, style);
}

SURFACE* ViewLoadSurface(char* name, SURFACE_STYLE style)
{
    return AfxGetViewManager()->CreateSurface(name, style);
}

}  // namespace

int CVIEWMANAGE::Initialize(CRes* resources)
{
    m_pRes = resources;
    BuildRenderSurface();
    if (AfxGetViewManager() == this)
        engine::SetDisplayServices({ViewMainWindow, ViewFontSize, ViewCreateSurface, ViewLoadSurface});
    return 1;
}

CVIEWMANAGE::~CVIEWMANAGE()
{
    if (AfxGetViewManager() == this)
        engine::SetDisplayServices({});
    ReleaseViewManage();
    FreeFont(FONTSIZE_12);
    FreeFont(FONTSIZE_16);
    FreeFont(FONTSIZE_24);
}

void CVIEWMANAGE::ResetViewManage(int width, int height, HWND window)
{
    ReleaseViewManage();
    m_nWidth = width;
    m_nHeight = height;
    m_hWnd = window;
    m_bFullScreen = 0;
    Initialize(m_pRes);
    m_pRenderSurface->SetClipper(RECT{0, 0, width, height});
}

int CVIEWMANAGE::SwitchDisplayMode(DISPLAY_MODE mode)
{
    switch (mode)
    {
    case DISPLAY_MODE_FULLSCREEN:
        // The full-screen copy reads exactly 800 x 600 pixels of the view.
        if (m_nWidth != engine::kFullScreenWidth || m_nHeight != engine::kFullScreenHeight)
            return 0;
        m_bFullScreen = 1;
        return SetUpFullScreen();
    case DISPLAY_MODE_WINDOW:
        m_bFullScreen = 0;
        return ReturnToWindow();
    default:
        return 0;
    }
}

int CVIEWMANAGE::SwitchDisplayMode()
{
    return SwitchDisplayMode(m_bFullScreen ? DISPLAY_MODE_WINDOW : DISPLAY_MODE_FULLSCREEN);
}
