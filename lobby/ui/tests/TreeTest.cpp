// The game tree's control: per-item colours, empty rows for items without
// data, and the skinned bars following the tree.
#include "ListsTestSupport.h"

#include "ui/controls/SkinTreeCtrl.h"

namespace {

// Runs the skinned tree inside the shared host window and checks its bars, its painted pixels and
// its colour table. SetUp makes a fresh tree for each case, then Fill adds three categories with
// their games and keeps the category handles in categoriesMade, which the cases use to expand or
// delete. Painting is checked by pumping messages first and then reading pixels from a picture of
// the tree.
class GameTree : public ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ASSERT_TRUE(host.Create(260, 240, "游戏列表"));
        font.CreatePointFont(90, "宋体");
        host.SetFont(font, FALSE);
        const RECT client = host.GetClientRect();
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_HASLINES, client, host,
                                1001));
        tree.SetScrollBarBkColor(RGB(230, 240, 255));
    }

    // Categories with games, as the game tree panel fills it.
    void Fill(int gamesPerCategory)
    {
        const char* categories[] = {"棋牌游戏", "休闲游戏", "对战游戏"};
        const char* games[] = {"斗地主", "升级", "象棋", "围棋", "麻将", "五子棋", "连连看", "跑得快"};
        for (int c = 0; c < 3; ++c) {
            // The last argument is the item's data. It must not be zero here, because a row whose
            // data is zero is painted empty.
            HTREEITEM category = tree.InsertItem(std::string(categories[c]) + " (120)", TVI_ROOT, 100 + c);
            tree.SetItemColor(category, RGB(0, 0, 0xE4));
            tree.SetItemState(category, TVIS_BOLD, TVIS_BOLD);
            for (int g = 0; g < gamesPerCategory; ++g) {
                HTREEITEM game = tree.InsertItem(std::string(games[g % 8]) + " (" + std::to_string(10 * g + c) + ")",
                                                 category, 1000 + g);
                // Colours games 0, 3, 6 and so on: with two games per category that is one
                // coloured game each.
                if (g % 3 == 0)
                    tree.SetItemColor(game, RGB(0xDB, 0x4C, 0));
            }
            categoriesMade.push_back(category);
        }
    }

    HostWindow& host = SharedHost();
    CFont font;
    CSkinTreeCtrl tree;
    std::vector<HTREEITEM> categoriesMade;
};

TEST_F(GameTree, ExpandingShowsTheVerticalBarAtOnce)
{
    Fill(6);
    tree.SyncScrollBars();
    // Three closed categories fit the window's height, so no bar is due yet.
    EXPECT_FALSE(tree.VertBar().IsWindowVisible());
    for (HTREEITEM category : categoriesMade)
        tree.Expand(category, TVE_EXPAND);
    // Expanding gives 3 + 18 = 21 rows. SyncScrollBars is not called again, so the tree itself
    // must have brought up the bar.
    EXPECT_TRUE(tree.VertBar().IsWindowVisible());
    EXPECT_FALSE(tree.HorzBar().IsWindowVisible());
    const RECT bar = tree.VertBar().GetWindowRect();
    const RECT whole = tree.GetWindowRect();
    EXPECT_EQ(bar.right, whole.right);
    EXPECT_EQ(bar.bottom - bar.top, whole.bottom - whole.top);
}

TEST_F(GameTree, BothBarsLeaveTheCornerFree)
{
    Fill(8);
    for (HTREEITEM category : categoriesMade)
        tree.Expand(category, TVE_EXPAND);
    tree.InsertItem("一个非常非常非常非常非常非常非常非常非常长的游戏名称 (1)", categoriesMade[0], 5);
    tree.SyncScrollBars();
    ASSERT_TRUE(tree.VertBar().IsWindowVisible());
    ASSERT_TRUE(tree.HorzBar().IsWindowVisible());
    const RECT vert = tree.VertBar().GetWindowRect();
    const RECT horz = tree.HorzBar().GetWindowRect();
    // Each bar ends where the other begins, which leaves the corner square to neither.
    EXPECT_EQ(vert.bottom, horz.top);
    EXPECT_EQ(horz.right, vert.left);
}

TEST_F(GameTree, PaintsColouredItemsAndEmptiesRowsWithoutData)
{
    Fill(2);
    HTREEITEM blank = tree.InsertItem("不应显示", TVI_ROOT, 0);
    for (HTREEITEM category : categoriesMade)
        tree.Expand(category, TVE_EXPAND);
    // Scrolls the first category to the top so that its text lies inside the picture read below.
    tree.SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(categoriesMade[0]));
    tree.SyncScrollBars();
    PumpMessages(150);
    const WindowPicture picture(host);
    picture.Save("game_tree.bmp");

    const WindowPicture view(tree);
    RECT row = {};
    ASSERT_TRUE(tree.GetItemRect(blank, row, FALSE));
    int marks = 0;
    // Stops 20 pixels short of the right edge, to stay off a vertical bar there.
    for (int x = row.left; x < row.right - 20; ++x)
        marks += view.Pixel(x, (row.top + row.bottom) / 2) != ::GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(marks, 0);
    RECT text = {};
    ASSERT_TRUE(tree.GetItemRect(categoriesMade[0], text, TRUE));
    int blue = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        // Counts exact matches of the category's colour; blended glyph edges do not add to it.
        for (int x = text.left; x < text.right; ++x)
            blue += view.Pixel(x, y) == RGB(0, 0, 0xE4);
    }
    EXPECT_GT(blue, 10);
}

TEST_F(GameTree, DeleteAllItemsForgetsTheColours)
{
    Fill(2);
    // Three categories plus game 0 of each.
    EXPECT_EQ(tree.ColouredItemCount(), 3u + 3u);
    // Takes the category's games with it, yet the entries of the removed items still count.
    tree.SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(categoriesMade[0]));
    EXPECT_EQ(tree.ColouredItemCount(), 6u);  // a single deletion keeps the entries
    tree.DeleteAllItems();
    EXPECT_EQ(tree.ColouredItemCount(), 0u);
    EXPECT_EQ(tree.GetNextItem(nullptr, TVGN_ROOT), nullptr);
}

}  // namespace
