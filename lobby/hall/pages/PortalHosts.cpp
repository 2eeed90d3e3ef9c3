#include "hall/pages/PortalHosts.h"

std::string DefaultRegionLink(const std::string& key, const stPortalHosts& hosts)
{
    const struct
    {
        const char* key;
        const std::string* host;
        const char* path;
    } table[] = {
        {"Store", &hosts.shop, "/list.jsp"},
        {"Vip", &hosts.portal, "/vip/"},
        {"Recharge", &hosts.payment, ""},
        {"LShow", &hosts.avatarShow, "/cAvatar.do"},
        {"Community", &hosts.portal, "/community/"},
        {"CS", &hosts.portal, "/service/"},
        {"News", &hosts.portal, "/hg/news.htm"},
        {"Ad", &hosts.portal, "/hg/headerad.htm"},
        {"MainUrl", &hosts.portal, "/"},
    };
    for (const auto& entry : table) {
        if (key == entry.key)
            return "http://" + *entry.host + entry.path;
    }
    return {};
}

std::string ProfilePageAddress(const stPortalHosts& hosts)
{
    return ProfilePageOn(hosts.account);
}

std::string ProfilePageOn(const std::string& accountPageBase)
{
    return "http://" + accountPageBase + "/baseMessageP.do";
}

std::string AgreementPageAddress(const stPortalHosts& hosts)
{
    return "http://" + hosts.portal + "/hg/agreement.htm";
}

std::string GameIntroBase(const stPortalHosts& hosts)
{
    return "http://" + hosts.gameIntro + "/gameintro";
}
