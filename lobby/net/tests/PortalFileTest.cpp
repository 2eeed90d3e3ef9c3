// What a downloaded file of the portal must read as before it replaces a
// copy, and the origins a redirect may lead to.
#include <gtest/gtest.h>

#include <string>

#include "net/http/FileReading.h"
#include "net/http/PortalOrigins.h"

namespace {

// A 2 x 1 picture, 24 bits a pixel: the smallest whole bitmap file.
std::string TinyBitmap()
{
    std::string file = "BM";
    const auto put = [&file](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    put(14 + 40 + 8, 4), put(0, 4), put(14 + 40, 4);
    put(40, 4), put(2, 4), put(1, 4), put(1, 2), put(24, 2), put(0, 4), put(8, 4);
    file += std::string(16, '\0');  // resolution and colour counts
    return file + std::string(8, '\x40');
}

const char kMaintenancePage[] = "<html><body>\xCE\xAC\xBB\xA4\xD6\xD0</body></html>";  // 维护中

TEST(FileReading, EachKindTakesItsOwnFileAndNoWebPage)
{
    const FileReading versions = XmlRootNamed("versions");
    const FileReading loginServers = XmlRootHolding("loginsrvlist");
    const struct {
        const char* name;
        std::string bytes;
        bool asVersions, asLoginServers, asXmlData, asBitmap, asAnyFile;
    } cases[] = {
        {"upgrade list", "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<versions><version ID=\"3\"/></versions>",
         true, false, true, false, true},
        {"configuration", "<config><loginsrvlist><s ip=\"127.0.0.1\" port=\"1\"/></loginsrvlist></config>", false, true,
         true, false, true},
        {"root of other capitals", "<Versions/>", false, false, true, false, true},
        {"the section below the root", "<a><b><loginsrvlist/></b></a>", false, false, true, false, true},
        {"maintenance page", kMaintenancePage, false, false, false, false, true},
        {"page of other capitals", "<HTML><loginsrvlist/></HTML>", false, true, false, false, true},
        {"cut XML", "<versions><version", false, false, false, false, true},
        {"text", "maintenance", false, false, false, false, true},
        {"bitmap", TinyBitmap(), false, false, false, true, true},
        {"cut bitmap", TinyBitmap().substr(0, 40), false, false, false, false, true},
        {"nothing", "", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asVersions, versions(c.bytes)) << c.name;
        EXPECT_EQ(c.asLoginServers, loginServers(c.bytes)) << c.name;
        EXPECT_EQ(c.asXmlData, ReadsAsXmlData(c.bytes)) << c.name;
        EXPECT_EQ(c.asBitmap, ReadsAsBitmap(c.bytes)) << c.name;
        EXPECT_EQ(c.asAnyFile, ReadsAsAnyFile(c.bytes)) << c.name;
    }
}

class PortalOrigins : public ::testing::Test
{
protected:
    ~PortalOrigins() override { ForgetPortalOrigins(); }
};

// The origin is the scheme, the host and the port as the one reader reads
// them: the scheme's port is filled in, the host's capitals do not count.
TEST(HttpOrigin, TwoAddressesShareAnOriginOnlyWithSchemeHostAndPortAlike)
{
    const struct {
        const char* one;
        const char* other;
        bool same;
    } cases[] = {
        {"http://127.0.0.1:81/a.xml", "http://127.0.0.1:81/b/c.xml?q=1", true},
        {"http://Portal.Example/a", "http://portal.example:80/b", true},
        {"https://portal.example/a", "https://portal.example:443/", true},
        {"http://[::1]/a", "http://[::1]:80/b", true},
        {"http://127.0.0.1:81/a", "http://127.0.0.1:82/a", false},
        {"http://127.0.0.1/a", "http://127.0.0.1:443/a", false},
        {"http://127.0.0.1:81/a", "https://127.0.0.1:81/a", false},
        {"http://portal.example/a", "https://portal.example/a", false},
        {"http://127.0.0.1/a", "http://localhost/a", false},
        {"http://127.0.0.1/a", "http://127.0.0.2/a", false},
    };
    for (const auto& c : cases) {
        stHttpAddress one, other;
        ASSERT_TRUE(ParseHttpAddress(c.one, one)) << c.one;
        ASSERT_TRUE(ParseHttpAddress(c.other, other)) << c.other;
        EXPECT_EQ(c.same, OriginOf(one) == OriginOf(other)) << c.one << " " << c.other;
        EXPECT_EQ(c.same, OriginOf(other) == OriginOf(one)) << c.other << " " << c.one;
    }
}

TEST_F(PortalOrigins, ARedirectStaysOnTheOriginAskedOrGoesToThePortals)
{
    AddPortalOriginOf("http://Download.Example:8080/files/");
    AddPortalOriginOf("https://127.0.0.1:8443/");
    AddPortalOriginOf("http://u:p@127.0.0.3/");  // refused by the address reader: adds nothing
    AddPortalOriginOf("not an address");
    const struct {
        const char* target;
        bool taken;
    } cases[] = {
        {"http://127.0.0.1:81/other.xml", true},            // the origin asked
        {"HTTP://127.0.0.1:81/a/../config.xml?x=1", true},  // the origin asked, written otherwise
        {"http://download.example:8080/config.xml", true},  // the portal's download base
        {"https://127.0.0.1:8443/config.xml", true},        // an origin of the portal over TLS
        {"http://127.0.0.1:82/config.xml", false},          // the host asked, another port
        {"http://127.0.0.1/config.xml", false},             // the host asked, the scheme's port
        {"https://127.0.0.1:81/config.xml", false},         // the host and port asked, over TLS
        {"http://download.example/config.xml", false},      // the download base's host, another port
        {"https://download.example:8080/config.xml", false},// the download base's host and port, over TLS
        {"http://127.0.0.1:8443/config.xml", false},        // a portal origin's host and port, not over TLS
        {"http://127.0.0.2:81/config.xml", false},          // another host
        {"http://127.0.0.3/config.xml", false},             // named only in a refused address
        {"http://localhost:81/config.xml", false},          // another name of the same machine is another host
    };
    for (const auto& c : cases) {
        const AddressFilter filter = SameOriginOrPortal();
        stHttpAddress first, target;
        ASSERT_TRUE(ParseHttpAddress("http://127.0.0.1:81/lumogameconfig/config.xml", first));
        ASSERT_TRUE(ParseHttpAddress(c.target, target)) << c.target;
        EXPECT_TRUE(filter(first)) << "the address asked";
        EXPECT_EQ(c.taken, filter(target)) << c.target;
    }
}

TEST_F(PortalOrigins, EachRequestJudgesItsOwnFirstOrigin)
{
    stHttpAddress one, two;
    ASSERT_TRUE(ParseHttpAddress("http://127.0.0.1/a.xml", one));
    ASSERT_TRUE(ParseHttpAddress("http://127.0.0.1:8080/a.xml", two));
    const AddressFilter first = SameOriginOrPortal();
    EXPECT_TRUE(first(one));
    EXPECT_FALSE(first(two));
    const AddressFilter second = SameOriginOrPortal();
    EXPECT_TRUE(second(two));
    EXPECT_FALSE(second(one));
}

} // namespace
