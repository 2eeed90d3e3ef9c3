// Cutting a lobby text (GB2312) to a number of bytes. No Win32 here.
#pragma once

#include <cstddef>
#include <string>

// The text's first bytes, at most maxBytes of them, never ending inside a
// double-byte character: a character the cut would split is dropped whole.
std::string CutLobbyText(const std::string& text, size_t maxBytes);
