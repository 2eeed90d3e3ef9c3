// LumoGame.exe against a web base that answers its own addresses badly: it
// holds the connection and answers nothing, sends the head and then a
// byte every 2.5 s, sends everything a byte every 0.5 s, redirects to
// itself, or redirects to ftp:. For each request of the lobby that one
// step of the user waits through, every such answer must leave the lobby
// as a user expects: the step ends within its bound, the file the request
// would replace is as it was, the main window paints and answers all
// along, the user's click takes effect once the step has ended (and before
// a box the step opens), the login is not run twice, and the threads the
// request took have ended.
//
// The lobby's bounds are shortened from outside (LUMO_TIMINGS), so that a
// row takes seconds. The lobby runs once per session: the rows run one
// after the other.
#include <winsock2.h>

#include "LobbyProgram.h"

#include "AfterQueuedInput.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <commctrl.h>
#include <cstdio>
#include <tlhelp32.h>
#include <thread>

#include "ProcessThreads.h"
#include "RealInput.h"
#include "RoomTestSupport.h"
#include "SilentListener.h"
#include "WindowPainted.h"
#include "WindowPicture.h"
#include "hall/account/AccountResource.h"
#include "hall/login/LoginResource.h"
#include "hall/res/HallResource.h"
#include "hall/start/StartBlock.h"
#include "net/http/HttpFetch.h"
#include "room/core/RoomPackageType.h"
#include "tools/RemoteTree.h"

namespace {

// One fetch of the lobby gives up within 2 s; the online counts are asked
// again every 30 ticks of 100 ms.
// The game list's attempts at login have 6 s in all, the hall files'
// refresh before a table room opens 3 s.
constexpr char kShortTimings[] = "fetchConnectMs=1000,fetchReceiveMs=1000,gameListPauseMs=100,countTimerMs=100,"
                                 "gameListLoadMs=6000,hallFilesMs=3000";
constexpr ULONGLONG kFetchMs = 2000;
// A request whose server was reached and then holds its answer: the
// receive bound of the short timings.
constexpr ULONGLONG kHeldFetchMs = 1000;
constexpr ULONGLONG kGameListMs = 6000;
constexpr ULONGLONG kHallFilesMs = 3000;
// What one step adds to its requests' bound: the lobby's own work around them
// under a loaded Wine.
constexpr ULONGLONG kStepSlackMs = 4000;
// The user's click and the window's answers.
constexpr ULONGLONG kPromptMs = 1000;
constexpr int kCloseCommand = 1010;

class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        char kept[4096] = {};
        m_had = ::GetEnvironmentVariableA(name, kept, sizeof kept) > 0;
        m_kept = kept;
        ::SetEnvironmentVariableA(name, value);
    }
    ~ScopedVariable() { ::SetEnvironmentVariableA(m_name, m_had ? m_kept.c_str() : nullptr); }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_kept;
};

// A file the web base serves (its path below the served folder, with "/"),
// written for the time of a row and removed after it.
class ServedFile
{
public:
    ServedFile(const std::string& path, const std::string& bytes) : m_path(PortalPath("LUMO_WEB_ROOT", path))
    {
        // Its folders, made when missing.
        for (std::size_t at = m_path.find('\\', 3); at != std::string::npos; at = m_path.find('\\', at + 1))
            ::CreateDirectoryA(m_path.substr(0, at).c_str(), nullptr);
        m_existed = PathExists(m_path);
        if (!m_existed)
            std::ofstream(m_path, std::ios::binary) << bytes;
    }
    ~ServedFile()
    {
        if (!m_existed)
            ::DeleteFileA(m_path.c_str());
    }
    ServedFile(const ServedFile&) = delete;
    ServedFile& operator=(const ServedFile&) = delete;

private:
    std::string m_path;
    bool m_existed = false;
};

// How the web base answers: a query in NAME.behave, or a whole answer in
// NAME.raw, beside the served NAME.
struct stBehaviour
{
    const char* name;
    const char* suffix;
    std::string (*script)(const std::string& served);
    // No whole answer comes within the lobby's bounds: the step waits at
    // least for the receive bound.
    bool withholdsTheAnswer;
};

std::string Redirect(const std::string& location)
{
    return "HTTP/1.0 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

const stBehaviour kBehaviours[] = {
    {"hold", ".behave", [](const std::string&) { return std::string("hold=120"); }, true},
    {"dribble", ".behave", [](const std::string&) { return std::string("dribble=2500"); }, true},
    {"drip", ".behave", [](const std::string&) { return std::string("drip=500"); }, true},
    {"loop", ".raw", [](const std::string& served) { return Redirect(FileName(served)); }, false},
    {"ftp", ".raw", [](const std::string& served) { return Redirect("ftp://127.0.0.1/" + served); }, false},
};

class ServedBehaviour
{
public:
    ServedBehaviour(const stBehaviour& behaviour, const std::string& served)
        : m_path(PortalPath("LUMO_WEB_ROOT", served + behaviour.suffix))
    {
        std::ofstream(m_path, std::ios::binary) << behaviour.script(served);
        EXPECT_TRUE(PathExists(m_path)) << m_path;
    }
    ~ServedBehaviour() { ::DeleteFileA(m_path.c_str()); }
    ServedBehaviour(const ServedBehaviour&) = delete;
    ServedBehaviour& operator=(const ServedBehaviour&) = delete;

private:
    std::string m_path;
};

// How many requests the web base has had for the served path.
int WebRequestsFor(const std::string& served)
{
    std::string records;
    if (!FetchUrlBytes(std::string(std::getenv("LUMO_WEB_BASE")) + "_requests", 16 << 20, records))
        return -1;
    int count = 0;
    for (std::size_t at = records.find("/" + served); at != std::string::npos; at = records.find("/" + served, at + 1))
        ++count;
    return count;
}

bool WaitForWebRequests(const std::string& served, int count, DWORD milliseconds)
{
    for (DWORD waited = 0; waited < milliseconds; waited += 100) {
        if (WebRequestsFor(served) >= count)
            return true;
        ::Sleep(100);
    }
    return false;
}

// The lobby's threads once their count has held for half a second (the
// threads of its start-up have ended), or after five seconds.
int SettledThreadsOf(DWORD process)
{
    int last = ThreadsOf(process);
    for (int waited = 0; waited < 5000; waited += 500) {
        ::Sleep(500);
        const int now = ThreadsOf(process);
        if (now == last)
            break;
        last = now;
    }
    return last;
}

// Types the account into the lobby's login dialog and presses OK.
bool LogInThroughTheDialog(const Lobby& lobby, const std::string& account)
{
    HWND dialog = WaitForWindow(lobby.Id(), "用户登录");
    if (!dialog)
        return false;
    constexpr int kUserField = 1029, kPasswordField = 1019;
    ::SendMessageA(::GetDlgItem(dialog, kUserField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(account.c_str()));
    ::SendMessageA(::GetDlgItem(dialog, kPasswordField), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("pw"));
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return true;
}

// Whether the main window answers: a message sent to it comes back.
bool Answers(HWND window, DWORD milliseconds)
{
    DWORD_PTR result = 0;
    return ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, milliseconds, &result) != 0;
}

// Asks the lobby's main window from another thread, every 200 ms, to paint
// itself again and to answer a message, for the time given (while the
// requests wait: the lobby's own work after them is not watched); keeps the
// longest wait for each.
class CMainWindowWatch
{
public:
    CMainWindowWatch(HWND window, ULONGLONG milliseconds) : m_window(window)
    {
        const ULONGLONG end = ::GetTickCount64() + milliseconds;
        m_thread = std::thread([this, end] {
            while (!m_stop && ::GetTickCount64() < std::min<ULONGLONG>(end, m_stepEnd)) {
                ULONGLONG start = ::GetTickCount64();
                const bool answered = Answers(m_window, 5000);
                Keep(m_longestAnswer, start, answered ? ::GetTickCount64() : start + 5000);
                start = ::GetTickCount64();
                ::InvalidateRect(m_window, nullptr, FALSE);
                while (::GetUpdateRect(m_window, nullptr, FALSE) && ::GetTickCount64() - start < 5000)
                    ::Sleep(10);
                Keep(m_longestPaint, start, ::GetTickCount64());
                ::Sleep(200);
            }
        });
    }
    ~CMainWindowWatch() { Stop(); }
    // The step ended then: what the lobby does after it (opening a room) is
    // not the request's wait.
    void StepEnded(ULONGLONG tick) { m_stepEnd = tick; }
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    ULONGLONG LongestAnswer() const { return m_longestAnswer; }
    // For the log: what the watch saw.
    void Report() const
    {
        std::printf("  the main window answered within %llu ms and painted within %llu ms\n",
                    static_cast<unsigned long long>(m_longestAnswer), static_cast<unsigned long long>(m_longestPaint));
    }
    ULONGLONG LongestPaint() const { return m_longestPaint; }

private:
    void Keep(std::atomic<ULONGLONG>& longest, ULONGLONG start, ULONGLONG end)
    {
        const ULONGLONG stepEnd = m_stepEnd;
        if (start >= stepEnd)
            return;
        const ULONGLONG value = std::min(end, stepEnd) - start;
        if (value > longest)
            longest = value;
    }

    HWND m_window;
    std::atomic<bool> m_stop{false};
    std::atomic<ULONGLONG> m_longestAnswer{0};
    std::atomic<ULONGLONG> m_longestPaint{0};
    std::atomic<ULONGLONG> m_stepEnd{~0ull};
    std::thread m_thread;
};

// How many login requests the portal's login servers have had for the account.
int LoginCount(const std::string& account)
{
    const std::string record = ReadFile(PortalPath("LUMO_PEER_STATE", "login-" + account + ".txt"));
    return static_cast<int>(std::count(record.begin(), record.end(), '\n'));
}

// A visible window of the process with a child that matches.
HWND WindowOfProcessWithChild(DWORD process, const std::function<bool(HWND)>& childMatches)
{
    return FindVisibleWindow(
        [&](HWND window) { return ProcessOfWindow(window) == process && ChildWhere(window, childMatches); });
}

// A visible window of the process whose child shows a text holding the part.
HWND BoxHolding(DWORD process, const std::string& part)
{
    return WindowOfProcessWithChild(
        process, [&](HWND child) { return WindowCaption(child).find(part) != std::string::npos; });
}

// Whether a rich-text view of the process shows the part. Its text is asked
// with WM_GETTEXT: another process's GetWindowText does not ask a control.
bool TextViewShows(DWORD process, const std::string& part)
{
    return WindowOfProcessWithChild(process, [&](HWND child) {
               char kind[64] = {};
               ::GetClassNameA(child, kind, sizeof kind);
               if (_strnicmp(kind, "RichEdit", 8) != 0)
                   return false;
               std::vector<char> text(1 << 16);
               DWORD_PTR copied = 0;
               return ::SendMessageTimeoutA(child, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                            SMTO_NORMAL, 500, &copied) &&
                      std::string(text.data(), std::min<std::size_t>(copied, text.size())).find(part) !=
                          std::string::npos;
           }) != nullptr;
}

// The portal's rooms in the tree, looked at only while the window answers:
// a tree's messages would wait for ever on a window that does not.
bool TreeFilled(HWND main)
{
    return Answers(main, 500) && TreeHoldsItem(main, kGameTreeControl, "聊天房间").reached;
}

// One request of the lobby that a step of the user waits through.
struct stRequest
{
    const char* name;
    // How the lobby asks.
    enum Client {
        kPageCall,      // WinInet through the gate; the lobby follows its redirects itself
        kDownload,      // urlmon's download to the cache (the hall files: their list by the socket reader first)
        kSocketReader,  // the gate's own request over a socket
    } client;
    std::string served;  // below the web base's folder
    std::string body;    // what is served when the portal has no such file
    // The lobby folder's file that the request replaces; empty for none.
    std::string target;
    // The login the lobby is started with, and the registry's hall version.
    std::string account;
    DWORD hallVersion;
    // When the request is asked.
    enum When {
        kFromStart,     // as the lobby starts; the user logs in through the dialog
        kAtLogin,       // once the user logs in through the dialog
        kAtLoginDialog, // by what the user does at the login dialog, without logging in
        kAfterLogin,    // after a login that went well
    } when;
    // When the step's end is shown (given the game lists asked before the
    // step); never for a step the user cannot see.
    std::function<bool(const Lobby&, HWND main, int gameListsAsked)> ended;
    // The step's bound: the requests' bounds added up.
    ULONGLONG boundMs;
    // The step's end comes inside the handler that waits, and the user's
    // click must not take effect before it: nothing of the lobby runs
    // inside the wait.
    bool clickAfterEnd;
    // Further files of the step, served as the request is (path, body).
    std::vector<std::pair<std::string, std::string>> alsoServed = {};
    // Files the step reads that are served as they are.
    std::vector<std::pair<std::string, std::string>> servedPlain = {};
    // What the row needs in place before the lobby starts; nothing when null.
    void (*prepare)() = nullptr;
    // What the user does to begin the step; nothing when null (the lobby
    // begins it itself).
    bool (*begin)(const Lobby&, HWND main) = nullptr;
    // What the row puts back once it has ended; nothing when null.
    void (*finish)() = nullptr;
    // The logins the step leaves: one, or none for a step before the login.
    int logins = 1;
    // The step ends in a box that its handler opens right after the wait:
    // the click's close question comes first (what the user did during the
    // wait goes before what the step shows), and the box once the question
    // has been answered ("取 消").
    bool boxAfterTheQuestion = false;
};

const char kGameList[] = "lumogameconfig/gamelist.xml";
const char kConfig[] = "lumogameconfig/config.xml";

// The table game's hall files: the web base's folder, and the game's own
// folder below the lobby's.
const char kHallFiles[] = "hallconfig/standgame/";
const char kLocalHallFiles[] = "..\\standgame\\vidudezo\\";
const char kTableRoom[] = "棋牌房间";
constexpr int kTableView = 9803;

// The server's hall files are newer than the game's own (another stamp), so
// every one is fetched again, the game's rank list first among them.
void PrepareOlderHallFiles()
{
    const std::string local = LobbyFolder() + kLocalHallFiles;
    ::CreateDirectoryA((LobbyFolder() + "..\\standgame").c_str(), nullptr);
    ::CreateDirectoryA(local.c_str(), nullptr);
    std::ofstream(local + "upgrade.xml", std::ios::binary) << "<versions hallconfig=\"old\"><version ID=\"1\"/></versions>";
    std::ofstream(local + "rank.xml", std::ios::binary) << "the game's own rank list";
}

// Double-clicks the room in the game tree, as the user would.
bool EnterRoom(HWND main, const char* room)
{
    HWND tree = nullptr;
    for (HWND control : VisibleControls(main, kGameTreeControl))
        tree = control;
    if (!tree)
        return false;
    HTREEITEM item = nullptr;
    for (const TreeRow& row : ReadTree(tree)) {
        if (row.text.rfind(room, 0) == 0)
            item = row.item;
    }
    return item && DoubleClickTreeItem(tree, item);
}

bool EnterTheTableRoom(const Lobby&, HWND main)
{
    return EnterRoom(main, kTableRoom);
}

// The portal's chat room names a new-user page; its room server sends the
// user's own record as a single change, which asks the page, and then a
// notice line, which shows once the page's request has ended.
const char kNewUserPage[] = "rooms/newuser.htm";
const char kAfterNewUserPage[] = "新用户页之后";
constexpr int kPortalUserId = 1001;

std::string RoomScriptPath()
{
    return PortalPath("LUMO_PEER_STATE", "room-script-" + std::to_string(kPortalUserId) + ".txt");
}

// The portal's own script, kept while the row's stands in its place.
std::string g_keptRoomScript;

void PrepareTheNewcomersRecord()
{
    g_keptRoomScript = ReadFile(RoomScriptPath());
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{kPortalUserId, "我", 1000}}));
    script.Send(*UserListPackage(RPK_USER_LIST, 0, {{kPortalUserId, "我", 1000}}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, kAfterNewUserPage));
    script.WriteFor(kPortalUserId);
}

void PutBackThePortalsRoomScript()
{
    std::ofstream(RoomScriptPath(), std::ios::binary) << g_keptRoomScript;
}

bool EnterTheChatRoom(const Lobby&, HWND main)
{
    return EnterRoom(main, "聊天房间");
}

// The lobby's folder keeps config.xml and region.xml of an earlier run: the
// login goes on with them when no configuration arrives.
void PrepareLocalConfiguration()
{
    for (const char* name : {"config.xml", "region.xml"}) {
        const std::string served = ReadFile(PortalPath("LUMO_WEB_ROOT", std::string("lumogameconfig/") + name));
        std::ofstream(LobbyFolder() + name, std::ios::binary)
            << (served.empty() ? std::string("<?xml version=\"1.0\"?>\r\n<region/>\r\n") : served);
    }
}

// Another start of the lobby hands the running one a start block: start
// the installed game of a key no game is installed under. The lobby asks
// the web base's config.xml for the upgrade server to offer the download.
bool StartAGameThatIsNotInstalled(const Lobby&, HWND main)
{
    stStartBlock block = {};
    block.nMode = kStartInstalledGame;
    std::snprintf(block.szGameKey, sizeof block.szGameKey, "%s", "notinstalled");
    return HandOverStartBlock(main, block);
}

// At the login dialog the user opens the registration: its dialog, or null.
HWND OpenTheRegistration(const Lobby& lobby)
{
    HWND login = WaitForWindow(lobby.Id(), "用户登录");
    if (!login)
        return nullptr;
    ::PostMessageA(login, WM_COMMAND, MAKEWPARAM(4, BN_CLICKED), 0);  // 注册
    HWND registration = nullptr;
    for (int waited = 0; !registration && waited < 15000; waited += 100) {
        registration = BoxHolding(lobby.Id(), "重名校验");
        if (!registration)
            ::Sleep(100);
    }
    return registration;
}

// At the login dialog the user opens the registration, types a name and
// asks whether it is free: the account page is asked.
bool CheckANameInTheRegistration(const Lobby& lobby, HWND)
{
    HWND registration = OpenTheRegistration(lobby);
    if (!registration)
        return false;
    ::SendMessageA(::GetDlgItem(registration, IDC_REG_USER), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>("newcomer_row"));
    return ::PostMessageA(registration, WM_COMMAND, MAKEWPARAM(IDC_REG_CHECK_NAME, BN_CLICKED), 0) != 0;
}

// The lobby's retries: the upgrade list four attempts, the game list five
// with their pauses within the step's one bound.
const stRequest kRequests[] = {
    {"upgrade list", stRequest::kPageCall, "hallconfig/vidudezo/upgrade.xml",
     "<?xml version=\"1.0\"?>\r\n<versions SrcPath=\"p/\"><version ID=\"200\"/></versions>\r\n", "", "newer_row",
     5, stRequest::kAtLogin,
     // The login goes on once the check has ended: the game list is asked.
     [](const Lobby&, HWND, int gameListsAsked) { return WebRequestsFor(kGameList) > gameListsAsked; },
     4 * kFetchMs, true},
    {"game list", stRequest::kDownload, kGameList, "", "gamelist.xml", "list_row", 113, stRequest::kAtLogin,
     // The lobby's own copy of the list fills the tree when the download
     // fails; the failure box comes only when there is none.
     [](const Lobby& lobby, HWND main, int) {
         return BoxHolding(lobby.Id(), "加载游戏列表失败") != nullptr || TreeFilled(main);
     },
     kGameListMs, false},
    {"count refresh", stRequest::kDownload, kGameList, "", "gamelist.xml", "count_row", 113, stRequest::kAfterLogin, nullptr, kFetchMs, false},
    // The hall files' list, read by the raw-socket reader, and the files
    // after it (held alike), all within the refresh's one bound. The step
    // ends when the room opens.
    {"hall files", stRequest::kDownload, std::string(kHallFiles) + "extfile.xml",
     "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<files><file>coinrank.xml</file></files>\r\n",
     std::string(kLocalHallFiles) + "rank.xml", "hall_row", 113, stRequest::kAfterLogin,
     // The room begins to open: its tips, or its tables.
     [](const Lobby& lobby, HWND main, int) {
         return FindWindowOf(lobby.Id(), "正在读取大厅数据,请稍候...") ||
                FindWindowOf(lobby.Id(), "正在获取房间信息,请稍候...") || ControlShowing(main, kTableView).reached;
     },
     kHallFilesMs, false,
     {{std::string(kHallFiles) + "HallConfig.xml", "<hall/>"},
      {std::string(kHallFiles) + "rank.xml", "<rank/>"},
      {std::string(kHallFiles) + "gametable1.bmp", "BM"},
      {std::string(kHallFiles) + "gametable2.bmp", "BM"}},
     {{std::string(kHallFiles) + "upgrade.xml",
       "<versions hallconfig=\"row\" extfile=\"1\"><version ID=\"1\"/></versions>"}},
     PrepareOlderHallFiles, EnterTheTableRoom},
    // The configuration of the hall, fetched by its threads as the lobby
    // starts; the login waits for it and then goes on with the copy an
    // earlier run left.
    {"hall configuration", stRequest::kDownload, kConfig, "", "config.xml", "config_row", 113, stRequest::kFromStart,
     [](const Lobby&, HWND, int) { return LoginCount("config_row") > 0; },
     // config.xml, then region.xml.
     2 * kFetchMs, false, {}, {}, PrepareLocalConfiguration},
    // The upgrade server's address, read from config.xml by the raw-socket
    // reader when a start asks for a game that is not installed. Nothing
    // shows when it fails.
    {"upgrade server", stRequest::kSocketReader, kConfig, "", "", "upgrade_server_row", 113, stRequest::kAfterLogin, nullptr, kFetchMs, false,
     {}, {}, nullptr, StartAGameThatIsNotInstalled},
    // The room's new-user page, asked when the room server sends the user's
    // own record; the room goes on with the server's next line.
    {"new-user page", stRequest::kPageCall, kNewUserPage, "<html></html>", "", "newcomer_row", 113, stRequest::kAfterLogin,
     [](const Lobby& lobby, HWND, int) { return TextViewShows(lobby.Id(), kAfterNewUserPage); }, kFetchMs,
     false, {}, {}, PrepareTheNewcomersRecord, EnterTheChatRoom, PutBackThePortalsRoomScript},
    // An account page: the registration asks whether a name is free. The
    // answer that never comes is told as an unknown error, once the close
    // question the click asked has been answered.
    {"account page", stRequest::kPageCall, "interface/UserIsExist.jsp", "", "", "registration_row", 113, stRequest::kAtLoginDialog,
     [](const Lobby& lobby, HWND, int) { return BoxHolding(lobby.Id(), "未知错误") != nullptr; }, kFetchMs, true, {},
     {}, nullptr, CheckANameInTheRegistration, nullptr, 0, true},
};

// Where Wine's web client (behind WinInet) keeps a thread of the lobby
// after the lobby has given the request up and gone on: a head sent a byte
// at a time holds its read until the head is whole, whatever closes the
// request's handles. On Windows closing the handles ends it. (The portal's
// files are asked through the gate's own requests too: a silent server and
// a redirect loop end with their handles.)
bool WineKeepsTheClientsThread(const stRequest&, const stBehaviour& behaviour)
{
    return std::string(behaviour.name) == "drip";
}

// The game client a table room starts outlives the lobby, and would hold
// the test's output open after the test has ended.
void EndTableGameClients()
{
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry)) {
        if (_stricmp(entry.szExeFile, "standgame.exe") != 0)
            continue;
        if (HANDLE process = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID)) {
            ::TerminateProcess(process, 1);
            ::WaitForSingleObject(process, 5000);
            ::CloseHandle(process);
        }
    }
    ::CloseHandle(snapshot);
}

std::string TargetText(const std::string& target)
{
    return target.empty() ? std::string() : ReadFile(LobbyFolder() + target);
}

using LobbyNetworkWaitTest = LobbyProgramTest;

// One row of the table: a request of the lobby and how the server answers it.
class LobbyNetworkWaitRow : public LobbyProgramTest,
                            public ::testing::WithParamInterface<std::tuple<stRequest, stBehaviour>>
{
};

TEST_P(LobbyNetworkWaitRow, EndsOnTheLobbysClock)
{
    const stRequest& request = std::get<0>(GetParam());
    const stBehaviour& behaviour = std::get<1>(GetParam());
    // Ended last, after the lobby, however the row ends.
    struct GameClientsEnder
    {
        ~GameClientsEnder() { EndTableGameClients(); }
    } endGameClients;
    ScopedVariable timings("LUMO_TIMINGS", kShortTimings);
    ServedFile served(request.served, request.body);
    std::vector<std::unique_ptr<ServedFile>> servedToo;
    for (const auto& file : request.alsoServed)
        servedToo.push_back(std::make_unique<ServedFile>(file.first, file.second));
    for (const auto& file : request.servedPlain)
        servedToo.push_back(std::make_unique<ServedFile>(file.first, file.second));
    if (request.prepare)
        request.prepare();
    SetHallNumber("VERSION", request.hallVersion);
    DeleteLoginRecords();
    const std::string targetBefore = TargetText(request.target);
    std::unique_ptr<ServedBehaviour> scripted;
    std::vector<std::unique_ptr<ServedBehaviour>> scriptedToo;
    const auto serveBadly = [&] {
        scripted = std::make_unique<ServedBehaviour>(behaviour, request.served);
        for (const auto& file : request.alsoServed)
            scriptedToo.push_back(std::make_unique<ServedBehaviour>(behaviour, file.first));
    };
    // Put back however the row ends.
    struct Finisher
    {
        void (*finish)();
        ~Finisher()
        {
            if (finish)
                finish();
        }
    } finisher{request.finish};
    int threadsBefore = 0;
    int asked = 0;
    std::unique_ptr<Lobby> started;
    if (request.when == stRequest::kAfterLogin) {
        // The step comes after a login that went well.
        started = std::make_unique<Lobby>(" 0;0;" + request.account + ";pw;");
        ASSERT_TRUE(started->MainWindow());
        ASSERT_TRUE(Shows(started->MainWindow(), "the portal's rooms in the game tree",
                          [](HWND window) { return StateSeen{TreeFilled(window), "no rooms"}; }));
        threadsBefore = SettledThreadsOf(started->Id());
        asked = WebRequestsFor(request.served);
        serveBadly();
    } else {
        // The lobby starts without a login and shows its dialog.
        if (request.when == stRequest::kFromStart) {
            // The threads of a lobby whose start went well, at its dialog:
            // the row's own start has its requests still running there.
            {
                Lobby served("");
                ASSERT_TRUE(served.MainWindow());
                ASSERT_TRUE(WaitForWindow(served.Id(), "用户登录"));
                threadsBefore = SettledThreadsOf(served.Id());
            }
            asked = WebRequestsFor(request.served);
            serveBadly();
        }
        started = std::make_unique<Lobby>("");
        ASSERT_TRUE(started->MainWindow());
        ASSERT_TRUE(WaitForWindow(started->Id(), "用户登录"));
        if (request.when != stRequest::kFromStart) {
            threadsBefore = SettledThreadsOf(started->Id());
            asked = WebRequestsFor(request.served);
            serveBadly();
        }
        if (request.when != stRequest::kAtLoginDialog) {
            ASSERT_TRUE(LogInThroughTheDialog(*started, request.account));
        }
    }
    if (request.begin) {
        ASSERT_TRUE(request.begin(*started, started->MainWindow())) << "the step could not be begun";
    }
    const Lobby& lobby = *started;
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    const int gameListsAsked = WebRequestsFor(kGameList);
    // The step has begun once the web base is asked.
    ASSERT_TRUE(WaitForWebRequests(request.served, asked + 1, 20000));
    const ULONGLONG begun = ::GetTickCount64();
    CMainWindowWatch watch(main, request.boundMs);
    // The user clicks the close button while the step goes on.
    ::PostMessageA(main, WM_COMMAND, MAKEWPARAM(kCloseCommand, BN_CLICKED), 0);

    const ULONGLONG bound = request.boundMs + kStepSlackMs;
    // A box after the close question: the question answered, then the box.
    const ULONGLONG lookedFor = bound + kPromptMs * (request.boxAfterTheQuestion ? 2 : 1);
    ULONGLONG ended = 0;
    ULONGLONG closeAsked = 0;
    // The close question seen and the step's end not seen after it.
    bool closeBeforeEnd = false;
    while (::GetTickCount64() - begun < lookedFor) {
        // The close question first, then the end: the two looks take
        // time, and an end that comes between them, followed at once by the
        // click's question, must not seem to come after it.
        const bool closeSeen = !closeAsked && FindWindowOf(lobby.Id(), kTitle, "关闭大厅");
        const ULONGLONG closeLook = ::GetTickCount64();
        if (!ended && request.ended && request.ended(lobby, main, gameListsAsked)) {
            ended = ::GetTickCount64();
            watch.StepEnded(ended);
        }
        if (closeSeen) {
            closeAsked = closeLook;
            closeBeforeEnd = !ended;
            if (request.boxAfterTheQuestion) {
                // The user answers "取 消"; the step's box comes then.
                watch.StepEnded(closeLook);
                if (HWND question = FindWindowOf(lobby.Id(), kTitle, "关闭大厅"))
                    Press(question, ChildWithText(question, "取 消"));
            }
        }
        if (closeAsked && (ended || !request.ended))
            break;
        ::Sleep(100);
    }
    const ULONGLONG stepEnd = ended ? ended : begun + bound;
    if (request.ended) {
        EXPECT_TRUE(ended) << "the step did not end within " << bound << " ms";
    }
    EXPECT_TRUE(closeAsked) << "the click had no effect";
    if (closeAsked && ended) {
        std::printf("  the close question came %lld ms after the step's end\n",
                    static_cast<long long>(closeAsked) - static_cast<long long>(ended));
    }
    if (closeAsked && ended && request.clickAfterEnd && !request.boxAfterTheQuestion) {
        EXPECT_FALSE(closeBeforeEnd) << "the click took effect inside the step: its question was seen "
                                     << ended - closeAsked << " ms before the step's end";
    }
    // A step that waits at least for an answer that does not come waits
    // still when the click is made; one that ends at once may have shown
    // its box before, and the click's question then comes over it.
    if (closeAsked && ended && request.boxAfterTheQuestion && behaviour.withholdsTheAnswer) {
        EXPECT_TRUE(closeBeforeEnd) << "the step's box came before the close question was answered";
        // The step's end shows only after the question: its wait shows
        // that the click did not take effect inside it.
        EXPECT_GE(closeAsked - begun, kHeldFetchMs * 3 / 4) << "the click took effect inside the step";
        EXPECT_LE(ended, closeAsked + kPromptMs) << "the step's box did not come once the question was answered";
    }
    if (closeAsked && request.boxAfterTheQuestion) {
        EXPECT_LE(closeAsked - begun, bound + kPromptMs) << "the click took effect after the step's bound";
    } else if (closeAsked) {
        EXPECT_LE(closeAsked, stepEnd + kPromptMs)
            << "the click took effect " << closeAsked - stepEnd << " ms after the step's end";
    }
    watch.Stop();
    watch.Report();
    EXPECT_LT(watch.LongestAnswer(), kPromptMs);
    EXPECT_LT(watch.LongestPaint(), kPromptMs);
    scripted.reset();
    scriptedToo.clear();
    EXPECT_EQ(request.logins, LoginCount(request.account)) << "logins";
    EXPECT_TRUE(TargetText(request.target) == targetBefore) << request.target << " changed";
    // A download given up ends at the next byte the server sends: a
    // dribbling server's next comes 2.5 s on, and a step may have given up
    // several.
    const int threadsAfter = ThreadsBackTo(lobby.Id(), threadsBefore, 10000);
    if (WineKeepsTheClientsThread(request, behaviour))
        std::printf("threads %d -> %d (Wine's web client keeps its own)\n", threadsBefore, threadsAfter);
    else
        EXPECT_LE(threadsAfter, threadsBefore) << "threads";
}

void PrintTo(const stRequest& request, std::ostream* out)
{
    *out << request.name;
}

void PrintTo(const stBehaviour& behaviour, std::ostream* out)
{
    *out << behaviour.name;
}

// The text with every character but letters and digits made "_", as a
// test's or a file's name.
std::string Identifier(std::string text)
{
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return text;
}

// A table's row named by its own name.
template <typename Row>
std::string NamedRowName(const ::testing::TestParamInfo<Row>& row)
{
    return Identifier(row.param.name);
}

template <typename Request>
std::string RowName(const ::testing::TestParamInfo<std::tuple<Request, stBehaviour>>& row)
{
    return Identifier(std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name);
}

INSTANTIATE_TEST_SUITE_P(Table, LobbyNetworkWaitRow,
                         ::testing::Combine(::testing::ValuesIn(kRequests), ::testing::ValuesIn(kBehaviours)),
                         RowName<stRequest>);

} // namespace

// While the login's reply waits for the upgrade list (held by the web
// base), the login server redirects the lobby to its second server. The
// redirect waits for the check to end: the lobby never logs in at the
// second server inside the login at the first, and then follows the
// redirect once.
TEST_F(LobbyNetworkWaitTest, ARedirectWhileTheUpgradeListIsCheckedWaitsForTheCheck)
{
    ScopedVariable timings("LUMO_TIMINGS", kShortTimings);
    SetHallNumber("VERSION", 5);
    const std::string list = "hallconfig/vidudezo/upgrade.xml";
    HallUpgradeListFolder();
    ServedBehaviour held(kBehaviours[0], list);
    const int asked = WebRequestsFor(list);

    const int gameListsAsked = WebRequestsFor(kGameList);
    Lobby lobby(" 0;0;moved_ivy;pw;");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_FALSE(LoginRequests("moved_ivy").empty());
    ASSERT_TRUE(WaitForWebRequests(list, asked + 1, 10000));
    // The redirect comes a second after the reply; the check lasts longer.
    // It has ended once the login goes on and asks for the game list: no
    // second login may come before.
    const ULONGLONG checkBegun = ::GetTickCount64();
    CMainWindowWatch watch(main, 30000);
    int loginsInside = 1;
    bool checkEnded = false;
    for (int waited = 0; !checkEnded && waited < 30000; waited += 50) {
        loginsInside = std::max(loginsInside, LoginCount("moved_ivy"));
        checkEnded = WebRequestsFor(kGameList) > gameListsAsked;
        ::Sleep(50);
    }
    watch.StepEnded(::GetTickCount64());
    ASSERT_TRUE(checkEnded) << "the check did not end";
    const ULONGLONG checkMs = ::GetTickCount64() - checkBegun;
    std::printf("  the check lasted %llu ms\n", static_cast<unsigned long long>(checkMs));
    EXPECT_GT(checkMs, 2000u) << "the check ended before the redirect came";
    EXPECT_EQ(1, loginsInside) << "a login inside the login";
    watch.Stop();
    watch.Report();
    EXPECT_LT(watch.LongestAnswer(), kPromptMs);
    EXPECT_LT(watch.LongestPaint(), kPromptMs);
    // Then the redirect is followed: one login at the second server, and the
    // rooms fill the tree. The lobby goes on after it (its next request of
    // the game list, for the tree or the counts), without another login.
    for (int waited = 0; waited < 30000 && LoginCount("moved_ivy") < 2; waited += 100)
        ::Sleep(100);
    EXPECT_TRUE(Shows(main, "the portal's rooms in the game tree",
                      [](HWND window) { return StateSeen{TreeFilled(window), "no rooms"}; }));
    EXPECT_TRUE(WaitForWebRequests(kGameList, WebRequestsFor(kGameList) + 1, 30000));
    EXPECT_EQ(2, LoginCount("moved_ivy")) << "one login at each server";
}

// The waits beside the table's requests: the login dialog's proxy test, a
// login server's name lookup, and steps that end in a box. While each step
// waits, the user clicks the main window's close button, or another program
// sends the main window WM_CLOSE. The step ends within its bound, the main
// window answers all along, and the click or the close takes effect once
// the step has ended: the close question comes, never inside the wait, and
// stays alone until it is answered ("取 消"); what the step shows comes
// after it, one window at a time.
namespace {

// A file in another form for the time of a row, then as it was (or gone).
class ReplacedFile
{
public:
    ReplacedFile(const std::string& path, const std::string& bytes)
        : m_path(path), m_existed(PathExists(path)), m_kept(ReadFile(path))
    {
        std::ofstream(m_path, std::ios::binary | std::ios::trunc) << bytes;
    }
    ~ReplacedFile()
    {
        if (m_existed)
            std::ofstream(m_path, std::ios::binary | std::ios::trunc) << m_kept;
        else
            ::DeleteFileA(m_path.c_str());
    }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

private:
    std::string m_path;
    bool m_existed;
    std::string m_kept;
};

// What a row keeps in place while it runs.
struct stWaitPlace
{
    std::unique_ptr<SilentListener> silent;
    std::vector<std::unique_ptr<ReplacedFile>> files;
    std::vector<std::unique_ptr<ServedBehaviour>> behaviours;
    std::string served;  // what the web base is asked when the step begins; empty: the step begins at once
    int asked = 0;
};

// The portal's configuration with a text replaced.
std::string PortalConfigWith(const std::string& from, const std::string& to)
{
    std::string text = ReadFile(PortalPath("LUMO_WEB_ROOT", kConfig));
    const std::size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The web base holds the file when it is asked.
void HoldServed(stWaitPlace& place, const std::string& served)
{
    place.behaviours.push_back(std::make_unique<ServedBehaviour>(kBehaviours[0], served));
}

// The lobby folder keeps no copy of the file for the row.
void WithoutLocalCopy(stWaitPlace& place, const char* name)
{
    const std::string path = LobbyFolder() + name;
    place.files.push_back(std::make_unique<ReplacedFile>(path, ""));
    ::DeleteFileA(path.c_str());
}

// At the login dialog: an HTTP or SOCKS 5 proxy on the port, and "连接测试".
bool TestTheProxy(const Lobby& lobby, int typeIndex, int port)
{
    HWND login = WaitForWindow(lobby.Id(), "用户登录");
    if (!login || !port)
        return false;
    ::SendMessageA(::GetDlgItem(login, IDC_LOGIN_PROXY_TYPE), CB_SETCURSEL, typeIndex, 0);
    ::SendMessageA(::GetDlgItem(login, IDC_LOGIN_PROXY_SERVER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("127.0.0.1"));
    const std::string text = std::to_string(port);
    ::SendMessageA(::GetDlgItem(login, IDC_LOGIN_PROXY_PORT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    return ::PostMessageA(login, WM_COMMAND, MAKEWPARAM(IDC_LOGIN_PROXY_TEST, BN_CLICKED), 0) != 0;
}

// The user clicks the main window's close button with the mouse, once
// nothing else is over it (the login dialog hides as the login begins): the
// click is input, which the system hands out after what is posted.
bool ClickTheCloseButton(HWND main)
{
    const HWND close = ::GetDlgItem(main, kCloseCommand);
    RECT button = {};
    if (!::GetWindowRect(close, &button))
        return false;
    const POINT middle = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    for (int waited = 0; ::WindowFromPoint(middle) != close; waited += 50) {
        if (waited >= 5000)
            return false;
        ::Sleep(50);
    }
    ::SetCursorPos(middle.x, middle.y);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, click, sizeof(INPUT)) == 2;
}

struct stWaitRow
{
    const char* name;
    const char* timings;  // beside the table's short ones
    DWORD hallVersion;
    void (*prepare)(stWaitPlace&);
    // What begins the step, at the login dialog; false when it could not.
    bool (*begin)(const Lobby&, stWaitPlace&);
    // Whether the step has ended (given the game lists asked before it): the
    // box, window or request that ends it.
    bool (*ended)(const Lobby&, int gameListsAsked);
    ULONGLONG boundMs;
    // How long the step surely waits (its held request's own bound): what
    // the click or the close does before three quarters of it came from
    // inside the wait.
    ULONGLONG atLeastMs;
    // What comes during the step: the user's click, or another program's WM_CLOSE.
    enum Act { kClick, kSendClose } act;
    // The step ends in a box (or a window), which must not come while the
    // close question is open.
    bool endsInABox = true;
    // Answers the step's box and sees what the step shows after it come
    // alone; nothing more to see when null.
    ::testing::AssertionResult (*afterTheBox)(const Lobby&) = nullptr;
    // Another program posts to the main window without pause from the
    // step's start until its box: what the user did and what the step shows
    // keep their bounds whatever is queued.
    bool flooded = false;
};

constexpr ULONGLONG kProxyTestMs = 3000;
constexpr ULONGLONG kLookupMs = 2000;
// The configuration's two files held, each for a whole fetch.
constexpr ULONGLONG kConfigHeldMs = 2 * 6000;
// An account page held, with the row's receive bound.
constexpr char kAccountPageHeldTimings[] = "fetchReceiveMs=3000";
constexpr ULONGLONG kAccountPageHeldMs = 3000;
// A page answered slowly in whole: its bytes come 100 ms apart, within a
// receive bound that waits for them.
constexpr char kSlowAnswerTimings[] = "fetchReceiveMs=8000";
constexpr char kSlowAnswer[] = "dribble=100";
constexpr ULONGLONG kSlowAnswerBoundMs = 9000;
const char kUpgradeList[] = "hallconfig/vidudezo/upgrade.xml";

// The web base answers the served file slowly, a byte at a time.
void AnswerSlowly(stWaitPlace& place, const std::string& served, const char* behaviour = kSlowAnswer)
{
    place.files.push_back(std::make_unique<ReplacedFile>(PortalPath("LUMO_WEB_ROOT", served + ".behave"), behaviour));
    place.served = served;
}

// The page the registration's new name is checked on, held.
void HoldTheNameCheck(stWaitPlace& place)
{
    place.served = "interface/UserIsExist.jsp";
    HoldServed(place, place.served);
}

bool CheckANameAtTheLoginDialog(const Lobby& lobby, stWaitPlace&)
{
    return CheckANameInTheRegistration(lobby, nullptr);
}

// At the login dialog the user opens the registration, fills it in and
// presses OK: the registration page is asked.
bool RegisterAtTheLoginDialog(const Lobby& lobby, stWaitPlace&)
{
    HWND registration = OpenTheRegistration(lobby);
    if (!registration)
        return false;
    const std::pair<int, const char*> fields[] = {{IDC_REG_USER, "newcomer_row"},
                                                  {IDC_REG_PASSWORD, "secret1"},
                                                  {IDC_REG_CONFIRM, "secret1"},
                                                  {IDC_REG_NICKNAME, "小明"},
                                                  {IDC_REG_EMAIL, "a@b.com"},
                                                  {IDC_REG_IDENTITY, "12345678901234567X"}};
    for (const auto& field : fields)
        ::SendMessageA(::GetDlgItem(registration, field.first), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(field.second));
    return ::PostMessageA(registration, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0) != 0;
}

// The user logs in with a loan and answers its reminder with "还款": the
// loan is asked, then the repayment.
bool RepayFromTheLoanReminder(const Lobby& lobby, stWaitPlace&)
{
    if (!LogInThroughTheDialog(lobby, "loan_repay_row"))
        return false;
    HWND reminder = WaitForWindow(lobby.Id(), "贷款提示", "还款");
    if (!reminder)
        return false;
    Press(reminder, ChildWithText(reminder, "还款"));
    return true;
}

// The portal's room server asks the chat room for the coin exchange once
// the user is in (as a game client does): its dialog asks the balances.
void AskForTheCoinExchangeInTheRoom(stWaitPlace& place)
{
    place.files.push_back(std::make_unique<ReplacedFile>(RoomScriptPath(), ReadFile(RoomScriptPath())));
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{kPortalUserId, "我", 1000}}));
    script.Send(*UserListPackage(RPK_USER_LIST, 0, {{kPortalUserId, "我", 1000}}));
    CPackage exchange(RPK_COIN_EXCHANGE, 64);
    exchange.WriteInt(0);
    script.Send(exchange);
    script.WriteFor(kPortalUserId);
    place.served = "interface/SearchCoin.jsp";
    HoldServed(place, place.served);
}

bool LogInAndEnterTheChatRoom(const Lobby& lobby, stWaitPlace&)
{
    return LogInThroughTheDialog(lobby, "coin_row") && ShowsThePortalsRooms(lobby.MainWindow()) &&
           EnterTheChatRoom(lobby, lobby.MainWindow());
}

// The portal's configuration names a start message, shown after the login.
void NameAStartMessage(stWaitPlace& place)
{
    place.files.push_back(std::make_unique<ReplacedFile>(
        PortalPath("LUMO_WEB_ROOT", kConfig),
        PortalConfigWith("</config>", "<msgurlconfig><loginmsg url=\"http://" + WebHost() +
                                          "/start.htm\" cx=\"300\" cy=\"200\"/></msgurlconfig></config>")));
}

// The user answers the game list's failure box: the start message comes
// then, and not before.
::testing::AssertionResult TheStartMessageComesAloneAfterTheFailureBox(const Lobby& lobby)
{
    HWND box = BoxHolding(lobby.Id(), "加载游戏列表失败");
    if (!box)
        return ::testing::AssertionFailure() << "no failure box";
    if (FindWindowOf(lobby.Id(), "提示信息"))
        return ::testing::AssertionFailure() << "the start message came with the failure box";
    Press(box, ChildWithText(box, "确 定"));
    for (ULONGLONG waited = 0; waited < 3 * kPromptMs; waited += 50) {
        if (FindWindowOf(lobby.Id(), "提示信息")) {
            if (BoxHolding(lobby.Id(), "加载游戏列表失败"))
                return ::testing::AssertionFailure() << "the start message came over the failure box";
            return ::testing::AssertionSuccess();
        }
        ::Sleep(50);
    }
    return ::testing::AssertionFailure() << "no start message after the failure box";
}

const stWaitRow kWaitRows[] = {
    {"proxy test HTTP, silent proxy", "proxyTestMs=3000", 113,
     [](stWaitPlace& place) { place.silent = std::make_unique<SilentListener>(); },
     [](const Lobby& lobby, stWaitPlace& place) { return TestTheProxy(lobby, 2, place.silent->Port()); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "测试失败") != nullptr; }, kProxyTestMs,
     kProxyTestMs, stWaitRow::kClick},
    {"proxy test HTTP, proxy that never takes the connection", "proxyTestMs=3000", 113,
     [](stWaitPlace& place) { place.silent = std::make_unique<SilentListener>(SilentListener::kQueueFull); },
     [](const Lobby& lobby, stWaitPlace& place) { return TestTheProxy(lobby, 2, place.silent->Port()); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "测试失败") != nullptr; }, kProxyTestMs,
     kProxyTestMs, stWaitRow::kClick},
    // The SOCKS test's target is the portal's own room server.
    {"proxy test SOCKS 5, silent proxy", "proxyTestMs=3000", 113,
     [](stWaitPlace& place) {
         place.silent = std::make_unique<SilentListener>();
         const std::string hosts = LobbyFolder() + "PortalHosts.ini";
         place.files.push_back(std::make_unique<ReplacedFile>(hosts, ReadFile(hosts) + "ProxyTest=127.0.0.1\r\n"));
     },
     [](const Lobby& lobby, stWaitPlace& place) { return TestTheProxy(lobby, 1, place.silent->Port()); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "测试失败") != nullptr; }, kProxyTestMs,
     kProxyTestMs, stWaitRow::kSendClose},
    // The portal names its login server by a name whose lookup takes longer
    // than its bound (the lobby's test seam delays every lookup).
    {"login server name that does not resolve in time", "lookupMs=2000,lookupDelayMs=60000", 113,
     [](stWaitPlace& place) {
         place.files.push_back(std::make_unique<ReplacedFile>(
             PortalPath("LUMO_WEB_ROOT", kConfig), PortalConfigWith("ip=\"127.0.0.1\"", "ip=\"localhost\"")));
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "lookup_row"); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "连接登录服务器失败") != nullptr; },
     kLookupMs, kLookupMs, stWaitRow::kClick},
    // The game list is held and the lobby keeps no copy: the login ends in
    // the failure box.
    {"game list held without a copy", "", 113,
     [](stWaitPlace& place) {
         WithoutLocalCopy(place, "gamelist.xml");
         HoldServed(place, kGameList);
         place.served = kGameList;
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "nocopy_row"); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "加载游戏列表失败") != nullptr; }, kGameListMs,
     kGameListMs, stWaitRow::kClick},
    // The configuration is held as the lobby starts, and it keeps no copies:
    // the login waits for it and ends in its box.
    {"hall configuration held without copies", "fetchReceiveMs=5000", 113,
     [](stWaitPlace& place) {
         WithoutLocalCopy(place, "config.xml");
         WithoutLocalCopy(place, "region.xml");
         HoldServed(place, kConfig);
         HoldServed(place, "lumogameconfig/region.xml");
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "noconfig_row"); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "没有读取到登录服务器配置") != nullptr; },
     kConfigHeldMs, kConfigHeldMs / 2, stWaitRow::kClick},
    // The login names a start message and the user has a loan; the game
    // list is held (the copy fills the tree after the first fetch), and the
    // login ends in the start message and the loan's reminder.
    {"start message and loan reminder after a held game list", "", 113,
     [](stWaitPlace& place) {
         NameAStartMessage(place);
         HoldServed(place, kGameList);
         place.served = kGameList;
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "loan_message_row"); },
     [](const Lobby& lobby, int) {
         return FindWindowOf(lobby.Id(), "提示信息") != nullptr &&
                BoxHolding(lobby.Id(), "目前您贷款") != nullptr;
     },
     kGameListMs, kHeldFetchMs, stWaitRow::kClick},
    // The login names a start message, and the game list is held without a
    // copy: the close question, the list's failure box and the start
    // message come one at a time.
    {"game list held without a copy, the main window flooded", "", 113,
     [](stWaitPlace& place) {
         WithoutLocalCopy(place, "gamelist.xml");
         HoldServed(place, kGameList);
         place.served = kGameList;
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "flooded_row"); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "加载游戏列表失败") != nullptr; }, kGameListMs,
     kGameListMs, stWaitRow::kClick, true, nullptr, true},
    {"game list held without a copy, then the start message", "", 113,
     [](stWaitPlace& place) {
         NameAStartMessage(place);
         WithoutLocalCopy(place, "gamelist.xml");
         HoldServed(place, kGameList);
         place.served = kGameList;
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "one_at_a_time_row"); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "加载游戏列表失败") != nullptr; }, kGameListMs,
     kGameListMs, stWaitRow::kClick, true, TheStartMessageComesAloneAfterTheFailureBox},
    // The server is newer than the lobby: the login checks the upgrade
    // list, held, and goes on with the game list.
    {"upgrade list held at the login", "", 5,
     [](stWaitPlace& place) {
         const std::string list = "hallconfig/vidudezo/upgrade.xml";
         HallUpgradeListFolder();
         HoldServed(place, list);
         place.served = list;
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "newer_closed_row"); },
     // The login goes on once the check has ended: the game list is asked.
     [](const Lobby&, int gameListsAsked) { return WebRequestsFor(kGameList) > gameListsAsked; }, 4 * kFetchMs,
     kFetchMs, stWaitRow::kSendClose, false},
    // The steps below show their box right after the wait.
    // The registration asks whether a name is free; no answer comes.
    {"registration name check held", kAccountPageHeldTimings, 113, HoldTheNameCheck, CheckANameAtTheLoginDialog,
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "未知错误") != nullptr; }, kAccountPageHeldMs,
     kAccountPageHeldMs, stWaitRow::kClick},
    // The registration is answered slowly and goes well: the login dialog
    // tells it.
    {"registration answered slowly", kSlowAnswerTimings, 113,
     [](stWaitPlace& place) { AnswerSlowly(place, "interface/Register.jsp"); }, RegisterAtTheLoginDialog,
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "注册成功") != nullptr; }, kSlowAnswerBoundMs,
     kFetchMs, stWaitRow::kClick},
    // The loan is asked and its repayment held.
    {"loan repayment held", kAccountPageHeldTimings, 113,
     [](stWaitPlace& place) {
         place.served = "interface/Deposit.jsp";
         HoldServed(place, place.served);
     },
     RepayFromTheLoanReminder, [](const Lobby& lobby, int) { return FindWindowOf(lobby.Id(), "还款失败") != nullptr; },
     kAccountPageHeldMs, kAccountPageHeldMs, stWaitRow::kClick},
    // A room asks for the coin exchange; the balances are held.
    {"coin exchange balances held", kAccountPageHeldTimings, 113, AskForTheCoinExchangeInTheRoom,
     LogInAndEnterTheChatRoom,
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "无法进行游戏币兑换") != nullptr; },
     kAccountPageHeldMs, kAccountPageHeldMs, stWaitRow::kClick},
    // The server is newer than the lobby, and the upgrade list, answered
    // slowly, names a newer hall: the login asks whether to upgrade.
    {"hall upgrade question after a slow upgrade list", kSlowAnswerTimings, 5,
     [](stWaitPlace& place) {
         HallUpgradeListFolder();
         place.files.push_back(std::make_unique<ReplacedFile>(
             PortalPath("LUMO_WEB_ROOT", kUpgradeList),
             "<?xml version=\"1.0\"?>\r\n<versions SrcPath=\"p/\"><version ID=\"200\"/></versions>\r\n"));
         AnswerSlowly(place, kUpgradeList, "dribble=40");
     },
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "newer_question_row"); },
     [](const Lobby& lobby, int) { return BoxHolding(lobby.Id(), "游戏大厅已有新的版本") != nullptr; },
     kSlowAnswerBoundMs, kFetchMs, stWaitRow::kClick},
};

class LobbyWaitRow : public LobbyProgramTest, public ::testing::WithParamInterface<stWaitRow>
{
};

// Another program that posts to the window without pause while it lives.
class PostingFlood
{
public:
    explicit PostingFlood(HWND window)
        : m_thread([this, window] {
              while (!m_stop)
                  ::PostMessageA(window, WM_NULL, 0, 0);
          })
    {
    }
    ~PostingFlood()
    {
        m_stop = true;
        m_thread.join();
    }
    PostingFlood(const PostingFlood&) = delete;
    PostingFlood& operator=(const PostingFlood&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// How late after the close question is answered the step's box may come:
// the bound of what waits for the held input, and a loaded machine's look.
constexpr ULONGLONG kBoxAfterTheAnswerMs = kHeldInputDelaysAtMostMs + 800;

TEST_P(LobbyWaitRow, EndsWithinItsBoundAndWhatCameMeanwhileAfterIt)
{
    const stWaitRow& row = GetParam();
    ScopedVariable timings("LUMO_TIMINGS", (std::string(kShortTimings) + "," + row.timings).c_str());
    SetHallNumber("VERSION", row.hallVersion);
    DeleteLoginRecords();
    stWaitPlace place;
    row.prepare(place);
    if (!place.served.empty())
        place.asked = WebRequestsFor(place.served);
    const int gameListsAsked = WebRequestsFor(kGameList);
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForWindow(lobby.Id(), "用户登录"));
    ASSERT_TRUE(row.begin(lobby, place)) << "the step could not be begun";
    if (!place.served.empty()) {
        ASSERT_TRUE(WaitForWebRequests(place.served, place.asked + 1, 20000)) << "the step did not begin";
    }
    const ULONGLONG begun = ::GetTickCount64();
    CMainWindowWatch watch(main, row.boundMs);
    std::unique_ptr<PostingFlood> flood;
    if (row.flooded)
        flood = std::make_unique<PostingFlood>(main);
    bool acted = false;
    std::atomic<bool> closeAnswered{false};
    std::thread closer;
    // The step's handler waits once the web base is asked; where nothing is
    // asked, a moment after the step's button was pressed.
    if (place.served.empty())
        ::Sleep(300);
    if (row.act == stWaitRow::kClick) {
        acted = ClickTheCloseButton(main);
    } else {
        acted = true;
        closer = std::thread([main, &closeAnswered] {
            DWORD_PTR result = 0;
            closeAnswered = ::SendMessageTimeoutA(main, WM_CLOSE, 0, 0, SMTO_NORMAL, kPromptMs, &result) != 0;
        });
    }
    const ULONGLONG bound = row.boundMs + kStepSlackMs;
    // The question stays open this long before it is answered: longer than
    // the held input may delay what the step shows.
    constexpr ULONGLONG kQuestionAloneMs = 2000;
    // The question open a while and answered, then the box.
    const ULONGLONG lookedFor = bound + kQuestionAloneMs + kPromptMs * 2;
    ULONGLONG endedAt = 0, closeAsked = 0, answered = 0;
    HWND question = nullptr;
    // The step's box seen while the close question was open.
    bool boxWithTheQuestion = false;
    while (::GetTickCount64() - begun < lookedFor && !(endedAt && closeAsked && !question)) {
        // The question first: the box must not be there yet when it is.
        const ULONGLONG look = ::GetTickCount64();
        if (!closeAsked) {
            question = FindWindowOf(lobby.Id(), kTitle, "关闭大厅");
            if (question) {
                closeAsked = look;
                if (!endedAt)
                    watch.StepEnded(look);
            }
        }
        if (!endedAt && row.ended(lobby, gameListsAsked)) {
            endedAt = ::GetTickCount64();
            if (!closeAsked)
                watch.StepEnded(endedAt);
        }
        if (question) {
            boxWithTheQuestion = boxWithTheQuestion || (endedAt != 0 && row.endsInABox);
            if (look - closeAsked >= kQuestionAloneMs) {
                // Behind a flood a posted press would wait for it: the
                // answer is sent.
                const WPARAM cancel = MAKEWPARAM(::GetDlgCtrlID(ChildWithText(question, "取 消")), BN_CLICKED);
                DWORD_PTR result = 0;
                if (row.flooded)
                    ::SendMessageTimeoutA(question, WM_COMMAND, cancel, 0, SMTO_NORMAL, kPromptMs, &result);
                else
                    Press(question, ChildWithText(question, "取 消"));
                answered = ::GetTickCount64();
                question = nullptr;
            }
        }
        ::Sleep(100);
    }
    flood.reset();
    if (closer.joinable())
        closer.join();
    watch.Stop();
    watch.Report();
    ::SetCursorPos(0, 0);
    ASSERT_TRUE(acted);
    EXPECT_TRUE(endedAt) << "the step did not end within " << bound << " ms";
    if (endedAt)
        std::printf("  the step ended after %llu ms\n", static_cast<unsigned long long>(endedAt - begun));
    if (closeAsked)
        std::printf("  the close question came after %llu ms\n", static_cast<unsigned long long>(closeAsked - begun));
    EXPECT_LT(watch.LongestAnswer(), kPromptMs);
    EXPECT_LT(watch.LongestPaint(), kPromptMs);
    if (row.act == stWaitRow::kSendClose) {
        EXPECT_TRUE(closeAnswered) << "WM_CLOSE was not answered within " << kPromptMs << " ms";
    }
    EXPECT_TRUE(closeAsked) << (row.act == stWaitRow::kClick ? "the click had no effect" : "WM_CLOSE had no effect");
    if (closeAsked) {
        EXPECT_GE(closeAsked - begun, row.atLeastMs * 3 / 4) << "the close question came inside the step";
    }
    if (closeAsked) {
        EXPECT_FALSE(boxWithTheQuestion) << "the step's box came before the close question was answered";
    }
    if (endedAt && row.afterTheBox) {
        EXPECT_TRUE(row.afterTheBox(lobby));
    }
    if (row.flooded && closeAsked) {
        EXPECT_LE(closeAsked - begun, row.boundMs + kStepSlackMs)
            << "the close question came after the step's bound and the held input's";
    }
    if (row.flooded && answered) {
        EXPECT_TRUE(endedAt && endedAt <= answered + kBoxAfterTheAnswerMs)
            << "the step's box did not come within " << kBoxAfterTheAnswerMs << " ms of the answer";
    }
}

void PrintTo(const stWaitRow& row, std::ostream* out)
{
    *out << row.name;
}

INSTANTIATE_TEST_SUITE_P(Waits, LobbyWaitRow, ::testing::ValuesIn(kWaitRows), NamedRowName<stWaitRow>);

// Longer than anything a wait left behind had left to show waits.
constexpr ULONGLONG kNothingStaleForMs = kHeldInputDelaysAtMostMs + 2000;

// The game list comes from the portal a byte at a time, with no copy of
// it on the disk to fall back on.
void TrickleTheGameList(stWaitPlace& place)
{
    WithoutLocalCopy(place, "gamelist.xml");
    place.behaviours.push_back(std::make_unique<ServedBehaviour>(kBehaviours[1], kGameList));
}

// The game list trickles and fails while the user clicks the close button;
// the close question comes after the load, and the user answers "换名登录":
// the main window answers every probe at once, the login dialog comes back,
// and nothing about the login given up follows it (the list's failure or
// the login's waiting tip).
TEST_F(LobbyNetworkWaitTest, ChangeUserAfterAFailedGameListAnswersAtOnceAndShowsNothingStale)
{
    constexpr ULONGLONG kProbeMs = 250;
    ScopedVariable timings("LUMO_TIMINGS", kShortTimings);
    DeleteLoginRecords();
    stWaitPlace place;
    TrickleTheGameList(place);
    const int asked = WebRequestsFor(kGameList);
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForWindow(lobby.Id(), "用户登录"));
    ASSERT_TRUE(LogInThroughTheDialog(lobby, "rename_row"));
    ASSERT_TRUE(WaitForWebRequests(kGameList, asked + 1, 20000)) << "the game list was not asked";
    ASSERT_TRUE(ClickTheCloseButton(main));
    HWND question = WaitForWindow(lobby.Id(), kTitle, "换名登录", kGameListMs + kStepSlackMs);
    ::SetCursorPos(0, 0);
    ASSERT_TRUE(question) << "no close question";

    CMainWindowWatch watch(main, 60000);
    Press(question, ChildWithText(question, "换名登录"));
    const ULONGLONG answered = ::GetTickCount64();
    // The login dialog back, and only it.
    HWND login = nullptr;
    std::string stale;
    while (::GetTickCount64() - answered < kGameListMs + kNothingStaleForMs &&
           (!login || ::GetTickCount64() - answered < kNothingStaleForMs)) {
        if (!login)
            login = FindWindowOf(lobby.Id(), "用户登录");
        if (BoxHolding(lobby.Id(), "加载游戏列表失败"))
            stale = "the game list's failure";
        else if (FindWindowOf(lobby.Id(), "正在验证登录信息,请稍候..."))
            stale = login ? "the login's waiting tip" : "";
        if (!stale.empty())
            break;
        ::Sleep(50);
    }
    watch.Stop();
    watch.Report();
    EXPECT_TRUE(login) << "the login dialog did not come back";
    EXPECT_EQ("", stale) << "shown after the user changed user";
    EXPECT_LE(watch.LongestAnswer(), kProbeMs) << "the main window did not answer";
}

// The login server answers late, with a refusal; while the lobby waits for
// it the user clicks the close button and answers "换名登录": the login
// dialog comes back, and the refusal of the login given up shows no box.
TEST_F(LobbyNetworkWaitTest, ChangeUserWhileTheLoginWaitsShowsNothingOfIt)
{
    // The refusal comes 4 s after the request (the portal's "late" account).
    constexpr ULONGLONG kRefusalComesMs = 4000;
    ScopedVariable timings("LUMO_TIMINGS", kShortTimings);
    DeleteLoginRecords();
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForWindow(lobby.Id(), "用户登录"));
    const ULONGLONG asked = ::GetTickCount64();
    ASSERT_TRUE(LogInThroughTheDialog(lobby, "late_rename_row"));
    ASSERT_TRUE(ClickTheCloseButton(main));
    HWND question = WaitForWindow(lobby.Id(), kTitle, "换名登录", 3000);
    ::SetCursorPos(0, 0);
    ASSERT_TRUE(question) << "no close question";
    ASSERT_LT(::GetTickCount64() - asked, kRefusalComesMs) << "the question came after the refusal";
    Press(question, ChildWithText(question, "换名登录"));
    HWND login = nullptr;
    bool stale = false;
    while (!stale && ::GetTickCount64() - asked < kRefusalComesMs + kNothingStaleForMs) {
        if (!login)
            login = FindWindowOf(lobby.Id(), "用户登录");
        stale = BoxHolding(lobby.Id(), "密码错误") != nullptr;
        ::Sleep(50);
    }
    EXPECT_TRUE(login) << "the login dialog did not come back";
    EXPECT_FALSE(stale) << "the refusal of the login given up showed after the user changed user";
}

// The user leaves a wait once it holds what its end would show: a click
// during the wait brings the close question at its end, which the user
// reads and answers with a click on "关闭大厅" or "换名登录". Nothing the
// wait held shows afterwards: a lobby that ends does so at once with no
// window of it left, and the login dialog that comes back stands alone,
// beside a user panel that shows no user, as before the first login.

// The user panel's texts, field by field; empty when the main window
// shows no panel.
std::vector<std::string> UserPanelTexts(HWND main)
{
    const HWND nickname = ChildWhere(main, [](HWND child) {
        return ::GetDlgCtrlID(child) == IDC_PANEL_NICKNAME && WindowCaption(child).rfind("昵称：", 0) == 0;
    });
    if (!nickname)
        return {};
    const HWND panel = ::GetParent(nickname);
    std::vector<std::string> texts;
    for (int id : {IDC_PANEL_NICKNAME, IDC_PANEL_TITLE, IDC_PANEL_USER_ID, IDC_PANEL_PREPAID, IDC_PANEL_GAME_COINS})
        texts.push_back(WindowCaption(::GetDlgItem(panel, id)));
    return texts;
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : " | ") + text;
    return joined;
}

// The visible top-level windows of the process; a tool tip, which may
// show under the pointer at any moment, aside.
std::vector<HWND> WindowsShownBy(DWORD process)
{
    std::vector<HWND> shown;
    for (HWND window : VisibleTopLevelWindows()) {
        char kind[64] = {};
        ::GetClassNameA(window, kind, sizeof kind);
        if (ProcessOfWindow(window) == process && _stricmp(kind, TOOLTIPS_CLASSA) != 0)
            shown.push_back(window);
    }
    return shown;
}

// A window as the user reads it: its caption, and the longest text in it.
std::string Described(HWND window)
{
    std::string text;
    ChildWhere(window, [&](HWND child) {
        const std::string caption = WindowCaption(child);
        if (caption.size() > text.size())
            text = caption;
        return false;
    });
    return "\"" + WindowCaption(window) + "\" (" + text + ")";
}

// The first window of the process shown now that was not shown before and
// is not the one allowed; empty for none.
std::string NewlyShown(DWORD process, const std::vector<HWND>& before, HWND allowed = nullptr)
{
    for (HWND window : WindowsShownBy(process)) {
        if (window != allowed && std::find(before.begin(), before.end(), window) == before.end())
            return Described(window);
    }
    return {};
}

// The game list trickles and the lobby keeps no copy of it: the login
// waits for it to its bound and ends in its failure. The portal names a
// start message and the account has a loan: the login holds the failure
// box, the start message and the loan's reminder for after the user's
// click.
void TrickleTheGameListOfALoginWithNotices(stWaitPlace& place)
{
    NameAStartMessage(place);
    TrickleTheGameList(place);
    place.served = kGameList;
}

struct stLeaveRow
{
    const char* name;
    const char* timings;  // beside the table's short ones
    void (*prepare)(stWaitPlace&);
    // What begins the wait, at the login dialog.
    bool (*begin)(const Lobby&, stWaitPlace&);
    ULONGLONG boundMs;
    // The button of the close question the user clicks.
    const char* answer;
    bool lobbyEnds;
};

// The lobby is gone this soon after the user's click.
constexpr ULONGLONG kLobbyEndsMs = 1000;
// The user reads the close question before answering it, as a person
// does: longer than the input the wait held may delay what it shows.
constexpr ULONGLONG kQuestionReadMs = kHeldInputDelaysAtMostMs + 500;

const stLeaveRow kLeaveRows[] = {
    {"trickled game list, the lobby closed", "", TrickleTheGameListOfALoginWithNotices,
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "loan_close_row"); }, kGameListMs,
     "关闭大厅", true},
    {"trickled game list, the user changed", "", TrickleTheGameListOfALoginWithNotices,
     [](const Lobby& lobby, stWaitPlace&) { return LogInThroughTheDialog(lobby, "loan_rename_row"); }, kGameListMs,
     "换名登录", false},
    // The proxy test's outcome waits for the login dialog, which lies
    // outside the main window.
    {"proxy test with a silent proxy, the lobby closed", "proxyTestMs=3000",
     [](stWaitPlace& place) { place.silent = std::make_unique<SilentListener>(); },
     [](const Lobby& lobby, stWaitPlace& place) { return TestTheProxy(lobby, 2, place.silent->Port()); },
     kProxyTestMs, "关闭大厅", true},
};

class LobbyLeaveRow : public LobbyProgramTest, public ::testing::WithParamInterface<stLeaveRow>
{
};

TEST_P(LobbyLeaveRow, ShowsNothingTheWaitHeld)
{
    const stLeaveRow& row = GetParam();
    ScopedVariable timings("LUMO_TIMINGS", (std::string(kShortTimings) + "," + row.timings).c_str());
    DeleteLoginRecords();
    stWaitPlace place;
    row.prepare(place);
    const int asked = place.served.empty() ? 0 : WebRequestsFor(place.served);
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(WaitForWindow(lobby.Id(), "用户登录"));
    const std::vector<std::string> panelWithoutAUser = UserPanelTexts(main);
    ASSERT_FALSE(panelWithoutAUser.empty()) << "no user panel";
    ASSERT_TRUE(row.begin(lobby, place)) << "the wait could not be begun";
    if (!place.served.empty()) {
        ASSERT_TRUE(WaitForWebRequests(place.served, asked + 1, 20000)) << "the wait did not begin";
    }

    // During the wait (the login dialog hides as the login begins).
    ASSERT_TRUE(ClickTheCloseButton(main));
    HWND question = WaitForWindow(lobby.Id(), kTitle, row.answer, static_cast<DWORD>(row.boundMs + kStepSlackMs));
    ::SetCursorPos(0, 0);
    ASSERT_TRUE(question) << "no close question";
    if (!row.lobbyEnds) {
        EXPECT_NE(Joined(panelWithoutAUser), Joined(UserPanelTexts(main)))
            << "the panel did not show the user logged in";
    }
    ::Sleep(kQuestionReadMs);
    const std::vector<HWND> before = WindowsShownBy(lobby.Id());
    ASSERT_EQ("", ClickControl(ChildWithText(question, row.answer)));
    const ULONGLONG answered = ::GetTickCount64();
    ::SetCursorPos(0, 0);

    std::string shown;
    if (row.lobbyEnds) {
        bool ended = false;
        while (!ended && shown.empty() && ::GetTickCount64() - answered < kLobbyEndsMs) {
            shown = NewlyShown(lobby.Id(), before);
            ended = lobby.Ends(50);
        }
        if (ended)
            std::printf("  the lobby ended %llu ms after the answer\n",
                        static_cast<unsigned long long>(::GetTickCount64() - answered));
        EXPECT_EQ("", shown) << "shown after the lobby was closed";
        EXPECT_TRUE(ended || !shown.empty()) << "the lobby ran on " << kLobbyEndsMs << " ms after the answer";
        return;
    }
    HWND back = nullptr;
    ULONGLONG cameBack = 0;
    while (shown.empty() && ::GetTickCount64() - answered < kGameListMs + kNothingStaleForMs &&
           (!back || ::GetTickCount64() - cameBack < kNothingStaleForMs)) {
        if (!back && (back = FindWindowOf(lobby.Id(), "用户登录")) != nullptr)
            cameBack = ::GetTickCount64();
        shown = NewlyShown(lobby.Id(), before, back);
        ::Sleep(50);
    }
    EXPECT_TRUE(back) << "the login dialog did not come back";
    EXPECT_EQ("", shown) << "shown with the login dialog that came back";
    EXPECT_EQ(Joined(panelWithoutAUser), Joined(UserPanelTexts(main))) << "the user panel after the change of user";
}

void PrintTo(const stLeaveRow& row, std::ostream* out)
{
    *out << row.name;
}

INSTANTIATE_TEST_SUITE_P(Leaves, LobbyLeaveRow, ::testing::ValuesIn(kLeaveRows), NamedRowName<stLeaveRow>);

// The portal names a page for the lobby's end beside the start message:
// "关闭大厅" shows it, modal, at its own size, over where the main window
// was, and nothing else of the lobby with it; its OK or close button ends
// the lobby. Left during the game list's failing wait, what the wait held
// (the failure box, the start message, the loan reminder) never shows,
// neither with the page nor after it.
constexpr char kClosingPage[] = "closing.htm";
constexpr int kClosingPageWidth = 420;
constexpr int kClosingPageHeight = 260;
// The prompt around a page: its border, title band and OK button.
constexpr int kPromptAroundWidth = 28;
constexpr int kPromptAroundHeight = 108;
// The prompt's title band, and its minimise button.
constexpr int kPromptBandHeight = 60;
constexpr int kMinimiseCommand = 1120;

// The child's rectangle in its parent's client coordinates.
RECT ChildPlace(HWND parent, int id)
{
    RECT place = {};
    ::GetWindowRect(::GetDlgItem(parent, id), &place);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void NameTheStartAndClosingPages(stWaitPlace& place)
{
    const std::string pages = "http://" + WebHost() + "/";
    place.files.push_back(std::make_unique<ReplacedFile>(
        PortalPath("LUMO_WEB_ROOT", kConfig),
        PortalConfigWith("</config>", "<msgurlconfig><loginmsg url=\"" + pages +
                                          "start.htm\" cx=\"300\" cy=\"200\"/><loginmsg url=\"" + pages +
                                          kClosingPage + "\" cx=\"" + std::to_string(kClosingPageWidth) +
                                          "\" cy=\"" + std::to_string(kClosingPageHeight) +
                                          "\"/></msgurlconfig></config>")));
}

struct stClosingRow
{
    const char* name;
    const char* account;
    // The game list trickles without a copy: the user clicks the close
    // button during the login's wait and answers once it has failed;
    // otherwise once the login has shown its start message.
    bool duringAWait;
    int button;  // of the closing page, clicked
};

const stClosingRow kClosingRows[] = {
    {"after the login, its OK", "closing_ok_row", false, IDOK},
    {"after the login, its close button", "closing_close_row", false, kCloseCommand},
    {"trickled game list left, its OK", "loan_closing_row", true, IDOK},
};

class LobbyClosingPageRow : public LobbyProgramTest, public ::testing::WithParamInterface<stClosingRow>
{
};

// How far the window's middle lies from the other's.
LONG OffCentre(const RECT& window, const RECT& over)
{
    return std::max(std::abs((window.left + window.right) - (over.left + over.right)),
                    std::abs((window.top + window.bottom) - (over.top + over.bottom))) / 2;
}

TEST_P(LobbyClosingPageRow, ShowsThePageAloneAndItsButtonEndsTheLobby)
{
    const stClosingRow& row = GetParam();
    ScopedVariable timings("LUMO_TIMINGS", kShortTimings);
    DeleteLoginRecords();
    stWaitPlace place;
    NameTheStartAndClosingPages(place);
    if (row.duringAWait) {
        TrickleTheGameList(place);
    }
    const int asked = WebRequestsFor(kGameList);
    Lobby lobby("");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(LogInThroughTheDialog(lobby, row.account));
    if (row.duringAWait)
        ASSERT_TRUE(WaitForWebRequests(kGameList, asked + 1, 20000)) << "the wait did not begin";
    else
        ASSERT_TRUE(WaitForWindow(lobby.Id(), "提示信息")) << "no start message after the login";

    ASSERT_TRUE(ClickTheCloseButton(main));
    HWND question = WaitForWindow(lobby.Id(), kTitle, "关闭大厅", static_cast<DWORD>(kGameListMs + kStepSlackMs));
    ::SetCursorPos(0, 0);
    ASSERT_TRUE(question) << "no close question";
    if (row.duringAWait)
        ::Sleep(kQuestionReadMs);
    const std::vector<HWND> before = WindowsShownBy(lobby.Id());
    RECT mainPlace = {};
    ::GetWindowRect(main, &mainPlace);
    const int closingAsked = WebRequestsFor(kClosingPage);
    ASSERT_EQ("", ClickControl(ChildWithText(question, "关闭大厅")));
    const ULONGLONG answered = ::GetTickCount64();
    ::SetCursorPos(0, 0);

    // The page comes, and nothing else: both judged on one look at the
    // screen, as the page may show between two.
    HWND page = nullptr;
    std::string shown;
    while (!page && shown.empty() && ::GetTickCount64() - answered < kPromptMs + kStepSlackMs) {
        std::vector<HWND> newly;
        for (HWND window : WindowsShownBy(lobby.Id())) {
            if (std::find(before.begin(), before.end(), window) == before.end())
                newly.push_back(window);
        }
        for (HWND window : newly) {
            if (WindowCaption(window) == "提示信息")
                page = window;
        }
        for (HWND window : newly) {
            if (window != page && shown.empty())
                shown = Described(window);
        }
        if (!page && shown.empty())
            ::Sleep(50);
    }
    EXPECT_EQ("", shown) << "shown as the lobby closed";
    ASSERT_TRUE(page) << "no closing page";
    EXPECT_FALSE(lobby.Ends(0)) << "the lobby ended under its closing page";
    for (HWND window : WindowsShownBy(lobby.Id()))
        EXPECT_EQ(page, window) << Described(window) << " shown with the closing page";
    RECT placed = {};
    ::GetWindowRect(page, &placed);
    EXPECT_EQ(kClosingPageWidth + kPromptAroundWidth, placed.right - placed.left);
    EXPECT_EQ(kClosingPageHeight + kPromptAroundHeight, placed.bottom - placed.top);
    EXPECT_EQ(main, ::GetWindow(page, GW_OWNER));
    EXPECT_LE(OffCentre(placed, mainPlace), 1) << "not centred over the main window";
    // Its minimise and close buttons sit side by side at the top right of
    // its band, where the skin places them.
    RECT client = {};
    ::GetClientRect(page, &client);
    const RECT minimise = ChildPlace(page, kMinimiseCommand), close = ChildPlace(page, kCloseCommand);
    EXPECT_LE(client.right - close.right, 20) << "the close button is not at the right";
    EXPECT_LE(close.bottom, kPromptBandHeight) << "the close button is below the band";
    EXPECT_LE(minimise.right, close.left) << "the minimise button is not left of the close button";
    EXPECT_LE(close.left - minimise.right, 10) << "the minimise button is not beside the close button";
    EXPECT_EQ(close.top, minimise.top) << "the two buttons are not in a row";
    EXPECT_EQ("", WaitForState("the closing page painted", 5000, [&] { return Painted(page); }));
    WindowPicture(page).Save("closing-page-" + Identifier(row.name) + ".bmp");
    // It shows the portal's closing page: the page is asked for.
    EXPECT_TRUE(WaitForWebRequests(kClosingPage, closingAsked + 1, 5000)) << "the closing page was not asked for";

    // What the wait held stays away while the user reads the page.
    for (const ULONGLONG shownAt = ::GetTickCount64();
         shown.empty() && row.duringAWait && ::GetTickCount64() - shownAt < kNothingStaleForMs; ::Sleep(50))
        shown = NewlyShown(lobby.Id(), before, page);
    EXPECT_EQ("", shown) << "shown with the closing page";

    const std::vector<HWND> withThePage = WindowsShownBy(lobby.Id());
    ASSERT_EQ("", ClickControl(::GetDlgItem(page, row.button)));
    const ULONGLONG clicked = ::GetTickCount64();
    ::SetCursorPos(0, 0);
    bool ended = false;
    while (!ended && shown.empty() && ::GetTickCount64() - clicked < kLobbyEndsMs) {
        shown = NewlyShown(lobby.Id(), withThePage);
        ended = lobby.Ends(50);
    }
    EXPECT_EQ("", shown) << "shown after the closing page";
    EXPECT_TRUE(ended) << "the lobby ran on " << kLobbyEndsMs << " ms after its closing page";
}

void PrintTo(const stClosingRow& row, std::ostream* out)
{
    *out << row.name;
}

INSTANTIATE_TEST_SUITE_P(Closes, LobbyClosingPageRow, ::testing::ValuesIn(kClosingRows), NamedRowName<stClosingRow>);

} // namespace

// The files whose content decides where the lobby connects or what it shows
// as the portal's, and the requests that carry the user's name, each
// answered as a web base should never answer it: a redirect to another
// host (127.0.0.2, a portal of its own whose config.xml names its own login
// server), to the same portal's files served on this host on another port,
// to this web base's host and port over https, to an address with a user
// part on the other host, a maintenance page, and well-formed XML of
// another kind. No other origin is asked, no file of the lobby is replaced,
// the copy serves where there is one, and no login goes elsewhere. A
// redirect to the portal's second web base (SceneConfig.xml names it) is
// followed. Run with the portal's --other-host.
namespace {

std::string EnvironmentText(const char* name)
{
    const char* text = std::getenv(name);
    return text ? text : "";
}

std::string OtherWebBase()
{
    return EnvironmentText("LUMO_OTHER_WEB_BASE");
}

std::string OkAnswer(const std::string& contentType, const std::string& body)
{
    return "HTTP/1.0 200 OK\r\nContent-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

const stBehaviour kPortalAnswers[] = {
    {"elsewhere", ".raw", [](const std::string& served) { return Redirect(OtherWebBase() + served); }},
    {"otherport", ".raw",
     [](const std::string& served) { return Redirect(EnvironmentText("LUMO_OTHER_PORT_WEB_BASE") + served); }},
    {"https", ".raw",
     [](const std::string& served) {
         return Redirect("https://127.0.0.1:" + EnvironmentText("LUMO_WEB_PORT") + "/" + served);
     }},
    {"userinfo", ".raw",
     [](const std::string& served) {
         return Redirect("http://u:p@" + OtherWebBase().substr(std::strlen("http://")) + served);
     }},
    {"page", ".raw",
     [](const std::string&) { return OkAnswer("text/html", "<html><body>维护中</body></html>"); }},
    {"otherroot", ".raw",
     [](const std::string&) {
         return OkAnswer("text/xml",
                         "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<notice><text>维护中</text></notice>\r\n");
     }},
};

// The request lines a web base has had so far, and its TLS handshakes.
std::vector<std::string> RequestLinesAt(const std::string& base)
{
    std::string records;
    FetchUrlBytes(base + "_requests", 16 << 20, records);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < records.size();) {
        const std::size_t end = std::min(records.find("\r\n", at), records.size());
        const std::string line = records.substr(at, end - at);
        if (line.find(" HTTP/") != std::string::npos || line == "TLS handshake")
            lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

// What the origins no request of the lobby may reach have had so far: the
// other host, the other portal on this host's other port, and this web
// base's host and port over https.
std::vector<std::string> OtherHostsRequests()
{
    std::vector<std::string> lines;
    for (const std::string& line : RequestLinesAt(OtherWebBase()))
        lines.push_back(OtherWebBase() + " " + line);
    const std::string otherPort = EnvironmentText("LUMO_OTHER_PORT_WEB_BASE");
    for (const std::string& line : RequestLinesAt(otherPort))
        lines.push_back(otherPort + " " + line);
    for (const std::string& line : RequestLinesAt(EnvironmentText("LUMO_WEB_BASE"))) {
        if (line == "TLS handshake")
            lines.push_back("https on the web base's port");
    }
    return lines;
}

int OtherLoginCount(const std::string& account)
{
    const std::string record = ReadFile(PortalPath("LUMO_OTHER_PEER_STATE", "login-" + account + ".txt"));
    return static_cast<int>(std::count(record.begin(), record.end(), '\n'));
}

void PrepareNoLocalConfiguration()
{
    for (const char* name : {"config.xml", "region.xml"})
        ::DeleteFileA((LobbyFolder() + name).c_str());
}

// The lobby's copies of the online counts and of the tree, the tree's due
// (its stamp is no account's tree code).
void PrepareLocalGameList()
{
    for (const char* name : {"gamelist.xml", "gametree.xml"})
        std::ofstream(LobbyFolder() + name, std::ios::binary)
            << ReadFile(PortalPath("LUMO_WEB_ROOT", std::string("lumogameconfig/") + name));
}

// One request of the lobby for files of the portal, and how its step shows
// its end.
struct stPortalFileRequest
{
    const char* name;
    std::vector<std::string> served;  // answered badly, below the web base's folder
    std::vector<std::string> kept;    // the lobby's files that must stay as they were
    void (*prepare)();
    bool afterLogin;  // asked after a login that went well, when the user opens a table room
    std::function<bool(const Lobby&, HWND main, const std::string& account)> ended;
    bool loginAtThePortal;  // the step logs in at the portal's own server (with the copy)
    // What shows the copy served, or that there was none, once the step has
    // ended; nothing more to show when null.
    std::function<bool(const Lobby&, HWND main)> outcome;
    std::vector<std::pair<std::string, std::string>> servedPlain = {};
    int hallVersion = 113;
    // What the user does at the login dialog to begin the step; when null
    // the lobby logs in from its command line.
    bool (*begin)(const Lobby&, HWND) = nullptr;
    // The login server names a lobby newer than an installed 5 to accounts
    // of this beginning: the login checks the upgrade list.
    const char* accountPrefix = "pf_";
};

bool UpgradeQuestionShown(const Lobby& lobby)
{
    return BoxHolding(lobby.Id(), "游戏大厅已有新的版本") != nullptr;
}

// The requests of the user's step at the login (the lobby's upgrade list,
// whose answer names where the upgrade agent downloads from) and at the
// login dialog (the registration's name check, which carries the name).
const stPortalFileRequest kAccountRequests[] = {
    {"upgrade list",
     {kUpgradeList},
     {},
     [] { HallUpgradeListFolder(); },
     false,
     // The login goes on without the list (the tree fills) or asks to upgrade.
     [](const Lobby& lobby, HWND main, const std::string&) { return UpgradeQuestionShown(lobby) || TreeFilled(main); },
     true,
     [](const Lobby& lobby, HWND main) { return !UpgradeQuestionShown(lobby) && TreeFilled(main); },
     {},
     5,
     nullptr,
     "newer_pf_"},
    {"name check",
     {"interface/UserIsExist.jsp"},
     {},
     [] {},
     false,
     [](const Lobby& lobby, HWND, const std::string&) {
         return BoxHolding(lobby.Id(), "未知错误") != nullptr || BoxHolding(lobby.Id(), "该用户名可用") != nullptr;
     },
     false,
     [](const Lobby& lobby, HWND) { return BoxHolding(lobby.Id(), "未知错误") != nullptr; },
     {},
     113,
     CheckANameInTheRegistration},
};

const stPortalFileRequest kPortalFileRequests[] = {
    {"config with a copy",
     {kConfig},
     {"config.xml"},
     PrepareLocalConfiguration,
     false,
     [](const Lobby&, HWND, const std::string& account) {
         return LoginCount(account) > 0 || OtherLoginCount(account) > 0;
     },
     true,
     nullptr},
    {"config without a copy",
     {kConfig},
     {"config.xml"},
     PrepareNoLocalConfiguration,
     false,
     [](const Lobby& lobby, HWND, const std::string& account) {
         return BoxHolding(lobby.Id(), "没有读取到登录服务器配置") || LoginCount(account) > 0 ||
                OtherLoginCount(account) > 0;
     },
     false,
     [](const Lobby& lobby, HWND) { return BoxHolding(lobby.Id(), "没有读取到登录服务器配置") != nullptr; }},
    {"hall file",
     {std::string(kHallFiles) + "rank.xml", std::string(kHallFiles) + "HallConfig.xml",
      std::string(kHallFiles) + "gametable1.bmp", std::string(kHallFiles) + "gametable2.bmp"},
     {std::string(kLocalHallFiles) + "rank.xml", std::string(kLocalHallFiles) + "HallConfig.xml",
      std::string(kLocalHallFiles) + "gametable1.bmp", std::string(kLocalHallFiles) + "gametable2.bmp"},
     PrepareOlderHallFiles,
     true,
     [](const Lobby& lobby, HWND main, const std::string&) {
         return FindWindowOf(lobby.Id(), "正在读取大厅数据,请稍候...") ||
                FindWindowOf(lobby.Id(), "正在获取房间信息,请稍候...") || ControlShowing(main, kTableView).reached;
     },
     true,
     nullptr,
     {{std::string(kHallFiles) + "upgrade.xml", "<versions hallconfig=\"portal_row\"><version ID=\"1\"/></versions>"}}},
    {"game list",
     {kGameList, "lumogameconfig/gametree.xml"},
     {"gamelist.xml", "gametree.xml"},
     PrepareLocalGameList,
     false,
     [](const Lobby& lobby, HWND main, const std::string&) {
         return BoxHolding(lobby.Id(), "加载游戏列表失败") != nullptr || TreeFilled(main);
     },
     true,
     [](const Lobby& lobby, HWND main) { return !BoxHolding(lobby.Id(), "加载游戏列表失败") && TreeFilled(main); }},
};

class PortalFileRow : public LobbyProgramTest,
                      public ::testing::WithParamInterface<std::tuple<stPortalFileRequest, stBehaviour>>
{
};

TEST_P(PortalFileRow, IsTakenOnlyFromThePortalAndOnlyWhenItReads)
{
    const stPortalFileRequest& request = std::get<0>(GetParam());
    const stBehaviour& answer = std::get<1>(GetParam());
    ASSERT_FALSE(OtherWebBase().empty()) << "run with the portal's --other-host";
    struct GameClientsEnder
    {
        ~GameClientsEnder() { EndTableGameClients(); }
    } endGameClients;
    const std::string account = Identifier(request.accountPrefix + std::string(request.name) + "_" + answer.name);
    // The lobby's files as they were before the row, put back however it
    // ends: a lobby that replaced them would leave later tests a broken game.
    struct stKeptFile
    {
        std::string path;
        bool existed;
        std::string bytes;
    };
    const auto snapshot = [&request] {
        std::vector<stKeptFile> files;
        for (const std::string& file : request.kept) {
            const std::string path = LobbyFolder() + file;
            files.push_back({path, PathExists(path), ReadFile(path)});
        }
        return files;
    };
    struct KeptFiles
    {
        std::vector<stKeptFile> files;
        ~KeptFiles()
        {
            for (const stKeptFile& file : files) {
                if (file.existed)
                    std::ofstream(file.path, std::ios::binary) << file.bytes;
                else
                    ::DeleteFileA(file.path.c_str());
            }
        }
    } original{snapshot()};
    std::vector<std::unique_ptr<ServedFile>> plain;
    for (const auto& file : request.servedPlain)
        plain.push_back(std::make_unique<ServedFile>(file.first, file.second));
    request.prepare();
    SetHallNumber("VERSION", request.hallVersion);
    DeleteLoginRecords();
    const std::vector<stKeptFile> keptBefore = snapshot();
    const std::size_t otherAskedBefore = OtherHostsRequests().size();

    std::vector<std::unique_ptr<ServedBehaviour>> answered;
    std::vector<int> askedBefore;
    const auto answerBadly = [&] {
        for (const std::string& served : request.served) {
            askedBefore.push_back(WebRequestsFor(served));
            answered.push_back(std::make_unique<ServedBehaviour>(answer, served));
        }
    };
    if (!request.afterLogin)
        answerBadly();
    Lobby lobby(request.begin ? std::string() : " 0;0;" + account + ";pw;");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    if (request.begin) {
        ASSERT_TRUE(WaitForWindow(lobby.Id(), "用户登录"));
        ASSERT_TRUE(request.begin(lobby, main)) << "the step could not be begun";
    }
    if (request.afterLogin) {
        ASSERT_TRUE(Shows(main, "the portal's rooms in the game tree",
                          [](HWND window) { return StateSeen{TreeFilled(window), "no rooms"}; }));
        // The login's work has ended (its threads have), so the tree stays
        // as it is under the user's double click.
        SettledThreadsOf(lobby.Id());
        answerBadly();
        ASSERT_TRUE(EnterTheTableRoom(lobby, main));
    }
    bool ended = false;
    for (int waited = 0; !ended && waited < 60000; waited += 200) {
        ended = request.ended(lobby, main, account);
        if (!ended)
            ::Sleep(200);
    }
    EXPECT_TRUE(ended) << "the step did not end";
    if (ended && request.outcome) {
        bool shown = false;
        for (int waited = 0; !shown && waited < 20000; waited += 200) {
            shown = request.outcome(lobby, main);
            if (!shown)
                ::Sleep(200);
        }
        EXPECT_TRUE(shown) << (request.loginAtThePortal ? "the copy did not serve" : "no copy, yet no box");
    }
    for (std::size_t i = 0; i < request.served.size(); ++i)
        EXPECT_GT(WebRequestsFor(request.served[i]), askedBefore[i]) << request.served[i] << " was not asked";
    answered.clear();
    const std::vector<std::string> otherAsked = OtherHostsRequests();
    for (std::size_t i = otherAskedBefore; i < otherAsked.size(); ++i)
        ADD_FAILURE() << "the other host was asked: " << otherAsked[i];
    EXPECT_EQ(0, OtherLoginCount(account)) << "a login went elsewhere";
    EXPECT_EQ(request.loginAtThePortal ? 1 : 0, LoginCount(account)) << "logins at the portal";
    for (const stKeptFile& file : keptBefore)
        EXPECT_TRUE(PathExists(file.path) == file.existed && ReadFile(file.path) == file.bytes) << file.path << " changed";
}

void PrintTo(const stPortalFileRequest& request, std::ostream* out)
{
    *out << request.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PortalFileRow,
                         ::testing::Combine(::testing::ValuesIn(kPortalFileRequests),
                                            ::testing::ValuesIn(kPortalAnswers)),
                         RowName<stPortalFileRequest>);
// The redirects to other origins only: the address reader and the list's
// and the reply's readings judge the rest.
INSTANTIATE_TEST_SUITE_P(Accounts, PortalFileRow,
                         ::testing::Combine(::testing::ValuesIn(kAccountRequests),
                                            ::testing::ValuesIn(kPortalAnswers, kPortalAnswers + 3)),
                         RowName<stPortalFileRequest>);

// A redirect to the portal's second web base, on another path there: the
// configuration's hop is followed and the login goes to the portal's own
// server; the upgrade list's hop is followed and its newer version asks to
// upgrade.
struct stFollowedRow
{
    const char* name;
    std::string served;
    std::string (*moved)();  // what the second web base serves at moved/ + served
    int hallVersion;
    std::function<bool(const Lobby&, HWND main, const std::string& account)> followed;
};

const stFollowedRow kFollowedRows[] = {
    {"config", kConfig, [] { return ReadFile(PortalPath("LUMO_WEB_ROOT", kConfig)); }, 113,
     [](const Lobby&, HWND, const std::string& account) { return LoginCount(account) > 0; }},
    {"upgrade list", kUpgradeList,
     [] {
         return std::string(
             "<?xml version=\"1.0\"?>\r\n<versions SrcPath=\"p/\"><version ID=\"200\"/></versions>\r\n");
     },
     5,
     [](const Lobby& lobby, HWND, const std::string&) { return UpgradeQuestionShown(lobby); }},
};

class PortalFollowedRow : public LobbyProgramTest, public ::testing::WithParamInterface<stFollowedRow>
{
};

TEST_P(PortalFollowedRow, ARedirectToAnOriginThePortalNamesIsFollowed)
{
    const stFollowedRow& row = GetParam();
    const std::string named = EnvironmentText("LUMO_NAMED_WEB_BASE");
    ASSERT_FALSE(named.empty()) << "run with the portal's --other-host";
    // The login server names a newer lobby to "newer" accounts.
    const std::string account = Identifier((row.hallVersion < 113 ? "newer_followed_" : "followed_") + std::string(row.name));
    const std::string movedPath = "moved/" + row.served;
    const std::string movedFile = PortalPath("LUMO_NAMED_WEB_ROOT", movedPath);
    // Its folders, made when missing.
    for (std::size_t at = movedFile.find('\\', 3); at != std::string::npos; at = movedFile.find('\\', at + 1))
        ::CreateDirectoryA(movedFile.substr(0, at).c_str(), nullptr);
    std::ofstream(movedFile, std::ios::binary) << row.moved();
    struct Remove
    {
        std::string path;
        ~Remove() { ::DeleteFileA(path.c_str()); }
    } removeMoved{movedFile};
    const auto movedAsked = [&] {
        int count = 0;
        for (const std::string& line : RequestLinesAt(named))
            count += line.find("/" + movedPath) != std::string::npos ? 1 : 0;
        return count;
    };
    const int askedBefore = movedAsked();
    if (row.served == kUpgradeList)
        HallUpgradeListFolder();
    SetHallNumber("VERSION", row.hallVersion);
    DeleteLoginRecords();
    const stBehaviour moved{"named", ".raw",
                            [](const std::string& served) {
                                return Redirect(EnvironmentText("LUMO_NAMED_WEB_BASE") + "moved/" + served);
                            },
                            false};
    ServedBehaviour answered(moved, row.served);
    Lobby lobby(" 0;0;" + account + ";pw;");
    HWND main = lobby.MainWindow();
    ASSERT_TRUE(main);
    bool followed = false;
    for (int waited = 0; !followed && waited < 60000; waited += 200) {
        followed = row.followed(lobby, main, account);
        if (!followed)
            ::Sleep(200);
    }
    EXPECT_TRUE(followed) << "the redirect was not followed";
    EXPECT_GT(movedAsked(), askedBefore) << "the portal's second web base was not asked";
    EXPECT_EQ(0, OtherLoginCount(account)) << "a login went elsewhere";
}

void PrintTo(const stFollowedRow& row, std::ostream* out)
{
    *out << row.name;
}

INSTANTIATE_TEST_SUITE_P(Named, PortalFollowedRow, ::testing::ValuesIn(kFollowedRows),
                         NamedRowName<stFollowedRow>);

} // namespace
