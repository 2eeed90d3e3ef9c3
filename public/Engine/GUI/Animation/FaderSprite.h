// A fire-and-forget effect: plays the frames of an existing sprite once at
// a place on the screen and takes itself away at the first stop frame or
// when it would leave the screen. Made with new; with auto-delete it
// destroys itself when it leaves its chain, so the host keeps no pointer.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

class QSprite;

class ENGINE_API QFaderSprite : public QArea
{
public:
    QFaderSprite(int x, int y, QSprite* sprite, bool autoDelete);
    ~QFaderSprite() override = default;

    void Show(SURFACE* dest) override;
    bool IsPointed(int x, int y) override;
    void SetState(unsigned long state, QAreaChain* chain) override;

    QSprite* m_pSprite;
    int32_t m_nNowp;
    int32_t m_nFrameCount;
    bool m_bAutoDelete;
    SURFACE* m_pCurImage;
    bool m_bMove;
    bool m_bForward;
    bool m_bPlay;
    bool m_bTrail;
    uint32_t m_dwFrameClock;

private:
    // Ends the fader: out of its chain and, with auto-delete, destroyed.
    void End();
};
