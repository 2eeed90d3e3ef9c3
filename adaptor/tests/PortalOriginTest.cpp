/*
 * Pins down which addresses have a readable origin and when a page counts as belonging to a web
 * base. The first two tests cover ReadOrigin alone, with accepted and refused addresses, and the
 * last builds on it through IsPageFromWebBases. An address without a readable origin matches no
 * base, so what the second test refuses can never be allowed as a page.
 */
#include <gtest/gtest.h>

#include "PortalOrigin.h"
#include "net/http/HttpAddress.h"

TEST(PortalOrigin, ParsesSchemeHostAndPort)
{
    const struct {
        const char* url;
        const char* scheme;
        const char* host;
        int port;
    } cases[] = {
        {"http://www.Portal.com/lumo/", "http", "www.portal.com", 80},
        {"HTTPS://portal.com", "https", "portal.com", 443},
        {"http://portal.com:8080/a?b#c", "http", "portal.com", 8080},
        {"http://portal.com/a@b\\c", "http", "portal.com", 80},
        {"http://127.0.0.1:81", "http", "127.0.0.1", 81},
        {"http://[::1]:8080/", "http", "[::1]", 8080},
        {"http://portal.com:/", "http", "portal.com", 80}, // empty port: the default, as browsers read it
    };
    for (const auto& c : cases) {
        const std::optional<stHttpOrigin> origin = ReadOrigin(c.url);
        // Stops here on failure, because the next line reads the optional's value.
        ASSERT_TRUE(origin) << c.url;
        EXPECT_EQ(std::string(c.scheme) + "://" + c.host + ":" + std::to_string(c.port), OriginText(*origin)) << c.url;
    }
}

TEST(PortalOrigin, RefusesOtherSchemesAndMalformedUrls)
{
    for (const char* url : {"", "portal.com", "file:///C:/a.html", "javascript:alert(1)", "about:blank",
                            "http:portal.com", "http://", "http://:80/",
                            "http://portal.com:99999/", "http://portal.com:8o/", "http://por%74al.com/",
                            "http://[::1/",
                            // Web clients read these as other servers or
                            // connect without the brackets.
                            "http://127.1/", "http://2130706433/", "http://0177.0.0.1/",
                            "http://0x7f.0.0.1/", "http://[portal.com]/",
                            // Web clients disagree on which host these name.
                            "http://user:pw@portal.com/", "http://portal.com@evil.example/",
                            "http://evil.example\\@portal.com/", "http://portal.com#@evil.example/",
                            "http:\\\\portal.com\\x",
                            // Control characters and blanks, in any part.
                            "http://portal.com/\r\nX: y", "http://portal.com/a b", "http://portal.com\t/"}) {
        EXPECT_FALSE(ReadOrigin(url)) << url;
    }
}

TEST(PortalOrigin, PageMustShareOriginWithAWebBase)
{
    const std::vector<std::string> bases = {"http://www.portal.com/", "http://cnc.portal.com:8080/lumo/"};
    const struct {
        const char* page;
        bool allowed;
    } cases[] = {
        {"http://www.portal.com/games/start.html", true},
        {"http://WWW.PORTAL.COM:80/", true},
        {"http://cnc.portal.com:8080/other/page.asp?id=1", true},
        {"http://cnc.portal.com/", false},
        {"https://www.portal.com/", false},
        {"http://www.portal.com.evil.example/", false},
        {"http://evil.example/?http://www.portal.com/", false},
        {"http://www.portal.com@evil.example/", false},
        {"http://www.portal.com#@evil.example/", false},
        {"http://evil.example\\@www.portal.com/", false},
        {"file:///C:/Games/Hall/start.html", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, IsPageFromWebBases(c.page, bases)) << c.page;
    // With no bases, or only unreadable ones, each page is refused. An empty base must not act as
    // a match for everything.
    EXPECT_FALSE(IsPageFromWebBases("http://www.portal.com/", {}));
    EXPECT_FALSE(IsPageFromWebBases("http://www.portal.com/", {"", "not a url"}));
}
