#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "hall/tree/TreeClicks.h"

namespace {

// Rooms of a table game and of kind 1, an installed program (3), a partner
// client (1), a web game (2) and a page.
const char kTree[] =
    "<gamelist id=\"1\" text=\"大厅\">"
    " <grouptype id=\"10\" text=\"棋牌\">"
    "  <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\" max_players=\"100\">"
    "   <game id=\"1001\" text=\"一区\"/><game id=\"1002\" text=\"二区\"/>"
    "  </gametype>"
    "  <gametype id=\"101\" text=\"聊天\" name=\"voice\" type=\"1\" max_players=\"100\">"
    "   <game id=\"1011\" text=\"甲\"/></gametype>"
    "  <gametype id=\"102\" text=\"单机\" name=\"solo\" type=\"3\"/>"
    "  <gametype id=\"103\" text=\"伙伴\" name=\"tjpk\" type=\"1\"/>"
    "  <gametype id=\"104\" text=\"网页\" name=\"web\" type=\"2\"/>"
    " </grouptype>"
    " <page id=\"20\" text=\"新闻\" url=\"http://news/\"><page id=\"21\" text=\"今日\" url=\"http://news/1\"/></page>"
    "</gamelist>";

// Rooms missing from the online-count list are not shown.
const std::map<int32_t, int32_t> kCounts = {{1001, 0}, {1002, 0}, {1011, 0}};

TreeItem ItemOf(TestTree& t, int32_t id)
{
    TreeItem found = nullptr;
    std::function<void(TreeItem)> walk = [&](TreeItem item) {
        for (TreeItem child = t.view.GetChild(item); child && !found; child = t.view.GetNextSibling(child)) {
            const stRoomInfo* record = t.view.GetRecord(child);
            if (record && record->nId == id)
                found = child;
            else
                walk(child);
        }
    };
    walk(nullptr);
    return found;
}

TEST(TreeClicks, TheRootShowsTheHallMenuOtherRecordsTheirOwn)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, kCounts));
    EXPECT_EQ(MenuForItem(t.tree, t.view.GetRootItem()), TreeMenu::Root);
    EXPECT_EQ(MenuForItem(t.tree, ItemOf(t, 1001)), TreeMenu::Item);
    EXPECT_EQ(MenuForItem(t.tree, nullptr), TreeMenu::None);

    const struct
    {
        int16_t nodeType;
        std::vector<uint32_t> removed;
    } cases[] = {{NODE_ROOM, {kTreeDownloadLatest}},
                 {NODE_GAME, {kTreeEnterGame}},
                 {NODE_GROUP, {kTreeEnterGame, kTreeDownloadLatest}},
                 {NODE_PAGE, {kTreeEnterGame, kTreeDownloadLatest}}};
    for (const auto& c : cases)
        EXPECT_EQ(CommandsRemovedFor(c.nodeType), c.removed) << c.nodeType;
}

TEST(TreeClicks, DoubleClickTargets)
{
    const struct
    {
        int32_t clicked;
        bool dbclkEnter;
        int32_t opened;  // 0: nothing opens
    } cases[] = {
        {1001, false, 1001},  // a table room
        {1011, false, 1011},  // a chat room opens although its kind is 1
        {102, false, 102},    // an installed program starts at once
        {102, true, 102},
        {103, false, 103},    // a partner client too
        {101, false, 101},    // kind 1 is a partner client
        {104, false, 0},      // a game of another kind: ignored
        {100, false, 100},    // a table game without the choice
        {100, true, 1002},    // ... and with it: its first room with a free place
        {20, false, 20},      // a page
    };
    for (const auto& c : cases) {
        TestTree t;
        ASSERT_TRUE(t.Build(kTree, {{1001, 100}, {1002, 3}, {1011, 0}}));
        const stRoomInfo* target = DoubleClickTarget(t.tree, ItemOf(t, c.clicked), c.dbclkEnter);
        EXPECT_EQ(target ? target->nId : 0, c.opened) << c.clicked << " " << c.dbclkEnter;
    }
    TestTree full;
    ASSERT_TRUE(full.Build(kTree, {{1001, 100}, {1002, 100}}));
    EXPECT_EQ(DoubleClickTarget(full.tree, ItemOf(full, 100), true)->nId, 100);  // no free room: the game itself
}

TEST(TreeClicks, EnterGameTakesAPagesFirstChild)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, kCounts));
    EXPECT_EQ(EnterGameTarget(t.tree, ItemOf(t, 1001))->nId, 1001);
    EXPECT_EQ(EnterGameTarget(t.tree, ItemOf(t, 20))->nId, 21);
    EXPECT_EQ(EnterGameTarget(t.tree, ItemOf(t, 21)), nullptr);  // a page without children
    EXPECT_EQ(EnterGameTarget(t.tree, nullptr), nullptr);
}

}  // namespace
