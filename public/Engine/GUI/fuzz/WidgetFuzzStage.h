// What the widget fuzz targets share: a view manager without a window, made
// once, and a widget clock that the target moves on by hand.
#pragma once

#include <cstdint>

#include "Engine/ViewManagerSlot.h"
#include "GUI/Frame/WidgetPlatform.h"

namespace fuzzstage {

inline uint32_t& Now()
{
    static uint32_t now = 1;
    return now;
}

// True once the stage of the size stands.
inline bool Ready(int width, int height)
{
    static const bool ready = [&] {
        engine::SetWidgetClock([] { return Now(); });
        return AfxCreateViewManager(width, height, nullptr) != 0;
    }();
    return ready;
}

}  // namespace fuzzstage
