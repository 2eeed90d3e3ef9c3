// The upgrade agent's command line: "component;start flag;upgrade-list
// address", without the program's name. No Win32 here, so it is also built
// natively.
#pragma once

#include <string>

struct stAgentCommandLine
{
    std::string component;  // empty when missing or refused
    int startFlag = 0;      // non-zero: start the component after the upgrade
    std::string listUrl;
};

// Splits the line at its ";" characters. Without any ";" every field keeps
// its default; the flag is read like atoi; fields after the third are
// ignored; nothing is trimmed. A component name that IsAgentComponentName
// refuses is left empty, so that no registry key, folder or mutex is made
// from it.
stAgentCommandLine ParseAgentCommandLine(const std::string& line);

// A component name becomes a registry key, a temporary folder and a mutex
// name: letters, digits, "_", "." and "-" only, and not "." or "..".
bool IsAgentComponentName(const std::string& name);

// Leading blanks, an optional sign, then decimal digits up to the first
// other character, as atol reads them; 0 without digits. Values beyond the
// 32-bit range are clamped instead of overflowing.
long ReadLeadingNumber(const std::string& text);
