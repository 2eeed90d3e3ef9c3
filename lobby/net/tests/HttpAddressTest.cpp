// The suite's one reading of an address: what it refuses anywhere in the
// text, the port an address without one gets, and that its host is judged
// only in its whole origin.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "net/http/HttpAddress.h"

TEST(HttpAddress, ControlCharactersAndBlanksAreRefusedInEveryPart)
{
    for (const char* url : {"http://127.0.0.1:81/pkg\r\nX-Injected:yes\r\nHost:127.0.0.2:82/103.cab",
                            "http://127.0.0.1:81/pkg\n/103.cab", "http://127.0.0.1:81/a b", "http://127.0.0.1:81/\t",
                            "http://127.0.0.1:81/?q=\x01", "http://127.0.0.1:81/#\r\n", "http://127.0.0.1:81/\x7F",
                            "http://127.0.0.1\r\n:81/", "http://127.0.0.1:81 /", " http://127.0.0.1/",
                            "http://127.0.0.1/ ", "http\t://127.0.0.1/"}) {
        stHttpAddress address;
        EXPECT_FALSE(ParseHttpAddress(url, address)) << url;
    }
    // A zero byte inside the text is a control character too.
    stHttpAddress address;
    EXPECT_FALSE(ParseHttpAddress(std::string("http://127.0.0.1/a\0b", 20), address));
    // Bytes of a GB2312 path are no control characters.
    ASSERT_TRUE(ParseHttpAddress("http://127.0.0.1/\xD3\xCE\xCF\xB7.exe", address));
    EXPECT_EQ(address.target, "/\xD3\xCE\xCF\xB7.exe");
}

TEST(HttpAddress, TheDefaultPortServesOnlyAnAddressWithoutOne)
{
    const struct {
        const char* url;
        unsigned short defaultPort;
        unsigned short port;
        const char* text;
    } cases[] = {
        {"http://127.0.0.1/a.xml", 8000, 8000, "http://127.0.0.1:8000/a.xml"},
        {"http://127.0.0.1:81/a.xml", 8000, 81, "http://127.0.0.1:81/a.xml"},
        {"http://127.0.0.1:/a.xml", 8000, 8000, "http://127.0.0.1:8000/a.xml"},
        {"http://127.0.0.1/a.xml", 0, 80, "http://127.0.0.1:80/a.xml"},
        {"https://Host.Example?q#f", 0, 443, "https://host.example:443/?q"},
    };
    for (const auto& c : cases) {
        stHttpAddress address;
        ASSERT_TRUE(ParseHttpAddress(c.url, address, c.defaultPort)) << c.url;
        EXPECT_EQ(address.port, c.port) << c.url;
        EXPECT_EQ(AddressText(address), c.text) << c.url;
        stHttpAddress again;
        ASSERT_TRUE(ParseHttpAddress(AddressText(address), again)) << c.url;
        EXPECT_EQ(AddressText(again), AddressText(address)) << c.url;
    }
}

// The lobby's hand-made XML request connects to the host and port read
// here; the caller's port serves an address that names none.
TEST(HttpAddress, ServerOfAPlainHttpAddress)
{
    const struct {
        const char* url;
        const char* host;
        unsigned short port;
    } cases[] = {
        {"http://www.example.com/a/b.xml", "www.example.com", 80},
        {"http://127.0.0.1:8080/lumogameconfig/config.xml", "127.0.0.1", 8080},
        {"http://127.0.0.1/", "127.0.0.1", 80},
        {"http://host:1/", "host", 1},
        {"http://host:65535/", "host", 65535},
    };
    for (const auto& c : cases) {
        stHttpAddress address;
        ASSERT_TRUE(ParseHttpAddress(c.url, address, 80)) << c.url;
        EXPECT_EQ(ConnectHost(address), c.host) << c.url;
        EXPECT_EQ(address.port, c.port) << c.url;
    }
    for (const char* url : {"http://host:65536/", "http://host:0/", "http://host:8o/", "http://host:123456/",
                            "http://:8080/", "http://a:b:8080/", "http:///a.xml", "ftp://host/a.xml", "host/a.xml",
                            ""}) {
        stHttpAddress address;
        EXPECT_FALSE(ParseHttpAddress(url, address, 80)) << url;
    }
}

// Every client asks the server that was judged: numeric hosts in the forms
// that clients read apart, and brackets around anything but an IPv6
// address, are refused in any address, whatever follows the host.
TEST(HttpAddress, HostsThatClientsReadApartAreRefused)
{
    for (const char* url : {"http://127.1/", "http://127.1:81/a.xml", "https://2130706433/", "http://0177.0.0.1/",
                            "http://0x7f.0.0.1/", "http://127.0.0.01/", "http://127.0.0.1./",
                            "http://[evil.example]/", "http://[evil.example]:81/", "http://[127.0.0.1]/",
                            "http://[evil.example]?q", "http://[evil.example]#f"}) {
        stHttpAddress address;
        EXPECT_FALSE(ParseHttpAddress(url, address)) << url;
    }
    for (const char* url : {"http://127.0.0.1/", "http://[::1]/", "http://[::ffff:127.0.0.1]:81/",
                            "http://www.163.example/"}) {
        stHttpAddress address;
        EXPECT_TRUE(ParseHttpAddress(url, address)) << url;
    }
}

namespace {

// Whether a type lets code outside it read a host, a port or a scheme.
template <typename T, typename = void>
struct OpensHost : std::false_type {};
template <typename T>
struct OpensHost<T, std::void_t<decltype(std::declval<const T&>().host)>> : std::true_type {};
template <typename T, typename = void>
struct OpensPort : std::false_type {};
template <typename T>
struct OpensPort<T, std::void_t<decltype(std::declval<const T&>().port)>> : std::true_type {};
template <typename T, typename = void>
struct OpensScheme : std::false_type {};
template <typename T>
struct OpensScheme<T, std::void_t<decltype(std::declval<const T&>().secure)>> : std::true_type {};

}  // namespace

// A check cannot judge where an address leads by its host alone: the
// reading keeps its host to itself (a request's connect takes it through
// ConnectHost), and an origin compares only whole.
TEST(HttpAddress, AHostIsJudgedOnlyInItsWholeOrigin)
{
    static_assert(!OpensHost<stHttpAddress>::value, "an address's host is judged only through OriginOf");
    static_assert(!OpensHost<stHttpOrigin>::value && !OpensPort<stHttpOrigin>::value &&
                      !OpensScheme<stHttpOrigin>::value,
                  "an origin is compared only whole");
    // What is open compares whole: the same host on another port or
    // scheme is another origin.
    EXPECT_NE(ReadOrigin("http://127.0.0.1:81/"), ReadOrigin("http://127.0.0.1:82/"));
    EXPECT_NE(ReadOrigin("http://127.0.0.1:81/"), ReadOrigin("https://127.0.0.1:81/"));
    EXPECT_EQ(ReadOrigin("http://127.0.0.1:81/a"), ReadOrigin("HTTP://127.0.0.1:81/b?c"));
}
