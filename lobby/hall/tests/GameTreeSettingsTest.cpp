// What the lobby's tree load takes from the machine: the region of the
// hall record with its region file (the root's name and page, the region
// rules) and the game introductions' base from the portal hosts.
#include "HallWindowSupport.h"

#include <fstream>

#include "hall/panels/GameTreeSource.h"
#include "hall/tree/MemoryTreeView.h"
#include "hall/tree/TinyTreeFile.h"
#include "net/util/FileUtil.h"

namespace {

const char kTree[] =
    "<gamelist id=\"1\" text=\"Lumo游戏\">"
    " <gametype id=\"100\" text=\"象棋\" name=\"xiangqi\" url=\"/xq.htm\" catalog=\"5\"/>"
    "</gamelist>";

class LobbyTreeSettingsTest : public HallRegistryTest
{
protected:
    // Only region 2 gets a region file. The region 0 case therefore keeps the root text of the
    // tree file and an empty root page.
    void SetUp() override
    {
        HallRegistryTest::SetUp();
        m_folder = GetAppFolder() + "tree-settings-test\\";
        CreateDirectories(m_folder + "region\\2\\");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(m_folder + "region\\2\\Region.xml", std::ios::binary | std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<RegionCfg><LinkConfig><MainUrl>http://main.example/r2"
               "</MainUrl></LinkConfig><Region><Name>华南二区</Name></Region></RegionCfg>\r\n";
        m_hosts.gameIntro = "intro.example";
    }

    std::string m_folder;
    stPortalHosts m_hosts;
};

TEST_F(LobbyTreeSettingsTest, TheRegionAndTheIntroductionBaseReachTheTree)
{
    const struct
    {
        int32_t region;
        const char* rootName;
        const char* rootPage;
        const char* gamePage;
        bool gameShown;  // the region category under the filter "所有"
    } cases[] = {
        {0, "Lumo游戏", "", "http://intro.example/gameintro/xq.htm", false},
        {2, "华南二区", "http://main.example/r2", "http://intro.example/gameintro/df/xq.htm", true},
    };
    for (const auto& c : cases) {
        const stTreeSettings settings = LobbyTreeSettings(m_folder, c.region, m_hosts, nullptr);
        EXPECT_EQ(c.region, settings.nRegionId);
        EXPECT_EQ("http://intro.example/gameintro", settings.strIntroBase);

        // Each case builds its own view and tree, so records left by region 0 cannot satisfy the
        // checks for region 2. The view is declared first because the tree is built on it and must
        // be destroyed before it.
        CMemoryTreeView view;
        CGameTree tree(view);
        CTinyTreeFile file;
        // The fatal checks guard the dereferences that follow: Root() here, and the FindRecord
        // results below.
        ASSERT_TRUE(file.Parse(kTree));
        ASSERT_TRUE(ParseTreeFile(tree, settings, *file.Root()));
        ASSERT_NE(nullptr, tree.FindRecord(1));
        EXPECT_EQ(c.rootName, std::string(tree.FindRecord(1)->szName)) << c.region;
        EXPECT_EQ(c.rootPage, std::string(tree.FindRecord(1)->szUrl)) << c.region;
        ASSERT_NE(nullptr, tree.FindRecord(100));
        EXPECT_EQ(c.gamePage, std::string(tree.FindRecord(100)->szUrl)) << c.region;
        EXPECT_EQ(c.gameShown, view.Find("象棋") != nullptr) << c.region;
        // The region's name goes into record 1 only. The root item of the view keeps the file's
        // text even when the record reads "华南二区".
        EXPECT_EQ("Lumo游戏", view.GetText(view.GetRootItem())) << c.region;
    }
}

}  // namespace
