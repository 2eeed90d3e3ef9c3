// An animated GIF from a pack resource or a file, its frames composed on
// each other as the GIF's frames are without disposal, with a grey copy of
// its first frame. A chain does not draw it: the host calls one of its own
// Show operations with the place to draw at.
#pragma once

#include <cstdint>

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
    // the game database); the third argument has no effect.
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
    bool OpenDecoder(const char* id, bool fromFile, unsigned char*& resource);
    bool ComposeFrames();
    void MakeGrayImage(SURFACE* first);
    // Steps the animation; the image to draw, null for none.
    SURFACE* ImageToDraw(bool gray);
};
