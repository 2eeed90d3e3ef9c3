/*
 * Holds a list of surfaces as animation frames, draws the current one and steps to the next by the
 * widget clock. LoadImageA and InitSurface append to the list and go back to frame 0, and
 * MakeCurrent keeps the frame index and the surface pointer in step. Show draws first and steps
 * afterwards, so the animation advances only while the sprite is drawn.
 */
#include "GUI/MAP/Objects/MapSprite.h"

#include <cstring>

#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "Image/SurfaceManager.h"

namespace {

SURFACE_STYLE SurfaceStyleOf(int spriteStyle)
{
    switch (spriteStyle)
    {
    case 1:
        return SURFACE_STYLE_PSD;
    case 2:
        return SURFACE_STYLE_DOUBLEALPHA;
    default:
        return SURFACE_STYLE_DIB;
    }
}

// Frames are shared surfaces: they go back to the surface manager, which
// may keep them for other users.
void ReleaseFrame(SURFACE* frame)
{
    // Without a view manager the surface manager is asked directly, and a surface it does not list
    // is deleted here.
    if (CVIEWMANAGE* view = AfxGetViewManager())
        view->DeleteSurface(frame);
    else if (GetSurfaceManager()->IsHaveSurface(frame))
        GetSurfaceManager()->DeleteSurface(frame);
    else
        delete frame;
}

}  // namespace

CMapSprite::~CMapSprite()
{
    for (SURFACE* frame : m_Frames)
        ReleaseFrame(frame);
}

void CMapSprite::MakeCurrent(size_t frame)
{
    m_nCurFrame = frame;
    // An index past the end, as with an empty list, gives a null surface, which Show takes as
    // nothing to draw.
    m_pCurSurface = frame < m_Frames.size() ? m_Frames[frame] : nullptr;
}

bool CMapSprite::LoadImageA(const char* id, int count, int style)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!id || !view)
        return false;
    char name[32] = {};
    std::strncpy(name, id, sizeof name - 1);
    for (int i = 0; i < count; ++i)
    {
        // Frame 12 writes '1' and '2', and frame 100 wraps round to "00". The id needs at least
        // eight characters, since a shorter one ends before the digits.
        name[8] = static_cast<char>('0' + i / 10 % 10);
        name[9] = static_cast<char>('0' + i % 10);
        SURFACE* frame = view->CreateSurface(name, SurfaceStyleOf(style), true, false);
        if (!frame)
            return false;
        m_Frames.push_back(frame);
    }
    MakeCurrent(0);
    return true;
}

bool CMapSprite::InitSurface(SURFACE** frames, int count)
{
    for (int i = 0; i < count; ++i)
        m_Frames.push_back(frames[i]);
    MakeCurrent(0);
    return true;
}

void CMapSprite::Init(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void CMapSprite::Move(int x, int y)
{
    // The edges shift by the distance from the old corner, so they must be updated before m_nX and
    // m_nY are overwritten.
    m_nRight += x - m_nX;
    m_nBottom += y - m_nY;
    m_nX = x;
    m_nY = y;
}

void CMapSprite::Play(bool loop)
{
    m_bPlay = true;
    m_bLoop = loop;
}

void CMapSprite::Stop()
{
    m_bPlay = false;
    m_bLoop = false;
}

void CMapSprite::SetBegin()
{
    MakeCurrent(0);
}

void CMapSprite::Show(SURFACE* target, bool alpha)
{
    if (!m_bShow || m_Frames.empty() || !m_pCurSurface)
        return;
    if (alpha)
    {
        DRAW_FX fx{};
        fx.nEffect = FX_SECOND_ALPHA;
        m_pCurSurface->Blit(target, m_nX, m_nY, fx);
    }
    else
        m_pCurSurface->Blit(target, m_nX, m_nY);

    const uint32_t now = engine::WidgetTime();
    if (!m_bPlay || static_cast<int32_t>(now - m_dwLastTick) <= m_nDelay)
        return;
    size_t next = m_nCurFrame + 1;
    if (next >= m_Frames.size())
    {
        if (m_bLoop)
            next = 0;
        else
        {
            next = m_Frames.size() - 1;
            m_bPlay = false;
        }
    }
    MakeCurrent(next);
    m_dwLastTick = now;
}
