/*
 * Checks how a tree file's XML becomes records and visible items. Each test puts its settings and
 * category filter into a TestTree, calls Build with the XML and the online counts, then looks at
 * two results: the records, found by id, and the items, read as indented lines. The two can
 * differ, because a hidden element may keep its record while a dropped one leaves neither.
 * Settings have to be in place before Build, since visibility and addresses are worked out while
 * the file is read.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TreeTestSupport.h"
#include "room/session/RoomInfo.h"

namespace {

using Lines = std::vector<std::string>;

// Neither room gives max_players or a name, so both have to come from the game above.
const char kChessTree[] =
    "<gamelist id=\"1\" text=\"Lumo游戏\">"
    " <grouptype id=\"10\" text=\"棋牌\" catalog=\"2\">"
    "  <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\" max_players=\"100\">"
    "   <game id=\"1001\" text=\"新手区\" ip=\"10.0.0.1\" port=\"4000\" colcfg=\"1010\" basemoney=\"50\"/>"
    "   <game id=\"1002\" text=\"高手区\" ip=\"10.0.0.2\" port=\"4001\" type=\"1\"/>"
    "  </gametype>"
    " </grouptype>"
    "</gamelist>";

TEST(TreeFileParser, RecordsCarryTheirElementsAndInheritedValues)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kChessTree, {{1001, 7}, {1002, 3}}));
    EXPECT_EQ(t.Lines(), (Lines{"Lumo游戏", "  棋牌", "    象棋", "      新手区", "      高手区"}));

    const stRoomInfo* root = t.tree.FindRecord(1);
    ASSERT_TRUE(root);
    // The root is its own parent, so a walk up the parent ids must stop there and not wait for an
    // id that is missing.
    EXPECT_EQ(root->nParentId, 1);
    const stRoomInfo* group = t.tree.FindRecord(10);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->nNodeType, NODE_GROUP);
    EXPECT_EQ(group->nImage, IMAGE_GROUP);
    const stRoomInfo* game = t.tree.FindRecord(100);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->nNodeType, NODE_GAME);
    EXPECT_STREQ(game->szGameKey, "xiangqi");
    EXPECT_EQ(game->nParentId, 10);

    const stRoomInfo* room = t.tree.FindRecord(1001);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->nNodeType, NODE_ROOM);
    EXPECT_STREQ(room->szHost, "10.0.0.1");
    EXPECT_EQ(room->nPort, 4000);
    // Inherited: max_players stands on the game element only.
    EXPECT_EQ(room->nMaxPlayers, 100);
    EXPECT_EQ(room->nOnline, 7);
    EXPECT_EQ(room->nParentId, 100);
    EXPECT_STREQ(room->szGameKey, "xiangqi");  // the parent's name
    // "1010" sets the first and third flags, 1 + 4 = 5.
    EXPECT_EQ(room->nColumnFlags, 5);
    EXPECT_EQ(room->nBaseMoney, 50);
    // Without a type attribute a room is a table room; type 1 on room 1002 makes it a chat room.
    EXPECT_EQ(room->nKind, ROOM_TABLES);
    EXPECT_EQ(t.tree.FindRecord(1002)->nKind, ROOM_CHAT);
    EXPECT_EQ(t.view.GetRecord(t.view.Find("新手区")), room);
}

// A room without a count gets no record either, unlike a full room, which is hidden but can still
// be found by its id.
TEST(TreeFileParser, RoomMissingFromTheCountListIsNeverShown)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kChessTree, {{1001, 7}}));
    EXPECT_EQ(t.Lines(), (Lines{"Lumo游戏", "  棋牌", "    象棋", "      新手区"}));
    EXPECT_EQ(t.tree.FindRecord(1002), nullptr);
}

TEST(TreeFileParser, RelativePagesGoBelowTheIntroductionBase)
{
    struct Case
    {
        const char* own;
        const char* parent;
        int32_t region;
        const char* expected;
    } cases[] = {
        {"/x", "", 0, "http://intro.test/gameintro/x"},
        {"/x", "", 3, "http://intro.test/gameintro/df/x"},
        {"", "/p", 0, "http://intro.test/gameintro/p"},
        {"http://a.test/b", "/p", 3, "http://a.test/b"},
        {"", "", 0, "http://main.test/"},
    };
    for (const Case& c : cases) {
        stTreeSettings settings;
        settings.strIntroBase = "http://intro.test/gameintro";
        settings.strMainUrl = "http://main.test/";
        settings.nRegionId = c.region;
        EXPECT_EQ(ResolveTreeUrl(c.own, c.parent, settings), c.expected) << c.own << " " << c.region;
    }

    TestTree t;
    t.settings.strIntroBase = "http://intro.test/gameintro";
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\"><item id=\"2\" text=\"介绍\" url=\"/x\"/>"
                        "<item id=\"3\" text=\"目录\"/></gamelist>"));
    EXPECT_STREQ(t.tree.FindRecord(2)->szUrl, "http://intro.test/gameintro/x");
    EXPECT_EQ(t.tree.FindRecord(2)->nNodeType, NODE_PAGE);
    // Having no address of its own makes an item a plain node instead of a page.
    EXPECT_EQ(t.tree.FindRecord(3)->nNodeType, NODE_PLAIN);
}

TEST(TreeFileParser, ColumnFlagsFromTheFirstFourCharacters)
{
    // Character n sets bit n, counted from 0, so "0001" gives 8. A fifth character is ignored:
    // "11111" gives 15. Any digit but 0 counts as set, as "9" shows, while "/", the character just
    // before "0", does not, so "/1" gives 2.
    struct Case
    {
        const char* text;
        int16_t flags;
    } cases[] = {{"1010", 5}, {"0", 0}, {"", 0}, {"11111", 15}, {"9", 1}, {"/1", 2}, {"0001", 8}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadColumnFlags(c.text), c.flags) << c.text;
}

// The second element with an id still gets an item, but that item uses the first record. Hence "A"
// and "C" appear twice, "B" and "D" nowhere, and the records are three: 1, 5 and 7.
TEST(TreeFileParser, RepeatedIdKeepsTheFirstRecord)
{
    TestTree t;
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\">"
                        "<gametype id=\"5\" text=\"A\" name=\"a\"/><gametype id=\"5\" text=\"B\" name=\"b\"/>"
                        "<game id=\"7\" text=\"C\" port=\"1\"/><game id=\"7\" text=\"D\" port=\"2\"/></gamelist>",
                        {{7, 1}}));
    EXPECT_EQ(t.tree.Records().size(), 3u);
    EXPECT_STREQ(t.tree.FindRecord(5)->szName, "A");
    EXPECT_EQ(t.tree.FindRecord(7)->nPort, 1);
    EXPECT_EQ(t.Lines(), (Lines{"R", "  A", "  A", "  C", "  C"}));
}

TEST(TreeFileParser, NoShowFullHidesRoomsWithTwoPlacesOrFewer)
{
    for (int online : {97, 98, 100}) {
        TestTree t;
        t.settings.bNoShowFull = true;
        ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\"><game id=\"2\" text=\"房\" max_players=\"100\"/></gamelist>",
                            {{2, online}}));
        // Of 100 places, 97 players leave three free and the room is shown; 98 leave two and it is
        // hidden. The record stays in both cases.
        EXPECT_EQ(t.view.Find("房") != nullptr, online == 97) << online;
        EXPECT_TRUE(t.tree.FindRecord(2)) << online;
    }
}

// The visibility of one element by category filter, region, catalog, the
// user's provider and the element's region value.
TEST(TreeFileParser, VisibilityRules)
{
    struct Case
    {
        int32_t filter;
        int32_t region;
        // With 1, an element of provider 2 is hidden and one of provider 1 shown; with 0 the isp
        // attribute has no effect.
        int32_t showServer;
        const char* attributes;
        bool shown;
    } cases[] = {
        {0, 0, 0, "catalog=\"2\"", true},
        {2, 0, 0, "catalog=\"2\"", true},
        {2, 0, 0, "catalog=\"0\"", true},
        {2, 0, 0, "catalog=\"3\"", false},
        {255, 0, 0, "catalog=\"3\"", true},
        {0, 0, 0, "catalog=\"5\"", false},   // no region: the region category is hidden
        {0, 4, 0, "catalog=\"5\"", true},    // a region shows it under 0 and 2
        {2, 4, 0, "catalog=\"5\"", true},
        {3, 4, 0, "catalog=\"5\"", false},
        {5, 0, 0, "catalog=\"5\"", true},
        {5, 0, 0, "catalog=\"0\"", false},   // category 5 without a region
        {5, 0, 0, "catalog=\"0\" regionid=\"3\"", true},
        {5, 0, 0, "catalog=\"2\"", false},
        {0, 0, 1, "isp=\"2\"", false},
        {0, 0, 1, "isp=\"1\"", true},
        {0, 0, 0, "isp=\"2\"", true},
        {0, 4, 1, "isp=\"2\" catalog=\"5\"", true},  // the region rule clears the provider's
    };
    for (const Case& c : cases) {
        TestTree t;
        // Set before Build, which applies the filter while it reads the elements.
        t.tree.SetCategoryValue(c.filter);
        t.settings.nRegionId = c.region;
        t.settings.nShowServer = c.showServer;
        ASSERT_TRUE(t.Build(std::string("<gamelist id=\"1\" text=\"R\"><gametype id=\"2\" text=\"G\" ") +
                            c.attributes + "/></gamelist>"));
        EXPECT_EQ(t.view.Find("G") != nullptr, c.shown)
            << "filter " << c.filter << " region " << c.region << " server " << c.showServer << " " << c.attributes;
        // Hidden only means no item; the record is there in every case.
        EXPECT_TRUE(t.tree.FindRecord(2));
    }
}

// Elements 3 and 4 are complete themselves but go with their parents, one lacking a text, the
// other an id. An empty text counts as none.
TEST(TreeFileParser, ElementWithoutTextOrIdDropsItsSubtree)
{
    TestTree t;
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\">"
                        "<grouptype id=\"2\"><gametype id=\"3\" text=\"G\"/></grouptype>"
                        "<grouptype text=\"N\"><gametype id=\"4\" text=\"H\"/></grouptype>"
                        "<grouptype id=\"5\" text=\"\"/></gamelist>"));
    EXPECT_EQ(t.Lines(), (Lines{"R"}));
    EXPECT_EQ(t.tree.Records().size(), 1u);
}

// Catalog 3 hides the group under the region filter. Game 3 has a region and stays visible, so it
// moves up to the root; game 4 has none and is hidden too.
TEST(TreeFileParser, ChildrenKeptVisibleBelowAHiddenElementGoBelowItsParent)
{
    TestTree t;
    t.tree.SetCategoryValue(kCategoryRegion);
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\">"
                        "<grouptype id=\"2\" text=\"其他\" catalog=\"3\">"
                        " <gametype id=\"3\" text=\"本地麻将\" name=\"mj\" regionid=\"7\"/>"
                        " <gametype id=\"4\" text=\"象棋\" name=\"xq\"/>"
                        "</grouptype></gamelist>"));
    EXPECT_EQ(t.Lines(), (Lines{"R", "  本地麻将"}));
}

// Here the machine has a region but no region filter is set. Area 1000 is shown as the local games
// item, and game 200, whose region is the machine's own 3, goes there instead of below its group.
TEST(TreeFileParser, RegionMachinePlacesItsGamesBelowTheLocalGames)
{
    TestTree t;
    t.settings.nRegionId = 3;
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\">"
                        "<gamearea id=\"1000\" text=\"地方\"><gametype id=\"1003\" text=\"区3\"/></gamearea>"
                        "<grouptype id=\"10\" text=\"棋牌\">"
                        " <gametype id=\"200\" text=\"麻将\" name=\"majiang\" regionid=\"3\"/>"
                        " <gametype id=\"201\" text=\"斗地主\" name=\"ddz\"/>"
                        " <gametype id=\"202\" text=\"旧图\" img=\"10\"><game id=\"9\" text=\"x\"/></gametype>"
                        "</grouptype></gamelist>",
                        {{9, 1}}));
    EXPECT_EQ(t.Lines(), (Lines{"R", "  本地游戏", "    麻将", "  棋牌", "    斗地主"}));
    EXPECT_EQ(t.tree.FindRegionItem(1000), t.view.Find("本地游戏"));
    // Game 202 with img 10 is dropped with its whole subtree: room 9 gets no record although it
    // has a count.
    EXPECT_EQ(t.tree.FindRecord(9), nullptr);
}

// With the region filter, games are sorted by region id: game 200 has regionid 3 and hangs below
// area 3, game 201 below area 4. Game 202 has no region and is not shown.
TEST(TreeFileParser, RegionFilterHangsGamesBelowTheirRegionsItem)
{
    TestTree t;
    t.tree.SetCategoryValue(kCategoryRegion);
    t.settings.nRegionId = 3;
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\">"
                        "<gamearea id=\"1000\" text=\"地方\" catalog=\"5\">"
                        " <gamearea id=\"3\" text=\"本市\"/><gamearea id=\"4\" text=\"外市\"/></gamearea>"
                        "<grouptype id=\"10\" text=\"棋牌\" catalog=\"2\">"
                        " <gametype id=\"200\" text=\"麻将\" name=\"majiang\" regionid=\"3\"/>"
                        " <gametype id=\"201\" text=\"牌九\" name=\"pj\" regionid=\"4\"/>"
                        " <gametype id=\"202\" text=\"斗地主\" name=\"ddz\"/>"
                        "</grouptype></gamelist>"));
    // The root stands for the region node; the group is hidden, its games
    // with a region go below their region.
    EXPECT_EQ(t.Lines(), (Lines{"R", "  本市", "    麻将", "  外市", "    牌九"}));
}

// Texts too long for their field are cut and the element is kept; a game key with characters that
// are not allowed drops the element and its rooms.
TEST(TreeFileParser, HostileValuesAreCutOrDropped)
{
    std::string chinese;
    for (int i = 0; i < 60; ++i)
        chinese += "中";
    const std::string longHost(100, 'h');
    // 207 characters. The page address is cut to 129 and the new user address to 63, so the same
    // text ends at different places in the two fields.
    const std::string longUrl = "http://" + std::string(200, 'u');
    TestTree t;
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\">"
                        "<gametype id=\"2\" text=\"" + chinese + "\" name=\"" + std::string(90, 'k') + "\" url=\"" +
                            longUrl + "\">"
                        " <game id=\"3\" text=\"r\" ip=\"" + longHost + "\" newuserurl=\"" + longUrl + "\"/></gametype>"
                        "<gametype id=\"4\" text=\"上级\" name=\"..\\x\"><game id=\"5\" text=\"s\"/></gametype>"
                        "<gametype id=\"6\" text=\"斜杠\" name=\"a/b\"/>"
                        "<gametype id=\"7\" text=\"分号\" name=\"a;b\"/>"
                        "<gametype id=\"8\" text=\"好\" name=\"ok\"/></gamelist>",
                        {{3, 1}, {5, 1}}));
    const stRoomInfo* game = t.tree.FindRecord(2);
    ASSERT_TRUE(game);
    // Cutting must not split a two-byte character: 39 of them take 78 bytes.
    EXPECT_EQ(std::strlen(game->szName), 78u);  // 39 characters; the 40th would not end the field
    EXPECT_EQ(std::string(game->szName), chinese.substr(0, 78));
    EXPECT_EQ(std::strlen(game->szGameKey), 63u);
    EXPECT_EQ(std::strlen(game->szUrl), 129u);
    const stRoomInfo* room = t.tree.FindRecord(3);
    ASSERT_TRUE(room);
    EXPECT_EQ(std::strlen(room->szHost), 63u);
    EXPECT_EQ(std::strlen(room->szNewUserUrl), 63u);
    // Backslash, slash and semicolon in a key each drop the game. Room 5 has a valid id, text and
    // count but goes with game 4. Keys also serve as file names, as in the icon paths, where a
    // separator would lead to another folder.
    for (int32_t dropped : {4, 5, 6, 7})
        EXPECT_EQ(t.tree.FindRecord(dropped), nullptr) << dropped;
    EXPECT_TRUE(t.tree.FindRecord(8));
}

// Without a usable root Build fails as a whole. The root must be a gamelist element with both id
// and text, and a file that is no XML at all fails in the same way.
TEST(TreeFileParser, RootNeedsItsIdAndText)
{
    for (const char* file : {"<gamelist text=\"R\"/>", "<gamelist id=\"1\"/>"}) {
        TestTree t;
        EXPECT_FALSE(t.Build(file)) << file;
    }
    TestTree t;
    EXPECT_FALSE(t.Build("<other id=\"1\" text=\"R\"/>"));
    EXPECT_FALSE(t.Build("not xml <"));
}

// The item and its record differ on purpose here: the item shows the file's text, while the record
// takes its name and address from the settings, even over the url in the file.
TEST(TreeFileParser, RootShowsTheFilesTextAndKeepsTheRegionName)
{
    TestTree t;
    t.settings.strRegionName = "本地大厅";
    t.settings.strMainUrl = "http://main.test/";
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"Lumo\" url=\"http://other.test/\"/>"));
    EXPECT_EQ(t.Lines(), (Lines{"Lumo"}));
    EXPECT_STREQ(t.tree.FindRecord(1)->szName, "本地大厅");
    EXPECT_STREQ(t.tree.FindRecord(1)->szUrl, "http://main.test/");
}

TEST(TreeFileParser, ColourOfTheItemFromTheLowBytes)
{
    TestTree t;
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\"><gametype id=\"2\" text=\"G\" R=\"255\" G=\"258\" B=\"1\"/>"
                        "<gametype id=\"3\" text=\"H\"/></gamelist>"));
    // Only the low byte of each value counts: 258 becomes 2. Red is the lowest byte, as in a
    // COLORREF, so 255, 2, 1 gives 0x0102FF. Without the attributes the colour is 0.
    EXPECT_EQ(t.Node("G")->colour, 0x0102FFu);
    EXPECT_EQ(t.Node("H")->colour, 0u);
}

}  // namespace
