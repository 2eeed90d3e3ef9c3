// Which web pages may start the lobby: those served from the portal's own
// web bases (same scheme, host and port). No windows.h: built natively too.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stUrlOrigin
{
    std::string scheme; // lower case
    std::string host;   // lower case, without user info
    int port = 0;       // the scheme's default when the URL names none

    bool operator==(const stUrlOrigin& other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

// The origin of an http or https URL; nothing for other schemes or
// malformed URLs.
std::optional<stUrlOrigin> ParseUrlOrigin(std::string_view url);

bool IsPageFromWebBases(std::string_view pageUrl, const std::vector<std::string>& webBases);
