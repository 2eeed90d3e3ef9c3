// A running text: up to eight messages joined into one line that scrolls
// through an edit box two bytes a step, every 200 ms. Each message lives
// for ever or for a number of steps. The step clock is shared by every
// running text, so several take the steps in turn.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

class QEdit;

class ENGINE_API QLoopLED : public QArea
{
public:
    static constexpr int kSlotCount = 8;
    // A slot's text: 16 spaces and at most 123 message bytes.
    static constexpr int kSlotText = 140;
    static constexpr int kWindowSize = 140;
    static constexpr int kRingSize = 1120;

    struct Slot
    {
        char szText[kSlotText];
        int32_t nCount;  // 0 empty, -1 for ever, n >= 2 shown n - 1 more steps, 1 spent
    };

    explicit QLoopLED(QEdit* edit);
    ~QLoopLED() override;

    // One step of the running text; the LED itself draws nothing.
    void Show(SURFACE* dest) override;
    // Mode 1 for ever, 2 for 3000 steps, 3 for 300; the slot replaced is
    // the one with the lowest count that does not run for ever.
    void AddText(char* text, int mode);

    QEdit* m_pEdit;
    Slot m_Slots[kSlotCount];
    char m_szShow[kWindowSize];
    char m_szRing[kRingSize];
    int32_t m_nPos;

private:
    void RebuildRing();
};
