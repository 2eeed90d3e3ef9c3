// Whether a data file from the portal still carries a valid integrity tag.
#pragma once

// -1 for a null path, -2 when the file cannot be opened or read whole,
// 0 when its tag is valid, 1 when the tag is missing or does not match.
int CheckFileSignature(const char* path);
