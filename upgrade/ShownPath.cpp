#include "ShownPath.h"

#include "net/http/HttpAddress.h"

namespace {

bool IsSlash(char c)
{
    return c == '\\' || c == '/';
}

bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "X:\..." or "X:/...", "\\server\..." whose server part holds nothing an
// address's authority has and a share's name cannot (":", "@", "?", "#"),
// or a registry value's "HKEY_...".
bool IsLocalPath(const std::string& text)
{
    if (text.size() >= 3 && IsLetter(text[0]) && text[1] == ':' && IsSlash(text[2]))
        return true;
    if (text.size() > 2 && text[0] == '\\' && text[1] == '\\') {
        const std::string server = text.substr(2, text.find('\\', 2) - 2);
        return !server.empty() && server.find_first_of(":@?#") == std::string::npos;
    }
    return text.compare(0, 5, "HKEY_") == 0;
}

} // namespace

std::string ShownPath(const std::string& text)
{
    return IsLocalPath(text) ? text : AddressForLog(text);
}
