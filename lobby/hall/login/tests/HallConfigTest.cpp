// The configuration threads against three web bases of the test portal (a
// fast one, a slow one and a stalled one), SceneConfig.xml's provider, and
// the online-count list and tree file downloads.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "ComTestSupport.h"
#include "hall/login/GameListDownload.h"
#include "hall/login/HallConfigLoader.h"
#include "hall/login/TreeFileStamp.h"
#include "net/http/PortalOrigins.h"
#include "ShortFetchTimings.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"

namespace {

// An unset variable gives an empty address, because constructing a std::string from a null pointer
// is undefined.
std::string WebBase(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

// The weburl elements keep the order in which the caller joins them. The defaultisp written here
// is the value a test later compares with, to see whether a thread has replaced the provider.
std::string SceneConfig(const std::string& webUrls, int defaultIsp)
{
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<SceneConfig><HOMEPAGE>http://home.example/</HOMEPAGE>"
           "<weburls>" + webUrls + "</weburls><defaultisp>" + std::to_string(defaultIsp) +
           "</defaultisp></SceneConfig>\r\n";
}

std::string WebUrl(int isp, const std::string& base)
{
    return "<weburl isp=\"" + std::to_string(isp) + "\" config=\"" + base + "\"/>";
}

// Gives each test a folder of its own, so that the files one loader reads and writes do not reach
// another test. The loader is always built on that folder, and its threads are ended through
// StopConfigThreads before a test looks at the final files.
class HallConfig : public ComTest
{
protected:
    // A fresh folder of the test's own under the program folder.
    std::string Folder(const std::string& name)
    {
        // The trailing backslash is needed because file names are appended directly. If the folder
        // is left from an earlier run, creating it fails without harm, and the loop below removes
        // the files that would otherwise pass for fresh downloads.
        const std::string folder = GetAppFolder() + name + "\\";
        ::CreateDirectoryW(WideFromLobby(folder).c_str(), nullptr);
        for (const char* file : {"SceneConfig.xml", "config.xml", "region.xml", "config00.xml", "config01.xml",
                                 "gamelist.xml", "gamelist_tmp.xml", "gametree.xml", "broken.xml"})
            ::DeleteFileW(WideFromLobby(folder + file).c_str());
        return folder;
    }

    // Waits until both threads have done their two downloads.
    static void WaitForThreads(CHallConfigLoader& loader) { EXPECT_TRUE(loader.StopConfigThreads(20000)); }
};

} // namespace

TEST_F(HallConfig, TwoWebBasesConfigFromTheFirstRegionFromTheLast)
{
    const std::string folder = Folder("two-bases");
    // The slow base comes first in the list and has provider 2; the fast one has provider 1. The
    // outcome must follow the order of arrival and not the order in the file.
    WriteBytes(folder + "SceneConfig.xml",
               SceneConfig(WebUrl(2, WebBase("LUMO_HALL_WEB_SLOW")) + WebUrl(1, WebBase("LUMO_HALL_WEB_FAST")), 0));
    CHallConfigLoader loader(folder);
    EXPECT_EQ(0, loader.GetDefaultIsp());
    ASSERT_TRUE(loader.ReadSceneConfig());
    // Up to 100 waits of 100 ms, about ten seconds. The loop ends at the first config.xml that
    // arrives, which is expected to be the fast base's.
    for (int polls = 0; polls < 100 && !loader.IsConfigLoaded(); ++polls)
        ::Sleep(100);
    EXPECT_TRUE(loader.IsConfigLoaded());
    // The slow base is told to stop only after it has delivered everything.
    for (int polls = 0; polls < 100 && ReadBytes(folder + "region.xml").find("news2") == std::string::npos; ++polls)
        ::Sleep(100);
    WaitForThreads(loader);

    // Taken after both threads have ended, so nothing can change the values between the checks
    // that follow.
    const stHallConfigValues values = loader.GetValues();
    ASSERT_EQ(1u, values.remote.loginServers.size());
    EXPECT_EQ("127.0.0.1", values.remote.loginServers[0].ip) << "login servers from the first config.xml";
    EXPECT_EQ(3001, values.remote.loginServers[0].port);
    EXPECT_EQ("http://download1.example/", values.remote.downloadBase);
    // Two rules meet here: the first config.xml keeps its login servers and download base, while
    // the last region.xml decides the web base, the provider and the start messages. The values
    // therefore come from two different bases.
    EXPECT_EQ(WebBase("LUMO_HALL_WEB_SLOW"), values.webBase) << "the web base of the last region.xml";
    EXPECT_EQ(2, values.preferredIsp);
    EXPECT_EQ("http://news2.example/地区", values.remote.startMessages[0].url);
    // It was 0 before the read. The provider of the slow base, 2, has been written into the file
    // and is read back from there.
    EXPECT_EQ(2, loader.GetDefaultIsp()) << "SceneConfig.xml rewritten with the last provider";
    EXPECT_NE(std::string::npos, ReadBytes(folder + "region.xml").find("news2"));
    EXPECT_NE(std::string::npos, ReadBytes(folder + "config.xml").find("127.0.0.1"));
    EXPECT_TRUE(FileExists(folder + "config00.xml")) << "the later thread's download stays in its file";
    EXPECT_EQ("http://home.example/", values.pages.at("HOMEPAGE"));
}

TEST_F(HallConfig, SceneConfigRulesAndTheProvider)
{
    const std::string folder = Folder("scene");
    CHallConfigLoader missing(folder);
    EXPECT_FALSE(missing.ReadSceneConfig()) << "no SceneConfig.xml";
    EXPECT_EQ(0, missing.GetDefaultIsp());
    // Setting the provider changes an existing SceneConfig.xml; without one the call reports
    // failure.
    EXPECT_FALSE(missing.SetDefaultIsp(4));

    WriteBytes(folder + "SceneConfig.xml", "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<Other/>\r\n");
    // The same loader object is asked again after the file has appeared, so the file must be
    // opened anew at each call and an earlier failure must not be remembered.
    EXPECT_FALSE(missing.ReadSceneConfig()) << "no SceneConfig root";

    WriteBytes(folder + "SceneConfig.xml", "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
                                           "<SceneConfig><RICH>财富</RICH><defaultisp>7</defaultisp></SceneConfig>\r\n");
    ::SetFileAttributesW(WideFromLobby(folder + "SceneConfig.xml").c_str(), FILE_ATTRIBUTE_READONLY);
    CHallConfigLoader loader(folder);
    // Asked before ReadSceneConfig: the provider comes straight from the file and does not depend
    // on the scene having been read.
    EXPECT_EQ(7, loader.GetDefaultIsp());
    EXPECT_TRUE(loader.ReadSceneConfig()) << "without weburls nothing is fetched";
    EXPECT_EQ("财富", loader.GetValues().pages.at("RICH"));
    EXPECT_TRUE(loader.SetDefaultIsp(12)) << "a read-only file is written all the same";
    EXPECT_EQ(12, loader.GetDefaultIsp());
    // A wait of 0 ms succeeds only because there is no thread to wait for. Reading a scene is also
    // not enough for IsConfigLoaded, which needs a config.xml delivered by a web base.
    EXPECT_TRUE(loader.StopConfigThreads(0)) << "no thread was started";
    EXPECT_FALSE(loader.IsConfigLoaded());
}

TEST_F(HallConfig, ClosingWhileAThreadWaitsEndsPromptlyAndWritesNothing)
{
    const std::string folder = Folder("stalled");
    WriteBytes(folder + "SceneConfig.xml", SceneConfig(WebUrl(3, WebBase("LUMO_HALL_WEB_STALLED")), 5));
    {
        // The inner block destroys the loader while its thread is still in the download. The
        // thread must therefore outlive the object without using it.
        CHallConfigLoader loader(folder);
        ASSERT_TRUE(loader.ReadSceneConfig());
        ::Sleep(300);
        // The thread has had 300 ms to get into its download, so the stop below meets a fetch that
        // is under way.
        const DWORD start = ::GetTickCount();
        // The argument is the longest wait in milliseconds. When it runs out the call returns
        // false and leaves the thread to end by itself; the 1500 ms allowed below are that wait
        // plus slack for a busy machine.
        EXPECT_FALSE(loader.StopConfigThreads(300)) << "the thread is still in its download";
        EXPECT_LT(::GetTickCount() - start, 1500u);
    }
    // The download ends after the loader is gone; the thread writes nothing.
    ::Sleep(5000);
    EXPECT_FALSE(FileExists(folder + "config.xml"));
    // A new loader, since the first one is gone. The provider is still the 5 written above; had
    // the stalled base been taken, it would be that base's 3.
    CHallConfigLoader reader(folder);
    EXPECT_EQ(5, reader.GetDefaultIsp());
}

// The hall login waits for config.xml only while a thread still fetches
// one: a base that never answers is given up at the fetch's bound, and then
// nothing is fetching any more.
TEST_F(HallConfig, NothingIsFetchingOnceTheStalledBaseIsGivenUp)
{
    // Declared before the loader, so it is destroyed after it and the short bounds hold for as
    // long as the loader exists.
    const ShortFetchTimings timings(500, 500);
    const std::string folder = Folder("given-up");
    WriteBytes(folder + "SceneConfig.xml", SceneConfig(WebUrl(3, WebBase("LUMO_HALL_WEB_STALLED")), 5));
    CHallConfigLoader loader(folder);
    EXPECT_FALSE(loader.IsFetching()) << "no thread before the scene is read";
    ASSERT_TRUE(loader.ReadSceneConfig());
    // This must hold as soon as ReadSceneConfig returns. If there were a gap before the thread
    // began to run, a caller waiting on IsFetching could give up before the fetch had started.
    EXPECT_TRUE(loader.IsFetching());
    const DWORD start = ::GetTickCount();
    // The ten-second limit keeps a thread that never gives up from hanging the test. The unsigned
    // difference of the two tick counts stays right even when the counter wraps.
    while (loader.IsFetching() && ::GetTickCount() - start < 10000)
        ::Sleep(50);
    EXPECT_FALSE(loader.IsFetching()) << "still fetching after " << ::GetTickCount() - start << " ms";
    // No longer fetching and loaded are separate answers: a caller that stops waiting must still
    // ask whether a config.xml came.
    EXPECT_FALSE(loader.IsConfigLoaded());
}

TEST_F(HallConfig, LocalFilesAreReadWhenNothingArrives)
{
    const std::string folder = Folder("local");
    // Neither a region.xml nor a SceneConfig.xml is there, and the file holds only its server
    // list. The local read must still take what it finds.
    WriteBytes(folder + "config.xml", "<config><loginsrvlist><s isp=\"1\" ip=\"10.1.1.1\" port=\"5\"/></loginsrvlist>"
                                      "</config>");
    CHallConfigLoader loader(folder);
    loader.ReadLocalConfigFiles();
    ASSERT_EQ(1u, loader.GetValues().remote.loginServers.size());
    EXPECT_EQ("10.1.1.1", loader.GetValues().remote.loginServers[0].ip);
    // Local copies set no web base; only a base that has delivered its files does.
    EXPECT_EQ("", loader.GetValues().webBase);
}

// A base that answers its files with a page is no base that delivered
// them: the copies stay and serve, and the base is not taken.
TEST_F(HallConfig, PagesInPlaceOfTheFilesLeaveTheCopies)
{
    const std::string folder = Folder("maintenance");
    // Both texts are kept in variables so that the files can later be compared byte for byte.
    const std::string config = "<config><loginsrvlist><s isp=\"1\" ip=\"10.1.1.1\" port=\"5\"/></loginsrvlist></config>";
    const std::string region = "<regions><msgurlconfig id=\"0\"/></regions>";
    WriteBytes(folder + "config.xml", config);
    WriteBytes(folder + "region.xml", region);
    WriteBytes(folder + "SceneConfig.xml", SceneConfig(WebUrl(4, WebBase("LUMO_HALL_WEB_MAINTENANCE")), 0));
    CHallConfigLoader loader(folder);
    ASSERT_TRUE(loader.ReadSceneConfig());
    WaitForThreads(loader);
    EXPECT_FALSE(loader.IsConfigLoaded());
    EXPECT_EQ(config, ReadBytes(folder + "config.xml"));
    EXPECT_EQ(region, ReadBytes(folder + "region.xml"));
    // The page is not even kept under the numbered name that a later thread's good download would
    // get.
    EXPECT_FALSE(FileExists(folder + "config00.xml"));
    loader.ReadLocalConfigFiles();
    ASSERT_EQ(1u, loader.GetValues().remote.loginServers.size());
    EXPECT_EQ("10.1.1.1", loader.GetValues().remote.loginServers[0].ip);
    EXPECT_EQ("", loader.GetValues().webBase);
    // The base has provider 4, but SceneConfig.xml still says 0: the provider is written only for
    // a base that delivered.
    EXPECT_EQ(0, loader.GetDefaultIsp()) << "the provider is not taken";
}

// A redirect may lead to these origins and no others (besides the one asked).
TEST_F(HallConfig, ThePortalsOriginsAreItsWebBasesAndItsDownloadBase)
{
    // The origins are kept outside the loader, so they are cleared before and after the test.
    // Otherwise an earlier test could supply an origin expected to be missing here, or this one
    // could leave its own behind.
    ForgetPortalOrigins();
    const std::string folder = Folder("portal-hosts");
    // Nothing listens at the web base: the thread fails at once.
    WriteBytes(folder + "SceneConfig.xml", SceneConfig(WebUrl(1, "http://127.0.0.9:1/"), 1));
    WriteBytes(folder + "config.xml", "<config><loginsrvlist/><upgradesrvcfg><upgradesrv isp=\"1\" "
                                      "ip=\"http://Download7.Example/files/\"/></upgradesrvcfg></config>");
    CHallConfigLoader loader(folder);
    // Asks by origin, that is scheme, host and port. An address that cannot be parsed counts as
    // not named.
    const auto named = [](const char* address) {
        stHttpAddress read;
        return ParseHttpAddress(address, read) && IsPortalOrigin(OriginOf(read));
    };
    EXPECT_FALSE(named("http://127.0.0.9:1/"));
    ASSERT_TRUE(loader.ReadSceneConfig());
    // The base is registered by ReadSceneConfig itself. Nothing answers there, so the origin
    // cannot depend on a finished download.
    EXPECT_TRUE(named("http://127.0.0.9:1/")) << "the web base";
    // Without a port the address means port 80, which is another origin than port 1 on the same
    // host.
    EXPECT_FALSE(named("http://127.0.0.9/")) << "the web base's host on another port";
    loader.ReadLocalConfigFiles();
    // The file spells the host with capitals and adds a path. Neither may matter, since host names
    // ignore case and an origin has no path.
    EXPECT_TRUE(named("http://download7.example/")) << "the download base";
    EXPECT_FALSE(named("https://download7.example/")) << "the download base's host over TLS";
    EXPECT_FALSE(named("http://127.0.0.1:1/"));
    // The thread is ended before the origins are cleared, so nothing of this loader is still
    // running when the next test starts.
    WaitForThreads(loader);
    ForgetPortalOrigins();
}

TEST_F(HallConfig, OnlineCountsAndTheTreeFile)
{
    const std::string folder = Folder("gamelist");
    const std::string base = WebBase("LUMO_HALL_WEB_FAST");
    stOnlineCounts counts;
    // TRUE asks for the kept copy only, FALSE for a download. The folder is empty at first, so
    // TRUE must fail even though the base would answer.
    EXPECT_FALSE(DownloadGameList(folder, base, TRUE, counts)) << "no local list yet";
    ASSERT_TRUE(DownloadGameList(folder, base, FALSE, counts));
    EXPECT_EQ(3, counts.byId[1001].count);
    EXPECT_EQ(20, counts.total);
    EXPECT_TRUE(FileExists(folder + "gamelist.xml"));
    EXPECT_FALSE(FileExists(folder + "gamelist_tmp.xml"));
    stOnlineCounts local;
    // Nothing is expected to answer at this address, so success can only come from the file. With
    // FALSE the same address fails although a copy exists: a failed download does not fall back on
    // it.
    EXPECT_TRUE(DownloadGameList(folder, "http://127.0.0.1:1/", TRUE, local)) << "the kept copy";
    EXPECT_EQ(20, local.total);
    EXPECT_FALSE(DownloadGameList(folder, "http://127.0.0.1:1/", FALSE, local));

    stGameListErrors errors;
    ASSERT_TRUE(DownloadTreeFile(folder, base, "gametree.xml", "T42", errors));
    std::string code;
    EXPECT_TRUE(AccessTreeCode(folder + "gametree.xml", code, TRUE));
    EXPECT_EQ("T42", code) << "the tree code is the stamp";
    EXPECT_EQ(0, errors.sum);
    // The second download replaces the stamped file. The variable code still holds "T42" here, so
    // the empty text checked below must have come from the new file.
    ASSERT_TRUE(DownloadTreeFile(folder, base, "gametree.xml", "", errors));
    EXPECT_TRUE(ReadTreeCode(folder + "gametree.xml", code));
    EXPECT_EQ("", code) << "no code, no stamp";

    EXPECT_FALSE(DownloadTreeFile(folder, base, "broken.xml", "T1", errors));
    // The same errors object goes through all the tree downloads, so its sum accumulates. A file
    // that is no XML adds 1000000, and the missing file below must leave that figure unchanged.
    EXPECT_EQ(1000000, errors.sum) << "a tree file that is no XML";
    EXPECT_FALSE(FileExists(folder + "broken.xml"));
    EXPECT_FALSE(DownloadTreeFile(folder, base, "missing.xml", "T1", errors));
    EXPECT_EQ(1000000, errors.sum) << "a failed fetch adds nothing";
    // A folder where the tree file should go: the parsed file cannot be saved.
    ::CreateDirectoryW(WideFromLobby(folder + "unsaved.xml").c_str(), nullptr);
    EXPECT_FALSE(DownloadTreeFile(folder, base, "unsaved.xml", "T1", errors));
    // 1000000 from the broken file plus 10000000 for the failed save.
    EXPECT_EQ(11000000, errors.sum);
}

namespace {

// The panel's window for a load's result: records the last result it was
// handed, whether it came posted or sent at its turn.
MSG g_panelResult = {};

// A window procedure gets no pointer to the test, so the result goes into a global. The two result
// messages end here; the rest gets the default handling that creating and destroying the window
// relies on.
LRESULT CALLBACK RecordingPanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GAMELIST_FAILED || message == WM_GAMELIST_LOADED) {
        g_panelResult.hwnd = window;
        g_panelResult.message = message;
        g_panelResult.wParam = wParam;
        g_panelResult.lParam = lParam;
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

TEST_F(HallConfig, AGameListLoadPostsItsResultToThePanel)
{
    const std::string folder = Folder("load");
    WNDCLASSA panelClass = {};
    panelClass.lpfnWndProc = RecordingPanelProc;
    panelClass.hInstance = ::GetModuleHandleA(nullptr);
    panelClass.lpszClassName = "HallConfigTestPanel";
    ::RegisterClassA(&panelClass);
    // A message-only window: it is never shown, yet it receives both sent and posted messages.
    HWND panel = ::CreateWindowExA(0, panelClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                   panelClass.hInstance, nullptr);
    ASSERT_NE(nullptr, panel);
    const struct {
        std::string base;
        int result;
        UINT message;
        WPARAM sum;
    } cases[] = {
        {"http://127.0.0.1:1/", -1, WM_GAMELIST_FAILED, 1},
        {WebBase("LUMO_HALL_WEB_FAST"), 0, WM_GAMELIST_LOADED, 0},
    };
    for (const auto& c : cases) {
        // Fresh objects for each row, or the error counted for the dead address would show up in
        // the sum of the successful load.
        stOnlineCounts counts;
        stGameListErrors errors;
        // Cleared before the call and not after it, because the result may already reach the
        // window while the load is running.
        g_panelResult = {};
        EXPECT_EQ(c.result, LoadOnlineCountsWithRetry(panel, folder, c.base, counts, errors, 1)) << c.base;
        // A failure waits for the input queued meanwhile: the thread's
        // messages (a timer's among them) bring it to the panel.
        for (int waited = 0; !g_panelResult.message && waited < 5000; waited += 10) {
            // Each pass counts as 10 ms whether it slept or dispatched a message, so the loop ends
            // after at most 500 passes. PeekMessage with a null window also takes timer messages,
            // and dispatching them lets a delayed result through.
            MSG msg = {};
            if (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            else
                ::Sleep(10);
        }
        // Zero means that no result came within the limit; the comparisons below would then say
        // nothing.
        ASSERT_NE(0u, g_panelResult.message) << c.base;
        EXPECT_EQ(c.message, g_panelResult.message);
        EXPECT_EQ(c.sum, g_panelResult.wParam);
        EXPECT_EQ(0, g_panelResult.lParam);
    }
    // The error text carries both numbers, the sum first and the second one after the colon.
    EXPECT_EQ("对不起,加载游戏列表失败(错误码:9000010:0),\n请重新登录!", GameListFailureText({9000010, 0}));
    ::DestroyWindow(panel);
}
