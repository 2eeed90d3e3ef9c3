/*
 * Builds texts from its arguments alone, without shared state. The command line and the search
 * path are plain concatenations, while the download address also goes through the HTTP address
 * parser, which may refuse it.
 */
#include "hall/start/GameLaunchRules.h"

#include "net/http/HttpAddress.h"

namespace {

constexpr char kBlanks[] = " \t\r\n";

} // namespace

std::string TrimBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    // A character that is not blank exists here, so the search from the end finds one too: " ab "
    // gives first 1 and last 2, hence length 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string InstalledGameCommandLine(const std::string& programPath, const std::string& parameters,
                                     const std::string& gameKey, const std::string& userName,
                                     const std::string& password)
{
    const std::string quoted = "\"" + programPath + "\" ";
    if (!parameters.empty())
        return quoted + TrimBlanks(parameters);
    return quoted + "-4 -" + gameKey + " -" + userName + " -" + password;
}

std::optional<std::string> GameDownloadAddress(const std::string& upgradeBase, const std::string& gameKey)
{
    stHttpAddress address;
    if (!ParseHttpAddress("http://" + upgradeBase + "qudownload/" + gameKey + "/lumo_" + gameKey + ".exe", address))
        return std::nullopt;
    return AddressText(address);
}

std::string WithOneTrailingSlash(const std::string& address)
{
    std::size_t end = address.size();
    while (end > 0 && address[end - 1] == '/')
        --end;
    // "a//" brings end from 3 down to 1 and gives "a/"; a text of slashes alone reaches 0 and
    // gives an empty text.
    return end == 0 ? std::string() : address.substr(0, end) + "/";
}

std::string ExtendedSearchPath(const std::string& programFolder, const std::string& oldPath)
{
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder + ";" + oldPath;
}
