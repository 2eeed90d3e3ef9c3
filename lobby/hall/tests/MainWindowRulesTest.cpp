// The main window's frame, web-button row and hour notices.
#include <gtest/gtest.h>

#include <optional>

#include "hall/start/GameLaunchRules.h"
#include "hall/window/MainWindowRules.h"
#include "hall/pages/PortalHosts.h"

namespace {

// Checks the main window's layout, notice and address rules by plain calls with numbers and
// strings, opening no window itself. Hit areas and region links go through tables inside one test,
// with the failing row's input printed. Download addresses run as one parameterised test per row,
// so each row passes or fails under its own name. The tests share no changing state and can run in
// any order.
TEST(WebButtonRow, NextButtonHidesAfterScrollingToTheEnd)
{
    // Two of 60-pixel buttons fit between 100 and 230.
    for (int count : {6, 5}) {
        int index = 0, presses = 0;
        // The row is 230 - 100 = 130 pixels wide: two buttons take 120, and the expected gap of 5
        // is half of the 10 left over.
        stWebButtonRow row = LayoutWebButtonRow(100, 230, 60, count, index);
        ASSERT_EQ(2, row.shown);
        EXPECT_EQ(5, row.gap);
        EXPECT_FALSE(row.showPrevious);
        // Each press feeds the returned index plus one back in, so the loop ends only when the
        // layout clears showNext. With 6 buttons and 2 shown that takes 4 presses, ending at index
        // 4 with the last two in view.
        while (row.showNext) {
            ++presses;
            row = LayoutWebButtonRow(100, 230, 60, count, row.scrollIndex + 1);
            EXPECT_TRUE(row.showPrevious);
        }
        EXPECT_EQ(count - 2, presses) << count << " buttons";
        EXPECT_EQ(count - 2, row.scrollIndex);
    }
}

TEST(WebButtonRow, AllFitOrAtLeastOne)
{
    // Six buttons need 360 of 1000 pixels, so the old scroll index of 3 must fall back to 0, or
    // the first buttons would stay hidden with no way back to them.
    stWebButtonRow row = LayoutWebButtonRow(0, 1000, 60, 6, 3);
    EXPECT_EQ(6, row.shown);
    EXPECT_EQ(0, row.scrollIndex);
    EXPECT_FALSE(row.showNext);
    EXPECT_FALSE(row.showPrevious);
    // Ten pixels cannot hold a 60-pixel button, yet one is still shown and the rest stay reachable
    // through showNext.
    row = LayoutWebButtonRow(0, 10, 60, 6, 0);
    EXPECT_EQ(1, row.shown);
    EXPECT_TRUE(row.showNext);
    row = LayoutWebButtonRow(0, 100, 0, 6, 0);  // a skin without a button width
    EXPECT_EQ(1, row.shown);
}

// The caption covers y from 3 to 21, as 3 + 19 = 22 is already outside it. The bottom right corner
// reaches further in than the 3-pixel frame: it starts 20 pixels from the edges, so x 780 belongs
// to it and 779 on the bottom edge does not. The point 10,10 lies at caption height but must give
// Default.
TEST(MainFrameHitTest, BandsCornersCaptionAndIcon)
{
    // A 800 x 600 window, frame 3 x 3, caption 19.
    const struct
    {
        int x, y;
        FrameHit hit;
    } cases[] = {
        {1, 300, FrameHit::Left},         {798, 300, FrameHit::Right},     {400, 1, FrameHit::Top},
        {400, 598, FrameHit::Bottom},     {1, 1, FrameHit::TopLeft},       {798, 1, FrameHit::TopRight},
        {1, 598, FrameHit::BottomLeft},   {785, 585, FrameHit::BottomRight}, {780, 580, FrameHit::BottomRight},
        {779, 598, FrameHit::Bottom},     {400, 3, FrameHit::Caption},     {400, 21, FrameHit::Caption},
        {400, 22, FrameHit::Default},     {10, 10, FrameHit::Default},     {400, 300, FrameHit::Default},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hit, MainFrameHitTest(c.x, c.y, 800, 600, 3, 3, 19)) << c.x << "," << c.y;
}

TEST(MainWindowMinimumSize, RegionSkinsAreLarger)
{
    EXPECT_EQ(760, MainWindowMinimumSize(0, 1024, 768).width);
    EXPECT_EQ(580, MainWindowMinimumSize(0, 1024, 768).height);
    EXPECT_EQ(840, MainWindowMinimumSize(2, 1024, 768).width);
    EXPECT_EQ(640, MainWindowMinimumSize(2, 1024, 768).height);
    // The larger size depends on the last two arguments too: 840 would exceed a width of 800, so
    // 760 applies again.
    EXPECT_EQ(760, MainWindowMinimumSize(2, 800, 600).width);
}

TEST(AntiAddictionNotice, ThirdAndFifthHourOnly)
{
    const std::string page = "http://127.0.0.1:8080/baseMessageP.do";
    for (int hour = 0; hour <= 7; ++hour) {
        // Starting from true proves that the function itself writes false for the hours other than
        // 5.
        bool last = true;
        const std::string text = AntiAddictionNotice(hour, page, last);
        if (hour == 3) {
            EXPECT_EQ("您已连续游戏三小时了，建议您稍事休息，健康娱乐。如果您已成年，请您填写身份证号。http://127.0.0.1:8080/"
                      "baseMessageP.do",
                      text);
        } else if (hour == 5) {
            // A find result of 0 means the text begins with this sentence, not merely contains it.
            EXPECT_EQ(0u, text.find("您已经连续游戏太长时间了，这会严重影响到您的休息和学习生活，请您注意休息。"));
            const std::string tail = "如果您已成年，请您填写身份证号。" + page;  // no blank before the address
            // Stops the test before the unsigned subtraction below could wrap and make substr
            // throw.
            ASSERT_GT(text.size(), tail.size());
            EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
        } else {
            EXPECT_EQ("", text) << hour;
        }
        EXPECT_EQ(hour == 5, last) << hour;
    }
}

TEST(ChooseNoticeSlot, FirstFreeElseTheLast)
{
    // Slot 1 exists but is not showing, so it is reused before slot 2, which does not exist yet,
    // is taken.
    bool exists[kNoticeSlots] = {true, true, false, false, false};
    bool showing[kNoticeSlots] = {true, false, false, false, false};
    EXPECT_EQ(1, ChooseNoticeSlot(exists, showing));
    showing[1] = true;
    EXPECT_EQ(2, ChooseNoticeSlot(exists, showing));
    for (int i = 0; i < kNoticeSlots; ++i)
        exists[i] = showing[i] = true;
    // With all slots showing, the last one, index 4, is given out again.
    EXPECT_EQ(4, ChooseNoticeSlot(exists, showing));
}

TEST(RegionLinkDefaults, TheLobbysTable)
{
    // Each host gets a different value, so a link built from the wrong one shows up in the
    // comparison.
    stPortalHosts hosts;
    hosts.shop = "s:1";
    hosts.portal = "p:2";
    hosts.payment = "pay:3";
    hosts.avatarShow = "a:4";
    const struct
    {
        // Keys match by exact case: "Store" has an address, while "store" gets the empty string,
        // like an unknown key.
        const char* key;
        const char* address;
    } cases[] = {{"Store", "http://s:1/list.jsp"},     {"Vip", "http://p:2/vip/"},
                 {"Recharge", "http://pay:3"},         {"LShow", "http://a:4/cAvatar.do"},
                 {"Community", "http://p:2/community/"}, {"CS", "http://p:2/service/"},
                 {"News", "http://p:2/hg/news.htm"},   {"Ad", "http://p:2/hg/headerad.htm"},
                 {"MainUrl", "http://p:2/"},           {"Other", ""},
                 {"store", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.address, DefaultRegionLink(c.key, hosts)) << c.key;
}

TEST(GameLaunchRules, CommandLinesAndAddresses)
{
    EXPECT_EQ("\"C:\\g\\g.exe\" -x 1", InstalledGameCommandLine("C:\\g\\g.exe", "  -x 1 ", "k", "u", "p"));
    // A single blank still counts as given arguments: it is trimmed to nothing after the quoted
    // path. Only an empty string, as in the next check, brings in the last three values.
    EXPECT_EQ("\"C:\\g\\g.exe\" ", InstalledGameCommandLine("C:\\g\\g.exe", " ", "k", "u", "p"));
    EXPECT_EQ("\"C:\\u\\up.exe\" -4 -ddz -user -pw", InstalledGameCommandLine("C:\\u\\up.exe", "", "ddz", "user", "pw"));
    EXPECT_EQ("http://h/", WithOneTrailingSlash("http://h///"));
    EXPECT_EQ("h/", WithOneTrailingSlash("h"));
    // Text made only of slashes becomes empty, not a lone "/".
    EXPECT_EQ("", WithOneTrailingSlash("//"));
    EXPECT_EQ("", WithOneTrailingSlash(""));
    EXPECT_EQ("C:\\Lumo;C:\\windows", ExtendedSearchPath("C:\\Lumo\\", "C:\\windows"));
    // Blanks go from both ends only; those between a, b and c stay.
    EXPECT_EQ("a b\tc", TrimBlanks(" \t a b\tc\r\n"));
}

// The web start's download address is made from config.xml's upgrade
// server ("ip", a host with its port); the browser gets it only as the one
// address reader reads it.
struct DownloadAddressCase
{
    // Becomes part of the gtest name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string upgradeBase;
    // No value means the address must be refused; otherwise this is the exact text expected, with
    // the host in lower case and port 80 filled in when none was given.
    std::optional<std::string> opened;
};

class GameDownloadAddressTest : public ::testing::TestWithParam<DownloadAddressCase>
{
};

TEST_P(GameDownloadAddressTest, OpensOnlyWhatTheReaderTakes)
{
    EXPECT_EQ(GetParam().opened, GameDownloadAddress(GetParam().upgradeBase, "ddz"));
}

const DownloadAddressCase kDownloadAddresses[] = {
    {"HostAndPort", "10.0.0.1:81/", "http://10.0.0.1:81/qudownload/ddz/lumo_ddz.exe"},
    {"NameWithoutPort", "Down.Example/", "http://down.example:80/qudownload/ddz/lumo_ddz.exe"},
    {"WithAFolder", "down.example/games/", "http://down.example:80/games/qudownload/ddz/lumo_ddz.exe"},
    {"Ipv6", "[::1]:81/", "http://[::1]:81/qudownload/ddz/lumo_ddz.exe"},
    {"ShortNumericHost", "127.1:8080/", std::nullopt},
    {"OneNumber", "2130706433/", std::nullopt},
    {"HexNumber", "0x7f000001/", std::nullopt},
    {"OctalPart", "0177.0.0.1/", std::nullopt},
    {"BracketedIpv4", "[127.0.0.1]/", std::nullopt},
    {"ZoneId", "[fe80::1%25eth0]:81/", std::nullopt},
    {"UserBeforeHost", "evil.example@127.0.0.1:8080/", std::nullopt},
    {"UserBeforeOtherHost", "127.0.0.1:8080@evil.example/", std::nullopt},
    {"Backslash", "127.0.0.1:8080\\@evil.example/", std::nullopt},
    {"Blank", "127.0.0.1 evil.example/", std::nullopt},
    {"BadPort", "127.0.0.1:99999/", std::nullopt},
    // The value is a host: written as a whole address it names the host
    // "http", which is what a browser given the same text asks for.
    {"WholeAddressIsReadAsAHost", "http://10.0.0.1/", "http://http:80//10.0.0.1/qudownload/ddz/lumo_ddz.exe"},
};

INSTANTIATE_TEST_SUITE_P(Table, GameDownloadAddressTest, ::testing::ValuesIn(kDownloadAddresses),
                         [](const ::testing::TestParamInfo<DownloadAddressCase>& info) { return info.param.name; });

} // namespace
