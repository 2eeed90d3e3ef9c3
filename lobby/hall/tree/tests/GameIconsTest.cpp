#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "hall/tree/GameIcons.h"
#include "hall/tree/TreeTexts.h"

namespace {

const char kTree[] =
    "<gamelist id=\"1\" text=\"大厅\">"
    " <grouptype id=\"10\" text=\"棋牌\" name=\"grp\">"
    "  <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\"><game id=\"1001\" text=\"一区\"/></gametype>"
    "  <gametype id=\"101\" text=\"新象棋\" name=\"xiangqi\"/>"
    "  <gametype id=\"102\" text=\"围棋\" name=\"WeiQi\"/>"
    "  <gametype id=\"103\" text=\"五子棋\" name=\"wzq\"/>"
    " </grouptype>"
    "</gamelist>";

TEST(GameIcons, SharedMissingIconIsFetchedOnceAndChangesEveryItem)
{
    TestTree t;
    ASSERT_TRUE(t.Build(kTree, {{1001, 4}}));
    std::vector<std::string> asked;
    CIconFetchList fetches;
    AssignGameIcons(t.tree, 0,
                    [&asked](const std::string& name) {
                        asked.push_back(name);
                        return name == "wzq" ? 7 : 0;
                    },
                    &fetches);
    EXPECT_EQ(fetches.Names(), (std::vector<std::string>{"xiangqi", "weiqi"}));
    EXPECT_EQ(t.tree.FindRecord(103)->nImage, 7);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "grp"), 0);  // a group has no icon

    // The icon arrives: the three records of the game (two games and the
    // room below one) take it and show it after the text pass.
    SetGameIcon(t.tree, "xiangqi", 9);
    RefreshTexts(t.tree);
    for (const char* text : {"象棋", "新象棋", "一区(4人)   "})
        EXPECT_EQ(t.Node(text)->image, 9) << text;
    EXPECT_TRUE(t.tree.FindRecord(100)->bOwnIcon);

    // The queued name is in lower case: a key with capitals does not match.
    SetGameIcon(t.tree, "weiqi", 9);
    EXPECT_EQ(t.tree.FindRecord(102)->nImage, 0);
    SetGameIcon(t.tree, "WeiQi", IMAGE_NOT_INSTALLED);
    EXPECT_FALSE(t.tree.FindRecord(102)->bOwnIcon);
}

TEST(GameIcons, RegionNodesAreNamedByTheirIds)
{
    TestTree t;
    t.settings.nRegionId = 1003;
    t.tree.SetCategoryValue(kCategoryRegion);  // keeps the region node's children in the tree
    ASSERT_TRUE(t.Build("<gamelist id=\"0\" text=\"大厅\">"
                        "<gamearea id=\"1000\" text=\"地方\" catalog=\"5\">"
                        " <gametype id=\"1003\" text=\"本市\" name=\"city\"/></gamearea></gamelist>"));
    std::vector<std::string> asked;
    AssignGameIcons(t.tree, 1003, [&asked](const std::string& name) {
        asked.push_back(name);
        return 0;
    }, nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"1003", "1003"}));  // the root and the region's child
    EXPECT_STREQ(t.tree.FindRecord(0)->szGameKey, "1003");
}

TEST(GameIcons, IconNamesStayInsideTheIconFolder)
{
    struct Case
    {
        const char* name;
        bool plain;
    } cases[] = {{"xiangqi", true}, {"a.b", true}, {"a..b", false}, {"a\\b", false}, {"a/b", false}, {"c:x", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainIconName(c.name), c.plain) << c.name;

    CIconFetchList list;
    for (const char* name : {" XiangQi ", "xiangqi", "", "wzq"})
        list.Queue(name);
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"xiangqi", "wzq"}));
}

}  // namespace
