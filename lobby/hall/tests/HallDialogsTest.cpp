// The hall's small dialogs and the region file.
#include "HallWindowSupport.h"

#include <fstream>

#include "hall/dialogs/DlgAbout.h"
#include "hall/dialogs/DlgHallOption.h"
#include "hall/dialogs/DlgMmoHint.h"
#include "net/util/FileUtil.h"
#include "hall/res/HallResource.h"
#include "hall/pages/PortalHosts.h"
#include "hall/pages/RegionFile.h"
#include "ui/controls/HyperLink.h"

namespace {

// Truncation lets a test write the same path repeatedly without remains of a longer earlier body.
// Binary mode keeps "\r\n" from becoming "\r\r\n", and the file is closed on return.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
}

// Region files of the test's own under a scratch program folder.
class RegionFileTest : public HallRegistryTest
{
protected:
    void SetUp() override
    {
        HallRegistryTest::SetUp();
        m_folder = GetAppFolder() + "region-test\\";
        CreateDirectories(m_folder + "region\\2\\");
    }
    // An empty body gives a file of zero bytes, without even the XML declaration. Any other body
    // gets the declaration in front.
    void WriteRegion(const std::string& body)
    {
        WriteText(m_folder + "region\\2\\Region.xml", body.empty() ? std::string()
                                                                    : "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n" +
                                                                          body + "\r\n");
    }
    std::string Link(const char* key, int region = 2) { return ReadRegionLink(m_folder, region, key, m_hosts); }

    std::string m_folder;
    stPortalHosts m_hosts;
};

// SetUp makes a folder for region 2 only, so region 3 has no file to read. The result is then an
// empty link, not the default from the portal hosts.
TEST_F(RegionFileTest, NoFolderGivesEmptyLinks)
{
    for (const char* key : {"Store", "MainUrl", "Ad"})
        EXPECT_EQ("", Link(key, 3)) << key;
    EXPECT_EQ("", ReadRegionName(m_folder, 3));
}

// With a LinkConfig present, a link has three outcomes: a filled element gives its own text, a
// missing "Vip" gives the default, and the key "Other" gives an empty string.
TEST_F(RegionFileTest, StoreOnlyAndEmptyStore)
{
    WriteRegion("<RegionCfg><LinkConfig><Store>http://shop.example/r2</Store></LinkConfig>"
                "<Region><Name>华南二区</Name></Region></RegionCfg>");
    EXPECT_EQ("http://shop.example/r2", Link("Store"));
    EXPECT_EQ(DefaultRegionLink("Vip", m_hosts), Link("Vip"));
    EXPECT_EQ("", Link("Other"));
    EXPECT_EQ("华南二区", ReadRegionName(m_folder, 2));

    // This replaces the first file. An empty Store element counts as not given and falls back to
    // the default, while the name is empty because the Region element is gone.
    WriteRegion("<RegionCfg><LinkConfig><Store></Store></LinkConfig></RegionCfg>");
    EXPECT_EQ(DefaultRegionLink("Store", m_hosts), Link("Store"));
    EXPECT_EQ("", ReadRegionName(m_folder, 2));
}

// The bodies are a file of zero bytes, one cut off before its closing tags, one with a foreign
// root, and a well-formed RegionCfg without LinkConfig. None of them gets the default links that
// an existing LinkConfig brings.
TEST_F(RegionFileTest, DamagedFilesGiveEmptyLinks)
{
    for (const std::string& body : {std::string(), std::string("<RegionCfg><LinkConfig><Store>x</Store>"),
                                   std::string("<Other><LinkConfig/></Other>"), std::string("<RegionCfg/>")}) {
        WriteRegion(body);
        EXPECT_EQ("", Link("Store")) << body;
        EXPECT_EQ("", Link("MainUrl")) << body;
    }
}

// The number splits into whole versions and two digits of hundredths: 113 gives 1 and 13, and 0
// still prints both digits as "0.00".
TEST(DlgAboutText, VersionInHundredths)
{
    EXPECT_EQ("Lumo游戏大厅 1.13 版", CDlgAbout::VersionText("Lumo游戏大厅", 113));
    EXPECT_EQ("Lumo游戏大厅 0.00 版", CDlgAbout::VersionText("Lumo游戏大厅", 0));
}

TEST_F(MainWindowTest, HallOptionsStoreTheRadioOfShowServer)
{
    OpenMainWindow();
    // 5 belongs to no server radio. The dialog falls back to the "all servers" one, and OK stores
    // that as 0.
    int32_t doubleClick = 1, hideFull = 0, showServer = 5;
    {
        CDlgHallOption options(doubleClick, hideFull, showServer, *m_main);
        // The answer has to be queued before DoModal, which blocks in its own message loop. The
        // callback runs inside that loop, and its IDOK is what lets DoModal return.
        RunLater(300, [] {
            HWND dialog = ::GetActiveWindow();
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog, IDC_OPTION_ALL_SERVERS));
            EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog, IDC_OPTION_DBLCLK_ENTER));
            WindowPicture(dialog).Save("lobby-hall-options.bmp");
            ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(IDOK, options.DoModal());
    }
    EXPECT_EQ(1, doubleClick);
    EXPECT_EQ(0, hideFull);
    EXPECT_EQ(0, showServer);

    // The second round changes a check box and a radio and then cancels. Both variables must keep
    // their old values, 0 and 2, so the controls may be written back on OK only.
    showServer = 2;
    CDlgHallOption options(doubleClick, hideFull, showServer, *m_main);
    RunLater(300, [] {
        HWND dialog = ::GetActiveWindow();
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog, IDC_OPTION_NORTH_SERVERS));
        ::CheckDlgButton(dialog, IDC_OPTION_NO_FULL, BST_CHECKED);
        ::CheckRadioButton(dialog, IDC_OPTION_ALL_SERVERS, IDC_OPTION_SOUTH_SERVERS, IDC_OPTION_SOUTH_SERVERS);
        ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, options.DoModal());
    EXPECT_EQ(0, hideFull);
    EXPECT_EQ(2, showServer);
}

// The hint file of a user of the test's own.
class MmoHintTest : public MainWindowTest
{
protected:
    static constexpr int kUser = 987654;
    // The folder is created with its trailing backslash kept, and an old hint file is deleted, so
    // each test starts with no stored choice for this user.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_file = CDlgMmoHint::HintFilePath(kUser);
        CreateDirectories(m_file.substr(0, m_file.rfind('\\') + 1));
        ::DeleteFileA(m_file.c_str());
        g_CurrentUser.nUserId = kUser;
    }
    // The file goes first because RemoveDirectory removes only an empty folder. The flag is reset
    // because g_CurrentUser is global and outlives the test.
    void TearDown() override
    {
        ::DeleteFileA(m_file.c_str());
        ::RemoveDirectoryA(m_file.substr(0, m_file.rfind('\\')).c_str());
        g_CurrentUser.nAntiAddiction = 0;
        MainWindowTest::TearDown();
    }
    std::string m_file;
};

TEST_F(MmoHintTest, OnlyOneTurnsTheHintOff)
{
    g_CurrentUser.nAntiAddiction = 1;
    // The file does not exist yet, and a missing value leaves the hint on.
    EXPECT_FALSE(CDlgMmoHint::IsHintOff(kUser));
    const struct
    {
        const char* value;
        BOOL off;
    } cases[] = {{"1", TRUE}, {"2", FALSE}, {"text", FALSE}, {"0", FALSE}};
    // Each pass overwrites the same key, so the values are tested one at a time. Only "1" turns
    // the hint off; other numbers and plain text leave it on.
    for (const auto& c : cases) {
        ::WritePrivateProfileStringA("Flag", "Enthralment", c.value, m_file.c_str());
        EXPECT_EQ(c.off, CDlgMmoHint::IsHintOff(kUser)) << c.value;
    }
    g_CurrentUser.nAntiAddiction = 0;
    EXPECT_FALSE(CDlgMmoHint::IsHintOff(kUser));  // never without the flag
}

TEST_F(MmoHintTest, TheBoxWritesOnlyWithTheFlag)
{
    OpenMainWindow();
    g_CurrentUser.nUserId = kUser;  // the application starts without a user
    // The pass without the flag must come first, since it expects no file although the box is
    // checked. The pass with the flag then creates the file, which the final IsHintOff check reads
    // while the flag is still 1.
    for (int flag : {0, 1}) {
        g_CurrentUser.nAntiAddiction = flag;
        CDlgMmoHint hint(*m_main, ProfilePageOn("my.portal.test"));
        RunLater(300, [flag] {
            HWND dialog = ::GetActiveWindow();
            ::CheckDlgButton(dialog, IDC_MMO_NEVER_AGAIN, BST_CHECKED);
            if (flag)
                WindowPicture(dialog).Save("lobby-mmo-hint.bmp");
            ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(IDOK, hint.DoModal());
        EXPECT_EQ(flag == 1, ::GetFileAttributesA(m_file.c_str()) != INVALID_FILE_ATTRIBUTES) << flag;
    }
    EXPECT_TRUE(CDlgMmoHint::IsHintOff(kUser));
}

// A main window whose remote configuration names an account page base.
class AccountBaseMainWindow : public CViduDezoDlg
{
public:
    std::string GetAccountPageBase() const override { return "my.portal.test"; }
};

TEST_F(MmoHintTest, TheLinkOpensTheProfilePageOfTheRemoteConfiguration)
{
    OpenMainWindow<AccountBaseMainWindow>();
    g_CurrentUser.nUserId = kUser;
    g_CurrentUser.nAntiAddiction = 1;
    std::string link;
    // The address is read before IDOK is sent, because the link control goes away with the dialog.
    // If the control is not a CHyperLink, the cast gives null, link stays empty and the comparison
    // below fails.
    RunLater(300, [&link] {
        HWND dialog = ::GetActiveWindow();
        if (const auto* shown = dynamic_cast<CHyperLink*>(CWindow::FromHandle(::GetDlgItem(dialog, IDC_MMO_PROFILE_LINK))))
            link = shown->GetUrl();
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    m_main->ShowAntiAddictionHint();
    EXPECT_EQ("http://my.portal.test/baseMessageP.do", link);
}

} // namespace

namespace {

TEST_F(MainWindowTest, AboutShowsTheRecordsVersion)
{
    OpenMainWindow();
    CDlgAbout about(*m_main);
    RunLater(300, [] {
        HWND dialog = ::GetActiveWindow();
        // The zeroed buffer leaves an empty string if the text cannot be read, so the comparison
        // fails cleanly. The expected text is what VersionText makes of 113.
        char text[128] = {};
        ::GetDlgItemTextA(dialog, IDC_ABOUT_VERSION, text, sizeof text);
        EXPECT_STREQ("Lumo游戏大厅 1.13 版", text);
        WindowPicture(dialog).Save("lobby-about.bmp");
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDOK, about.DoModal());
}

} // namespace
