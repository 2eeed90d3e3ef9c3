// The frame animation that draws a map object's picture: numbered pack
// images shared through the surface manager, stepped by the map clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

class ENGINE_API CMapSprite
{
public:
    CMapSprite() = default;
    // Gives every frame back to the view manager.
    virtual ~CMapSprite();
    CMapSprite(const CMapSprite&) = delete;
    CMapSprite& operator=(const CMapSprite&) = delete;

    // Appends count frames named after id with characters 8 and 9 replaced
    // by the frame number (two digits). Style 1 loads PSD images into alpha
    // surfaces, 2 into double alpha surfaces, anything else packed images.
    // False at the first missing frame (those loaded so far stay); the
    // first frame becomes current.
    bool LoadImageA(const char* id, int count, int style);
    // Takes the surfaces over as frames; the first becomes current.
    bool InitSurface(SURFACE** frames, int count);

    void Init(int x, int y);
    // Moves the corner and the right and bottom edges together.
    void Move(int x, int y);

    void SetDelay(int milliseconds) { m_nDelay = milliseconds; }
    void Play(bool loop);
    void Stop();
    void SetBegin();
    void SetShow(bool show) { m_bShow = show; }

    // Draws the current frame at the sprite's place (with alpha, the second
    // transparency plane), then steps the animation when its delay passed.
    void Show(SURFACE* target, bool alpha);

    SURFACE* GetCurSurface() const { return m_pCurSurface; }
    size_t GetCurFrame() const { return m_nCurFrame; }
    size_t GetFrameCount() const { return m_Frames.size(); }
    bool IsPlaying() const { return m_bPlay; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }

private:
    void MakeCurrent(size_t frame);

    std::vector<SURFACE*> m_Frames;  // owned
    SURFACE* m_pCurSurface = nullptr;
    size_t m_nCurFrame = 0;
    bool m_bPlay = false;
    bool m_bLoop = false;
    bool m_bShow = true;
    int32_t m_nDelay = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nRight = 0;
    int32_t m_nBottom = 0;
    uint32_t m_dwLastTick = 0;
};
