// Level titles: the order of the rows, the look-up at the bounds and the
// package form.
#include <gtest/gtest.h>

#include "CatalogueFiles.h"
#include "store/LevelList.h"
#include "PackageBytes.h"

namespace {

// The names come out in the order the list stores its rows, so one comparison checks both the
// sorting and which rows were taken.
std::vector<std::string> NamesOf(const CLevelList& levels)
{
    std::vector<std::string> names;
    for (const stLevelInfo& row : levels.Rows())
        names.push_back(row.name);
    return names;
}

using Names = std::vector<std::string>;

} // namespace

TEST(LevelList, RowsSortByBoundKeepingFileOrderForEqualBounds)
{
    CLevelList levels;
    ASSERT_TRUE(levels.Load(WriteCatalogue("rank.xml", "<?xml version=\"1.0\" encoding=\"gb2312\"?>"
                                                       "<ranks><rank max_score=\"100\" name=\"A\"/><other/>"
                                                       "<rank max_score=\"50\" name=\"B\"/>"
                                                       "<rank max_score=\"100\" name=\"C\"/></ranks>")));
    // Sorting is by max_score and stable: B (50) comes first, then A before C, because both have
    // 100 and A stands first in the file. The element other is passed over without failing the
    // load.
    EXPECT_EQ((Names{"B", "A", "C"}), NamesOf(levels));
    struct Case
    {
        int32_t score;
        // A bound is exclusive: the title is that of the first row whose max_score is greater than
        // the score. 49 is below 50 and gives B, 50 is not and gives A. From 100 up no bound is
        // greater, so the last row, C, answers.
        const char* title;
    } cases[] = {{-5, "B"}, {49, "B"}, {50, "A"}, {99, "A"}, {100, "C"}, {1000, "C"}};
    for (const Case& c : cases)
        EXPECT_EQ(c.title, levels.GetTitle(c.score)) << c.score;
}

TEST(LevelList, RowWithoutBoundNamesEveryScoreFromTheHighestBoundUp)
{
    // A missing max_score and an empty one must read alike, as the highest int32. The row stands
    // first in the file, so only the sorting can put it last.
    for (const char* bound : {"", " max_score=\"\""}) {
        CLevelList levels;
        std::string file = std::string("<r><rank") + bound + " name=\"大师\"/><rank max_score=\"10\" name=\"新手\"/></r>";
        ASSERT_TRUE(levels.Load(WriteCatalogue("rank-open.xml", file.c_str())));
        EXPECT_EQ((Names{"新手", "大师"}), NamesOf(levels));
        EXPECT_EQ(INT32_MAX, levels.Rows()[1].max_score);
        EXPECT_EQ("大师", levels.GetTitle(10));
        // INT32_MAX is not below the bound INT32_MAX, so this title comes from the fall-back to
        // the last row.
        EXPECT_EQ("大师", levels.GetTitle(INT32_MAX));
    }
}

TEST(LevelList, FailedLoadsKeepWhatTheyShould)
{
    CLevelList levels;
    // With no rows the look-up still gives a title, the default one.
    EXPECT_EQ("普通", levels.GetTitle(0));
    std::string good = WriteCatalogue("rank-good.xml", "<r><rank max_score=\"5\" name=\"X\"/></r>");
    ASSERT_TRUE(levels.Load(good));
    // No file, an empty file or no root: the former rows stay.
    for (const char* bytes : {static_cast<const char*>(nullptr), "", "<r><rank name=\"Y\"/>"}) {
        EXPECT_FALSE(levels.Load(WriteCatalogue("rank-bad.xml", bytes)));
        EXPECT_EQ((Names{"X"}), NamesOf(levels));
    }
    // A row without name stops the load after the rows before it.
    EXPECT_FALSE(levels.Load(WriteCatalogue("rank-noname.xml", "<r><rank max_score=\"7\" name=\"P\"/><rank max_score=\"8\"/>"
                                                               "<rank max_score=\"9\" name=\"Q\"/></r>")));
    // X is gone, so the failed load had already dropped the former rows before it met the bad one.
    // A false result therefore does not mean that the list is unchanged.
    EXPECT_EQ((Names{"P"}), NamesOf(levels));
}

TEST(LevelList, PackageFormIsCountThenBoundAndName)
{
    CLevelList empty;
    CPackage emptyPackage(1, 1024);
    WriteLevelList(emptyPackage, empty);
    // An empty list still writes its count, so the body is a single zero.
    EXPECT_EQ(CExpectedBody().Int(0).Bytes(), BodyOf(emptyPackage));

    CLevelList levels;
    ASSERT_TRUE(levels.Load(WriteCatalogue("rank-package.xml", "<r><rank max_score=\"300\" name=\"高手\"/>"
                                                               "<rank max_score=\"-20\" name=\"菜鸟\"/></r>")));
    CPackage package(1, 1024);
    WriteLevelList(package, levels);
    // The rows go out in sorted order, not file order: -20 before 300. The negative bound is
    // written as a signed number.
    EXPECT_EQ(CExpectedBody().Int(2).Int(-20).String("菜鸟").Int(300).String("高手").Bytes(), BodyOf(package));
}
