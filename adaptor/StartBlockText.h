// The start block that RunGame hands to the lobby on its command line, and
// the small text rules around it. No windows.h: built natively too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct stStartFields
{
    int32_t startType = 0;
    std::string userName;
    std::string userPsw;
    int32_t srvId = 0;
    std::string gameName;
    std::string downloadUrl;
};

// The lobby splits its command line at ";" and at blanks, so a field text
// must hold neither, nor a double quote or a control character.
bool IsStartFieldText(std::string_view text);
bool AreStartFieldsLegal(const stStartFields& fields);

// " %d;0;%s;%s;%d;%s;%s", cut to 255 bytes and before a double-byte
// character that the cut would split.
std::string FormatStartText(const stStartFields& fields);

// The folder the lobby runs in: the program path up to its last backslash
// (code page 936 aware), or the whole path when it has none.
std::string LobbyWorkingFolder(const std::string& programPath);

// Overwrites the characters before emptying, so that a password leaves no
// copy in freed memory.
void WipeText(std::string& text);
