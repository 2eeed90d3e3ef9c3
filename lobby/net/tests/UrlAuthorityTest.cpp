// The server an address's authority names: numeric hosts and brackets,
// which web clients and resolvers read differently unless they are in the
// one form that all of them read alike.
#include <gtest/gtest.h>

#include "net/http/UrlAuthority.h"

TEST(UrlAuthority, NumericHostsOnlyAsFourDecimalParts)
{
    const struct {
        const char* authority;
        const char* host;  // empty: refused
    } cases[] = {
        {"127.0.0.1", "127.0.0.1"},
        {"0.0.0.0:81", "0.0.0.0"},
        {"255.255.255.255", "255.255.255.255"},
        {"10.20.0.100", "10.20.0.100"},
        // Names whose parts hold numbers, but whose last part is a name.
        {"127.0.0.1.example", "127.0.0.1.example"},
        {"0x7f.example", "0x7f.example"},
        {"www.163.example", "www.163.example"},
        {"1e2", "1e2"},
        // Fewer parts: 127.0.0.1 to one client, 127.1.0.0 to another.
        {"127.1", ""},
        {"127.0.1", ""},
        {"127.1:81", ""},
        // One number for the whole address.
        {"2130706433", ""},
        {"0", ""},
        // Octal and hex parts, and leading zeros that some read as octal.
        {"0177.0.0.1", ""},
        {"127.0.0.01", ""},
        {"127.000.000.001", ""},
        {"0x7f.0.0.1", ""},
        {"0X7F.0.0.1", ""},
        {"127.0.0.0x1", ""},
        {"0x7f000001", ""},
        {"0x", ""},
        // Out of range, too many parts, empty parts, a final dot.
        {"127.0.0.256", ""},
        {"1.2.3.4.5", ""},
        {"127..0.1", ""},
        {"127.0.0.1.", ""},
        {".127.0.0.1", ""},
        // A name whose last part is a number is taken for an address.
        {"evil.example.1", ""},
        {"evil.0x7f", ""},
    };
    for (const auto& c : cases) {
        const std::optional<stUrlAuthority> read = ReadUrlAuthority(c.authority, 80);
        EXPECT_EQ(read ? read->host : std::string(), c.host) << c.authority;
    }
}

TEST(UrlAuthority, BracketsOnlyAroundAnIpv6Address)
{
    const struct {
        const char* authority;
        const char* host;  // empty: refused
    } cases[] = {
        {"[::1]", "[::1]"},
        {"[::1]:8080", "[::1]"},
        {"[::]", "[::]"},
        {"[2001:DB8::1]", "[2001:db8::1]"},
        {"[2001:db8:0:0:0:0:0:1]", "[2001:db8:0:0:0:0:0:1]"},
        {"[::ffff:127.0.0.1]", "[::ffff:127.0.0.1]"},
        {"[1:2:3:4:5:6:1.2.3.4]", "[1:2:3:4:5:6:1.2.3.4]"},
        // Judged with its brackets, connected to without them.
        {"[evil.example]", ""},
        {"[127.0.0.1]", ""},
        {"[]", ""},
        {"[v1.evil]", ""},
        {"[::1%25eth0]", ""},
        // Not an IPv6 address: too many or too few groups, two gaps, a
        // group too long, an IPv4 part not at the end or not plain.
        {"[1:2:3:4:5:6:7:8:9]", ""},
        {"[1:2:3:4:5:6:7]", ""},
        {"[1:2:3:4::5:6:7:8]", ""},
        {"[1::2::3]", ""},
        {"[:::]", ""},
        {"[:1::2]", ""},
        {"[1::2:]", ""},
        {"[12345::1]", ""},
        {"[::g]", ""},
        {"[1.2.3.4::]", ""},
        {"[::127.1]", ""},
        {"[::0177.0.0.1]", ""},
        // Brackets anywhere else.
        {"evil.example]", ""},
        {"a[b", ""},
        {"[::1]]", ""},
    };
    for (const auto& c : cases) {
        const std::optional<stUrlAuthority> read = ReadUrlAuthority(c.authority, 80);
        EXPECT_EQ(read ? read->host : std::string(), c.host) << c.authority;
    }
}
