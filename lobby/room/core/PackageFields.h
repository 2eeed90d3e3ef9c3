// Single fields of a received package as values, for readers that take
// them one at a time. Throw the package reader's C string past the end.
#pragma once

#include <cstdint>

#include "net/wire/Package.h"

inline int32_t TakeInt(CPackage& package)
{
    int32_t value = 0;
    package.ReadInt(value);
    return value;
}

inline uint8_t TakeByte(CPackage& package)
{
    uint8_t value = 0;
    package.ReadByte(value);
    return value;
}
