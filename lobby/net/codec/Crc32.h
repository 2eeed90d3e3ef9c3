// CRC-32 as in IEEE 802.3 and zlib.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Crc32(const void* data, size_t count);
