// The readers of SceneConfig.xml, config.xml, region.xml and gamelist.xml,
// and the HTTP proxy test's request: tables of documents and what they set.
#include <gtest/gtest.h>

#include <climits>

#include <tinyxml.h>

#include "hall/login/HallConfigFiles.h"
#include "hall/login/OnlineCountList.h"
#include "hall/login/ProxyTestRequest.h"
#include "net/xml/BoundedXmlDocument.h"

namespace {

// Copies the bounded document into a plain TiXmlDocument. A parse failure is recorded with
// EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value, so the
// calling test goes on with whatever document came out and may report further failures.
TiXmlDocument Parsed(const std::string& text)
{
    CBoundedXmlDocument document;
    EXPECT_TRUE(ParseXmlText(text, document)) << text;
    return document;
}

// Starts from a default stRemoteConfig, so a field the file does not set shows its default. Tests
// of values that survive a read fill a config themselves and call ReadConfigXml directly.
stRemoteConfig ConfigOf(const std::string& text, int preferredIsp)
{
    stRemoteConfig config;
    ReadConfigXml(Parsed(text), preferredIsp, config);
    return config;
}

// Three entries are expected from this list: an element counts whatever its name is, the comment
// does not, and the bare srv yields an empty address and port 0.
const char kLoginServers[] =
    "<loginsrvlist><srv isp=\"1\" ip=\"10.0.0.1\" port=\"3001\"/><x isp=\"2\" ip=\"login.example\" port=\"3002\"/>"
    "<!-- skipped --><srv/></loginsrvlist>";
// The element for provider 9 stands before the first upgradesrv, so asking for 9 must fall through
// to the last entry. One address ends in two slashes and the other in none, and both must come out
// with exactly one.
const char kUpgrade[] =
    "<upgradesrvcfg><other isp=\"9\" ip=\"http://never/\"/><upgradesrv isp=\"1\" ip=\"http://one//\"/>"
    "<upgradesrv isp=\"2\" ip=\"http://two\"/></upgradesrvcfg>";
// One address ends in one slash and the other in two. Unlike the download base, these two must
// lose their trailing slashes altogether.
const char kAccount[] = "<accountsrv hg=\"http://hg.example/\" account=\"http://acc.example//\"/>";

} // namespace

TEST(SceneConfig, ReadsPagesWebBasesAndTheDefaultProvider)
{
    stSceneConfig scene;
    // Set before the read and absent from the document, to show that reading merges into the map
    // and does not replace it.
    scene.pages["RICH"] = "kept";
    // PROP splits its text around a child element, and the two pieces must be joined into one
    // address. Inside weburls the loose text and the comment are no entries, mirror is one in
    // spite of its name, and its missing isp reads as 0. The blank before the 3 in defaultisp must
    // not spoil the number.
    ASSERT_TRUE(ReadSceneConfig(Parsed("<?xml version=\"1.0\" encoding=\"gb2312\"?>"
                                       "<SceneConfig><PROP>http://prop/<b>x</b></PROP><weburls>"
                                       "<weburl isp=\"2\" config=\"http://a/\" download=\"d\"/>text<!-- c -->"
                                       "<mirror config=\"http://b/\"/></weburls><defaultisp> 3</defaultisp>"
                                       "<HOMEPAGE>首页</HOMEPAGE></SceneConfig>"),
                                scene));
    EXPECT_EQ("http://prop/x", scene.pages["PROP"]);
    EXPECT_EQ("kept", scene.pages["RICH"]) << "a missing element leaves its value";
    EXPECT_EQ("首页", scene.pages["HOMEPAGE"]);
    ASSERT_EQ(2u, scene.webBases.size());
    EXPECT_EQ(2, scene.webBases[0].isp);
    EXPECT_EQ("http://a/", scene.webBases[0].config);
    EXPECT_EQ(0, scene.webBases[1].isp);
    EXPECT_EQ("http://b/", scene.webBases[1].config);
    EXPECT_EQ(3, scene.defaultIsp);

    stSceneConfig bare;
    // An empty root is still a valid scene: the read succeeds and hasWebBases alone tells that
    // there was no weburls. A document with another root fails below, even with a weburls inside
    // it.
    EXPECT_TRUE(ReadSceneConfig(Parsed("<SceneConfig/>"), bare));
    EXPECT_FALSE(bare.hasWebBases);
    EXPECT_EQ(0, bare.defaultIsp);
    EXPECT_FALSE(ReadSceneConfig(Parsed("<Other><weburls/></Other>"), bare));
}

TEST(ConfigXml, TheDownloadBaseFollowsThePreferredProvider)
{
    const std::string file = std::string("<config>") + kLoginServers + kUpgrade + kAccount + "</config>";
    const struct {
        int preferredIsp;
        const char* downloadBase;
    } cases[] = {
        {9, "http://two/"},     // the element before the first upgradesrv is no entry
        {1, "http://one/"},     // first match; trailing slashes become one
        {2, "http://two/"},
        {7, "http://two/"},     // no match: the last entry
    };
    // The account addresses do not depend on the provider, so the same two are expected in every
    // row.
    for (const auto& c : cases) {
        const stRemoteConfig config = ConfigOf(file, c.preferredIsp);
        EXPECT_EQ(c.downloadBase, config.downloadBase) << c.preferredIsp;
        EXPECT_EQ("http://hg.example", config.accountServiceBase);
        EXPECT_EQ("http://acc.example", config.accountPageBase);
    }
    // The login servers are not filtered by provider either: with preference 0 the three entries
    // for isp 1, 2 and 0 come through in file order.
    const stRemoteConfig config = ConfigOf(file, 0);
    ASSERT_EQ(3u, config.loginServers.size());
    EXPECT_EQ(1, config.loginServers[0].isp);
    EXPECT_EQ("10.0.0.1", config.loginServers[0].ip);
    EXPECT_EQ(3001, config.loginServers[0].port);
    EXPECT_EQ("login.example", config.loginServers[1].ip);
    EXPECT_EQ("", config.loginServers[2].ip);
    EXPECT_EQ(0, config.loginServers[2].port);
}

TEST(ConfigXml, StopsAtTheFirstMissingSection)
{
    stRemoteConfig before;
    // A single old server makes the outcome readable from the count: 1 means the list was left
    // alone, 3 means it was replaced, and 4 would mean the new entries were appended to the old
    // one.
    before.loginServers.push_back({5, "old", 1});
    before.downloadBase = "old/";
    before.accountServiceBase = "oldhg";
    const struct {
        const char* name;
        std::string file;
        size_t servers;
        const char* downloadBase;
        const char* accountBase;
    } cases[] = {
        {"no root list", "<config/>", 1, "old/", "oldhg"},
        {"servers only", std::string("<config>") + kLoginServers + "</config>", 3, "old/", "oldhg"},
        {"no account", std::string("<config>") + kLoginServers + kUpgrade + "</config>", 3, "http://two/", "oldhg"},
    };
    for (const auto& c : cases) {
        // Each row works on its own copy, or the servers read in one row would pass for kept
        // values in the next.
        stRemoteConfig config = before;
        ReadConfigXml(Parsed(c.file), 0, config);
        EXPECT_EQ(c.servers, config.loginServers.size()) << c.name;
        EXPECT_EQ(c.downloadBase, config.downloadBase) << c.name;
        EXPECT_EQ(c.accountBase, config.accountServiceBase) << c.name;
    }
}

TEST(ConfigXml, StartMessagesTakeTwoEntriesAndWinOverTheRegionFile)
{
    const std::string head = std::string("<config>") + kLoginServers + kUpgrade + kAccount;
    // Regions are found by id, whatever the element is called: 3 is a msgurlconfig, 7 an area. Id
    // 7 occurs twice, and the first one must win.
    const std::string region =
        "<regions><msgurlconfig id=\"3\"><loginmsg url=\"r3\" cx=\"1\" cy=\"2\"/></msgurlconfig>"
        "<area id=\"7\"><loginmsg url=\"r7a\" cx=\"30\" cy=\"40\"/><loginmsg url=\"r7b\" cx=\"50\" cy=\"60\"/></area>"
        "<area id=\"7\"><loginmsg url=\"second 7\"/></area></regions>";

    // The second entry counts although it is named next, and the third must not overwrite it, so
    // slot 1 holds "b" and not "c".
    stRemoteConfig three =
        ConfigOf(head + "<msgurlconfig><loginmsg url=\"a\" cx=\"300\" cy=\"200\"/><next url=\"b\" cx=\"-2\" cy=\"9\"/>"
                        "<loginmsg url=\"c\" cx=\"1\" cy=\"1\"/></msgurlconfig></config>",
                 0);
    EXPECT_TRUE(three.startMessagesFromConfig);
    EXPECT_EQ("a", three.startMessages[0].url);
    EXPECT_EQ(300, three.startMessages[0].cx);
    EXPECT_EQ(200, three.startMessages[0].cy);
    EXPECT_EQ("b", three.startMessages[1].url);
    EXPECT_EQ(-2, three.startMessages[1].cx);
    // Region 7 exists and would put "r7a" in slot 0, so an unchanged "a" shows that
    // startMessagesFromConfig blocks the whole region read.
    ReadRegionXml(Parsed(region), 7, three);
    EXPECT_EQ("a", three.startMessages[0].url) << "region.xml is ignored after config.xml's entries";

    // A section without a loginmsg gives no entry. The flag then stays false, which is what lets
    // the region file fill the slots afterwards.
    stRemoteConfig none = ConfigOf(head + "<msgurlconfig><other url=\"x\"/></msgurlconfig></config>", 0);
    EXPECT_FALSE(none.startMessagesFromConfig);
    EXPECT_EQ("", none.startMessages[0].url);
    ReadRegionXml(Parsed(region), 7, none);
    EXPECT_EQ("r7a", none.startMessages[0].url) << "the first entry of the region";
    EXPECT_EQ("r7b", none.startMessages[1].url);
    EXPECT_EQ(60, none.startMessages[1].cy);

    // Region 3 has one entry, so only slot 0 may change. Region 4 does not exist, and reading for
    // it must leave the earlier result in place and not clear it.
    stRemoteConfig other = ConfigOf(head + "</config>", 0);
    other.startMessages[1].url = "kept";
    ReadRegionXml(Parsed(region), 3, other);
    EXPECT_EQ("r3", other.startMessages[0].url);
    EXPECT_EQ("kept", other.startMessages[1].url) << "an entry not in the file keeps its contents";
    ReadRegionXml(Parsed(region), 4, other);
    EXPECT_EQ("r3", other.startMessages[0].url);
}

// A page's size is read whole: cut to 16 bits, a page larger than any screen
// would come out small or negative, and the prompt could not tell.
TEST(ConfigXml, StartMessageSizesAreReadWhole)
{
    const std::string head = std::string("<config>") + kLoginServers + kUpgrade + kAccount;
    // Numbers that 16 bits would spoil: 65535 would turn into -1, 65836 into 300 (65836 - 65536),
    // and 70000 into 4464. Values beyond the range of an int must stop at its limits and not wrap.
    const struct {
        const char* cx;
        const char* cy;
        int width, height;
    } cases[] = {
        {"400", "300", 400, 300},
        {"-1", "0", -1, 0},
        {"65535", "65836", 65535, 65836},
        {"70000", "-70000", 70000, -70000},
        {"99999999999", "-99999999999", INT_MAX, INT_MIN},
    };
    for (const auto& c : cases) {
        const stRemoteConfig config = ConfigOf(head + "<msgurlconfig><loginmsg url=\"a\" cx=\"" + c.cx + "\" cy=\"" +
                                                   c.cy + "\"/></msgurlconfig></config>",
                                               0);
        EXPECT_EQ(c.width, config.startMessages[0].cx) << c.cx;
        EXPECT_EQ(c.height, config.startMessages[0].cy) << c.cy;
    }
}

TEST(OnlineCounts, ARepeatedIdKeepsTheLaterCountAndTheTotalAddsBoth)
{
    stOnlineCounts counts;
    // Id 99 is not in the list read next. Its count of 4 must survive in byId but stay out of the
    // total.
    counts.byId[99] = {99, 4};
    ASSERT_TRUE(ReadOnlineCounts(
        Parsed("<gamelist><g i=\"5\" c=\"10\"/><g i=\"6\" c=\"7\"/><g i=\"5\" c=\"3\"/>x</gamelist>"), counts));
    EXPECT_EQ(3, counts.byId[5].count);
    EXPECT_EQ(7, counts.byId[6].count);
    EXPECT_EQ(4, counts.byId[99].count) << "an id missing from the newer list keeps its count";
    // 10 + 7 + 3: both rows of id 5 are added although byId keeps only the later one, so the total
    // can exceed the sum of the map's counts.
    EXPECT_EQ(20, counts.total);

    // With the wrong root the read fails before it touches the total, which keeps its 20.
    EXPECT_FALSE(ReadOnlineCounts(Parsed("<list><g i=\"1\" c=\"1\"/></list>"), counts));
    EXPECT_EQ(20, counts.total);

    // The two counts add up to 4294967294, which would wrap to -2 in a 32-bit int. The total must
    // stop at the largest int.
    ASSERT_TRUE(ReadOnlineCounts(
        Parsed("<gamelist><g i=\"1\" c=\"2147483647\"/><g i=\"2\" c=\"2147483647\"/></gamelist>"), counts));
    EXPECT_EQ(2147483647, counts.total) << "a huge list does not wrap";
}

TEST(ProxyTestRequest, HeadersPrecedeTheEmptyLine)
{
    // Two different targets, so that a mix-up shows: the first belongs in the CONNECT line, the
    // second in the host header.
    const stProxyTestTarget tunnel = {"tunnel.example", 443};
    const stProxyTestTarget hostLine = {"socks.example", 3501};
    EXPECT_EQ("CONNECT tunnel.example:443 HTTP/1.1\r\nAccept:*/*\r\nContent-Type:text/html\r\n"
              "Proxy-Connection:Keep-Alive\r\nContent-length:0\r\n\r\n",
              BuildProxyTestRequest(tunnel, hostLine, "", ""));
    // With a user name the request takes another form: the host line and the credentials replace
    // the four plain headers. Basic credentials are the Base64 of name, colon and password.
    EXPECT_EQ("CONNECT tunnel.example:443 HTTP/1.1\r\nhost: socks.example:3501\r\n"
              "Proxy-Authorization: Basic bHVtbzpzM2NyZXQ=\r\n\r\n",
              BuildProxyTestRequest(tunnel, hostLine, "lumo", "s3cret"));

    // The status 200 decides, under HTTP/1.0 as well as 1.1. The second reply has no empty line
    // yet and is accepted all the same, while an empty reply counts as closed.
    const struct {
        const char* reply;
        bool open;
    } replies[] = {{"HTTP/1.0 200 Connection established\r\n\r\n", true},
                   {"HTTP/1.1 200 OK\r\n", true},
                   {"HTTP/1.0 407 Proxy Authentication Required\r\n", false},
                   {"", false}};
    for (const auto& r : replies)
        EXPECT_EQ(r.open, IsProxyTunnelOpen(r.reply)) << r.reply;
}
