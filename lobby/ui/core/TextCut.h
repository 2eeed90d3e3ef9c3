// Cutting a lobby text (GB2312) to a number of bytes. No Win32 here.
#pragma once

#include <cstddef>
#include <string>

// The text's first bytes, at most maxBytes of them, never ending inside a
// double-byte character: a character the cut would split is dropped whole.
std::string CutLobbyText(const std::string& text, size_t maxBytes);

// A text from the wire can end in the lead byte of a double-byte character
// whose trail byte was cut off (a server cutting a nickname to its field).
// Joined to more text, that byte takes the next byte as its trail ("测\xCA"
// then "[6301]" shows as "测蔥6301]"). Every place that joins such a text to
// another drops that lone last lead byte through this.
std::string WithoutLoneLeadByte(const std::string& text);
