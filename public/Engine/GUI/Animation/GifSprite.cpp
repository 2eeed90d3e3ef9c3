/*
 * Turns an animated GIF into a list of finished pictures and picks the one to draw by the clock.
 * LoadImages opens the decoder under a byte budget, ComposeFrames paints each decoded frame over a
 * copy of the picture before it, and the decoder is closed again before the load returns.
 * Neighbouring cells may point to one surface, so the list must be emptied through ReleaseFrames,
 * which clears the repeats first. Both Show operations take their image from ImageToDraw, which
 * also steps the animation, so time moves on only as the host draws.
 */
#include "GUI/Animation/GifSprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Engine/AlphaSurface.h"
#include "Engine/ErrorBox.h"
#include "Engine/SingletonSlots.h"
#include "Engine/SurfaceBlock.h"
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
    // Each channel loses its low three bits: (255, 128, 0) becomes 31, 16, 0, packed as 0x7E00.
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
    ReleaseImages();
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
    // The index returns to 0 even when the id is refused just below; in that case the frames
    // loaded earlier stay, since nothing has been released yet.
    m_nNowp = 0;
    if (!id || std::strlen(id) < kMinIdLength)
    {
        ErrorBox("Error ID to Load Sprite image!\n%s %ld", __FILE_NAME__, static_cast<long>(__LINE__));
        return false;
    }
    // What the sprite showed goes first, so that a load holds no more than
    // its own budget; a refused file leaves the sprite empty, nothing of
    // what it had built so far kept.
    ReleaseImages();
    unsigned char* resource = nullptr;
    engine::GifLoadBudget budget;
    const bool loaded = OpenDecoder(id, fromFile, resource, budget) && ComposeFrames(budget);
    // Runs after success and failure alike, and before the delete, so that the decoder is never
    // left open on freed bytes.
    m_Decoder.Close();
    delete[] resource;
    if (!loaded)
        ReleaseImages();
    m_nNowp = 0;
    // After a failed load the list is empty, At gives null and the current image becomes null too.
    QAniCell* first = m_FrameList.At(0);
    m_pCurImage = first ? first->pImage : nullptr;
    return loaded;
}

void QGifSprite::ReleaseFrames()
{
    // Sharing cells are always neighbours. The walk goes backwards so that each cell is compared
    // with a predecessor not yet cleared: images A, A, A, B become A, null, null, B. Going
    // forwards, the third A would meet a null, stay, and be released twice.
    for (int i = m_FrameList.Count() - 1; i > 0; --i)
        if (m_FrameList.At(i)->pImage == m_FrameList.At(i - 1)->pImage)
            m_FrameList.At(i)->pImage = nullptr;
    m_FrameList.Release();
}

void QGifSprite::ReleaseImages()
{
    ReleaseFrames();
    m_pCurImage = nullptr;
    if (CVIEWMANAGE* view = AfxGetViewManager())
        view->DeleteSurface(m_pGrayImage);
    else
        delete m_pGrayImage;
    m_pGrayImage = nullptr;
}

// The resource buffer comes back by reference because LoadImages owns it and frees it whatever the
// result is.
bool QGifSprite::OpenDecoder(const char* id, bool fromFile, unsigned char*& resource, engine::GifLoadBudget& budget)
{
    CRes* resources = engine::ResourceSlot();
    if (!fromFile)
    {
        const int length = resources ? resources->LoadData(resource, id) : 0;
        // The packs add a NUL behind the bytes.
        return length > 1 && m_Decoder.Open(resource, static_cast<size_t>(length - 1), budget);
    }
    if (m_Decoder.Open(id, true, budget))
        return true;
    // The id is first tried as a file path itself. The failed attempt is closed before the second
    // one, on the path that the resources make of the id.
    m_Decoder.Close();
    char path[1024] = "";
    if (resources)
        resources->ID2Path(id, path);
    return m_Decoder.Open(path, true, budget);
}

bool QGifSprite::ComposeFrames(engine::GifLoadBudget& budget)
{
    // The screen's size and what every frame costs were judged by the
    // budget when the decoder opened; each frame that changes a pixel takes
    // one more surface of it.
    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return false;
    const int width = m_Decoder.m_wScreenWidth;
    const int height = m_Decoder.m_wScreenHeight;
    m_FrameList.Reserve(m_Decoder.m_nFrameCount);
    const stGifFrame* before = nullptr;
    // A false return from inside this loop may leave some frames in the list; LoadImages then
    // releases them.
    for (int i = 0; i < m_Decoder.m_nFrameCount; ++i)
    {
        stGifFrame* frame = m_Decoder.NextFrame();
        // At gives null for index -1, so a null previous marks the first frame throughout the
        // loop.
        QAniCell* previous = m_FrameList.At(i - 1);
        SURFACE* surface = previous ? previous->pImage : nullptr;
        // The first frame gets a surface even if it paints nothing. For later ones the cheaper
        // test on decoded data runs first, and pixels are compared only if it fails. When nothing
        // changes, surface still holds the previous image and the new cell shares it, with a delay
        // of its own: pictures A, A, B make three cells and two surfaces.
        if (!previous || (!RepeatsFrame(frame, before) && ChangesPixels(frame, surface)))
        {
            // Admit has already charged the first frame's surface together with the grey copy, so
            // only later ones are taken here.
            if (previous && !budget.TakeSurface())
                return false;
            surface = view->CreateSurface(width, height, SURFACE_STYLE_DIB);
            if (!surface)
                return false;
            // A new surface holds no pixels yet: the frame before is copied
            // whole, its transparent pixels too.
            if (previous)
                previous->pImage->Blit(surface, 0, 0, 0, 0, width, height);
            else
                engine::FillWithKey(surface);
            // Painting comes after the copy or the key fill, because pixels that the frame skips
            // must show what lies beneath.
            MakeSurface(frame, surface);
        }
        before = frame;
        if (!previous)
            MakeGrayImage(surface);
        m_FrameList.Append(m_FrameList.Count(), new QAniCell{surface, frame ? frame->nDelay : 0, 0, 0, false});
    }
    return true;
}

template <class Visit>
void QGifSprite::ForEachPaintedPixel(const stGifFrame& frame, SURFACE& target, Visit visit) const
{
    if (!frame.pIndices)
        return;
    // A frame without a usable local table takes its colours from the decoder's global one.
    const bool local = frame.bLocalTable && frame.pLocalTable;
    const unsigned char* table = local ? frame.pLocalTable : m_Decoder.m_GlobalTable;
    const int tableSize = local ? frame.nLocalTableSize : 256;
    // Only the part of the frame that lands on the surface is visited.
    const int width = std::clamp(target.GetWidth() - frame.wLeft, 0, int{frame.wWidth});
    // On a surface 100 high, a frame of 20 rows at top 90 is visited for 10 rows. One that starts
    // below the surface gives a negative difference, which the clamp turns into 0.
    const int height = std::clamp(target.GetHeight() - frame.wTop, 0, int{frame.wHeight});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The row step is the frame's full width, not the clipped one, or every row after the
            // first would be read from the wrong place.
            const int index = frame.pIndices[static_cast<size_t>(y) * frame.wWidth + x];
            // An index past the end of the table is skipped like a transparent one; looking it up
            // would read beyond the local table.
            if ((frame.bHasControl && frame.bTransparent && index == frame.nTransparentIndex) ||
                index >= tableSize)
                continue;
            if (!visit(frame.wLeft + x, frame.wTop + y, PixelOfEntry(table + 3 * index)))
                return;
        }
}

void QGifSprite::MakeSurface(void* decoded, SURFACE* target)
{
    const auto* frame = static_cast<const stGifFrame*>(decoded);
    if (!frame || !target)
        return;
    const bool alpha = target->GetStyle() == SURFACE_STYLE_ALPHA;
    // A plain surface's rows are written directly, inside its clip as its
    // SetPixel writes.
    SURFACE_BITMAP* block = target->GetStyle() == SURFACE_STYLE_DIB ? engine::DestinationBlock(target) : nullptr;
    const RECT clip = block ? engine::UsableClip(*block) : RECT{};
    ForEachPaintedPixel(*frame, *target, [&](int x, int y, uint16_t pixel) {
        if (block)
        {
            // A pixel outside the clip is dropped, but the visitor still returns true so that the
            // rest of the frame is painted.
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
                *engine::PixelAt(*block, x, y) = pixel;
            return true;
        }
        target->SetPixel(x, y, pixel);
        // The style test above is what makes this cast valid.
        if (alpha)
            static_cast<ALPHASURFACE*>(target)->PutAlphaPixel(x, y, 32);
        return true;
    });
}

bool QGifSprite::ChangesPixels(const stGifFrame* frame, SURFACE* image) const
{
    // Stays false when the frame is null or paints no pixel, which lets ComposeFrames share the
    // image. The visitor returns false at the first difference, so an unchanged frame costs a full
    // pass and a changed one often far less.
    bool changes = false;
    const SURFACE_BITMAP* block = engine::DestinationBlock(image);
    if (frame)
        ForEachPaintedPixel(*frame, *image, [&](int x, int y, uint16_t pixel) {
            changes = (block ? *engine::PixelAt(*block, x, y) : image->GetPixel(x, y).GetColor()) != pixel;
            return !changes;
        });
    return changes;
}

bool QGifSprite::RepeatsFrame(const stGifFrame* frame, const stGifFrame* before) const
{
    // False here means only that the frames could not be shown to be equal; ComposeFrames then
    // compares pixels. True is enough to share, since painting the same pixels twice in a row
    // leaves the picture as it was.
    if (!frame || !before || !frame->pIndices || !before->pIndices)
        return false;
    auto table = [](const stGifFrame& f) { return f.bLocalTable && f.pLocalTable; };
    // Without a transparent index the result is -1, so that frame differs from one whose
    // transparent index is 0.
    auto transparent = [](const stGifFrame& f) { return f.bHasControl && f.bTransparent ? f.nTransparentIndex : -1; };
    // The order matters: sizes and table lengths are found equal before either memcmp uses them,
    // so the length taken from one frame fits the other as well. Two frames without local tables
    // both use the global one, which needs no comparison.
    return frame->wLeft == before->wLeft && frame->wTop == before->wTop && frame->wWidth == before->wWidth &&
           frame->wHeight == before->wHeight && table(*frame) == table(*before) &&
           (!table(*frame) || (frame->nLocalTableSize == before->nLocalTableSize &&
                               std::memcmp(frame->pLocalTable, before->pLocalTable,
                                           3 * static_cast<size_t>(frame->nLocalTableSize)) == 0)) &&
           transparent(*frame) == transparent(*before) &&
           std::memcmp(frame->pIndices, before->pIndices, size_t{frame->wWidth} * frame->wHeight) == 0;
}

void QGifSprite::MakeGrayImage(SURFACE* first)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    view->DeleteSurface(m_pGrayImage);
    m_pGrayImage = view->CreateSurface(first->GetWidth(), first->GetHeight(), SURFACE_STYLE_DIB);
    // The grey of every colour once, rather than of every pixel.
    std::vector<uint16_t> greys(0x8000);
    for (size_t colour = 0; colour < greys.size(); ++colour)
    {
        const PIXEL pixel(static_cast<unsigned short>(colour));
        const double r = (pixel.GetRed() & 31) << 3;
        const double g = pixel.GetGreen() << 3;
        const double b = pixel.GetBlue() << 3;
        // The weights add up to 1 and the 0.5 rounds to nearest: channels of 248 give 248, and
        // green 248 alone gives 146.32, so 146.
        const auto level = static_cast<unsigned char>(std::floor(0.59 * g + 0.30 * r + 0.11 * b + 0.5));
        greys[colour] = PIXEL(level, level, level).GetColor();
    }
    // Every pixel is written once: the key where the first frame has it,
    // else its grey. The grey image is a plain surface of the frame's size
    // whose rows are written directly.
    const SURFACE_BITMAP* from = engine::DestinationBlock(first);
    const SURFACE_BITMAP* to = engine::DestinationBlock(m_pGrayImage);
    for (int y = 0; y < first->GetHeight(); ++y)
        for (int x = 0; x < first->GetWidth(); ++x)
        {
            const uint16_t pixel = from ? *engine::PixelAt(*from, x, y) : first->GetPixel(x, y).GetColor();
            // The key is tested on the whole value before masking; the mask keeps the index inside
            // the table of 0x8000 entries if the top bit is set.
            const uint16_t grey = pixel == COLOR_KEY ? COLOR_KEY : greys[pixel & 0x7FFF];
            if (to)
                *engine::PixelAt(*to, x, y) = grey;
            else
                m_pGrayImage->SetPixel(x, y, grey);
        }
}

SURFACE* QGifSprite::ImageToDraw(bool gray)
{
    // Asking for the grey image neither steps the animation nor depends on Play and Stop.
    if (gray)
        return m_pGrayImage;
    QAniCell* cell = m_FrameList.At(m_nNowp);
    if (!cell)
        return nullptr;
    // A stopped sprite draws nothing in colour, but its current image is still kept in step with
    // the index, because IsPointed reads it.
    if (!m_bPlay)
    {
        m_pCurImage = cell->pImage;
        return nullptr;
    }
    const uint32_t now = engine::WidgetTime();
    // Zero means that the current frame has not been timed yet; its time starts with the first
    // draw that finds the clock so.
    if (m_dwFrameClock == 0)
        m_dwFrameClock = now;
    // The delay must be exceeded: with a clock of 1000 and a delay of 100 the frame holds at 1100
    // and changes at 1101. The unsigned difference stays right when the timer wraps. One call
    // steps one frame at most, so late draws slow the animation and skip nothing.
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
    // Key-coloured pixels let the pointer through, while with no image the whole area counts.
    // Coordinates are taken from the area's corner, not from where the host last drew, so the two
    // must agree for the test to fit the picture.
    return !m_pCurImage || m_pCurImage->GetPixel(x - m_rcArea.left, y - m_rcArea.top) != COLOR_KEY;
}
