/*
 * Plays frames borrowed from a sprite: each Show looks up the current cell, steps on once its
 * delay has passed, and draws. The fader never frees the sprite, which must outlive it. A stop
 * frame, a missing next frame or a move off the screen leads to End, which may destroy the fader
 * inside its own Show, so the code that called Show must not count on it still existing.
 */
#include "GUI/Animation/FaderSprite.h"

#include "GUI/Animation/Sprite.h"
#include "GUI/Frame/WidgetPlatform.h"

QFaderSprite::QFaderSprite(int x, int y, QSprite* sprite, bool autoDelete)
    : m_pSprite(sprite), m_nNowp(0), m_nFrameCount(sprite ? sprite->GetFrameCount() : 0), m_bAutoDelete(autoDelete),
      m_pCurImage(nullptr), m_bMove(sprite && sprite->m_bMove), m_bForward(!sprite || sprite->m_bForward),
      m_bPlay(true), m_bTrail(sprite && sprite->m_bTrail), m_dwFrameClock(0)
{
    SetTag("QFS");
    ACreate(x, y, x, y);
}

bool QFaderSprite::IsPointed(int, int)
{
    return false;
}

void QFaderSprite::SetState(unsigned long state, QAreaChain* chain)
{
    // The delete comes last because no member may be touched after it.
    if (ApplyChainState(state, chain) && state == AREA_DELETE && m_bAutoDelete)
        delete this;
}

void QFaderSprite::End()
{
    m_bPlay = false;
    SetState(AREA_DELETE, nullptr);
}

void QFaderSprite::Show(SURFACE* dest)
{
    // Without a sprite (or frames) there is nothing to play or draw.
    const int count = m_pSprite ? m_pSprite->GetFrameCount() : 0;
    QAniCell* cell = count ? m_pSprite->GetFrame(m_nNowp) : nullptr;
    if (!cell)
        return;
    m_pCurImage = cell->pImage;
    if (m_bPlay)
    {
        const uint32_t now = engine::WidgetTime();
        // Zero means the current frame's time has not started. The clock then starts at the
        // frame's first draw, and stepping on sets it back to zero.
        if (m_dwFrameClock == 0)
            m_dwFrameClock = now;
        if (now - m_dwFrameClock > static_cast<uint32_t>(cell->nDelay))
        {
            // Both directions wrap: with 4 frames, 3 is followed by 0 going forward, and 0 by 3
            // going backward.
            if (m_bForward)
                m_nNowp = m_nNowp + 1 >= count ? 0 : m_nNowp + 1;
            else
                m_nNowp = m_nNowp - 1 < 0 ? m_nFrameCount - 1 : m_nNowp - 1;
            QAniCell* next = m_pSprite->GetFrame(m_nNowp);
            if (!next)
                return End();
            m_pCurImage = next->pImage;
            if (next->bAutoStop)
                return End();  // may destroy this fader: nothing after it
            m_dwFrameClock = 0;
            if (m_bMove)
            {
                // Offsets are added to the present position, so the movement builds up from frame
                // to frame.
                const int left = m_rcArea.left + next->nOffsetX;
                const int top = m_rcArea.top + next->nOffsetY;
                if (engine::IsOffScreen(m_rcArea, left, top))
                    return End();
                Move(left, top);
            }
        }
    }
    if (m_bTrail)
        for (int i = 0; i < count; ++i)
        {
            // Draws the frames from 0 up to the current one, which is left to the final blit so
            // that it lies on top.
            SURFACE* earlier = m_pSprite->GetFrame(i)->pImage;
            if (earlier == m_pCurImage)
                break;
            earlier->Blit(dest, m_rcArea.left, m_rcArea.top);
        }
    if (m_pCurImage)
        m_pCurImage->Blit(dest, m_rcArea.left, m_rcArea.top);
}
