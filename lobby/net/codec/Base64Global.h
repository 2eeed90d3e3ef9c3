// Base64 into and out of movable global memory blocks, for callers that keep
// or hand on the result as a memory handle.
#pragma once

#include <windows.h>

#include <cstddef>

// Encodes the bytes into a new movable, zero-initialised block of
// count / 3 * 4 + 5 bytes (4 more when the count is not a multiple of 3);
// the text in it is zero-terminated. Returns the text's length; 0 with a
// null handle when no block could be allocated.
size_t Base64Encode(const void* data, size_t count, HGLOBAL& block);

// Decodes `count` characters of base64 into a new movable, zero-initialised
// block with one zero byte after the data. Returns the byte count; 0 with a
// null handle for a text of fewer than 4 characters, a text that is not
// base64, or a failed allocation. The caller frees the block.
size_t Base64Decode(const char* text, size_t count, HGLOBAL& block);
