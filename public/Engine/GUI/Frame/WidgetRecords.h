// The widgets' process-wide records: the now, previous and focus areas,
// and the animation clocks that every button, menu, running text and
// sprite shares. Load-time values until changed; ResetWidgetRecords puts
// them back, so tests do not depend on each other's order.
#pragma once

#include <cstdint>

class QArea;

namespace engine {

struct WidgetRecords
{
    QArea* nowArea = nullptr;    // under the mouse at the last refresh
    QArea* preArea = nullptr;    // under the mouse before it
    QArea* focusArea = nullptr;  // holds the keyboard focus
    uint32_t flashClock = 0;     // start of the running button flash step
    uint32_t unfoldClock = 0;    // start of the running menu unfold step
    uint32_t unfoldDelay = 10;   // halved by every unfolded item, never restored
    uint32_t ledStepClock = 0;   // start of the running text step
    float spriteMaxDistance = 0; // half the screen diagonal, once computed
    bool spriteDistanceKnown = false;
};

WidgetRecords& Records();

// Forgets the area wherever a record holds it: it is going away.
void ForgetArea(const QArea* area);

// Test support: every record, and the tip text, back to its load-time
// value.
void ResetWidgetRecords();

}  // namespace engine
