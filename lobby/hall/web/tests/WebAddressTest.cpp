// Page addresses: when two name the same page, and which pages are on the
// portal's hosts.
#include <gtest/gtest.h>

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

TEST(WebAddress, HostOfAnAddress)
{
    const struct {
        const char* address;
        const char* host;
    } cases[] = {
        {"http://Www.Lumo.Example/index.htm", "www.lumo.example"},
        {"HTTPS://lumo.example:8443/a?b=c", "lumo.example"},
        {"http://evil.example?lumo.example", "evil.example"},
        {"http://lumo.example/a@b\\c", "lumo.example"},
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
        {"http://lumo.example./", "lumo.example"},
        {"http://[::1]:8080/", "[::1]"},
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
        EXPECT_EQ(each.host, WebAddressHost(each.address)) << each.address;
}

TEST(WebAddress, PortalHostsAreMatchedWholly)
{
    // As the hall fills the list: web bases, account bases, link targets.
    const std::vector<std::string> portal = {"http://www.lumo.example/", "pay.lumo.example:8080", "",
                                             "https://127.0.0.1:9443/interface"};
    const struct {
        const char* page;
        bool onPortal;
    } cases[] = {
        {"http://www.lumo.example/hall/index.htm", true},
        {"https://WWW.LUMO.EXAMPLE/", true},
        {"http://pay.lumo.example/store.jsp", true},
        {"http://127.0.0.1:9443/other", true},
        {"http://www.lumo.example.evil.example/", false},
        {"http://evil.example/www.lumo.example/", false},
        {"http://www.lumo.example@evil.example/", false},
        {"http://www.lumo.example#@evil.example/", false},
        {"http://www.lumo.example\\@evil.example/", false},
        {"http://evil.example\\@www.lumo.example/", false},
        {"http://lumo.example./", false},
        {"http://www.lumo.example./", true},
        {"http://lumo.example/", false},
        {"http://127.1:9443/other", false},
        {"http://0177.0.0.1:9443/other", false},
        {"http://[www.lumo.example]/", false},
        {"about:blank", false},
        {"", false},
    };
    for (const auto& each : cases)
        EXPECT_EQ(each.onPortal, IsOnPortalHost(each.page, portal)) << each.page;
    EXPECT_FALSE(IsOnPortalHost("http://www.lumo.example/", {}));
}
