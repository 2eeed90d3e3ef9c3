/*
 * Checks the searches over a loaded tree: the path of a node, a game by its key, and the room to
 * enter. Each test builds the same small tree with its own online counts, since it is the free
 * places, maximum less online, that decide which room is found. The searches return records of the
 * tree, or null when nothing fits.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "hall/tree/TreeLookups.h"

namespace {

const char kTree[] =
    "<gamelist id=\"1\" text=\"大厅\">"
    " <grouptype id=\"10\" text=\"棋牌\">"
    "  <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\" max_players=\"100\">"
    "   <game id=\"1001\" text=\"一区\"/><game id=\"1002\" text=\"二区\"/>"
    "  </gametype>"
    "  <gametype id=\"101\" text=\"围棋\" name=\"weiqi\" max_players=\"100\"><game id=\"1011\" text=\"甲\"/></gametype>"
    " </grouptype>"
    "</gamelist>";

TEST(TreeLookups, NodePathRunsUpToTheGame)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 100}, {1002, 40}, {1011, 95}}));
    // Starts with old text to show that the path is replaced, and emptied when there is no game on
    // the way up.
    std::string path = "old";
    EXPECT_EQ(GetNodePath(t.tree, *t.tree.FindRecord(1002), path), "象棋");
    EXPECT_EQ(path, "象棋 > 二区");

    for (int32_t id : {1, 10}) {  // the top-level item, a group above every game
        path = "old";
        EXPECT_EQ(GetNodePath(t.tree, *t.tree.FindRecord(id), path), "") << id;
        EXPECT_EQ(path, "") << id;
    }
    stRoomInfo orphan;
    // No record has this id, so the walk up ends without a game and both texts come back empty.
    orphan.nParentId = 4242;
    SetRoomText(orphan.szName, "孤");
    EXPECT_EQ(GetNodePath(t.tree, orphan, path), "");
    EXPECT_EQ(path, "");
}

TEST(TreeLookups, OpenByKeyWantsMoreThanTenFreePlaces)
{
    struct Case
    {
        int32_t online;
        // Of 100 places, 90 online leave ten, which is not enough; 89 leave eleven and the room is
        // found.
        bool found;
    } cases[] = {{95, false}, {90, false}, {89, true}, {0, true}};
    for (const Case& c : cases) {
        TestTree t;
        ASSERT_TRUE(t.Build(kTree, {{1001, 100}, {1002, 100}, {1011, c.online}}));
        const stRoomInfo* room = FindGameByKey(t.tree, "weiqi");
        EXPECT_EQ(room != nullptr, c.found) << c.online;
        if (room) {
            EXPECT_EQ(room->nId, 1011);
        }
    }
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 100}, {1002, 100}, {1011, 0}}));
    // Keys are compared with their case.
    EXPECT_EQ(FindGameByKey(t.tree, "Weiqi"), nullptr);
    EXPECT_EQ(FindGameByKey(t.tree, "nothing"), nullptr);
}

TEST(TreeLookups, EnterLastRoomElseTheFirstWithAFreePlace)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 100}, {1002, 40}, {1011, 95}}));
    TreeItem game = t.view.Find("象棋");
    EXPECT_EQ(PickRoomToEnter(t.tree, game, 1001)->nId, 1001);  // full, still the last room
    EXPECT_EQ(PickRoomToEnter(t.tree, game, 0)->nId, 1002);
    EXPECT_EQ(PickRoomToEnter(t.tree, game, 4242)->nId, 1002);  // the last room is gone
    EXPECT_EQ(PickRoomToEnter(t.tree, t.view.Find("一区"), 0), nullptr);  // not a game
    // Changes the record directly: the search reads the counts when called, so no refresh is
    // needed.
    t.tree.FindRecord(1002)->nOnline = 100;
    EXPECT_EQ(PickRoomToEnter(t.tree, game, 0), nullptr);
}

// Only mode 1 gives a key. Leading blanks are cut off, and a key of blanks alone becomes empty, so
// nothing is opened.
TEST(TreeLookups, StartBlockOfModeOneOpensItsGameAfterTheLoad)
{
    struct Case
    {
        int32_t mode;
        const char* key;
        const char* open;
    } cases[] = {{1, "  weiqi", "weiqi"}, {1, "   ", ""}, {0, "weiqi", ""}, {2, "weiqi", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(GameKeyToOpenAfterLoad(c.mode, c.key), c.open) << c.mode << "[" << c.key << "]";

    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 100}, {1002, 40}, {1011, 3}}));
    const stRoomInfo* room = FindGameByKey(t.tree, GameKeyToOpenAfterLoad(1, " weiqi"));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->nId, 1011);
}

TEST(TreeLookups, FreeRoomInTreeOrder)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 100}, {1002, 100}, {1011, 3}}));
    // Goes down through the first game, where both rooms are full, and on to the next one. Started
    // at that first game, the search stays below it and finds nothing.
    EXPECT_EQ(FindFreeRoom(t.tree, t.view.GetRootItem())->nId, 1011);
    EXPECT_EQ(FindFreeRoom(t.tree, t.view.Find("象棋")), nullptr);
}

}  // namespace
