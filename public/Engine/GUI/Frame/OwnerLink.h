// How a check item or a selector's button finds the widget that owns it.
// The owner is the item's parent; in a 32-bit process, where a pointer
// fits, m_dwData holds it too, as hosts of such widgets read it there.
#pragma once

#include <cstdint>

#include "GUI/Frame/Area.h"

namespace engine {

inline void LinkToOwner(QArea& item, QArea* owner)
{
    item.SetParentArea(owner);
    if constexpr (sizeof owner == sizeof item.m_dwData)
        item.m_dwData = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner));
}

}  // namespace engine
