#include "hall/login/RefusedWebBases.h"

#include "net/http/HttpAddress.h"
#include "net/http/LocationForLog.h"
#include "ui/core/TextCut.h"

namespace {

constexpr char kNoLoginServer[] = "没有读取到登录服务器配置";
constexpr char kRefusedAddress[] = "不接受的地址:";
// What the message box shows of them: a few lines of a line's length.
constexpr std::size_t kMostShown = 3;
constexpr std::size_t kMostAddressBytes = 80;

// As the configuration threads ask it.
std::string ConfigAddress(const std::string& webBase)
{
    return webBase + "lumogameconfig/config.xml";
}

// One line of the message, whatever the address holds: as a log shows it
// (no user part, query or fragment; control characters as %XX), cut to a
// line's length.
std::string ShownAddress(const std::string& address)
{
    const std::string cleaned = LocationForLog(address);
    std::string shown = CutLobbyText(cleaned, kMostAddressBytes);
    if (shown.size() < cleaned.size())
        shown += "...";
    return shown;
}

} // namespace

std::vector<std::string> RefusedWebBases(const std::vector<std::string>& webBases)
{
    std::vector<std::string> refused;
    for (const std::string& base : webBases) {
        stHttpAddress address;
        if (!ParseHttpAddress(ConfigAddress(base), address))
            refused.push_back(base);
    }
    return refused;
}

std::string NoLoginServerText(const std::vector<std::string>& refusedWebBases)
{
    std::string text = kNoLoginServer;
    for (std::size_t i = 0; i < refusedWebBases.size() && i < kMostShown; ++i)
        text += std::string("\n") + kRefusedAddress + ShownAddress(refusedWebBases[i]);
    if (refusedWebBases.size() > kMostShown)
        text += "\n...";
    return text;
}
