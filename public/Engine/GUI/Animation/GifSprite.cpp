#include "GUI/Animation/GifSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Engine/AlphaSurface.h"
#include "Engine/ErrorBox.h"
#include "Engine/SingletonSlots.h"
#include "Engine/ViewManagerSlot.h"
#include "Image/PackedImage.h"
#include "GUI/Frame/WidgetDrawing.h"
#include "GUI/Frame/WidgetPlatform.h"
#include "Pack/Res.h"

namespace {

constexpr size_t kMinIdLength = 8;

// The 15-bit colour of a table entry; pure magenta is the colour key.
uint16_t PixelOfEntry(const unsigned char* rgb)
{
    if (rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255)
        return COLOR_KEY;
    return static_cast<uint16_t>((rgb[0] >> 3) << 10 | (rgb[1] >> 3) << 5 | (rgb[2] >> 3));
}

}  // namespace

QGifSprite::QGifSprite() : m_nNowp(0), m_pCurImage(nullptr), m_bPlay(true), m_dwFrameClock(0), m_pGrayImage(nullptr)
{
    SetTag("GIF");
}

QGifSprite::QGifSprite(int left, int top, int right, int bottom) : QGifSprite()
{
    Create(left, top, right, bottom);
}

QGifSprite::~QGifSprite()
{
    QArea::SetState(AREA_DELETE, nullptr);
    m_FrameList.Release();
    if (CVIEWMANAGE* view = AfxGetViewManager())
        view->DeleteSurface(m_pGrayImage);
    else
        delete m_pGrayImage;
}

void QGifSprite::Create(int left, int top, int right, int bottom)
{
    ACreate(left, top, right, bottom);
}

void QGifSprite::Play()
{
    m_bPlay = true;
}

void QGifSprite::Stop()
{
    m_bPlay = false;
}

bool QGifSprite::LoadImages(const char* id, bool fromFile, bool)
{
    m_nNowp = 0;
    if (!id || std::strlen(id) < kMinIdLength)
    {
        ErrorBox("Error ID to Load Sprite image!\n%s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        return false;
    }
    m_FrameList.Release();
    m_pCurImage = nullptr;
    unsigned char* resource = nullptr;
    const bool loaded = OpenDecoder(id, fromFile, resource) && ComposeFrames();
    m_Decoder.Close();
    delete[] resource;
    m_nNowp = 0;
    QAniCell* first = m_FrameList.At(0);
    m_pCurImage = first ? first->pImage : nullptr;
    return loaded;
}

bool QGifSprite::OpenDecoder(const char* id, bool fromFile, unsigned char*& resource)
{
    CRes* resources = engine::ResourceSlot();
    if (!fromFile)
    {
        const int length = resources ? resources->LoadData(resource, id) : 0;
        // The packs add a NUL behind the bytes.
        return length > 1 && m_Decoder.Open(resource, static_cast<size_t>(length - 1));
    }
    if (m_Decoder.Open(id, true))
        return true;
    m_Decoder.Close();
    char path[1024] = "";
    if (resources)
        resources->ID2Path(id, path);
    return m_Decoder.Open(path, true);
}

bool QGifSprite::ComposeFrames()
{
    CVIEWMANAGE* view = AfxGetViewManager();
    // A logical screen larger than any image of the engine (or empty)
    // cannot be made into surfaces: such a file is refused.
    if (!view || !engine::image::InImageLimits(m_Decoder.m_wScreenWidth, m_Decoder.m_wScreenHeight))
        return false;
    // One screen-sized surface per frame: no more pixels than the decoder
    // holds indices at most.
    const size_t screen = size_t{m_Decoder.m_wScreenWidth} * m_Decoder.m_wScreenHeight;
    if (static_cast<size_t>(m_Decoder.m_nFrameCount) > engine::image::kMaxGifHeldIndices / screen)
        return false;
    for (int i = 0; i < m_Decoder.m_nFrameCount; ++i)
    {
        SURFACE* surface = view->CreateSurface(m_Decoder.m_wScreenWidth, m_Decoder.m_wScreenHeight, SURFACE_STYLE_DIB);
        if (!surface)
            return false;
        QAniCell* previous = m_FrameList.At(i - 1);
        if (previous)
            previous->pImage->Blit(surface, 0, 0);
        else
            engine::FillWithKey(surface);
        stGifFrame* frame = m_Decoder.NextFrame();
        MakeSurface(frame, surface);
        if (!previous)
            MakeGrayImage(surface);
        m_FrameList.Append(m_FrameList.Count(), new QAniCell{surface, frame ? frame->nDelay : 0, 0, 0, false});
    }
    return true;
}

void QGifSprite::MakeSurface(void* decoded, SURFACE* target)
{
    const auto* frame = static_cast<const stGifFrame*>(decoded);
    if (!frame || !target || !frame->pIndices)
        return;
    const bool local = frame->bLocalTable && frame->pLocalTable;
    const unsigned char* table = local ? frame->pLocalTable : m_Decoder.m_GlobalTable;
    const int tableSize = local ? frame->nLocalTableSize : 256;
    const bool alpha = target->GetStyle() == SURFACE_STYLE_ALPHA;
    // Only the part of the frame that lands on the surface is visited.
    const int width = std::clamp(target->GetWidth() - frame->wLeft, 0, int{frame->wWidth});
    const int height = std::clamp(target->GetHeight() - frame->wTop, 0, int{frame->wHeight});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int index = frame->pIndices[static_cast<size_t>(y) * frame->wWidth + x];
            if ((frame->bHasControl && frame->bTransparent && index == frame->nTransparentIndex) ||
                index >= tableSize)
                continue;
            const int px = frame->wLeft + x;
            const int py = frame->wTop + y;
            target->SetPixel(px, py, PixelOfEntry(table + 3 * index));
            if (alpha)
                static_cast<ALPHASURFACE*>(target)->PutAlphaPixel(px, py, 32);
        }
}

void QGifSprite::MakeGrayImage(SURFACE* first)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    view->DeleteSurface(m_pGrayImage);
    m_pGrayImage = view->CreateSurface(first->GetWidth(), first->GetHeight(), SURFACE_STYLE_DIB);
    engine::FillWithKey(m_pGrayImage);
    for (int y = 0; y < first->GetHeight(); ++y)
        for (int x = 0; x < first->GetWidth(); ++x)
        {
            const PIXEL pixel = first->GetPixel(x, y);
            if (pixel == COLOR_KEY)
                continue;
            const double r = (pixel.GetRed() & 31) << 3;
            const double g = pixel.GetGreen() << 3;
            const double b = pixel.GetBlue() << 3;
            const auto level = static_cast<unsigned char>(std::floor(0.59 * g + 0.30 * r + 0.11 * b + 0.5));
            m_pGrayImage->SetPixel(x, y, PIXEL(level, level, level));
        }
}

SURFACE* QGifSprite::ImageToDraw(bool gray)
{
    if (gray)
        return m_pGrayImage;
    QAniCell* cell = m_FrameList.At(m_nNowp);
    if (!cell)
        return nullptr;
    if (!m_bPlay)
    {
        m_pCurImage = cell->pImage;
        return nullptr;
    }
    const uint32_t now = engine::WidgetTime();
    if (m_dwFrameClock == 0)
        m_dwFrameClock = now;
    if (now - m_dwFrameClock > static_cast<uint32_t>(cell->nDelay))
    {
        m_nNowp = m_nNowp + 1 >= m_FrameList.Count() ? 0 : m_nNowp + 1;
        m_dwFrameClock = 0;
        m_pCurImage = m_FrameList.At(m_nNowp)->pImage;
    }
    return m_pCurImage;
}

void QGifSprite::Show(SURFACE* dest, int x, int y, bool gray)
{
    if (SURFACE* image = ImageToDraw(gray))
        image->Blit(dest, x, y);
}

void QGifSprite::Show(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h, bool gray)
{
    if (SURFACE* image = ImageToDraw(gray))
        image->Blit(dest, sx, sy, dx, dy, w, h);
}

bool QGifSprite::IsPointed(int x, int y)
{
    if (!QArea::IsPointed(x, y))
        return false;
    return !m_pCurImage || m_pCurImage->GetPixel(x - m_rcArea.left, y - m_rcArea.top) != COLOR_KEY;
}
