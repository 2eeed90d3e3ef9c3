// Numbers in the lobby's text files. No Win32 here, so it is also built
// natively.
#pragma once

#include <string>

// Leading white space, an optional sign, then decimal digits up to the first
// other character; 0 without digits. Values beyond int are clamped.
int ReadDecimal(const std::string& text);
