/*
 * Draws a text once into an image of its own; each Show then blits it, counts a tick and lets
 * StepMotion move or fade it until a limit is met and the fader deletes itself.
 */
#include "GUI/Animation/FaderText.h"

#include <cstring>

#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetDrawing.h"

QFaderText::QFaderText(char* text, int x, int y, unsigned long color, int motion, int fontSize, int life)
    : m_pTextImage(nullptr), m_nX(x), m_nY(y), m_nTick(0), m_nLife(life), m_nAlpha(1),
      m_nTextWidth(text ? static_cast<int>(std::strlen(text)) * fontSize / 2 : 0), m_nFontSize(fontSize),
      m_nMotion(motion)
{
    ACreate(-1, -1, -1, -1);
    CVIEWMANAGE* view = AfxGetViewManager();
    // Ten characters at size 12 give a text width of 60 and an image of 90 by 18. A null or empty
    // text gives 0 and so no image, but the fader still ticks to its end.
    const int width = m_nTextWidth * 3 / 2;
    const int height = fontSize * 3 / 2;
    if (!view || width < 1 || height < 1)
        return;
    m_pTextImage = view->CreateSurface(width, height, SURFACE_STYLE_DIB);
    engine::FillWithKey(m_pTextImage);
    TextOutA(m_pTextImage, 2, 2, text, fontSize, true, color, 0);
}

QFaderText::~QFaderText()
{
    engine::DestroySurface(m_pTextImage);
}

void QFaderText::SetState(unsigned long state, QAreaChain* chain)
{
    if (ApplyChainState(state, chain) && state == AREA_DELETE)
        delete this;
}

void QFaderText::Show(SURFACE* dest)
{
    if (m_pTextImage)
        engine::BlitTranslucent(m_pTextImage, dest, m_nX - m_nTextWidth / 2, m_nY, m_nAlpha);
    ++m_nTick;
    if (m_nTick >= m_nLife || m_nX < 4 - m_nTextWidth || m_nY < 4 - m_nFontSize || m_nAlpha < 1)
    {
        // No member may be touched after this call, hence the return.
        SetState(AREA_DELETE, nullptr);  // destroys the fader when it is in a chain
        return;
    }
    StepMotion();
}

void QFaderText::StepMotion()
{
    const int t = m_nTick;
    if (m_nMotion == 0)
    {
        // Alpha climbs to 30 at tick 29 and the text sinks 10 pixels by tick 48. From tick 58 it
        // rises 9 a draw and loses 2 alpha, reaching 0 at tick 72.
        if (t < 30)
            m_nAlpha = t + 1;
        else if (t < 50)
            m_nY += t % 2 == 0 ? 1 : 0;
        else if (t >= 58)
        {
            m_nY -= 9;
            m_nAlpha -= 2;
        }
    }
    else if (m_nMotion == 1)
    {
        if (t < 30)
        {
            m_nAlpha = 32;
            // The steps shrink from 14 to 0, 210 pixels in all; the next branch springs 9 back.
            m_nX -= (30 - t) / 2;
        }
        else if (t < 36)
            m_nX += (36 - t) / 2;
        else if (t >= 70)
            m_nX += 3 * (60 - t);
    }
}
