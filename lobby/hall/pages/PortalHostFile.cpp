#include "hall/pages/PortalHostFile.h"

#include <windows.h>

#include "net/util/FileUtil.h"

namespace {

void ReadHost(const std::string& file, const char* key, std::string& host)
{
    char text[256] = {};
    ::GetPrivateProfileStringA("Hosts", key, host.c_str(), text, sizeof text, file.c_str());
    host = text;
}

stPortalHosts LoadPortalHosts()
{
    stPortalHosts hosts;
    const std::string file = GetAppFolder() + "PortalHosts.ini";
    ReadHost(file, "Shop", hosts.shop);
    ReadHost(file, "Portal", hosts.portal);
    ReadHost(file, "Payment", hosts.payment);
    ReadHost(file, "AvatarShow", hosts.avatarShow);
    ReadHost(file, "Account", hosts.account);
    ReadHost(file, "CrashReport", hosts.crashReport);
    ReadHost(file, "ProxyTest", hosts.proxyTest);
    ReadHost(file, "ProxyTunnel", hosts.proxyTunnel);
    ReadHost(file, "Watch", hosts.watch);
    ReadHost(file, "Registration", hosts.registration);
    ReadHost(file, "GameIntro", hosts.gameIntro);
    return hosts;
}

} // namespace

const stPortalHosts& PortalHosts()
{
    static const stPortalHosts hosts = LoadPortalHosts();
    return hosts;
}

std::string ReadWebExternalAnswer()
{
    char text[256] = {};
    ::GetPrivateProfileStringA("Web", "ExternalAnswer", kDefaultWebExternalAnswer, text, sizeof text,
                               (GetAppFolder() + "PortalHosts.ini").c_str());
    return text;
}
