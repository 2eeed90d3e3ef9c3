// A floating text (a score, a hint), drawn once into its own image, moved
// and faded by one of two motion patterns, and destroyed when it ends.
// Made with new and added to a layer by the host, which keeps no pointer.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

class ENGINE_API QFaderText : public QArea
{
public:
    // Motion 0 rises and fades, 1 slides in from the right and out to the
    // left; colour 0x00RRGGBB; life in draws.
    QFaderText(char* text, int x, int y, unsigned long color, int motion, int fontSize, int life);
    ~QFaderText() override;

    void Show(SURFACE* dest) override;
    void SetState(unsigned long state, QAreaChain* chain) override;

    SURFACE* m_pTextImage;
    int32_t m_nX;
    int32_t m_nY;
    int32_t m_nTick;
    int32_t m_nLife;
    int32_t m_nAlpha;
    int32_t m_nTextWidth;
    int32_t m_nFontSize;
    int32_t m_nMotion;

private:
    void StepMotion();
};
