// Page addresses: when two name the same page, and which origins pages and
// the portal's entries name.
#include <gtest/gtest.h>

#include <algorithm>

#include "hall/web/WebAddress.h"

TEST(WebAddress, SameAddressIgnoresTheCaseOfLettersOnly)
{
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"http://Lumo.example/Index.HTM", "http://lumo.example/index.htm", true},
        {"http://lumo.example/a", "http://lumo.example/a/", false},
        {"", "", true},
        // The bytes of a GB2312 character compare exactly: "艾" (B0 AC) and
        // "安" (B0 B2) are different, and a trail byte that looks like a
        // letter ("癆" B0 41 as written by some pages) is no letter.
        {"http://x/\xB0\xAC", "http://x/\xB0\xB2", false},
        {"http://x/\xB0\x41", "http://x/\xB0\x61", false},
        {"http://x/\xB0\x41.HTM", "http://x/\xB0\x41.htm", true},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.same, SameAddressIgnoringCase(each.first, each.second)) << each.first << " / " << each.second;
}

namespace {

std::string OriginShown(const std::optional<stHttpOrigin>& origin)
{
    return origin ? OriginText(*origin) : std::string();
}

}  // namespace

TEST(WebAddress, OriginOfAPage)
{
    const struct {
        const char* address;
        const char* origin;
    } cases[] = {
        {"http://Www.Lumo.Example/index.htm", "http://www.lumo.example:80"},
        {"HTTPS://lumo.example:8443/a?b=c", "https://lumo.example:8443"},
        {"http://evil.example?lumo.example", "http://evil.example:80"},
        {"http://lumo.example/a@b\\c", "http://lumo.example:80"},
        // Web clients disagree on which host these name: none is read.
        {"http://user:secret@evil.example/", ""},
        {"http://lumo.example@evil.example/", ""},
        {"http://evil.example\\@lumo.example/", ""},
        {"http://lumo.example#@evil.example/p", ""},
        {"http://lumo.example?@evil.example/p", ""},
        {"http://lumo.example\\x/", ""},
        // Nor is an address that would end a request line early.
        {"http://lumo.example/p\r\nX-Injected: yes", ""},
        {"http://lumo.example/a b", ""},
        {"http://lumo.example/\t", ""},
        {"http://lumo.example/\x7F", ""},
        {"http://[::1]:8080/", "http://[::1]:8080"},
        // Numeric hosts that clients read as different servers, and
        // brackets around a name.
        {"http://127.1/", ""},
        {"http://2130706433/", ""},
        {"http://0x7f.0.0.1/", ""},
        {"http://[lumo.example]/", ""},
        {"ftp://lumo.example/", ""},
        {"file:///C:/lumogameshow.htm", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.origin, OriginShown(ReadOrigin(each.address))) << each.address;
}

TEST(WebAddress, EntriesOfThePortalsHostsNameOrigins)
{
    const struct {
        const char* entry;
        const char* origin;
    } cases[] = {
        {"http://www.lumo.example/", "http://www.lumo.example:80"},
        {"pay.lumo.example:8080", "http://pay.lumo.example:8080"},
        {"Pay.Lumo.Example", "http://pay.lumo.example:80"},
        {"https://127.0.0.1:9443/interface", "https://127.0.0.1:9443"},
        {"user:secret@pay.lumo.example", ""},
        {"", ""},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.origin, OriginShown(EntryOrigin(each.entry))) << each.entry;
}

// A page is on the portal only on an origin an entry names: its scheme,
// host and port all alike. Another port or scheme of the portal's host is
// another site.
TEST(WebAddress, PortalOriginsAreMatchedWholly)
{
    // As the hall fills the list: web bases, account bases, link targets.
    const std::vector<std::string> portal = {"http://www.lumo.example/", "pay.lumo.example:8080", "",
                                             "https://127.0.0.1:9443/interface"};
    const auto onPortal = [&](const std::string& page) {
        const std::optional<stHttpOrigin> origin = ReadOrigin(page);
        return origin && std::any_of(portal.begin(), portal.end(),
                                     [&](const std::string& entry) { return EntryOrigin(entry) == origin; });
    };
    const struct {
        const char* page;
        bool onPortal;
    } cases[] = {
        {"http://www.lumo.example/hall/index.htm", true},
        {"http://WWW.LUMO.EXAMPLE:80/", true},
        {"http://pay.lumo.example:8080/store.jsp", true},
        {"https://127.0.0.1:9443/other", true},
        {"https://WWW.LUMO.EXAMPLE/", false},           // another scheme
        {"http://www.lumo.example:8080/", false},       // another port
        {"http://pay.lumo.example/store.jsp", false},   // the scheme's port, not the entry's
        {"https://pay.lumo.example:8080/store.jsp", false},
        {"http://127.0.0.1:9443/other", false},         // the port over plain http
        {"https://127.0.0.1/other", false},
        {"http://www.lumo.example./", false},           // another name
        {"http://www.lumo.example.evil.example/", false},
        {"http://evil.example/www.lumo.example/", false},
        {"http://www.lumo.example@evil.example/", false},
        {"http://www.lumo.example#@evil.example/", false},
        {"http://www.lumo.example\\@evil.example/", false},
        {"http://evil.example\\@www.lumo.example/", false},
        {"http://lumo.example./", false},
        {"http://lumo.example/", false},
        {"http://127.1:9443/other", false},
        {"http://0177.0.0.1:9443/other", false},
        {"http://[www.lumo.example]/", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.onPortal, onPortal(each.page)) << each.page;
}
