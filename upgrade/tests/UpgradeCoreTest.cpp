// The upgrade agent's rules that need no Win32: its command line, the names
// it accepts from packages, where cabinets may come from (with the portal's
// download bases), the progress arithmetic and how the install log shows a
// path.
#include <gtest/gtest.h>

#include <climits>

#include "AgentCommandLine.h"
#include "InstallPlan.h"
#include "PackageNames.h"
#include "PackageSource.h"
#include "PortalDownloadBases.h"
#include "UpgradeProgress.h"
#include "UserPartEndForms.h"
#include "net/http/LocationForLog.h"

namespace {

TEST(AgentCommandLine, SplitsFieldsAsTheLobbyWritesThem)
{
    struct Case {
        const char* line;
        const char* component;
        int flag;
        const char* url;
    } cases[] = {
        {"", "", 0, ""},
        {"testgame", "", 0, ""},                      // no ";": every field keeps its default
        {"testgame;1", "testgame", 1, ""},
        {"testgame;0;http://h/u.xml", "testgame", 0, "http://h/u.xml"},
        {"testgame;x;http://h/u.xml", "testgame", 0, "http://h/u.xml"},
        {"testgame;;http://h/u.xml", "testgame", 0, "http://h/u.xml"},
        {"testgame;1;http://h/a;b", "testgame", 1, "http://h/a"},
        {"testgame; 7 ; url ", "testgame", 7, " url "},  // nothing trimmed; the flag reads like atoi
        {"vidudezo;1;u;extra;more", "vidudezo", 1, "u"},
        // Refused names leave the component empty; the other fields stay.
        {"..;1;u", "", 1, "u"},
        {"a\\b;1;u", "", 1, "u"},
        {"game name;1;u", "", 1, "u"},
        {"\"testgame;1;u", "", 1, "u"},
    };
    for (const Case& c : cases) {
        const stAgentCommandLine fields = ParseAgentCommandLine(c.line);
        EXPECT_EQ(fields.component, c.component) << c.line;
        EXPECT_EQ(fields.startFlag, c.flag) << c.line;
        EXPECT_EQ(fields.listUrl, c.url) << c.line;
    }
}

TEST(AgentCommandLine, ComponentNamesAreRestrictedToPlainCharacters)
{
    for (const char* name : {"vidudezo", "game_2.1-b", "A", "..x", "x.."})
        EXPECT_TRUE(IsAgentComponentName(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "c:", "a b", "a;b", "a*", "\xd3\xce\xcf\xb7"})
        EXPECT_FALSE(IsAgentComponentName(name)) << name;
}

TEST(AgentCommandLine, NumbersReadLikeAtol)
{
    struct Case {
        const char* text;
        long value;
    } cases[] = {{"103", 103}, {"  105b", 105}, {"b105", 0}, {"", 0}, {"-4", -4}, {"+9", 9},
                 {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
}

TEST(PackageNames, OnlyPlainNamesPass)
{
    for (const wchar_t* name : {L"LumoUpgrade.exe", L"data", L"a.b.c", L"\u6e38\u620f.dat", L"con1", L"comx", L"..a",
                              L"COM\u00b9\u00b9"})
        EXPECT_TRUE(IsSafeEntryName(name)) << name;
    for (const wchar_t* name : {L"", L".", L"..", L"..\\x", L"C:\\x", L"C:x", L"a/b", L"*", L"a?", L"a|b", L"<a>",
                                L"a\"b", L"a\tb", L"a\x7f", L"name.", L"name ", L"CON", L"con.txt", L"Nul",
                                L"COM1", L"lpt9.log", L"aux ",
                                // The superscript digits one to three name the same ports.
                                L"COM\u00b9", L"com\u00b2.txt", L"Com\u00b3", L"LPT\u00b9", L"lpt\u00b2.log",
                                L"LPT\u00b3"})
        EXPECT_FALSE(IsSafeEntryName(name)) << name;
}

TEST(PackageSource, PackageUrlAddsOneSlash)
{
    EXPECT_EQ(PackageUrl("http://h/pkg", 103), "http://h/pkg/103.cab");
    EXPECT_EQ(PackageUrl("http://h/pkg/", 103), "http://h/pkg/103.cab");
    EXPECT_EQ(PackageUrl("", 7), "/7.cab");
}

TEST(PackageSource, OriginsCompareSchemeHostAndPort)
{
    EXPECT_EQ(UrlOrigin("http://Web.Example:8080/a/b"), "http://web.example:8080");
    EXPECT_EQ(UrlOrigin("http://web.example/a"), "http://web.example:80");
    EXPECT_EQ(UrlOrigin("HTTPS://web.example?x"), "https://web.example:443");
    for (const char* bad : {"", "ftp://h/", "file:///c:/x", "http://", "http://user@h/", "http://h\\@evil/",
                            "http://h:8x/", "/relative/103.cab"})
        EXPECT_EQ(UrlOrigin(bad), "") << bad;
}

// The reading that both the origin check and the request use: what is
// asked of which host.
TEST(HttpAddress, HostPortAndTargetAsTheRequestUsesThem)
{
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        unsigned short port;
        const char* target;
    } cases[] = {
        {"http://Web.Example:8080/a/b?c=d#e", false, "web.example", 8080, "/a/b?c=d"},
        {"HTTPS://web.example", true, "web.example", 443, "/"},
        {"http://web.example:/x", false, "web.example", 80, "/x"},
        {"http://web.example?x=1", false, "web.example", 80, "/?x=1"},
        {"http://web.example#top", false, "web.example", 80, "/"},
        {"http://[::1]:81/p", false, "[::1]", 81, "/p"},
        // After the path's first "/", "@" and "\" are the path's own.
        {"http://127.0.0.1:81/p?u=a@b\\c", false, "127.0.0.1", 81, "/p?u=a@b\\c"},
        {"http://127.0.0.1:81?x/@127.0.0.2:82/moved", false, "127.0.0.1", 81, "/?x/@127.0.0.2:82/moved"},
    };
    for (const Case& c : cases) {
        stHttpAddress address;
        ASSERT_TRUE(ParseHttpAddress(c.url, address)) << c.url;
        EXPECT_EQ(address.secure, c.secure) << c.url;
        EXPECT_EQ(AddressOrigin(address),
                  std::string(c.secure ? "https://" : "http://") + c.host + ":" + std::to_string(c.port))
            << c.url;
        EXPECT_EQ(address.port, c.port) << c.url;
        EXPECT_EQ(address.target, c.target) << c.url;
    }
    stHttpAddress ipv6;
    ASSERT_TRUE(ParseHttpAddress("https://[::1]/", ipv6));
    EXPECT_EQ(ConnectHost(ipv6), "::1");
}

TEST(HttpAddress, AuthoritiesThatReadersSplitDifferentlyAreRefused)
{
    // One web client ends the host at "?" or "#", another reads up to the
    // "@" as a user name and connects to the host after it.
    for (const char* url : {"http://127.0.0.1:81?@127.0.0.2:82/f", "http://127.0.0.1:81#@127.0.0.2:82/f",
                            "http://127.0.0.1:81@127.0.0.2:82/f", "http://127.0.0.1:81\\@127.0.0.2:82/f",
                            "http://127.0.0.1:81?a\\b", "http://user:pw@web.example/", "http://web.example\\x/",
                            "http://@web.example/", "https://web.example?q#@evil.example"})
        EXPECT_EQ(UrlOrigin(url), "") << url;
    for (const char* url : {"", "ftp://h/", "http:/h/", "http://", "http://:80/", "http://h:0/", "http://h:65536/",
                            "http://h:8x/", "http://[::1/", "http://[::1]x/", "http://h%2e/", "http://h h/",
                            "http://127.1/", "http://2130706433/", "http://0177.0.0.1/", "http://0x7f.0.0.1/",
                            "http://[web.example]/"}) {
        stHttpAddress address;
        EXPECT_FALSE(ParseHttpAddress(url, address)) << url;
    }
}

TEST(PackageSource, CabinetsComeFromTheListsHostOrAWebBase)
{
    const std::string list = "http://127.0.0.1:8000/hallconfig/testgame/upgrade.xml";
    const std::vector<std::string> bases = {"http://web.example/", "http://mirror.example:81/"};
    EXPECT_TRUE(IsTrustedPackageSource("http://127.0.0.1:8000/pkg/", list, {}));
    EXPECT_TRUE(IsTrustedPackageSource("http://web.example/pkg", list, bases));
    EXPECT_TRUE(IsTrustedPackageSource("http://MIRROR.example:81", list, bases));
    EXPECT_FALSE(IsTrustedPackageSource("http://127.0.0.1:8001/pkg/", list, bases));
    EXPECT_FALSE(IsTrustedPackageSource("http://evil.example/pkg/", list, bases));
    EXPECT_FALSE(IsTrustedPackageSource("http://mirror.example/pkg/", list, bases));
    EXPECT_FALSE(IsTrustedPackageSource("", list, bases));
    EXPECT_FALSE(IsTrustedPackageSource("http://127.0.0.1:8000@evil.example/", list, bases));
}

TEST(PackageSource, HttpsOfATrustedHttpHostOnAnyPort)
{
    const std::string list = "http://web.example:8000/hallconfig/testgame/upgrade.xml";
    const std::vector<std::string> bases = {"http://download.example/", "https://secure.example/"};
    for (const char* url : {"https://web.example/pkg/", "https://web.example:8443/pkg/", "https://WEB.example:8000/",
                            "https://download.example/pkg/", "https://secure.example:443/"})
        EXPECT_TRUE(IsTrustedPackageSource(url, list, bases)) << url;
    // Never the other way, nor to another host.
    for (const char* url : {"http://secure.example/", "http://web.example/pkg/", "https://evil.example/",
                            "https://web.example.evil/", "https://secure.example:8443/"})
        EXPECT_FALSE(IsTrustedPackageSource(url, list, bases)) << url;
}

TEST(InstallPlan, ReadsBackWhatItWroteAndNothingCutShort)
{
    stInstallPlan plan;
    plan.version = 103;
    plan.entries = {{PlannedChange::kNewFolder, L"data"},
                    {PlannedChange::kNewFile, L"data\\a.txt"},
                    {PlannedChange::kReplacedFile, L"readme.txt"},
                    {PlannedChange::kReplacedFolder, L"maps"},
                    {PlannedChange::kReplacedFile, L"maps\\m.map"},
                    {PlannedChange::kAgent, L"LumoUpgrade.exe"},
                    {PlannedChange::kAgentOverTmp, L"\u6e38\u620f\\run.exe"}};
    const std::wstring text = FormatInstallPlan(plan);
    stInstallPlan read;
    ASSERT_TRUE(ParseInstallPlan(text, read));
    EXPECT_EQ(read.version, 103);
    EXPECT_EQ(read.entries, plan.entries);
    // A record the process could not finish writing is no record.
    for (std::size_t cut = 0; cut < text.size(); ++cut)
        EXPECT_FALSE(ParseInstallPlan(text.substr(0, cut), read)) << cut;
    EXPECT_TRUE(ParseInstallPlan(L"lumo-install 7\nend\n", read));
    EXPECT_TRUE(read.entries.empty());
}

// Every version the upgrade list can name: otherwise the agent would write
// a record it cannot read back, and the next start would drop it unread.
TEST(InstallPlan, ReadsBackEveryVersionTheListCanName)
{
    for (int version : {0, 103, 999999999, 1000000000, INT_MAX, -1, INT_MIN}) {
        stInstallPlan plan;
        plan.version = version;
        stInstallPlan read;
        EXPECT_TRUE(ParseInstallPlan(FormatInstallPlan(plan), read)) << version;
        EXPECT_EQ(read.version, version);
    }
}

TEST(InstallPlan, RefusesWhatLeadsOutOfTheFolder)
{
    for (const wchar_t* line : {L"F ..\\x", L"F C:\\x", L"F \\x", L"F a\\\\b", L"F a\\..", L"F a/../../x",
                                L"X a", L"Fa", L"F ", L"R con"}) {
        stInstallPlan read;
        EXPECT_FALSE(ParseInstallPlan(L"lumo-install 103\n" + std::wstring(line) + L"\nend\n", read)) << line;
    }
    for (const wchar_t* heading : {L"lumo-install \n", L"lumo-install x\n", L"lumo-install 2147483648\n",
                                   L"lumo-install -2147483649\n", L"lumo-install 00000000001\n",
                                   L"lumo-install -\n", L"lumo-install +5\n", L"lumo-install 1 2\n", L"\n"}) {
        stInstallPlan read;
        EXPECT_FALSE(ParseInstallPlan(std::wstring(heading) + L"end\n", read)) << heading;
    }
}

// The longest record a package can give reads back; one entry more, or a
// path longer than a package's, is no record of this agent's.
TEST(InstallPlan, ReadsNoMoreThanAPackageCanGive)
{
    std::wstring longest;
    while (longest.size() + 10 <= kMostPackagePath)
        longest += L"abcdefgh\\";
    longest.resize(kMostPackagePath, L'x');
    stInstallPlan plan;
    plan.version = INT_MIN;
    plan.entries.assign(kMostPackageElements, {PlannedChange::kReplacedFile, longest});
    std::wstring text = FormatInstallPlan(plan);
    EXPECT_EQ(text.size(), kMostInstallPlanChars);
    stInstallPlan read;
    EXPECT_TRUE(ParseInstallPlan(text, read));
    EXPECT_EQ(read.entries.size(), kMostPackageElements);

    plan.entries.push_back({PlannedChange::kNewFile, L"one.txt"});
    EXPECT_FALSE(ParseInstallPlan(FormatInstallPlan(plan), read));
    plan.entries = {{PlannedChange::kNewFile, longest + L"x"}};
    EXPECT_FALSE(ParseInstallPlan(FormatInstallPlan(plan), read));
}

TEST(PortalDownloadBases, EveryUpgradeServerFromTheFirstOn)
{
    struct Case {
        const char* text;
        std::vector<std::string> bases;
    } cases[] = {
        {"<config><upgradesrvcfg><other ip=\"http://before/\"/><upgradesrv isp=\"1\" ip=\"http://one/\"/>"
         "<x ip=\"http://two:81\"/><upgradesrv ip=\"\"/></upgradesrvcfg></config>",
         {"http://one/", "http://two:81"}},
        {"<config><upgradesrv ip=\"http://not-in-the-section/\"/></config>", {}},
        {"<config><upgradesrvcfg><upgradesrv ip=\"http://\xcf\xc2\xd4\xd8/\"/></upgradesrvcfg></config>",
         {"http://\xcf\xc2\xd4\xd8/"}},
        {"<config><upgradesrvcfg><upgradesrv ip=\"http://cut/\"", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadBasesFromText(c.text), c.bases) << c.text;
    EXPECT_TRUE(ReadDownloadBases("no such folder/config.xml").empty());
}

TEST(PortalDownloadBases, AConfigurationNestedTooDeeplyNamesNone)
{
    // Deep enough to run the parser out of stack if it were parsed.
    std::string deep = "<config><upgradesrvcfg><upgradesrv ip=\"http://one/\"/></upgradesrvcfg>";
    for (int level = 0; level < 100000; ++level)
        deep += "<a>";
    EXPECT_TRUE(DownloadBasesFromText(deep).empty());
}

TEST(UpgradeProgress, CountsEachFinishedFileOnce)
{
    CUpgradeProgress progress;
    progress.SetTotalKb(30);
    progress.Report(0, 10240);
    progress.Report(5120, 10240);
    EXPECT_EQ(progress.DoneKb(), 5);
    progress.Report(10200, 10240);  // within 100 bytes: finished
    progress.Report(10240, 10240);  // further reports of the same file
    progress.Report(10240, 10240);
    EXPECT_EQ(progress.FinishedBytes(), 10240);
    // The next file has the same size; it starts again from below.
    progress.Report(0, 10240);
    progress.Report(10240, 10240);
    EXPECT_EQ(progress.FinishedBytes(), 20480);
    progress.Report(1024, 4096);
    EXPECT_EQ(progress.DoneKb(), 21);
    EXPECT_EQ(progress.BarWidth(300), 21 * 300 / 30);
}

TEST(UpgradeProgress, BarStaysEmptyWithoutATotalAndWithinTheBitmap)
{
    CUpgradeProgress progress;
    progress.Report(4096, 8192);
    EXPECT_EQ(progress.BarWidth(200), 0);  // total of 0 KB
    progress.SetTotalKb(1);
    progress.Report(8192, 8192);
    EXPECT_EQ(progress.BarWidth(200), 200);
    progress.Restart();
    EXPECT_EQ(progress.FinishedBytes(), 0);
    EXPECT_EQ(progress.BarWidth(200), 0);
}

TEST(UpgradeProgress, Texts)
{
    EXPECT_EQ(FormatFileProgress(5000, 20480), "4 k/20 k");
    EXPECT_EQ(FormatVersionLine(102), "当前版本: 1.02");
    EXPECT_EQ(FormatVersionLine(5), "当前版本: 5.");
}

// What the install log shows of a note's path: an address in any form
// without its user part, query or fragment; a local path as it stands but
// for the same cuts, and its blanks escaped.
TEST(InstallLogLocation, AnAddressInAnyFormLosesItsSecretsAndALocalPathItsQueryToo)
{
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"http://user:PW@host:1/list.xml?token=T#F", "http://host:1/list.xml"},
        {"http:\\\\user:PW@host:1\\list.xml?token=T", "host:1\\list.xml"},
        {"http:/user:PW@host:1/list.xml?token=T", "host:1/list.xml"},
        {"user:PW@host:1/list.xml?token=T", "host:1/list.xml"},
        {"\\\\user:PW@host:1\\list.xml?token=T", "host:1\\list.xml"},
        {"//user:PW@host:1/list.xml?token=T", "host:1/list.xml"},
        {"host:1/list.xml#F", "host:1/list.xml"},
        {"C:\\Temp\\LUMOGAME_UPGRADE\\a b\\103.cab", "C:\\Temp\\LUMOGAME_UPGRADE\\a%20b\\103.cab"},
        {"C:\\Temp\\LUMOGAME_UPGRADE\\a b@c#d\\103.cab", "c"},
        {"z:/games/103.pak", "z:/games/103.pak"},
        {"\\\\server\\share\\a b\\103.cab", "\\\\server\\share\\a%20b\\103.cab"},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\x\\VERSION", "HKEY_LOCAL_MACHINE\\SOFTWARE\\x\\VERSION"},
        // A password that holds "#" or "?": to a browser the rest is
        // fragment or query, so nothing of the address is left.
        {"http://user:PW#PW@host:1/list.xml", "(地址,33字节)"},
        {"http://user:PW?PW@host:1/list.xml", "(地址,33字节)"},
        {"http://host:1/list.xml;jsessionid=T/103.cab", "http://host:1/list.xml"},
        {"C:\\Temp\\LUMOGAME_UPGRADE\\103.cab;T", "C:\\Temp\\LUMOGAME_UPGRADE\\103.cab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocationForLog(c.path), c.shown) << c.path;
}

// Every form in which a user part may end, where the agent meets it: the
// upgrade list's address, a cabinet's in the forms servers write, and a
// path in the download folder.
TEST(InstallLogLocation, EveryFormOfAUserPartEndEndsIt)
{
    for (const stUserPartEndForm& end : UserPartEndForms()) {
        EXPECT_EQ(LocationForLog("http://user:PW" + end.form + "host:1/list.xml?token=T"), "http://host:1/list.xml")
            << end.name;
        EXPECT_EQ(LocationForLog("http:\\\\user:PW" + end.form + "host:1\\103.cab"), "host:1\\103.cab") << end.name;
        EXPECT_EQ(LocationForLog("C:\\Temp\\LUMOGAME_UPGRADE\\user:PW" + end.form + "x\\103.cab"), "x\\103.cab")
            << end.name;
    }
}

} // namespace
