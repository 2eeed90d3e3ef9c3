// The integrity tag at the end of the data files the portal hands out: the
// last 42 bytes hold "<!--#" and the MD5 hex digest of a proof text made of
// the CRC-32 of the rest of the file and the tag scheme's word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum { INTEGRITY_TAG_SIZE = 42 };

// The 16-character proof text of a body's CRC-32: the CRC in lower-case hex
// and the tag word, each right-aligned in 8 columns.
std::string IntegrityProofText(uint32_t bodyCrc);

// The 42-byte tag to append to a file whose bytes so far are the body.
std::string MakeIntegrityTag(const void* body, size_t count);

// 0 when the last 42 bytes of the data are a valid tag of the bytes before
// them, 1 otherwise (also for data shorter than a tag).
int CheckIntegrityTag(const void* data, size_t count);
