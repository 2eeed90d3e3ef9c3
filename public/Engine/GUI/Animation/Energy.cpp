/*
 * Draws a gauge from a prepared bar image, which is rebuilt from the current frame and value
 * instead of being cut out at every draw. LoadImages makes the bar and must succeed before more
 * than the back image can show. SetEnergy stores the value and keeps a copy of the old bar for the
 * fade; the bar itself changes when Show next advances the frame.
 */
#include "GUI/Animation/Energy.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "Engine/ErrorBox.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"

namespace {

// Eight characters and the two-digit frame number make an id of 10 characters, which with its NUL
// fits the 16-byte buffer in LoadImages.
constexpr size_t kFrameIdPrefix = 8;
// The lost part starts fading at this opacity.
constexpr int kFlashStart = 31;
// The cover is drawn at this opacity.
constexpr int kCoverAlpha = 24;

}  // namespace

QEnergy::QEnergy()
    : m_nEmpty(0), m_nMax(0), m_nFrame(0), m_bPlay(true), m_nFrameCount(0), m_nLength(0), m_nDirection(0),
      m_nSpeed(0), m_dwFrameClock(0), m_nFlash(0), m_pFrames{}, m_pBar(nullptr), m_pFlash(nullptr),
      m_pCover(nullptr), m_pBack(nullptr)
{
    SetTag("Eng");
}

QEnergy::QEnergy(int left, int top, int right, int bottom) : QEnergy()
{
    Create(left, top, right, bottom, 200, 69, 0);
}

QEnergy::~QEnergy()
{
    // Takes the area out of use while its images still exist. Naming the class makes the call
    // direct, without virtual dispatch.
    QArea::SetState(AREA_DELETE, nullptr);
    DestroyImages();
}

void QEnergy::DestroyImages()
{
    for (SURFACE*& frame : m_pFrames)
        engine::DestroySurface(frame);
    for (SURFACE** image : {&m_pBar, &m_pCover, &m_pFlash, &m_pBack})
        engine::DestroySurface(*image);
}

void QEnergy::Create(int left, int top, int right, int bottom, int max, int length, int direction)
{
    ACreate(left, top, right, bottom);
    // Creation resets the frame time, so a SetSpeed call has to come after it.
    m_nSpeed = 100;
    SetStandard(max, length, direction);
}

bool QEnergy::LoadImages(const char* frameId, char* coverId, char* backId)
{
    if (!frameId || std::strlen(frameId) < kFrameIdPrefix)
    {
        ErrorBox("Error ID to Load Sprite image!\n%s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        return false;
    }
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return false;
    // Loaded once per gauge; a second load replaces the images.
    DestroyImages();
    m_nFrameCount = 0;
    // Stopping at the first gap keeps frames 0 to m_nFrameCount - 1 all present, which the
    // wrap-around in Show relies on.
    for (int i = 0; i < kMaxFrames; ++i)
    {
        char id[16];
        std::snprintf(id, sizeof id, "%.8s%02d", frameId, i);
        m_pFrames[i] = view->CreateSurface(id, SURFACE_STYLE_DIB, false, false);
        if (!m_pFrames[i])
            break;
        ++m_nFrameCount;
    }
    // Without frame 0 there is no bar: the gauge draws its back image only.
    if (m_pFrames[0])
    {
        m_pBar = view->CreateSurface(m_pFrames[0]->GetWidth(), m_pFrames[0]->GetHeight(), SURFACE_STYLE_DIB);
        m_pFlash = view->CreateSurface(m_pFrames[0]->GetWidth(), m_pFrames[0]->GetHeight(), SURFACE_STYLE_DIB);
    }
    if (coverId)
        m_pCover = view->CreateSurface(coverId, SURFACE_STYLE_DIB, false, false);
    if (backId)
        m_pBack = view->CreateSurface(backId, SURFACE_STYLE_DIB, false, false);
    // Reset before drawing, because an index left from an earlier, longer set could point past the
    // new frames.
    m_nFrame = 0;
    DrawTempImage();
    return true;
}

// The bar is copied before it is redrawn, so the flash shows the old level. Clearing the flash
// first leaves nothing of the previous one where the bar has no pixels.
void QEnergy::SetEnergy(int value)
{
    if (m_pFlash)
    {
        engine::FillWithKey(m_pFlash);
        if (m_pBar)
            m_pBar->Blit(m_pFlash, 0, 0, 0, 0, m_pBar->GetWidth(), m_pBar->GetHeight());
    }
    m_nFlash = kFlashStart;
    m_nEmpty = m_nMax - value;
}

void QEnergy::SetStandard(int max, int length, int direction)
{
    m_nMax = max;
    // A new standard starts as an empty gauge, so SetEnergy has to follow it.
    m_nEmpty = max;
    m_nLength = length;
    m_nDirection = direction;
}

void QEnergy::SetSpeed(int ms)
{
    m_nSpeed = ms;
}

void QEnergy::Play()
{
    m_bPlay = true;
}

void QEnergy::Stop()
{
    m_bPlay = false;
}

bool QEnergy::IsPointed(int x, int y)
{
    return QArea::IsPointed(x, y);
}

// Clears the bar to the key colour, then copies the frame from the empty offset on. With maximum
// 200, length 69 and value 150, m_nEmpty is 50 and the offset 69 * 50 / 200 = 17, so direction 0
// leaves the top 17 rows clear. The product is taken in 64 bits so that it cannot overflow.
void QEnergy::DrawTempImage()
{
    if (!m_pBar || m_nFrameCount == 0)
        return;
    engine::FillWithKey(m_pBar);
    // A maximum of 0 shows an empty gauge.
    const int empty = m_nMax ? static_cast<int>(static_cast<long long>(m_nLength) * m_nEmpty / m_nMax) : m_nLength;
    const int width = m_pBar->GetWidth();
    const int height = m_pBar->GetHeight();
    SURFACE* frame = m_pFrames[m_nFrame];
    if (m_nDirection == 0)
        frame->Blit(m_pBar, 0, empty, 0, empty, width, height);
    else
        frame->Blit(m_pBar, empty, 0, empty, 0, width, height);
}

void QEnergy::Show(SURFACE* dest)
{
    if (m_pBack)
        m_pBack->Blit(dest, m_rcArea.left - 1, m_rcArea.top - 1);
    if (m_nFrameCount == 0 || !m_pBar)
        return;
    const uint32_t now = engine::WidgetTime();
    // The difference is taken as unsigned and then read as signed, so it stays right when the
    // clock wraps: from 0xFFFFFFFB to 5 is 10.
    if (m_bPlay && static_cast<int32_t>(now - m_dwFrameClock) > m_nSpeed)
    {
        m_dwFrameClock = now;
        m_nFrame = (m_nFrame + 1) % m_nFrameCount;
        DrawTempImage();
    }
    if (m_nFlash > 0 && m_pFlash)
    {
        // Lowered before drawing, so the 31 draws run from opacity 30 down to 0.
        --m_nFlash;
        engine::BlitTranslucent(m_pFlash, dest, m_rcArea.left, m_rcArea.top, m_nFlash);
    }
    // Drawn over the flash, so the old level shows only where the bar no longer reaches.
    m_pBar->Blit(dest, m_rcArea.left, m_rcArea.top);
    if (m_pCover)
        engine::BlitTranslucent(m_pCover, dest, m_rcArea.left, m_rcArea.top, kCoverAlpha);
}
