// File transfers of the pack stores that report a short read or write in
// an error box and go on.
#pragma once

#include <cstddef>
#include <cstdio>

// Reads count items of size bytes; when fewer arrive, shows "Failed to read
// file,<source> <line>" (with "\n[PackId : <id>]" when a pack id is given).
void ReadBlock(void* buffer, size_t size, size_t count, std::FILE* file, const char* source, long line,
               const char* packId = nullptr);
// Writes count items; when fewer are written, shows "Failed to write
// file,<source> <line>".
void WriteBlock(const void* buffer, size_t size, size_t count, std::FILE* file, const char* source, long line);
