// Texts of the web's own ASCII words (schemes, header names, encoding
// names) found in outside text that may hold GB2312 bytes. No windows.h:
// built natively too.
#pragma once

#include <string_view>

// True when the text begins with the prefix, ASCII letters compared without
// regard to case and every other byte exactly, whatever the C locale says.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
