// The hall login in the main window of the test's own process: the waiting
// tip running out on a server that never answers, the loan reminder, and
// the two file checks after a login (administrator bar, web-start control).
#include "HallWindowSupport.h"

#include <winsock2.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>

#include "hall/login/HallConfigLoader.h"
#include "hall/panels/WebStartControl.h"
#include "ui/dialogs/DlgWebPrompt.h"
#include "net/util/UserMessage.h"
#include "net/wire/Package.h"
#include "PromptPlace.h"
#include "ScriptedLoginServer.h"
#include "SilentListener.h"
#include "WindowPainted.h"
#include "WebStartRegistration.h"
#include "ui/dialogs/SkinnedUserMessages.h"
#include "ui/skin/UiResource.h"

namespace {

// The program's messages and waiting tip, as the application installs them.
const bool g_skinnedMessages = (InstallSkinnedUserMessages(), true);

std::string ItemText(HWND window, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// A message box of this thread that shows the text, or null.
// A box of this thread showing the text, or (when `start` is set) a text
// that begins with it.
HWND FindBox(const std::string& text, bool start = false)
{
    struct Search
    {
        std::string text;
        bool start;
        HWND found;
    } search{text, start, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM state) -> BOOL {
            auto* s = reinterpret_cast<Search*>(state);
            const std::string shown = ItemText(window, IDC_MSGBOX_TEXT);
            if (!::IsWindowVisible(window) || (s->start ? shown.rfind(s->text, 0) != 0 : shown != s->text))
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class HallLoginWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        const std::string folder = GetAppFolder();
        std::ifstream scene(folder + "SceneConfig.xml", std::ios::binary);
        m_scene.assign(std::istreambuf_iterator<char>(scene), std::istreambuf_iterator<char>());
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        const std::string folder = GetAppFolder();
        WriteFile(folder + "SceneConfig.xml", m_scene);
        ::DeleteFileA((folder + "config.xml").c_str());
        ::DeleteFileA((folder + "region.xml").c_str());
        g_HallTimings = stHallTimings();
        g_GameTreeTimings = stGameTreeTimings();
        g_CurrentUser = stCurrentUser();
    }

    // SceneConfig.xml without web bases, and local copies naming the server
    // (and, when given, the page shown after a login, of the size named).
    static void UseLocalLoginServer(int port, const std::string& startMessage = {}, int cx = 400, int cy = 300)
    {
        const std::string folder = GetAppFolder();
        WriteFile(folder + "SceneConfig.xml", "<?xml version=\"1.0\"?>\r\n<SceneConfig></SceneConfig>\r\n");
        std::string messages;
        if (!startMessage.empty())
            messages = "<upgradesrvcfg><upgradesrv isp=\"0\" ip=\"http://d.example/\"/></upgradesrvcfg>"
                       "<accountsrv hg=\"http://hg.example/\" account=\"http://a.example/\"/>"
                       "<msgurlconfig><loginmsg url=\"" + startMessage + "\" cx=\"" + std::to_string(cx) +
                       "\" cy=\"" + std::to_string(cy) + "\"/></msgurlconfig>";
        WriteFile(folder + "config.xml", "<config><loginsrvlist><srv isp=\"0\" ip=\"127.0.0.1\" port=\"" +
                                             std::to_string(port) + "\"/></loginsrvlist>" + messages +
                                             "</config>\r\n");
        WriteFile(folder + "region.xml", "<regions/>\r\n");
    }

    // The main window with the login server of the local copies, short
    // waits, and the account that logs in.
    void OpenMainWindowToLogIn(int serverPort, const char* account, int waitSeconds)
    {
        UseLocalLoginServer(serverPort);
        g_GameTreeTimings.configPollMs = 10;
        g_GameTreeTimings.pollsWithLocalCopies = 2;
        g_HallTimings.loginWaitSeconds = waitSeconds;
        OpenMainWindow();
        g_CurrentUser.strAccount = account;
        g_CurrentUser.strPassword = "pw";
    }

    std::string m_scene;
};

TEST_F(HallLoginWindowTest, AServerThatNeverAnswersLetsTheTipRunOutAndShowsTheDialogAgain)
{
    SilentListener server;  // a login server that never answers
    OpenMainWindowToLogIn(server.Port(), "silent_gus", 2);

    std::string seen;
    RunLater(3500, [&] {
        if (HWND box = FindBox("无法验证登录信息！")) {
            seen = ::IsWindowVisible(*m_main->HintPopup()) ? "tip still shown" : "box";
            ::SendMessageA(box, WM_COMMAND, IDOK, 0);
        }
    });
    EXPECT_TRUE(m_main->BeginHallLogin());
    for (int waited = 0; waited < 8000 && seen.empty(); waited += 100)
        PumpMessages(100);
    EXPECT_EQ("box", seen);
    ASSERT_TRUE(m_main->LoginDialog());
    EXPECT_TRUE(::IsWindowVisible(*m_main->LoginDialog()));
    EXPECT_FALSE(m_main->IsLoggedIn());
}

TEST_F(HallLoginWindowTest, ARedirectWhoseConnectFailsEndsTheLoginAsAnExhaustedRingDoes)
{
    // The only login server sends the user on to a port nobody listens on.
    int closedPort = 0;
    {
        SilentListener gone;
        closedPort = gone.Port();
    }
    CPackage redirect(100, 64);
    redirect.WriteString("127.0.0.1").WriteInt(closedPort);
    redirect.SetChecksum();
    ScriptedLoginServer server(std::string(reinterpret_cast<const char*>(redirect.GetBuffer()), redirect.GetLength()));
    OpenMainWindowToLogIn(server.Port(), "redirect_ida", 3);

    std::vector<std::string> answered;
    std::function<void()> answer = [&] {
        for (const char* text : {"连接登录服务器失败", "无法验证登录信息！"}) {
            if (HWND box = FindBox(text)) {
                answered.push_back(text);
                ::SendMessageA(box, WM_COMMAND, IDOK, 0);
            }
        }
        if (answered.size() < 2)
            RunLater(100, answer);
    };
    RunLater(100, answer);
    EXPECT_TRUE(m_main->BeginHallLogin());
    for (int waited = 0; waited < 10000 && answered.size() < 2; waited += 100)
        PumpMessages(100);
    EXPECT_EQ((std::vector<std::string>{"连接登录服务器失败", "无法验证登录信息！"}), answered);
    ASSERT_TRUE(m_main->LoginDialog());
    EXPECT_TRUE(::IsWindowVisible(*m_main->LoginDialog()));
    EXPECT_FALSE(m_main->IsLoggedIn());
}

TEST_F(HallLoginWindowTest, NoLoginServersAnywhereSaysSo)
{
    const std::string folder = GetAppFolder();
    WriteFile(folder + "SceneConfig.xml", "<?xml version=\"1.0\"?>\r\n<SceneConfig></SceneConfig>\r\n");
    ::DeleteFileA((folder + "config.xml").c_str());
    ::DeleteFileA((folder + "region.xml").c_str());
    g_GameTreeTimings.configPollMs = 10;
    g_GameTreeTimings.pollsWithoutCopies = 3;
    OpenMainWindow();
    bool shown = false;
    RunLater(300, [&] {
        if (HWND box = FindBox("没有读取到登录服务器配置")) {
            shown = true;
            ::SendMessageA(box, WM_COMMAND, IDOK, 0);
        }
    });
    EXPECT_FALSE(m_main->BeginHallLogin());
    // The message comes once what was queued meanwhile has been handled.
    for (int waited = 0; waited < 5000 && !shown; waited += 50)
        PumpMessages(50);
    EXPECT_TRUE(shown);
}

// Web bases that the address reader refuses are never asked; the message
// says which they were, without their user parts.
TEST_F(HallLoginWindowTest, RefusedWebBasesAreNamedInTheMessage)
{
    const std::string folder = GetAppFolder();
    WriteFile(folder + "SceneConfig.xml", "<?xml version=\"1.0\"?>\r\n<SceneConfig><weburls>"
                                          "<weburl isp=\"0\" config=\"http://2130706433/\"/>"
                                          "<weburl isp=\"1\" config=\"http://evil.example@127.0.0.1/\"/>"
                                          "</weburls></SceneConfig>\r\n");
    ::DeleteFileA((folder + "config.xml").c_str());
    ::DeleteFileA((folder + "region.xml").c_str());
    g_GameTreeTimings.configPollMs = 10;
    g_GameTreeTimings.pollsWithoutCopies = 300;
    OpenMainWindow();
    const std::string text = "没有读取到登录服务器配置\n不接受的地址:http://2130706433/\n"
                             "不接受的地址:http://127.0.0.1/";
    bool shown = false;
    std::function<void()> answer = [&] {
        if (HWND box = FindBox(text)) {
            shown = true;
            WindowPicture(box).Save("lobby-refused-web-bases.bmp");
            ::SendMessageA(box, WM_COMMAND, IDOK, 0);
        } else if (HWND other = FindBox("没有读取到登录服务器配置", true)) {
            ::SendMessageA(other, WM_COMMAND, IDOK, 0);
        } else {
            RunLater(100, answer);
        }
    };
    RunLater(100, answer);
    EXPECT_FALSE(m_main->BeginHallLogin());
    // The message comes once what was queued meanwhile has been handled.
    for (int waited = 0; waited < 5000 && !shown; waited += 50)
        PumpMessages(50);
    EXPECT_TRUE(shown);
}

TEST_F(HallLoginWindowTest, TheStartMessageShowsAfterALoginButNotInWatchMode)
{
    UseLocalLoginServer(1, "http://news.example/start.htm");
    OpenMainWindow();
    m_main->GameTree().Config()->ReadLocalConfigFiles();
    m_app->m_startBlock.nMode = 10;
    std::strcpy(m_app->m_startBlock.szWatchParam, "30-5");
    m_main->OnHallLoginDone(1);
    PumpMessages(300);
    EXPECT_EQ(nullptr, m_main->StartMessage());

    m_app->m_startBlock = stStartBlock();
    m_main->OnHallLoginDone(1);
    // Shown once what was queued before has been handled.
    for (int waited = 0; waited < 5000 && !m_main->StartMessage(); waited += 50)
        PumpMessages(50);
    ASSERT_TRUE(m_main->StartMessage());
    EXPECT_TRUE(::IsWindowVisible(*m_main->StartMessage()));
    EXPECT_EQ("http://news.example/start.htm", m_main->StartMessage()->GetUrl());
    // At the page's size (400 x 300), with the prompt's border, title band
    // and OK button around it, over the main window.
    const RECT shown = m_main->StartMessage()->GetWindowRect(), main = m_main->GetWindowRect();
    EXPECT_EQ(400 + 28, shown.right - shown.left);
    EXPECT_EQ(300 + 108, shown.bottom - shown.top);
    EXPECT_LE(std::abs((shown.left + shown.right) - (main.left + main.right)), 1);
    EXPECT_LE(std::abs((shown.top + shown.bottom) - (main.top + main.bottom)), 1);
    PumpMessages(300);
    WindowPicture(*m_main->StartMessage()).Save("lobby-start-message.bmp");
}

// Whatever size the portal names for the page, the start message opens on
// the screen: its title band and OK button within the work area of the
// monitor it shows on. A size of 0 or less names no size.
TEST_F(HallLoginWindowTest, TheStartMessageFitsTheScreenWhateverSizeThePortalNames)
{
    const struct {
        const char* name;
        int cx, cy;
        int width, height;  // of the prompt; 0 for the work area's
    } cases[] = {
        {"negative", -1, -1, 300 + 28, 100 + 108},
        {"wider than the screen", 30000, 200, 0, 200 + 108},
        {"higher than the screen", 300, 30000, 300 + 28, 0},
        {"beyond 16 bits", 70000, -70000, 0, 100 + 108},
    };
    for (const auto& c : cases) {
        const std::string url = std::string("http://news.example/") + std::to_string(&c - cases) + ".htm";
        UseLocalLoginServer(1, url, c.cx, c.cy);
        if (!m_main)
            OpenMainWindow();
        m_main->GameTree().Config()->ReadLocalConfigFiles();
        m_main->OnHallLoginDone(1);
        // Shown once what was queued before has been handled.
        for (int waited = 0; waited < 5000 && !(m_main->StartMessage() && m_main->StartMessage()->GetUrl() == url &&
                                                 ::IsWindowVisible(*m_main->StartMessage()));
             waited += 50)
            PumpMessages(50);
        ASSERT_TRUE(m_main->StartMessage()) << c.name;
        CDlgWebPrompt& prompt = *m_main->StartMessage();
        ASSERT_EQ(url, prompt.GetUrl()) << c.name;
        EXPECT_EQ("", PromptPlaceFault(ReadPromptPlace(prompt), c.width, c.height)) << c.name;
        for (int waited = 0; waited < 5000 && !Painted(prompt).reached; waited += 20)
            PumpMessages(20);
        WindowPicture(prompt).Save(std::string("lobby-start-message-") + std::to_string(&c - cases) + ".bmp");
        prompt.ShowWindow(SW_HIDE);
    }
}

TEST_F(HallLoginWindowTest, LoanReminderCountsWholeDaysLeft)
{
    OpenMainWindow();
    const struct
    {
        int dueAfterSeconds;
        const char* text;
    } cases[] = {
        {36 * 3600, "目前您贷款500游戏币, 剩余还款天数: 1天"},
        {-36 * 3600, "目前您贷款500游戏币, 剩余还款天数: -1天"},
    };
    for (const auto& c : cases) {
        g_CurrentUser.nLoanFlag = 1;
        g_CurrentUser.nLoanAmount = 500;
        g_CurrentUser.nServerTime = 1800000000;
        g_CurrentUser.nLoanDueTime = 1800000000 + c.dueAfterSeconds;
        std::string yes, no;
        bool shown = false;
        RunLater(300, [&] {
            if (HWND box = FindBox(c.text)) {
                shown = true;
                yes = ItemText(box, IDYES);
                no = ItemText(box, IDNO);
                ::SendMessageA(box, WM_COMMAND, IDNO, 0);
            }
        });
        m_main->OnHallLoginDone(1);
        for (int waited = 0; waited < 5000 && !shown; waited += 50)
            PumpMessages(50);
        EXPECT_TRUE(shown) << c.text;
        EXPECT_EQ("还款", yes);
        EXPECT_EQ("确定", no);
    }
    EXPECT_TRUE(m_main->IsLoggedIn());
}

TEST(AdministratorBar, OnlyIdsOneToAThousandWithTheFileAndTheLibraryNeverLoads)
{
    const std::string folder = GetAppFolder() + "test-admindll\\";
    const std::string marker = folder + "admindll.loaded";
    ::DeleteFileA(marker.c_str());
    const struct
    {
        int32_t id;
        bool qualifies;
    } cases[] = {{1000, true}, {1, true}, {1001, false}, {0, false}, {-1, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.qualifies, QualifiesForAdministratorBar(folder, c.id)) << c.id;
    EXPECT_FALSE(QualifiesForAdministratorBar(GetAppFolder() + "pictures\\", 1000)) << "no file";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(marker.c_str())) << "DllMain ran";
}

TEST(WebStartControl, RegistersFromAFolderWithABlankWithTheSystemsRegsvr32)
{
    KeptWebStartRegistration kept;
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    const std::string installed = GetAppFolder();
    const std::string folder = installed + "web start\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(::CopyFileA((installed + "LumogameAdaptor.dll").c_str(), (folder + "Lumogameadaptor.dll").c_str(),
                            FALSE));
    // A regsvr32.exe of the program folder, first on the Path, is not the one run.
    ASSERT_TRUE(::CopyFileA((installed + "test-regsvr32\\regsvr32.exe").c_str(), (folder + "regsvr32.exe").c_str(),
                            FALSE));
    char path[32768] = {};
    ::GetEnvironmentVariableA("Path", path, sizeof path);
    const std::string keptPath = path;
    ::SetEnvironmentVariableA("Path", (folder + ";" + keptPath).c_str());
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "LumogameAdaptor.WebStart");

    CLSID clsid;
    ASSERT_FALSE(SUCCEEDED(::CLSIDFromProgID(kWebStartProgId, &clsid)));
    EXPECT_TRUE(RegisterWebStartIfMissing(nullptr, folder));
    bool registered = false;
    for (int waited = 0; waited < 20000 && !registered; waited += 100) {
        ::Sleep(100);
        registered = SUCCEEDED(::CLSIDFromProgID(kWebStartProgId, &clsid));
    }
    EXPECT_TRUE(registered);
    EXPECT_FALSE(RegisterWebStartIfMissing(nullptr, folder)) << "registered already";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((folder + "regsvr32.record").c_str()));

    // The prefix as it was: this copy unregistered (the prefix's own
    // registration comes back with `kept`), the folder gone.
    ::SetEnvironmentVariableA("Path", keptPath.c_str());
    RunRegsvr32("/u", folder + "Lumogameadaptor.dll");
    for (const char* name : {"Lumogameadaptor.dll", "regsvr32.exe", "regsvr32.record"})
        ::DeleteFileA((folder + name).c_str());
    ::RemoveDirectoryA(folder.c_str());
    ::CoUninitialize();
}

} // namespace
