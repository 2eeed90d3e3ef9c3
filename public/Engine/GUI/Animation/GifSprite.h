// An animated GIF from a pack resource or a file, its frames composed on
// each other as the GIF's frames are without disposal (a frame that changes
// no pixel shares the image of the frame before it), with a grey copy of
// its first frame. A chain does not draw it: the host calls one of its own
// Show operations with the place to draw at.
#pragma once

#include <cstdint>

#include "GUI/Animation/GifLoadBudget.h"
#include "GUI/Animation/Sprite.h"
#include "Image/GifDecoder.h"

class ENGINE_API QGifSprite : public QArea
{
public:
    QGifSprite();
    QGifSprite(int left, int top, int right, int bottom);
    ~QGifSprite() override;

    bool IsPointed(int x, int y) override;
    using QArea::Show;
    // The current (or grey) frame at (x, y).
    virtual void Show(SURFACE* dest, int x, int y, bool gray);
    // The rectangle (sx, sy, w, h) of the current (or grey) frame at
    // (dx, dy).
    virtual void Show(SURFACE* dest, int sx, int sy, int dx, int dy, int w, int h, bool gray);

    void Create(int left, int top, int right, int bottom);
    // The GIF of the pack resource id, or of the file id (else id beside
    // the game database); the third argument has no effect. What the
    // sprite showed before goes; a refused file leaves it empty.
    bool LoadImages(const char* id, bool fromFile, bool reserved);
    void Play();
    void Stop();
    // Paints one decoded frame (an stGifFrame) into the surface.
    void MakeSurface(void* frame, SURFACE* target);

    int GetFrameCount() const { return m_FrameList.Count(); }

    int32_t m_nNowp;
    SURFACE* m_pCurImage;
    bool m_bPlay;
    QFrameList m_FrameList;
    uint32_t m_dwFrameClock;
    SURFACE* m_pGrayImage;
    QGifDecoder m_Decoder;

private:
    bool OpenDecoder(const char* id, bool fromFile, unsigned char*& resource, engine::GifLoadBudget& budget);
    bool ComposeFrames(engine::GifLoadBudget& budget);
    // The frames and their images; a frame that shares the image of the
    // frame before it does not release it again.
    void ReleaseFrames();
    // The frames and the grey image: the sprite shows nothing.
    void ReleaseImages();
    void MakeGrayImage(SURFACE* first);
    // Calls visit (x, y, pixel) for every pixel the frame paints on the
    // target, until it returns false.
    template <class Visit>
    void ForEachPaintedPixel(const stGifFrame& frame, SURFACE& target, Visit visit) const;
    // Whether painting the frame over the image would change a pixel of it.
    bool ChangesPixels(const stGifFrame* frame, SURFACE* image) const;
    // Whether the frame paints exactly what the frame before it painted
    // (so it changes nothing), judged from the decoded frames alone.
    bool RepeatsFrame(const stGifFrame* frame, const stGifFrame* before) const;
    // Steps the animation; the image to draw, null for none.
    SURFACE* ImageToDraw(bool gray);
};
