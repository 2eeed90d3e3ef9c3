/*
 * Checks the group of the player's own games that BuildMyGames puts first below the root. Each
 * test builds a tree from XML and online counts, passes game keys in and compares the indented
 * lines of the result. The group's items share their records with the originals, so a count set on
 * a record reaches both places at the next text refresh.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "hall/tree/MyGames.h"
#include "hall/tree/TreeTexts.h"
#include "store/GameLists.h"

namespace {

using Lines = std::vector<std::string>;

// Key "a" belongs to two games, 100 and 104. The group takes the first in tree order, 100,
// together with its room.
const char kTree[] =
    "<gamelist id=\"1\" text=\"大厅\">"
    " <grouptype id=\"10\" text=\"棋牌\">"
    "  <gametype id=\"100\" text=\"A棋\" name=\"a\"><game id=\"1001\" text=\"A房\"/></gametype>"
    "  <gametype id=\"101\" text=\"B棋\" name=\"b\"/>"
    "  <gametype id=\"102\" text=\"C棋\" name=\"c\"/>"
    "  <gametype id=\"103\" text=\"D棋\" name=\"d\"/>"
    " </grouptype>"
    " <gametype id=\"104\" text=\"A又\" name=\"a\"/>"
    "</gamelist>";

// Added as a, b and c, d, the games come out as b, a, d, c: each list is turned round, favourites
// before recent ones.
std::vector<std::string> Games()
{
    CGameLists lists;
    lists.AddFavourite("a");
    lists.AddFavourite("b");
    lists.AddRecent("c");
    lists.AddRecent("d");
    return lists.All();
}

TEST(MyGames, FavouritesLastAddedFirstThenRecentNewestFirst)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 2}}));
    BuildMyGames(t.tree, Games(), false);
    EXPECT_EQ(t.Lines(), (Lines{"大厅", "  我的游戏", "    B棋", "    A棋", "      A房", "    D棋", "    C棋", "  棋牌",
                                "    A棋", "      A房", "    B棋", "    C棋", "    D棋", "  A又"}));
    const auto* group = t.Node("我的游戏");
    EXPECT_TRUE(group->expanded);
    EXPECT_EQ(group->image, IMAGE_MY_GAMES);
    EXPECT_EQ(group->record, t.tree.FindRecord(kMyGamesId));
    EXPECT_EQ(group->children[1]->record, t.tree.FindRecord(100));  // the same record, not a copy
    EXPECT_EQ(group->children[1]->children[0]->record, t.tree.FindRecord(1001));
}

// The online-count package's texts: the group shows the sum of its games'
// counts, as every other container shows its own.
TEST(MyGames, TheGroupCountsItsGamesAfterAnOnlineCountPackage)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 2}}));
    BuildMyGames(t.tree, {"a", "b", "d"}, false);
    t.tree.SetOnlineCount(100, 6);
    t.tree.SetOnlineCount(101, 12);
    t.tree.SetOnlineCount(103, 3);
    RefreshNodeTexts(t.tree);
    // 6 + 12 + 3 = 21. With game 101 down to 2, the second refresh gives 6 + 2 + 3 = 11, so the
    // sum is made afresh each time.
    EXPECT_EQ("  我的游戏 (21)", t.Lines()[1]);
    t.tree.SetOnlineCount(101, 2);
    RefreshNodeTexts(t.tree);
    EXPECT_EQ("  我的游戏 (11)", t.Lines()[1]);
}

// The last argument removes all the rest of the tree except the root above the group.
TEST(MyGames, OnlyMyGamesKeepsTheGroupAlone)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 2}}));
    BuildMyGames(t.tree, {"b"}, true);
    EXPECT_EQ(t.Lines(), (Lines{"大厅", "  我的游戏", "    B棋"}));
}

TEST(MyGames, OnlyMyGamesWithoutAnyClearsTheTree)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 2}}));
    // No game has the key "zz", so the group would be empty; in this mode the records go along
    // with the items.
    BuildMyGames(t.tree, {"zz"}, true);
    EXPECT_TRUE(t.Lines().empty());
    EXPECT_TRUE(t.tree.Records().empty());

    TestTree all;
    ASSERT_TRUE(all.Build(kTree, {{1001, 2}}));
    BuildMyGames(all.tree, {}, false);
    // All eight items of the file and no group: an empty list adds none in the normal mode.
    EXPECT_EQ(all.Lines().size(), 8u);  // untouched
}

}  // namespace

namespace {

TEST(MyGames, RootIsNeverCopiedIntoItself)
{
    // A repeated id of the root hands the root's record a game key.
    TestTree t;
    // The game's item shares the root's record, so both carry key "x". Copying the root would take
    // in the very group being filled; the group gets the childless game item instead, shown as
    // "R".
    ASSERT_TRUE(t.Build("<gamelist id=\"1\" text=\"R\"><gametype id=\"1\" text=\"X\" name=\"x\"/></gamelist>"));
    ASSERT_STREQ(t.tree.FindRecord(1)->szGameKey, "x");
    BuildMyGames(t.tree, {"x"}, false);
    EXPECT_EQ(t.Lines(), (std::vector<std::string>{"R", "  我的游戏", "    R", "  R"}));
}

}  // namespace
