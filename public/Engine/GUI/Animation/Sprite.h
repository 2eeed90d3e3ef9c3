// A frame animation of pack images whose timing, offsets and stop marks
// come from the animation table. It can walk across the screen by the
// frames' offsets, play either way, stop itself at a marked frame (the
// host hears WM_SPRITE_STOP), draw through an effect and sound softer the
// farther it is from the screen's centre.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "GUI/Frame/Area.h"

// Sent to the host window (lParam the sprite) when a sprite stops by
// itself or would leave the screen.
constexpr unsigned WM_SPRITE_STOP = 1032;

// One frame of a sprite or GIF sprite.
struct QAniCell
{
    SURFACE* pImage;
    int32_t nDelay;     // milliseconds before the next frame
    int32_t nOffsetX;   // the move when this frame becomes current
    int32_t nOffsetY;
    bool bAutoStop;     // the animation stops when this frame's time is up
};

// The frames of a sprite in playing order, each keyed by its insertion
// number; the sprite owns the records and releases their images through
// the view manager (which keeps shared ones for their other users).
class QFrameList
{
public:
    QFrameList() = default;
    ~QFrameList() { Release(); }
    QFrameList(const QFrameList&) = delete;
    QFrameList& operator=(const QFrameList&) = delete;

    // Room for count frames in all, so that appending them takes no more.
    void Reserve(int count) { m_cells.reserve(static_cast<size_t>(std::max(count, 0))); }
    void Append(int key, QAniCell* cell) { m_cells.emplace_back(key, cell); }
    QAniCell* At(int index) const
    {
        return index >= 0 && index < Count() ? m_cells[static_cast<size_t>(index)].second : nullptr;
    }
    int Count() const { return static_cast<int>(m_cells.size()); }
    void Release();

private:
    std::vector<std::pair<int, QAniCell*>> m_cells;
};

class ENGINE_API QSprite : public QArea
{
public:
    QSprite();
    QSprite(int left, int top, int right, int bottom, bool trail, bool showStopped);
    ~QSprite() override;

    void Show(SURFACE* dest) override;
    bool IsPointed(int x, int y) override;

    void Create(int left, int top, int right, int bottom, bool trail);
    // The frames "<8 characters>00" on, as many as the first frame's row
    // counts; image type: 2 run-length, 4 alpha, 8 PSD, none of them DIB,
    // 0x20 shared. Frames loaded before a failure stay.
    bool LoadImages(const char* id, int imageType, bool noStopMsg);
    void Play();
    void Stop();
    bool IsPlaying() const { return m_bPlay; }
    void Prev();
    void Next();
    void SetNowp(int index);
    bool SetDrawFX(const DRAW_FX& fx);

    int GetFrameCount() const { return m_FrameList.Count(); }
    QAniCell* GetFrame(int index) const { return m_FrameList.At(index); }

    SURFACE* m_pCurImage;
    bool m_bMove;
    bool m_bForward;
    int32_t m_nImageType;
    bool m_bNoStopMsg;
    bool m_bShowStopped;
    bool m_bPlay;
    QFrameList m_FrameList;
    bool m_bTrail;
    uint32_t m_dwFrameClock;
    int32_t m_nNowp;
    bool m_bSound;
    DRAW_FX m_DrawFX;

private:
    void SetDefaults();
    void Become(int index);
    // The next frame in the play direction.
    int Following(int index) const;
    void Advance(QAniCell& ending);
    // The move by the new frame's offsets, unless it leaves the screen.
    void Walk(const QAniCell& cell);
    void PlayPositionalSound();
};

namespace engine {

// Whether the rectangle, moved to (left, top), has left the screen bounds.
bool IsOffScreen(const RECT& area, int left, int top);
// The volume (0 to 100) of a sound at (x, y): 100 at the screen's centre,
// falling with the distance to 0 at half the screen's diagonal.
int DistanceVolume(int x, int y);

}  // namespace engine
