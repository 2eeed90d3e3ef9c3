// The view without a screen, for the builds that have none: the render
// surface is a plain DIB surface and nothing is ever shown.
#include "Engine/DibSurface.h"
#include "Engine/ViewManage.h"

void CVIEWMANAGE::BuildRenderSurface()
{
    m_pRenderSurface = CreateSurface(m_nWidth, m_nHeight, SURFACE_STYLE_DIB);
}

void CVIEWMANAGE::ReleaseViewManage()
{
    delete m_pRenderSurface;
    m_pRenderSurface = nullptr;
    m_bFullScreen = 0;
}

void CVIEWMANAGE::ReleaseDirectDraw() {}

int CVIEWMANAGE::SetUpFullScreen()
{
    m_bFullScreen = 0;
    return 0;
}

void CVIEWMANAGE::CentreWindow() {}

int CVIEWMANAGE::ReturnToWindow()
{
    return 1;
}

void CVIEWMANAGE::RestoreDDraw() {}

int CVIEWMANAGE::UpdateScreen()
{
    return 0;
}

int CVIEWMANAGE::UpdateScreen(const RECT&)
{
    return 0;
}

int CVIEWMANAGE::UpdateScreenDD()
{
    return 0;
}
