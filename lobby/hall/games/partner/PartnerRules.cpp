/*
 * Holds the text rules the partner launcher works by: the credential for a game code, and the
 * cleaning and splitting of a registry path. The functions keep no state; the launcher cleans a
 * path before it splits it.
 */
#include "partner/PartnerRules.h"

#include <cctype>

namespace {

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

enPartnerCredential PartnerCredentialOf(const std::string& gameCode)
{
    const std::string code = Lower(gameCode);
    if (code == "fwtj" || code == "tjpk")
        return enPartnerCredential::EncryptUser;
    if (code == "mojie")
        return enPartnerCredential::DoubleDigest;
    return enPartnerCredential::None;
}

std::string CleanExePath(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    std::string path = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Outer blanks are gone by now, so the quotes can be seen at the ends; blanks inside them
    // stay. The size test keeps a lone quote from counting as a pair, where size - 2 would wrap.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    return path;
}

bool SplitProgramPath(const std::string& path, std::string& folder, std::string& file)
{
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        return false;
    // The backslash goes to neither part, so callers put it back: "C:\G\a.exe" gives "C:\G" and
    // "a.exe".
    folder = path.substr(0, slash);
    file = path.substr(slash + 1);
    return true;
}
