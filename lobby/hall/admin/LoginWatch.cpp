#include "hall/admin/LoginWatch.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "net/http/HttpAddress.h"
#include "net/http/PageNotice.h"

stLoginWatchTimings g_LoginWatchTimings;

struct CLoginWatch::State
{
    std::atomic<bool> running{false};
    std::mutex lock;  // guards what follows
    int nCycles = 0;
    std::vector<stWatchResult> results;
    std::string host;
    // Set before the worker starts; read by it only.
    HWND hOwner = nullptr;
    stWatchPlan plan;
};

namespace {

// The lobby's title: its main window and its message boxes carry it.
constexpr char kLobbyTitle[] = "Lumo游戏大厅";
constexpr char kLoginDialogTitle[] = "用户登录";
constexpr UINT kCloseCommand = 1010;   // the main window's close button
constexpr int kFirstWaitSeconds = 30;  // the lobby starts and logs in first
constexpr DWORD kWaitStepMs = 50;

// A visible top-level window of this process with exactly that title,
// other than the main window; null when there is none.
HWND FindLobbyWindow(const char* title, HWND mainWindow)
{
    struct Search
    {
        const char* title;
        HWND except;
        HWND found;
    } search{title, mainWindow, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD process = 0;
            ::GetWindowThreadProcessId(window, &process);
            if (window == s->except || process != ::GetCurrentProcessId() || !::IsWindowVisible(window))
                return TRUE;
            char text[64] = {};
            ::GetWindowTextA(window, text, sizeof text);
            if (std::string(text) != s->title)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// One PUT of the address, no headers, no body, the answer unread, within
// the network gate's bound. FALSE when the service could not be reached; an
// address that does not parse sends nothing and is no failure.
BOOL SendReport(const std::string& url)
{
    stHttpAddress address;
    if (!ParseHttpAddress(url, address) || address.secure)
        return TRUE;
    stPageNotice report;
    report.url = AddressText(address);
    report.verb = "PUT";
    return SendPageNotice(report) ? TRUE : FALSE;
}

}  // namespace

CLoginWatch::CLoginWatch() : m_state(std::make_shared<State>()) {}

CLoginWatch::~CLoginWatch()
{
    Stop();
}

void CLoginWatch::Init(HWND owner, int periodSeconds, int cyclesPerReport)
{
    m_plan = MakeWatchPlan(periodSeconds, cyclesPerReport);
    m_state->running = false;
    m_hOwner = owner;
}

void CLoginWatch::SetReportHost(const std::string& host)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->host = host;
}

BOOL CLoginWatch::Start()
{
    if (m_hThread)
        return FALSE;
    m_state->hOwner = m_hOwner;
    m_state->plan = m_plan;
    m_state->running = true;
    auto* shared = new std::shared_ptr<State>(m_state);
    m_hThread = ::CreateThread(nullptr, 0, Run, shared, 0, nullptr);
    if (!m_hThread) {
        m_state->running = false;
        delete shared;
        return FALSE;
    }
    return TRUE;
}

void CLoginWatch::Stop()
{
    m_state->running = false;
    if (!m_hThread)
        return;
    // Only a report can keep the worker; the state outlives it either way.
    ::WaitForSingleObject(m_hThread, g_LoginWatchTimings.stopWaitMs);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
}

BOOL CLoginWatch::IsWorking() const
{
    return m_hThread && ::WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT;
}

void CLoginWatch::Record(int code, int value1, int value2)
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->results.push_back({code, value1, value2});
}

void CLoginWatch::ClearResults()
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    m_state->nCycles = 0;
    m_state->results.clear();
}

std::vector<stWatchResult> CLoginWatch::Results() const
{
    std::lock_guard<std::mutex> guard(m_state->lock);
    return m_state->results;
}

DWORD WINAPI CLoginWatch::Run(LPVOID parameter)
{
    const std::unique_ptr<std::shared_ptr<State>> owned(static_cast<std::shared_ptr<State>*>(parameter));
    State& state = **owned;
    // Waits in short steps; false once the watch is to end.
    auto wait = [&state](int seconds) {
        const DWORD total = static_cast<DWORD>(seconds) * g_LoginWatchTimings.secondMs;
        for (DWORD waited = 0; waited < total && state.running; waited += kWaitStepMs)
            ::Sleep(std::min(kWaitStepMs, total - waited));
        return state.running.load();
    };
    auto post = [](HWND window, UINT command) { ::PostMessageA(window, WM_COMMAND, command, 0); };

    if (!wait(kFirstWaitSeconds))
        return 1;
    while (state.running) {
        int spent = 0;
        // The lobby's message boxes go, one a second.
        while (HWND box = FindLobbyWindow(kLobbyTitle, state.hOwner)) {
            post(box, IDCANCEL);
            if (!wait(1))
                return 1;
            ++spent;
        }
        if (HWND box = FindLobbyWindow(kLobbyTitle, state.hOwner)) {
            post(box, IDCANCEL);
            if (!wait(2))
                return 1;
            spent += 2;
        }
        // Log out by the close question's "换名登录", and in again.
        if (::IsWindow(state.hOwner)) {
            post(state.hOwner, kCloseCommand);
            if (!wait(2))
                return 1;
            spent += 2;
            if (HWND question = FindLobbyWindow(kLobbyTitle, state.hOwner)) {
                post(question, IDNO);
                if (!wait(2))
                    return 1;
                spent += 2;
                if (HWND login = FindLobbyWindow(kLoginDialogTitle, state.hOwner))
                    post(login, IDOK);
            }
        }
        {
            std::lock_guard<std::mutex> guard(state.lock);
            ++state.nCycles;
        }
        if (state.plan.nPeriodSeconds - spent > 0 && !wait(state.plan.nPeriodSeconds - spent))
            return 1;
        // A successful login meanwhile has started the count again.
        std::string url;
        {
            std::lock_guard<std::mutex> guard(state.lock);
            if (state.nCycles < state.plan.nCyclesPerReport)
                continue;
            url = WatchReportUrl(state.host, FormatWatchResults(state.results));
        }
        // A service out of reach ends the watch.
        if (!SendReport(url))
            return static_cast<DWORD>(-1);
        std::lock_guard<std::mutex> guard(state.lock);
        state.nCycles = 0;
        state.results.clear();
    }
    return 1;
}
