#include "PortalOrigin.h"

#include "net/http/HttpAddress.h"

bool IsPageFromWebBases(const std::string& pageUrl, const std::vector<std::string>& webBases)
{
    const std::optional<stHttpOrigin> page = ReadOrigin(pageUrl);
    if (!page)
        return false;
    for (const std::string& base : webBases) {
        if (ReadOrigin(base) == page)
            return true;
    }
    return false;
}
