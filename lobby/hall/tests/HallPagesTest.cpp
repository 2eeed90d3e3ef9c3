// The main window's web pages: the hall page in tab 0, the advertisement,
// the link text and the web commands, recorded where each navigation is
// handed to the browser control (Wine has no web engine to show them).
#include "HallWindowSupport.h"

#include <cstring>
#include <fstream>

#include "RecordingWebBrowser.h"
#include "ShownWindows.h"
#include "room/session/RoomInfo.h"
#include "hall/account/DlgUserInfo.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/pages/PortalHostFile.h"
#include "hall/res/HallResource.h"
#include "hall/web/HostControlSite.h"
#include "hall/web/WebAddress.h"
#include "net/http/HttpAddress.h"
#include "ui/tabs/TabItem.h"

namespace {

class RecordingMainWindow : public CViduDezoDlg
{
public:
    std::vector<RecordingWebBrowser*> pages;  // in the order made

protected:
    std::unique_ptr<CDlgWebBrowser> CreateWebPage(HWND parent, BOOL framed) override
    {
        auto page = std::make_unique<RecordingWebBrowser>(parent, framed);
        pages.push_back(page.get());
        return page;
    }
};

const char kHeaders[] = "Content-Type:   application/x-www-form-urlencoded\r\nContent-Encoding:   gzip\r\n";

class HallPages : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // SceneConfig.xml with the two pages of commands 1003 and 1005;
        // put back as it was afterwards.
        m_scenePath = GetAppFolder() + "SceneConfig.xml";
        m_savedScene = ReadFile(m_scenePath);
        WriteFile(m_scenePath, "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<SceneConfig>\r\n"
                               "<HOMEPAGE>http://home.portal.test/</HOMEPAGE><RICH>http://rich.portal.test/</RICH>"
                               "<defaultisp>0</defaultisp>\r\n</SceneConfig>\r\n");
        g_CurrentUser.strTicket = "T-alice";
        ASSERT_TRUE(LoadRichEditLibrary());
        ::DeleteFileA((GetAppFolder() + "logInfo.xml").c_str());
        m_app = std::make_unique<CViduDezoApp>();
        auto main = std::make_unique<RecordingMainWindow>();
        recording = main.get();
        m_main = std::move(main);
        m_app->m_pMainWnd = m_main.get();
        ASSERT_TRUE(m_main->Create());
        PumpMessages(200);
        if (m_main->LoginDialog())
            m_main->LoginDialog()->DestroyWindow();
        ASSERT_GE(recording->pages.size(), 2u);
        hall = recording->pages[0];
        ad = recording->pages[1];
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        WriteFile(m_scenePath, m_savedScene);
        g_CurrentUser = stCurrentUser();
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    const stNavigation& Last(RecordingWebBrowser* page) const { return page->navigations.back(); }
    void Command(UINT id)
    {
        m_main->SendMessage(WM_COMMAND, id);
        PumpMessages(20);
    }

    RecordingMainWindow* recording = nullptr;
    RecordingWebBrowser* hall = nullptr;
    RecordingWebBrowser* ad = nullptr;
    std::string m_scenePath, m_savedScene;
};

}  // namespace

TEST_F(HallPages, TheHallTabShowsTheMainPageBesideTheAdvertisementAndTheLink)
{
    const std::string mainUrl = m_main->GetRegionLink("MainUrl");
    ASSERT_FALSE(mainUrl.empty());
    EXPECT_TRUE(hall->IsFramed());
    EXPECT_FALSE(ad->IsFramed());
    ASSERT_EQ(1u, hall->navigations.size());
    EXPECT_EQ(mainUrl, hall->navigations[0].url);
    EXPECT_EQ(S_OK, hall->navigations[0].controlResult) << "the control in our site accepts the navigation";
    ASSERT_EQ(1u, ad->navigations.size());
    EXPECT_EQ(m_main->GetRegionLink("Ad"), ad->navigations[0].url);
    ASSERT_GT(m_main->RoomTabs().GetItemCount(), 0);
    EXPECT_EQ("游戏大厅", m_main->RoomTabs().GetItem(0)->m_strCaption);
    EXPECT_EQ(hall->m_hWnd, m_main->RoomTabs().GetItem(0)->m_hPage);
    char link[64] = {};
    ::GetDlgItemTextA(*m_main, IDC_SCROLL_LINK, link, sizeof link);
    EXPECT_STREQ("Lumo游戏火热上线", link);
    EXPECT_TRUE(::IsWindowVisible(hall->GetBrowserWindow()));
    WindowPicture(*m_main).Save("lobby-main-hall-page.bmp");
}

// The link lies over the tab strip, where the main window clips its
// children: its background is the window's skin, not an unpainted box.
TEST_F(HallPages, TheScrollLinkLiesOnTheSkinBehindIt)
{
    HWND link = ::GetDlgItem(*m_main, IDC_SCROLL_LINK);
    ASSERT_TRUE(::IsWindowVisible(link));
    ::RedrawWindow(*m_main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const WindowPicture picture(*m_main);
    const RECT area = WindowPicture::AreaOf(*m_main, link);
    int black = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            black += picture.Pixel(x, y) == RGB(0, 0, 0);
    EXPECT_EQ(0, black) << "black pixels behind the link";
    EXPECT_GT(picture.InkContrast(area), 40) << "the link's text reads on its background";
    picture.Save("lobby-main-scroll-link.bmp");
}

// The link's background is painted for it whenever it is erased; the
// window's region, whose setting redraws the window and every child, is
// left to the window's own paint.
TEST_F(HallPages, TheScrollLinksBackgroundLeavesTheRegionToTheWindowsPaint)
{
    HWND link = ::GetDlgItem(*m_main, IDC_SCROLL_LINK);
    ASSERT_TRUE(::IsWindowVisible(link));
    m_main->m_bRegionDirty = TRUE;  // as after a change of size
    ::RedrawWindow(link, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_TRUE(m_main->m_bRegionDirty) << "the link's background set the window's region";
    ::RedrawWindow(*m_main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_FALSE(m_main->m_bRegionDirty) << "the window's paint set its region";
}

TEST_F(HallPages, TheWebCommandsShowTheirPagesInTheHallTab)
{
    // A room tab is current: 1002 brings the hall tab back and posts the
    // ticket to the shop.
    HWND roomPage = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, m_main->RoomTabs().m_hWnd, nullptr,
                                      nullptr, nullptr);
    m_main->RoomTabs().AddPage(1, "房间", roomPage, 3, 0)->m_nId = 77;
    m_main->RoomTabs().SelectItem(1);
    Command(IDC_STORE);
    EXPECT_EQ(0, m_main->RoomTabs().GetCurSel());
    EXPECT_EQ(m_main->GetRegionLink("Store"), Last(hall).url);
    EXPECT_EQ("q=T-alice", Last(hall).body);
    EXPECT_EQ(kHeaders, Last(hall).headers);
    // Forced: the same page again is loaded again.
    const size_t before = hall->navigations.size();
    Command(IDC_STORE);
    EXPECT_EQ(before + 1, hall->navigations.size());

    const struct
    {
        UINT command;
        std::string url;
    } pages[] = {
        {IDC_HALL_HOME, "http://home.portal.test/"},
        {IDC_RICH_PAGE, "http://rich.portal.test/"},
        {IDC_RECHARGE, m_main->GetRegionLink("Recharge")},
        {IDC_COMMUNITY, m_main->GetRegionLink("Community")},
        {IDC_SERVICE, m_main->GetRegionLink("CS")},
        {IDC_VIP, m_main->GetRegionLink("Vip")},
    };
    for (const auto& each : pages) {
        Command(each.command);
        EXPECT_EQ(each.url, Last(hall).url) << each.command;
        EXPECT_TRUE(Last(hall).body.empty()) << each.command << " sends no body";
    }
    Command(IDC_LSHOW);
    EXPECT_EQ(m_main->GetRegionLink("LShow"), Last(hall).url);
    EXPECT_EQ("q=T-alice", Last(hall).body);

    // A tree item's page, without force: once.
    m_main->ShowTreePage("http://tree.portal.test/page.htm");
    m_main->ShowTreePage("http://tree.portal.test/page.htm");
    EXPECT_EQ("http://tree.portal.test/page.htm", Last(hall).url);
    EXPECT_NE("http://tree.portal.test/page.htm", hall->navigations[hall->navigations.size() - 2].url);
}

TEST_F(HallPages, TheUserInformationCommandOpensOneWindowAndRefreshesIt)
{
    g_CurrentUser.strAccount = "alice";
    g_CurrentUser.info.strNickName = "小明";
    Command(IDC_USER_INFO);
    CDlgUserInfo* window = m_main->UserInfoWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(::IsWindowVisible(window->m_hWnd));
    ::SendMessageA(::GetDlgItem(window->m_hWnd, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(window->IsEditing());
    Command(IDC_USER_INFO);
    EXPECT_EQ(window, m_main->UserInfoWindow()) << "the same window";
    EXPECT_FALSE(window->IsEditing()) << "refreshed";
    ::SendMessageA(::GetDlgItem(window->m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
    PumpMessages(20);
    EXPECT_EQ(nullptr, m_main->UserInfoWindow()) << "closed, it is forgotten";
}

namespace {

// A browser control's site showing the address the test sets.
class AddressedSite : public CHostControlSite
{
public:
    explicit AddressedSite(const std::string& page) : address(page) {}
    const std::string address;

protected:
    std::string GetPageAddress() const override { return address; }
};

// Whether the page at the address finds the script object as window.external.
bool PageGetsTheScriptObject(const std::string& address)
{
    auto* site = new AddressedSite(address);
    IDocHostUIHandler* handler = nullptr;
    bool knows = false;
    if (site->QueryInterface(IID_IDocHostUIHandler, reinterpret_cast<void**>(&handler)) == S_OK) {
        IDispatch* external = nullptr;
        if (handler->GetExternal(&external) == S_OK && external) {
            LPOLESTR names[] = {const_cast<LPOLESTR>(L"rynrwf")};
            DISPID id = 0;
            knows = external->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id) == S_OK;
            external->Release();
        }
        handler->Release();
    }
    site->Release();
    return knows;
}

}  // namespace

TEST_F(HallPages, PagesOnHostsTheConfigurationNamesGetWindowExternal)
{
    // Rooms of the tree file with their pages on hosts of their own; a
    // page that is no web page names no host.
    const struct
    {
        int32_t id;
        const char* page;
        const char* newUserPage;
    } rooms[] = {{90001, "https://rooms.portal.test/room.htm", "http://newbie.portal.test/welcome.jsp"},
                 {90002, "ftp://files.portal.test/room.htm", "file://disk.portal.test/welcome.htm"}};
    for (const auto& each : rooms) {
        auto room = std::make_unique<stRoomInfo>();
        room->nId = each.id;
        room->nNodeType = NODE_ROOM;
        SetRoomText(room->szUrl, each.page);
        SetRoomText(room->szNewUserUrl, each.newUserPage);
        m_main->GameTree().Tree().InsertRecord(std::move(room));
    }
    struct Uninstall
    {
        ~Uninstall() { InstallWebExternal(nullptr, nullptr); }
    } uninstall;
    m_app->SetUpWebPages();

    // The tree is downloaded: the hosts only it names get no password.
    const struct
    {
        std::string page;
        bool portal;
        bool installed;  // named by the program folder's own files
    } pages[] = {
        {"http://rich.portal.test/hall/index.htm", true, true},  // SceneConfig.xml's RICH, a second host
        {"http://HOME.portal.test/", true, true},
        {"https://rooms.portal.test/other.htm", true, false},  // a tree item's page
        {"http://newbie.portal.test/welcome.jsp", true, false},  // a tree item's new-user page
        {m_main->GetRegionLink("Store"), true, true},
        {"http://" + PortalHosts().account + "/", true, true},
        {"http://nowhere.portal.test/", false, false},  // named nowhere
        {"http://files.portal.test/", false, false},
        {"http://disk.portal.test/", false, false},
        {"ftp://rich.portal.test/", false, false},
        {"http://rich.portal.test.evil.test/", false, false},
    };
    for (const auto& each : pages) {
        EXPECT_EQ(each.portal, PageGetsTheScriptObject(each.page)) << each.page;
        // The rooms' new-user pages go to the same hosts only, with the
        // user's password only to the installation's own.
        EXPECT_EQ(each.portal, m_main->IsPortalPage(each.page)) << each.page;
        EXPECT_EQ(each.installed, m_main->IsInstalledPortalPage(each.page)) << each.page;
    }
}

// The same page on another port or over another scheme of the portal's
// host is another site: the hall page, the advertisement, the login news
// and a room's new-user page get no window.external there, and a new-user
// page there is not asked; one that the downloaded tree names there is
// asked without the password.
TEST_F(HallPages, AnotherPortOrSchemeOfThePortalsHostIsAnotherSite)
{
    const std::string portalPage = "http://" + PortalHosts().portal + "/p6.jsp";
    stHttpAddress portal;
    ASSERT_TRUE(ParseHttpAddress(portalPage, portal)) << portalPage;
    const std::string host = ConnectHost(portal);
    // Ports the portal's files name nowhere.
    const std::string otherPort = std::to_string(portal.port == 8081 ? 8082 : 8081);
    const std::string treePort = std::to_string(portal.port == 8083 ? 8084 : 8083);
    // The downloaded tree names a new-user page on another port of the
    // portal's host.
    const std::string treePage = "http://" + host + ":" + treePort + "/p6.jsp";
    auto room = std::make_unique<stRoomInfo>();
    room->nId = 90003;
    room->nNodeType = NODE_ROOM;
    SetRoomText(room->szNewUserUrl, treePage.c_str());
    m_main->GameTree().Tree().InsertRecord(std::move(room));
    struct Uninstall
    {
        ~Uninstall() { InstallWebExternal(nullptr, nullptr); }
    } uninstall;
    m_app->SetUpWebPages();

    // A page's address on another port, and over the other scheme on the
    // same port.
    const auto elsewhere = [&](const std::string& page, bool otherScheme) {
        stHttpAddress read;
        EXPECT_TRUE(ParseHttpAddress(page, read)) << page;
        const std::string scheme = read.secure != otherScheme ? "https://" : "http://";
        return scheme + ConnectHost(read) + ":" + (otherScheme ? std::to_string(read.port) : otherPort) + read.target;
    };
    const struct
    {
        const char* name;
        std::string page;
    } pages[] = {
        {"hall page", m_main->GetRegionLink("MainUrl")},
        {"advertisement", m_main->GetRegionLink("Ad")},
        {"login news", m_main->GetRegionLink("News")},
        {"new-user page", portalPage},
    };
    for (const auto& each : pages) {
        // On the portal's own origin, as ever.
        EXPECT_TRUE(PageGetsTheScriptObject(each.page)) << each.name << " " << each.page;
        EXPECT_TRUE(m_main->IsPortalPage(each.page)) << each.name << " " << each.page;
        EXPECT_TRUE(m_main->IsInstalledPortalPage(each.page)) << each.name << " " << each.page;
        for (const bool otherScheme : {false, true}) {
            const std::string page = elsewhere(each.page, otherScheme);
            EXPECT_FALSE(PageGetsTheScriptObject(page)) << each.name << " " << page;
            EXPECT_FALSE(m_main->IsPortalPage(page)) << each.name << " " << page;
            EXPECT_FALSE(m_main->IsInstalledPortalPage(page)) << each.name << " " << page;
        }
    }
    // The tree's own page: asked, as the tree names it, but never with the
    // password.
    EXPECT_TRUE(m_main->IsPortalPage(treePage));
    EXPECT_FALSE(m_main->IsInstalledPortalPage(treePage));
}

TEST_F(HallPages, WindowExternalKnowsThePortalsOriginsOnly)
{
    stHttpAddress main;
    ASSERT_TRUE(ParseHttpAddress(m_main->GetRegionLink("MainUrl"), main));
    EXPECT_TRUE(m_main->IsPortalPage(AddressOrigin(main) + "/hg/page.htm"));
    EXPECT_TRUE(m_main->IsPortalPage(m_main->GetRegionLink("Store")));
    EXPECT_FALSE(m_main->IsPortalPage("http://elsewhere.test/"));
}

namespace {

// A configuration whose second message page is the lobby's closing page,
// on a host only that entry names; it goes with the test.
class ClosingPageConfig
{
public:
    explicit ClosingPageConfig(CViduDezoDlg& main, CViduDezoApp& app) : m_folder(GetAppFolder())
    {
        std::ofstream(m_folder + "config.xml", std::ios::binary) <<
            "<config><loginsrvlist><srv isp=\"0\" ip=\"127.0.0.1\" port=\"1\"/></loginsrvlist>"
            "<upgradesrvcfg><upgradesrv isp=\"0\" ip=\"http://d.example/\"/></upgradesrvcfg>"
            "<accountsrv hg=\"http://hg.example/\" account=\"http://a.example/\"/><msgurlconfig>"
            "<loginmsg url=\"http://hello.portal.test/start.htm\" cx=\"300\" cy=\"200\"/>"
            "<loginmsg url=\"http://bye.portal.test/bye.htm\" cx=\"420\" cy=\"260\"/>"
            "</msgurlconfig></config>\r\n";
        std::ofstream(m_folder + "region.xml", std::ios::binary) << "<regions/>\r\n";
        main.GameTree().Config()->ReadLocalConfigFiles();
        app.SetUpWebPages();
    }
    ~ClosingPageConfig()
    {
        InstallWebExternal(nullptr, nullptr);
        ::DeleteFileA((m_folder + "config.xml").c_str());
        ::DeleteFileA((m_folder + "region.xml").c_str());
    }

private:
    std::string m_folder;
};

// The shown windows of this thread but one, by their titles.
std::string ShownWindowsBesides(HWND besides)
{
    std::string shown;
    std::pair<HWND, std::string*> search(besides, &shown);
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM state) -> BOOL {
            auto* found = reinterpret_cast<std::pair<HWND, std::string*>*>(state);
            char title[128] = {};
            ::GetWindowTextA(window, title, sizeof title);
            if (window != found->first && ::IsWindowVisible(window))
                *found->second += std::string("[") + title + "]";
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return shown;
}

}  // namespace

// "关闭大厅" shows the remote configuration's second message page in a
// prompt before the lobby goes; the page's host, which only that entry
// names, is the portal's while it shows, as the start message's is.
TEST_F(HallPages, TheClosingPageShowsTheSecondMessagePageAsThePortals)
{
    ClosingPageConfig config(*m_main, *m_app);
    const std::size_t made = recording->pages.size();
    std::string shown;
    bool external = false, startExternal = false;
    WhenShown(
        "Lumo游戏大厅",
        [&](HWND question) {
            Click(question, IDYES);
            // The prompt's loop runs next.
            WhenShown("提示信息", [&](HWND prompt) {
                if (recording->pages.size() > made && !recording->pages.back()->navigations.empty())
                    shown = recording->pages.back()->navigations.back().url;
                external = PageGetsTheScriptObject("http://bye.portal.test/other.htm");
                startExternal = PageGetsTheScriptObject("http://hello.portal.test/other.htm");
                Click(prompt, IDOK);
            });
        },
        *m_main);
    m_main->SendMessage(WM_CLOSE);
    EXPECT_EQ("http://bye.portal.test/bye.htm", shown);
    EXPECT_TRUE(external) << "the closing page's host";
    EXPECT_TRUE(startExternal) << "the start message's host";
    EXPECT_FALSE(::IsWindow(*m_main)) << "the lobby's window did not end";
}

// While the closing page shows, the lobby only ends: another close, a
// room's notice or a timer of the main window's shows nothing beside the
// page, and the page's OK still ends the lobby.
TEST_F(HallPages, WhileTheClosingPageShowsNothingElseOfTheLobbyRuns)
{
    ClosingPageConfig config(*m_main, *m_app);
    std::string besidesThePage;
    WhenShown(
        "Lumo游戏大厅",
        [&](HWND question) {
            Click(question, IDYES);
            WhenShown("提示信息", [&](HWND prompt) {
                ::PostMessageA(*m_main, WM_CLOSE, 0, 0);
                m_main->ShowNotice("房间公告", 1);
                ::PostMessageA(*m_main, WM_TIMER, 1, 0);  // the login dialog's
                // After what was posted has been handled.
                RunLater(0, [&, prompt] {
                    besidesThePage = ShownWindowsBesides(prompt);
                    if (HWND again = FindShownWindow("Lumo游戏大厅", *m_main))
                        Click(again, IDCANCEL);
                    Click(prompt, IDOK);
                });
            });
        },
        *m_main);
    m_main->SendMessage(WM_CLOSE);
    EXPECT_EQ("", besidesThePage);
    EXPECT_FALSE(::IsWindow(*m_main)) << "the lobby's window did not end";
}
