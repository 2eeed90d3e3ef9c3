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

// The count of the entries that follow, each at least entryBytes long;
// throws where the package cannot hold them (see CPackage::ReadCount).
inline int32_t TakeCount(CPackage& package, uint32_t entryBytes, int32_t maximum = INT32_MAX)
{
    int32_t value = 0;
    package.ReadCount(value, entryBytes, maximum);
    return value;
}

inline uint8_t TakeByte(CPackage& package)
{
    uint8_t value = 0;
    package.ReadByte(value);
    return value;
}
