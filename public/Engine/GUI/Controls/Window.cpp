/*
 * Holds one surface obtained from the view manager and fits the area to it. SetBackImage replaces
 * the surface and then takes over its size, so of the rectangle given to Create or Resize only the
 * left top corner lasts once an image is there. Drawing and hit testing both work from that
 * surface.
 */
#include "GUI/Controls/Window.h"

#include "Engine/ErrorBox.h"
#include "Engine/ViewManagerSlot.h"

namespace {

// Below this level the image is drawn translucent.
constexpr int kOpaqueAlpha = 29;

// The surface style that the lowest of the flag bits 1, 2, 4, 8 names;
// false for none of them.
bool StyleOfFlags(int flags, SURFACE_STYLE& style)
{
    static const struct
    {
        int bit;
        SURFACE_STYLE style;
    } kStyles[] = {{1, SURFACE_STYLE_DIB}, {2, SURFACE_STYLE_RLE}, {4, SURFACE_STYLE_ALPHA}, {8, SURFACE_STYLE_PSD}};
    // The table runs from the lowest bit up and the first match wins: flags 6 give style RLE, and
    // 32 alone gives none.
    for (const auto& entry : kStyles)
        if (flags & entry.bit)
        {
            style = entry.style;
            return true;
        }
    return false;
}

}  // namespace

QWindow::QWindow() : m_nAlpha(31), m_pBackImage(nullptr)
{
    m_dwState = AREA_DELETE;
    SetTag("Win");
}

QWindow::QWindow(int left, int top, int right, int bottom, char* imageId, int flags) : QWindow()
{
    Create(left, top, right, bottom, imageId, flags);
    // Set again because Create goes through ACreate, which puts the state to AREA_CREATED.
    m_dwState = AREA_DELETE;
}

QWindow::~QWindow()
{
    QArea::SetState(AREA_DELETE, nullptr);
    if (CVIEWMANAGE* view = AfxGetViewManager())
        view->DeleteSurface(m_pBackImage);
}

void QWindow::Create(int left, int top, int right, int bottom, char* imageId, int flags)
{
    ACreate(left, top, right, bottom);
    SetBackImage(imageId, flags);
}

void QWindow::SetBackImage(char* imageId, int flags)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    if (view)
        view->DeleteSurface(m_pBackImage);
    // Cleared at once, so that neither a null id nor a failed load leaves a pointer to the deleted
    // surface.
    m_pBackImage = nullptr;
    if (!imageId)
        return;
    SURFACE_STYLE style;
    if (view && StyleOfFlags(flags, style))
        m_pBackImage = view->CreateSurface(imageId, style, (flags & 32) != 0, false);
    if (!m_pBackImage)
        ErrorBox("Could not create surface! %s %d", __FILE_NAME__, __LINE__);
    else
        BackImageSize();
}

void QWindow::BackImageSize()
{
    m_nWidth = m_pBackImage->GetWidth();
    m_nHeight = m_pBackImage->GetHeight();
    // Right and bottom are inclusive: left 10 and width 100 give right 109. Needs an image; both
    // callers check for it.
    m_rcArea.right = m_rcArea.left + m_nWidth - 1;
    m_rcArea.bottom = m_rcArea.top + m_nHeight - 1;
}

void QWindow::Show(SURFACE* dest)
{
    if (m_pBackImage)
    {
        // Levels 29 to 31 are drawn plain; the constructor's 31 is among them.
        if (m_nAlpha >= kOpaqueAlpha)
            m_pBackImage->Blit(dest, m_rcArea.left, m_rcArea.top);
        else
        {
            DRAW_FX fx{};
            fx.nEffect = FX_TRANS;
            fx.nAlpha = m_nAlpha;
            fx.nWidth = m_rcArea.right - m_rcArea.left;
            fx.nHeight = m_rcArea.bottom - m_rcArea.top;
            m_pBackImage->Blit(dest, m_rcArea.left, m_rcArea.top, fx);
        }
    }
    m_dwState = AREA_SHOW;
}

void QWindow::Resize(int left, int top, int right, int bottom)
{
    QArea::Resize(left, top, right, bottom);
    if (m_pBackImage)
        BackImageSize();
}

bool QWindow::IsPointed(int x, int y)
{
    // The bounds come first so that GetPixel is asked only for points within the area. Unlike
    // QArea, the window does not look at its state here, and without an image its whole rectangle
    // is hit.
    if (x < m_rcArea.left || x > m_rcArea.right || y < m_rcArea.top || y > m_rcArea.bottom)
        return false;
    return !m_pBackImage || m_pBackImage->GetPixel(x - m_rcArea.left, y - m_rcArea.top) != COLOR_KEY;
}
