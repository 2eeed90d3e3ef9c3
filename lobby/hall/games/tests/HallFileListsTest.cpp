/*
 * Checks the functions that decide which hall files are downloaded and whether a downloaded file
 * may be kept. The first two tests read versions and file names out of XML text, the third picks
 * the names to fetch, and the last holds a file's bytes against its name. No real file is needed:
 * the contents are literals, and whether a file is present is answered by a lambda.
 */
#include <gtest/gtest.h>

#include "hallfiles/HallFileLists.h"

namespace {

TEST(HallFileLists, UpgradeListGivesStampHighestVersionAndExtraFiles)
{
    // The highest ID wins wherever it stands, so 3, 7, 5 gives 7 and not the last one.
    const struct
    {
        const char* text;
        bool read;
        const char* stamp;
        int32_t highest;
        int32_t extFiles;
    } cases[] = {
        {"<versions hallconfig=\"s1\" extfile=\"1\"><version ID=\"3\"/><version ID=\"7\"/><version ID=\"5\"/></versions>",
         true, "s1", 7, 1},
        {"<versions hallconfig=\"s2\"><version ID=\"-4\"/></versions>", true, "s2", 0, 0},  // stays at 0
        {"<versions extfile=\"0\"/>", true, "", 0, 0},
        {"not xml", false, "", 0, 0},
    };
    for (const auto& c : cases) {
        stUpgradeInfo info;
        // The old stamp shows that the result is reset even when reading fails: the text that is
        // not XML returns false and still leaves an empty stamp.
        info.stamp = "old";
        EXPECT_EQ(ReadUpgradeInfoText(c.text, info), c.read) << c.text;
        EXPECT_EQ(info.stamp, c.stamp) << c.text;
        EXPECT_EQ(info.highest, c.highest) << c.text;
        EXPECT_EQ(info.extFiles, c.extFiles) << c.text;
    }
}

TEST(HallFileLists, ExtraFilesAreTheFirstChildAndTheFileElementsAfterIt)
{
    // The list starts with an entry because found names are appended to it. The first child counts
    // whatever its tag, while an empty file element still adds an empty name.
    std::vector<std::string> names = {"x"};
    ASSERT_TRUE(ReadExtFileNames("<list><item>first.bmp</item><other>no</other><file>a.xml</file><file/></list>",
                                 names));
    EXPECT_EQ(names, (std::vector<std::string>{"x", "first.bmp", "a.xml", ""}));
    EXPECT_FALSE(ReadExtFileNames("", names));
}

TEST(HallFileLists, ChangedFetchesAllMissingOnlyWhatIsMissingNeverOutsideTheFolder)
{
    std::vector<std::string> names = StandardHallFiles();
    EXPECT_EQ(names, (std::vector<std::string>{"upgrade.xml", "HallConfig.xml", "rank.xml", "gametable1.bmp",
                                               "gametable2.bmp"}));
    // Two of these names hold path separators and one is empty. All three must drop out, so only
    // extra.bmp joins the standard files.
    names.insert(names.end(), {"..\\LumoGame.exe", "a/b.xml", "", "extra.bmp"});
    const auto allThere = [](const std::string&) { return true; };
    const auto rankMissing = [](const std::string& name) { return name != "rank.xml"; };
    EXPECT_EQ(HallFilesToFetch(names, true, allThere),
              (std::vector<std::string>{"upgrade.xml", "HallConfig.xml", "rank.xml", "gametable1.bmp",
                                        "gametable2.bmp", "extra.bmp"}));
    EXPECT_EQ(HallFilesToFetch(names, false, allThere), std::vector<std::string>{});
    EXPECT_EQ(HallFilesToFetch(names, false, rankMissing), std::vector<std::string>{"rank.xml"});
}

TEST(HallFileLists, EachHallFileReadsAsItsKindBeforeItReplacesTheCopy)
{
    const std::string page = "<html><body>\xCE\xAC\xBB\xA4\xD6\xD0</body></html>";  // 维护中
    // The root element must fit the name, which is matched in any case. A rank list also needs a
    // rank inside, a bitmap more than its first two letters, and a text file at least one byte.
    const struct
    {
        const char* name;
        std::string bytes;
        bool reads;
    } cases[] = {
        {"upgrade.xml", "<versions hallconfig=\"s1\"/>", true},
        {"upgrade.xml", page, false},
        {"HallConfig.xml", "<HallInfo><TableWidth>200</TableWidth></HallInfo><!--#tag-->", true},
        {"hallconfig.XML", "<HallInfo/>", true},
        {"HallConfig.xml", "<versions/>", false},
        {"rank.xml", "<ranks><rank max_score=\"10\" name=\"\xD0\xC2\xCA\xD6\"/></ranks>", true},
        {"rank.xml", "<ranks/>", false},
        {"coinrank.xml", page, false},
        {"gametable1.bmp", "BM", false},
        {"gametable1.bmp", page, false},
        {"prop.xml", "<props><prop/></props>", true},
        {"prop.xml", page, false},
        {"hint.txt", "any text", true},
        {"hint.txt", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.reads, HallFileReading(c.name)(c.bytes)) << c.name << ": " << c.bytes;
}

}  // namespace
