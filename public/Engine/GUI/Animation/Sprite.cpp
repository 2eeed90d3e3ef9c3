/*
 * Builds a sprite's frames from animation rows and pack images, then steps through them as it is
 * drawn. Show draws the current image first and, when its time is up, calls Advance, which may
 * stop the sprite, goes to the following frame and, if the sprite moves, has Walk shift the area
 * and play the sound. Become changes index and image together. Show also works out the shared
 * distance that DistanceVolume divides by, so it has to run before volumes are meaningful.
 */
#include "GUI/Animation/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Engine/EngineSingletons.h"
#include "Engine/ErrorBox.h"
#include "Engine/SingletonSlots.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "GUI/Frame/WidgetRecords.h"
#include "Pack/PackTables.h"

namespace {

constexpr size_t kFrameIdPrefix = 8;
// Frame ids have two digits: no sprite has more frames.
constexpr int kMaxFrames = 100;

// The frame's row: the game's table first, then the hall's.
bool FindAniRow(const char* id, stPackAniInfo& row)
{
    for (CPackAniDataBase* table : {AfxGetAniDataBase(), engine::HallAniDataBase()})
        if (table && table->GetAniInfo(id, row))
            return true;
    return false;
}

// The surface style of a sprite's image type.
SURFACE_STYLE StyleOfType(int type)
{
    // The bits are tested in this order, so a type of 6 is run-length; 0x20 plays no part here,
    // and 0x24 is alpha.
    if (type & 2)
        return SURFACE_STYLE_RLE;
    if (type & 4)
        return SURFACE_STYLE_ALPHA;
    if (type & 8)
        return SURFACE_STYLE_PSD;
    return SURFACE_STYLE_DIB;
}

}  // namespace

void QFrameList::Release()
{
    CVIEWMANAGE* view = AfxGetViewManager();
    for (auto& entry : m_cells)
    {
        if (view)
            view->DeleteSurface(entry.second->pImage);
        else
            delete entry.second->pImage;
        delete entry.second;
    }
    // Emptied by a swap: clear() would keep the room a load reserved for
    // every frame it counted, until the sprite goes.
    std::vector<std::pair<int, QAniCell*>>().swap(m_cells);
}

bool engine::IsOffScreen(const RECT& area, int left, int top)
{
    const engine::ScreenBounds bounds = engine::GetScreenBounds();
    // An area 50 wide moved to left -50 has its right edge at 0 and is off; at -49 it is still on.
    const int right = area.right + left - area.left;
    const int bottom = area.bottom + top - area.top;
    return right <= 0 || bottom <= 0 || left > bounds.width || top > bounds.height;
}

QSprite::QSprite()
{
    // SetDefaults leaves m_bShowStopped alone, so each constructor must set it.
    SetDefaults();
    m_bShowStopped = false;
}

QSprite::QSprite(int left, int top, int right, int bottom, bool trail, bool showStopped)
{
    SetDefaults();
    m_bShowStopped = showStopped;
    Create(left, top, right, bottom, trail);
}

void QSprite::SetDefaults()
{
    SetTag("Spt");
    m_pCurImage = nullptr;
    m_bMove = false;
    m_bForward = true;
    m_nImageType = 2;
    m_bNoStopMsg = false;
    m_bPlay = true;
    m_bTrail = false;
    m_dwFrameClock = 0;
    m_nNowp = 0;
    m_bSound = false;
    m_DrawFX = DRAW_FX{};
}

QSprite::~QSprite()
{
    QArea::SetState(AREA_DELETE, nullptr);
}

void QSprite::Create(int left, int top, int right, int bottom, bool trail)
{
    ACreate(left, top, right, bottom);
    m_bTrail = trail;
}

bool QSprite::LoadImages(const char* id, int imageType, bool noStopMsg)
{
    m_bNoStopMsg = noStopMsg;
    m_nNowp = 0;
    m_nImageType = imageType;
    if (!id || std::strlen(id) < kFrameIdPrefix)
    {
        ErrorBox("Error ID to Load Sprite image!\n%s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        return false;
    }
    m_FrameList.Release();
    m_pCurImage = nullptr;
    char frameId[24];
    // Only the first eight characters of the id count; whatever follows them is replaced by the
    // frame number.
    std::snprintf(frameId, sizeof frameId, "%.8s00", id);
    stPackAniInfo first;
    if (!FindAniRow(frameId, first))
        return false;
    CVIEWMANAGE* view = AfxGetViewManager();
    for (int i = 0; i < std::min(first.NUMBER, kMaxFrames); ++i)
    {
        std::snprintf(frameId, sizeof frameId, "%.8s%02d", id, i);
        stPackAniInfo row;
        // A missing row is skipped and the list closes up: with rows 00 and 02 the frames get the
        // indexes 0 and 1.
        if (!FindAniRow(frameId, row))
            continue;
        SURFACE* image = view ? view->CreateSurface(frameId, StyleOfType(imageType), (imageType & 0x20) != 0, false)
                              : nullptr;
        if (!image)
        {
            ErrorBox("Failed to find image data from Pack!\n %s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
            Become(0);
            return false;
        }
        m_FrameList.Append(m_FrameList.Count(),
                           new QAniCell{image, row.DELAY, row.X, row.Y, row.AUTOSTOP});
    }
    Become(0);
    return true;
}

void QSprite::Become(int index)
{
    m_nNowp = index;
    // An index outside the list, as 0 is in an empty one, gives a null image.
    QAniCell* cell = m_FrameList.At(index);
    m_pCurImage = cell ? cell->pImage : nullptr;
}

int QSprite::Following(int index) const
{
    const int count = m_FrameList.Count();
    // Of four frames, 3 is followed by 0 when playing forward, and 0 by 3 when playing backward.
    if (m_bForward)
        return index + 1 >= count ? 0 : index + 1;
    return index - 1 < 0 ? count - 1 : index - 1;
}

void QSprite::Play()
{
    m_bPlay = true;
}

void QSprite::Stop()
{
    m_bPlay = false;
}

void QSprite::Prev()
{
    if (const int count = m_FrameList.Count())
        Become(m_nNowp - 1 < 0 ? count - 1 : m_nNowp - 1);
}

void QSprite::Next()
{
    if (const int count = m_FrameList.Count())
        Become(m_nNowp + 1 >= count ? 0 : m_nNowp + 1);
}

void QSprite::SetNowp(int index)
{
    if (index >= 0 && index < m_FrameList.Count())
        Become(index);
}

bool QSprite::SetDrawFX(const DRAW_FX& fx)
{
    m_DrawFX = fx;
    return true;
}

void QSprite::Show(SURFACE* dest)
{
    engine::WidgetRecords& records = engine::Records();
    // Worked out once and shared by all sprites: half the diagonal, 500 for a screen of 800 by
    // 600.
    if (!records.spriteDistanceKnown)
    {
        const float width = static_cast<float>(AfxGetScreenWidth());
        const float height = static_cast<float>(AfxGetScreenHeight());
        records.spriteMaxDistance = std::sqrt(width * width + height * height) * 0.5f;
        records.spriteDistanceKnown = true;
    }
    QAniCell* cell = m_FrameList.At(m_nNowp);
    if (!cell)
        return;
    // The trail is every frame from the first up to the current image, drawn beneath it at the
    // same place.
    if (m_bTrail)
        for (int i = 0; i < m_FrameList.Count(); ++i)
        {
            QAniCell* earlier = m_FrameList.At(i);
            if (earlier->pImage == m_pCurImage)
                break;
            earlier->pImage->Blit(dest, m_rcArea.left, m_rcArea.top, m_DrawFX);
        }
    // While stopped, the image is taken from the index again before it is drawn.
    if (!m_bPlay)
        m_pCurImage = cell->pImage;
    if ((m_bPlay || m_bShowStopped) && m_pCurImage)
    {
        if (m_pCurImage->GetStyle() == SURFACE_STYLE_DIB)
            m_pCurImage->Blit(dest, m_rcArea.left, m_rcArea.top);
        else
            m_pCurImage->Blit(dest, m_rcArea.left, m_rcArea.top, m_DrawFX);
    }
    if (!m_bPlay)
        return;
    const uint32_t now = engine::WidgetTime();
    if (m_dwFrameClock == 0)
        m_dwFrameClock = now;
    // A delay of 0 advances on each draw; any other must be exceeded. The new frame is seen at the
    // next draw, since this one has already been made.
    if (now - m_dwFrameClock > static_cast<uint32_t>(cell->nDelay) || cell->nDelay == 0)
        Advance(*cell);
}

void QSprite::Advance(QAniCell& ending)
{
    // The sprite still goes on to the following frame after an automatic stop, so a later Play
    // resumes there and not on the marked frame, which would stop it again.
    if (ending.bAutoStop)
    {
        m_bPlay = false;
        if (!m_bNoStopMsg)
            engine::SendToHost(WM_SPRITE_STOP, this);
    }
    Become(Following(m_nNowp));
    m_dwFrameClock = 0;
    // The offsets are those of the frame just entered, not of the one that ended.
    if (m_bMove)
        Walk(*m_FrameList.At(m_nNowp));
}

void QSprite::Walk(const QAniCell& cell)
{
    const int left = m_rcArea.left + cell.nOffsetX;
    const int top = m_rcArea.top + cell.nOffsetY;
    // The area stays where it was and the sprite keeps its play state. This message is sent even
    // when m_bNoStopMsg is set, which silences only the automatic stop.
    if (engine::IsOffScreen(m_rcArea, left, top))
    {
        engine::SendToHost(WM_SPRITE_STOP, this);
        return;
    }
    Move(left, top);
    // Sounds once a round, when the walk enters frame 0.
    if (m_nNowp == 0 && m_bSound)
        PlayPositionalSound();
}

void QSprite::PlayPositionalSound()
{
    // The volume is set first, from the middle of the area after its move, so that the sound
    // starts with it.
    engine::SetEffectVolume(engine::DistanceVolume(m_rcArea.left + m_nWidth / 2, m_rcArea.top + m_nHeight / 2));
    engine::PlayAreaSound(*this);
}

int engine::DistanceVolume(int x, int y)
{
    const float maxDistance = engine::Records().spriteMaxDistance;
    if (maxDistance <= 0)
        return 0;
    const int dx = std::abs(x - AfxGetScreenWidth() / 2);
    const int dy = std::abs(y - AfxGetScreenHeight() / 2);
    const float distance = std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
    // With a distance of 500 for silence, a point 250 from the centre gets 50; farther than 500
    // the value turns negative and 0 is returned.
    const float volume = (1.0f - distance / maxDistance) * 100.0f;
    return volume > 0 ? static_cast<int>(volume) : 0;
}

bool QSprite::IsPointed(int x, int y)
{
    // Sprites with the alpha or PSD bit are never hit by the pointer, whatever their area.
    if ((m_nImageType & (4 | 8)) || !QArea::IsPointed(x, y))
        return false;
    return !m_pCurImage || m_pCurImage->GetPixel(x - m_rcArea.left, y - m_rcArea.top) != COLOR_KEY;
}
