/*
 * Runs the whole game-list load without network or files and compares the resulting tree, line by
 * line, with the expected texts. FakeSource stands between the load and the outside: its flags and
 * strings decide what succeeds, and its counters record what was asked for. It writes count lists
 * straight into the same CGameTree that the load fills, so a source and its tree belong together.
 * A fetched tree text first becomes the local text, and the document is then parsed from there, as
 * two separate steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TreeTestSupport.h"
#include "hall/tree/GameListLoad.h"
#include "store/GameLists.h"

namespace {

using Lines = std::vector<std::string>;

// The two groups differ in catalog so that a category filter can keep one and drop the other,
// while game 120 has no catalog and stays under both kinds of filter. The rooms carry no capacity
// of their own and take it from the game above them.
const char kTree[] =
    "<gamelist id=\"1\" text=\"大厅\" mycode=\"7\">"
    " <grouptype id=\"10\" text=\"棋牌\" catalog=\"2\">"
    "  <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\" max_players=\"100\">"
    "   <game id=\"1001\" text=\"一区\"/><game id=\"1002\" text=\"二区\"/>"
    "  </gametype>"
    " </grouptype>"
    " <grouptype id=\"11\" text=\"休闲\" catalog=\"3\">"
    "  <gametype id=\"110\" text=\"连连看\" name=\"llk\" max_players=\"50\"><game id=\"1101\" text=\"甲\"/></gametype>"
    " </grouptype>"
    " <gametype id=\"120\" text=\"围棋\" name=\"weiqi\" img=\"3\"/>"
    "</gamelist>";

// The lobby around a load: web and local files as flags and texts, the
// calls it receives counted.
class FakeSource : public IGameListSource
{
public:
    explicit FakeSource(CGameTree& tree) : m_tree(tree) {}

    CGameTree& m_tree;
    bool webCounts = true;
    bool localCounts = true;
    // The id 9999 has no element in the tree, so it adds to the list's total only: the rooms hold
    // 10 + 5 + 2 = 17 players, but the root shows 20.
    std::map<int32_t, int32_t> counts = {{1001, 10}, {1002, 5}, {1101, 2}, {9999, 3}};
    bool due = false;
    std::string webTree = kTree;   // what a fetch delivers
    std::string localTree = kTree; // empty: no local file
    bool canCreate = true;
    std::vector<std::string> games;
    stTreeSettings settings;

    std::vector<bool> countLoads;  // localOnly of each call
    int treeFetches = 0;
    int registrations = 0;
    int hintsHidden = 0;
    int iconPreparations = 0;

    bool DownloadGameList(bool localOnly) override
    {
        countLoads.push_back(localOnly);
        // Each kind of load has its own flag, so a test can fail the web and let the local list
        // serve. On failure the tree keeps the count list it had.
        if (!(localOnly ? localCounts : webCounts))
            return false;
        int32_t total = 0;
        for (const auto& entry : counts)
            total += entry.second;
        m_tree.SetOnlineCountList(counts, total);
        return true;
    }
    bool TreeFileDue() override { return due; }
    bool DownloadTreeFile(int32_t& errorSum, int32_t& secondCode) override
    {
        ++treeFetches;
        // Only the XML form is checked here. A well-formed text with the wrong root still replaces
        // the local one and fails later in the load, while a malformed one leaves the local text
        // as it was.
        CTinyTreeFile check;
        if (!check.Parse(webTree)) {
            errorSum += 1000000;  // not XML
            secondCode = 0;
            return false;
        }
        localTree = webTree;
        return true;
    }
    void RegisterWebStartIfMissing() override { ++registrations; }
    bool CreateTreeDocument() override { return canCreate; }
    bool LoadTreeDocument() override { return !localTree.empty() && m_document.Parse(localTree); }
    const ITreeFileElement* TreeRoot() override
    {
        // Kept in a member because the caller gets a bare pointer, which stays valid only until
        // the next call replaces the root.
        m_root = m_document.Root();
        return m_root.get();
    }
    stTreeSettings TreeSettings() override { return settings; }
    std::vector<std::string> MyGamesList() override { return games; }
    void HideWaitingHint() override { ++hintsHidden; }
    void AssignGameIcons() override {}
    void PrepareIconRecords() override { ++iconPreparations; }
    void SyncScrollBars() override {}

private:
    CTinyTreeFile m_document;
    std::unique_ptr<ITreeFileElement> m_root;
};

struct LoadTest : ::testing::Test
{
    // The order of these members matters: the tree is built on the view and the source on the
    // tree, and members are constructed as declared.
    CMemoryTreeView view;
    CGameTree tree{view};
    FakeSource source{tree};
    // Both codes start at -1, so a test that expects 0 also proves that the load sets them.
    int32_t errorSum = -1;
    int32_t secondCode = -1;

    bool Load(bool reload) { return LoadGameList(tree, source, reload, errorSum, secondCode); }
};

TEST_F(LoadTest, LoginLoadShowsCountsAndMyGames)
{
    source.games = {"llk"};
    ASSERT_TRUE(Load(false));
    // The game in the user's list appears twice, with its room, yet its 2 players do not raise the
    // root's number, which is the list's total. The item of the user's games has no number because
    // it is built after the count pass. The last, empty entry is the blank line that ends the
    // tree.
    EXPECT_EQ(view.Lines(),
              (Lines{"大厅(20人) ", "  我的游戏", "    连连看(2人)   ", "      甲(2人)   ", "  棋牌(15人)   ",
                     "    象棋(15人)   ", "      一区(10人)   ", "      二区(5人)   ", "  休闲(2人)   ",
                     "    连连看(2人)   ", "      甲(2人)   ", "  围棋(请双击安装)(0人)   ", ""}));
    EXPECT_EQ(source.countLoads, (std::vector<bool>{false}));
    EXPECT_EQ(source.treeFetches, 0);
    EXPECT_EQ(source.iconPreparations, 1);
    EXPECT_EQ(errorSum, 0);
    EXPECT_EQ(secondCode, 0);
}

TEST_F(LoadTest, DueTreeIsFetchedAndTheWebStartChecked)
{
    source.due = true;
    // Without a local text the load can succeed only through the fetched one.
    source.localTree.clear();
    ASSERT_TRUE(Load(false));
    EXPECT_EQ(source.treeFetches, 1);
    EXPECT_EQ(source.registrations, 1);
}

TEST_F(LoadTest, UnchangedTreeFetchesNothing)
{
    ASSERT_TRUE(Load(false));
    EXPECT_EQ(source.treeFetches, 0);
    EXPECT_EQ(source.registrations, 0);

    struct Case
    {
        bool exists;
        const char* fileCode;
        const char* loginCode;
        bool school;
        // The expected answer: a file is due when it is missing, when its code differs from the
        // login's, or in school mode even though the codes agree.
        bool due;
    } cases[] = {
        {true, "7", "7", false, false},
        {false, "", "7", false, true},
        {true, "6", "7", false, true},
        {true, "7", "7", true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedTreeFile(c.exists, c.fileCode, c.loginCode, c.school), c.due) << c.fileCode << c.exists;
}

TEST_F(LoadTest, TreeThatIsNotXmlFailsEveryAttemptWithItsTerms)
{
    source.due = true;
    source.localTree.clear();
    source.webTree = "<gamelist id=";
    for (int attempt = 0; attempt < 5; ++attempt) {
        EXPECT_FALSE(Load(false));
        // The sum starts afresh with each load, so the fifth call reports the same value as the
        // first and not five times as much.
        EXPECT_EQ(errorSum, 9000010);  // eight failed fetches, 10, one more failed fetch
        EXPECT_EQ(secondCode, 0);
    }
    EXPECT_EQ(source.treeFetches, 5 * 9);
}

TEST(GameListLoad, TheLoginLoadTriesFiveTimesPausingAfterEach)
{
    struct Case
    {
        const char* what;
        std::function<void(FakeSource&)> arrange;
        // Pauses are counted from 1, so 0 matches none of them and stands for never.
        int countsBackAfterPause;  // 0: never
        int timeUpAfterPause;      // the step's time runs out with this pause; 0: never
        bool loaded;
        int pauses;
        int32_t sum;
    } cases[] = {
        {"first attempt", [](FakeSource&) {}, 0, 0, true, 1, 0},
        {"counts back after two", [](FakeSource& s) { s.webCounts = s.localCounts = false; }, 2, 0, true, 3, 0},
        {"time up after two", [](FakeSource& s) { s.webCounts = s.localCounts = false; }, 0, 2, false, 2, 1},
        {"time up with the success", [](FakeSource&) {}, 0, 1, true, 1, 0},
        {"tree not XML",
         [](FakeSource& s) {
             s.due = true;
             s.localTree.clear();
             s.webTree = "<gamelist id=";
         },
         0, 0, false, 5, 9000010},
    };
    for (const Case& c : cases) {
        CMemoryTreeView view;
        CGameTree tree(view);
        FakeSource source(tree);
        c.arrange(source);
        int pauses = 0;
        int32_t errorSum = -1, secondCode = -1;
        const bool loaded = LoadGameListWithRetry(tree, source, errorSum, secondCode, [&] {
            if (++pauses == c.countsBackAfterPause)
                source.webCounts = true;
            // False tells the retry loop that no time is left, which ends it after this pause.
            return pauses != c.timeUpAfterPause;
        });
        EXPECT_EQ(loaded, c.loaded) << c.what;
        EXPECT_EQ(pauses, c.pauses) << c.what;
        EXPECT_EQ(errorSum, c.sum) << c.what;
        EXPECT_EQ(secondCode, 0) << c.what;
        // A success leaves one tree, not one per attempt.
        const Lines lines = view.Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "  棋牌(15人)   "), c.loaded ? 1 : 0) << c.what;
    }
}

TEST(GameListLoad, FailuresAddTheirTerms)
{
    struct Case
    {
        const char* what;
        std::function<void(FakeSource&)> arrange;
        int32_t sum;
        int hints;
    } cases[] = {
        {"no counts", [](FakeSource& s) { s.webCounts = s.localCounts = false; }, 1, 0},
        {"no reader", [](FakeSource& s) { s.canCreate = false; }, 100, 0},
        {"other root", [](FakeSource& s) { s.localTree = "<tree id=\"1\" text=\"x\"/>"; }, 10000, 0},
        {"root without id", [](FakeSource& s) { s.localTree = "<gamelist text=\"x\"/>"; }, 100000, 1},
        {"local file unreadable, fetched again",
         [](FakeSource& s) {
             s.localTree = "<gamelist";
             s.webTree = "<tree/>";
         },
         10000, 0},
    };
    for (const Case& c : cases) {
        CMemoryTreeView view;
        CGameTree tree(view);
        FakeSource source(tree);
        c.arrange(source);
        int32_t errorSum = 0;
        int32_t secondCode = 0;
        EXPECT_FALSE(LoadGameList(tree, source, false, errorSum, secondCode)) << c.what;
        EXPECT_EQ(errorSum, c.sum) << c.what;
        EXPECT_EQ(source.hintsHidden, c.hints) << c.what;
    }
}

TEST_F(LoadTest, LocalCountListServesWhenTheWebFails)
{
    source.webCounts = false;
    ASSERT_TRUE(Load(false));
    // The web is asked first, and the local list only after it has failed.
    EXPECT_EQ(source.countLoads, (std::vector<bool>{false, true}));
}

TEST_F(LoadTest, CategoryRebuildsFromLocalFilesOnly)
{
    ASSERT_TRUE(Load(false));
    source.countLoads.clear();
    source.due = true;  // a reload never fetches the tree

    EXPECT_TRUE(SetCategory(tree, source, 2, true));  // "棋牌": catalog 2 and 0
    // The root still reads 20 although only 15 players are in the rooms left, because the filter
    // does not change the list's total.
    EXPECT_EQ(view.Lines(), (Lines{"大厅(20人) ", "  棋牌(15人)   ", "    象棋(15人)   ", "      一区(10人)   ",
                                   "      二区(5人)   ", "  围棋(请双击安装)(0人)   ", ""}));
    EXPECT_EQ(source.countLoads, (std::vector<bool>{true}));
    EXPECT_EQ(source.treeFetches, 0);
    EXPECT_EQ(source.iconPreparations, 1);

    // Choosing the current category again returns false and loads nothing, so the tree stays as it
    // is.
    EXPECT_FALSE(SetCategory(tree, source, 2, true));  // the same category again
    EXPECT_EQ(source.countLoads.size(), 1u);
    EXPECT_EQ(view.Lines().size(), 7u);

    EXPECT_FALSE(SetCategory(tree, source, 3, false));  // logged out: left empty
    EXPECT_TRUE(view.Lines().empty());
}

TEST_F(LoadTest, RegionCategoryPutsTheMachinesRegionFirst)
{
    source.settings.nRegionId = 30;
    source.localTree = "<gamelist id=\"1\" text=\"R\">"
                       "<gamearea id=\"1000\" text=\"地方\" catalog=\"5\">"
                       " <gamearea id=\"40\" text=\"丁\"/><gamearea id=\"20\" text=\"乙\"/>"
                       " <gamearea id=\"30\" text=\"丙\"/><gamearea id=\"10\" text=\"甲\"/>"
                       "</gamearea></gamelist>";
    ASSERT_TRUE(Load(false));
    ASSERT_TRUE(SetCategory(tree, source, kCategoryRegion, true));
    // The machine's region 30 comes first and the others follow by ascending id, 10, 20, 40,
    // whatever their order in the file. Element 1000 has no line of its own; its children hang
    // directly below the root. No number is shown since the count list names none of these ids.
    EXPECT_EQ(view.Lines(), (Lines{"R", "  丙", "  甲", "  乙", "  丁", ""}));
    EXPECT_TRUE(CMemoryTreeView::NodeOf(view.Find("丙"))->expanded);  // the region's items open
}

TEST_F(LoadTest, MyGamesCategoryWithoutAnyLeavesTheBlankLine)
{
    ASSERT_TRUE(Load(false));
    EXPECT_TRUE(SetCategory(tree, source, kCategoryMyGames, true));
    // With no games to show, not even the root item remains.
    EXPECT_EQ(view.Lines(), (Lines{""}));

    source.games = {"xiangqi"};
    // Moves the stored category away first; otherwise the next call would see the same category
    // and rebuild nothing.
    tree.SetCategoryValue(0);
    EXPECT_TRUE(SetCategory(tree, source, kCategoryMyGames, true));
    EXPECT_EQ(view.Lines(), (Lines{"大厅(20人) ", "  我的游戏", "    象棋(15人)   ", "      一区(10人)   ",
                                   "      二区(5人)   ", ""}));
}

TEST_F(LoadTest, ThirtiethTickRefreshesTheCounts)
{
    ASSERT_TRUE(Load(false));
    source.countLoads.clear();
    // Room 1002 is missing from the new list and keeps its 5 players, so its game shows 1 + 5 = 6
    // while the root shows the new total, 1.
    source.counts = {{1001, 1}};
    CCountRefreshTicker ticker;
    for (int tick = 1; tick <= 60; ++tick) {
        if (ticker.Tick())
            RefreshOnlineCounts(tree, source);
        if (tick == 29) {
            EXPECT_TRUE(source.countLoads.empty());
        }
        if (tick == 30) {
            EXPECT_EQ(source.countLoads, (std::vector<bool>{false}));
            EXPECT_EQ(view.Lines()[0], "大厅(1人) ");
            // One trailing space instead of three: the refresh ends with the count pass, and no
            // text pass rewrites the line.
            EXPECT_EQ(view.Lines()[2], "    象棋(6人) ");
        }
    }
    // Ticks 30 and 60 each load once, so the ticker starts counting again after it fires.
    EXPECT_EQ(source.countLoads.size(), 2u);

    CCountRefreshTicker shortPeriod(2);
    EXPECT_FALSE(shortPeriod.Tick());
    EXPECT_TRUE(shortPeriod.Tick());
}

TEST_F(LoadTest, FavouriteOfARoomRebuildsWithItsGameInMyGames)
{
    CGameLists lists;
    ASSERT_TRUE(Load(false));
    const auto addFavourite = [&](const std::string& game) {
        const bool changed = lists.AddFavourite(game);
        // The rebuild asks the source for the user's games, so the changed list has to reach it
        // before this returns.
        source.games = lists.All();
        return changed;
    };
    EXPECT_FALSE(ChangeMyGames(tree, source, tree.FindRecord(10), addFavourite));  // a group
    // A room stands for its game: 1101 adds the game 110, which is why adding 110 itself
    // afterwards changes nothing.
    EXPECT_TRUE(ChangeMyGames(tree, source, tree.FindRecord(1101), addFavourite));
    EXPECT_EQ(view.Lines()[1], "  我的游戏");
    EXPECT_EQ(view.Lines()[2], "    连连看(2人)   ");
    EXPECT_FALSE(ChangeMyGames(tree, source, tree.FindRecord(110), addFavourite));  // already one
    // One web load at login and one local load for the change that took effect; the two refused
    // calls load nothing.
    EXPECT_EQ(source.countLoads, (std::vector<bool>{false, true}));
}

TEST(TreeFileNames, SchoolModeLoadsTheSchoolTree)
{
    // Only the value 1 selects the school tree; 2 gets the ordinary file, just as 0 does.
    EXPECT_EQ(TreeFileName(1), "schooltree.xml");
    EXPECT_EQ(TreeFileName(0), "gametree.xml");
    EXPECT_EQ(TreeFileName(2), "gametree.xml");
}

}  // namespace
