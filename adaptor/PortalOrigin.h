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
    std::string host;   // lower case
    int port = 0;       // the scheme's default when the URL names none

    bool operator==(const stUrlOrigin& other) const
    {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

// The origin of an http or https URL as the suite's one address reader
// reads it; nothing for other schemes and for what that reader refuses
// (user information, a backslash before the path, control characters).
std::optional<stUrlOrigin> ParseUrlOrigin(std::string_view url);

bool IsPageFromWebBases(std::string_view pageUrl, const std::vector<std::string>& webBases);
