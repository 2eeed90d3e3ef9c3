/*
 * Checks the passes that write the texts of a game tree's items: counting, install marks, plain
 * rewriting, expansion and the merge of a new count list. Each test builds its own TestTree, runs
 * a pass or two and compares the view's lines, in which two leading blanks stand for one level.
 * The passes work on the same records and items, so their order within a test matters: the text
 * pass shows sums that the count pass stored before it.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "hall/tree/TreeTexts.h"

namespace {

using Lines = std::vector<std::string>;

// Type 100 has three rooms, type 101 has none and group 11 holds only a link, so the passes meet a
// summed type, a type without rooms and a group without games.
const char kTree[] =
    "<gamelist id=\"1\" text=\"大厅\">"
    " <grouptype id=\"10\" text=\"棋牌\">"
    "  <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\" max_players=\"100\">"
    "   <game id=\"1001\" text=\"一区\"/><game id=\"1002\" text=\"二区\"/><game id=\"1003\" text=\"三区\"/>"
    "  </gametype>"
    "  <gametype id=\"101\" text=\"围棋\" name=\"weiqi\" img=\"3\"/>"
    " </grouptype>"
    " <grouptype id=\"11\" text=\"资讯\"><item id=\"20\" text=\"新闻\" url=\"http://news.test/\"/></grouptype>"
    "</gamelist>";

// Rooms 1001 to 1003 with 10, 0 and 5 players; 1999 is a room of the
// count list that the tree does not have.
const std::map<int32_t, int32_t> kCounts = {{1001, 10}, {1002, 0}, {1003, 5}, {1999, 30}};

// Build adds the list up to 10 + 0 + 5 + 30 = 45 and hands that over as the total. The pass
// reaches only the tree's own rooms, so count and the root's record get 15 while the root's text
// shows 45.
TEST(TreeTexts, CountPassSumsRoomsUpToTheRootWhichShowsTheListsTotal)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, kCounts));
    int32_t count = 0;
    ComputeCounts(t.tree, t.view.GetRootItem(), count);
    EXPECT_EQ(count, 15);
    EXPECT_EQ(t.Lines(), (Lines{"大厅(45人) ", "  棋牌(15人) ", "    象棋(15人) ", "      一区(10人)   ",
                                "      二区(0人)   ", "      三区(5人)   ", "    围棋", "  资讯", "    新闻"}));
    EXPECT_EQ(t.tree.FindRecord(1)->nOnline, 15);
    EXPECT_EQ(t.tree.FindRecord(100)->nOnline, 15);
    EXPECT_TRUE(t.tree.FindRecord(100)->bCounted);
    // A group with no rooms below it stays uncounted, which is why its line above has no number.
    EXPECT_FALSE(t.tree.FindRecord(11)->bCounted);
}

TEST(TreeTexts, TextPassMarksGamesToInstall)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, kCounts));
    int32_t count = 0;
    ComputeCounts(t.tree, t.view.GetRootItem(), count);
    // Type 101 has no rooms to sum, so its count is set by hand. ComputeCounts does not run again,
    // so the group and the root stay at 15 and 45.
    t.tree.FindRecord(101)->nOnline = 2;
    RefreshTexts(t.tree);
    EXPECT_EQ(t.Lines(), (Lines{"大厅(45人) ", "  棋牌(15人)   ", "    象棋(15人)   ", "      一区(10人)   ",
                                "      二区(0人)   ", "      三区(5人)   ", "    围棋(请双击安装)(2人)   ", "  资讯",
                                "    新闻"}));
    EXPECT_EQ(t.Node("围棋(请双击安装)(2人)   ")->image, IMAGE_NOT_INSTALLED);
    EXPECT_EQ(t.Node("棋牌(15人)   ")->image, IMAGE_GROUP);
}

TEST(TreeTexts, OnlineCountPackageRewritesEveryItem)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, kCounts));
    t.tree.SetOnlineCount(1002, 8);
    t.tree.SetOnlineCount(100, 23);
    t.tree.SetOnlineCount(4242, 1);  // no such record
    // Without a count pass nothing is summed upwards: type 100 shows the 23 set for it, and the
    // group above it stays at 0.
    RefreshNodeTexts(t.tree);
    EXPECT_EQ(t.Lines(), (Lines{"大厅 (0)", "  棋牌 (0)", "    象棋 (23)", "      一区 (10)", "      二区 (8)",
                                "      三区 (5)", "    围棋 (0)", "  资讯 (0)", "    新闻 (0)"}));
}

TEST(TreeTexts, ExpansionOpensTheRootAndGroupsOnly)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, kCounts));
    ExpandItems(t.tree, t.view.GetRootItem());
    // No text pass has run, so the items are still found by their bare names.
    EXPECT_TRUE(t.Node("大厅")->expanded);
    EXPECT_TRUE(t.Node("棋牌")->expanded);
    EXPECT_TRUE(t.Node("资讯")->expanded);
    EXPECT_FALSE(t.Node("象棋")->expanded);
}

TEST(TreeTexts, RegionFilterExpandsTheRegionItems)
{
    TestTree t;
    // The category and the region have to be set before Build, which hands the tree and the
    // settings to the parser.
    t.tree.SetCategoryValue(kCategoryRegion);
    t.settings.nRegionId = 3;
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\"><gamearea id=\"1000\" text=\"地方\" catalog=\"5\">"
                        "<gamearea id=\"3\" text=\"本市\"/></gamearea>"
                        "<gametype id=\"200\" text=\"麻将\" regionid=\"3\"><game id=\"7\" text=\"房\"/></gametype>"
                        "</gamelist>",
                        {{7, 1}}));
    ExpandItems(t.tree, t.view.GetRootItem());
    EXPECT_TRUE(t.Node("本市")->expanded);
    EXPECT_FALSE(t.Node("麻将")->expanded);
}

TEST(TreeTexts, RefreshAppliesTheListsCountsAndRecounts)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, kCounts));
    // The new list is merged over the earlier one: room 1001 becomes 1 while 1002 and 1003 keep 0
    // and 5, so type 100 sums to 6. The total is replaced, 45 by 12.
    t.tree.SetOnlineCountList({{1001, 1}, {100, 99}}, 12);
    ApplyOnlineCounts(t.tree);
    EXPECT_EQ(t.Lines()[0], "大厅(12人) ");
    EXPECT_EQ(t.Lines()[2], "    象棋(6人) ");  // the rooms' sum replaces the list's count
    EXPECT_EQ(t.tree.OnlineCounts().at(1003), 5);  // kept from the earlier list
}

}  // namespace
