// The program folder with its trailing backslash, filled before main()
// runs; the rich edit builds its picture paths from it.
#pragma once

#include <string>

extern const std::string g_strAppFolder;
