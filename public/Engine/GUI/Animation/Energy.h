// An animated gauge (life, energy, time): a bar of up to 40 animation
// frames of which the part proportional to the value shows, emptying from
// the top (or the left); the part lost at a change fades out over 31
// draws. An optional back image lies behind, a cover over it.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

class ENGINE_API QEnergy : public QArea
{
public:
    static constexpr int kMaxFrames = 40;

    QEnergy();
    // Maximum 200, length 69, vertical; empty.
    QEnergy(int left, int top, int right, int bottom);
    ~QEnergy() override;

    void Show(SURFACE* dest) override;
    bool IsPointed(int x, int y) override;

    void Create(int left, int top, int right, int bottom, int max, int length, int direction);
    // Frames "<8 characters>00" to "...39" up to the first missing one, and
    // the optional cover and back images; false for an id shorter than 8.
    bool LoadImages(const char* frameId, char* coverId, char* backId);
    void SetEnergy(int value);
    void SetStandard(int max, int length, int direction);
    void SetSpeed(int ms);
    void Play();
    void Stop();

    int32_t m_nEmpty;
    int32_t m_nMax;
    int32_t m_nFrame;
    bool m_bPlay;
    int32_t m_nFrameCount;
    int32_t m_nLength;
    int32_t m_nDirection;
    int32_t m_nSpeed;
    uint32_t m_dwFrameClock;
    int32_t m_nFlash;
    SURFACE* m_pFrames[kMaxFrames];
    SURFACE* m_pBar;
    SURFACE* m_pFlash;
    SURFACE* m_pCover;
    SURFACE* m_pBack;

private:
    // The bar anew from the current frame and the value.
    void DrawTempImage();
    void DestroyImages();
};
