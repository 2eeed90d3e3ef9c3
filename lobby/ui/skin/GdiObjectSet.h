// Ten GDI objects that go together: the owner creates into the slots what it
// needs; everything held is deleted with the set.
#pragma once

#include "GdiObject.h"

class CGdiObjectSet
{
public:
    static constexpr int kSlots = 10;

    CGdiObjectSet() = default;
    CGdiObjectSet(const CGdiObjectSet&) = delete;
    CGdiObjectSet& operator=(const CGdiObjectSet&) = delete;
    virtual ~CGdiObjectSet() = default;  // each wrapper deletes what it holds

    CGdiObject m_objects[kSlots];
};
