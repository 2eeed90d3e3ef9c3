// The login watch: in start mode 10 the lobby becomes an unattended probe
// of the login service. A worker thread, once per cycle, closes the
// lobby's message boxes, logs out through the main window's close question
// ("换名登录") and presses the login dialog's login button again. The login
// paths record each failure (Record); a successful login clears them
// (ClearResults). After a number of cycles without a successful login the
// recorded codes go to the watch web service in one PUT request.
//
// The worker touches the user-interface thread only by posting WM_COMMAND
// messages to windows it finds by title. What it shares with that thread
// (the running flag, the cycle count and the results) lives in a state
// both hold, so a worker that is still inside a report when the lobby
// closes never reaches freed memory; Stop waits for it, bounded.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "hall/admin/WatchRules.h"

// The watch's unit of time; the tests shorten it.
struct stLoginWatchTimings
{
    DWORD secondMs = 1000;
    DWORD stopWaitMs = 5000;  // how long Stop waits for a worker in a report
};
extern stLoginWatchTimings g_LoginWatchTimings;

class CLoginWatch
{
public:
    CLoginWatch();
    ~CLoginWatch();
    CLoginWatch(const CLoginWatch&) = delete;
    CLoginWatch& operator=(const CLoginWatch&) = delete;

    // Owner: the main window, which gets the close command. The period and
    // the cycles are taken within their limits (WatchRules.h).
    void Init(HWND owner, int periodSeconds, int cyclesPerReport);
    // The watch service's host ("name" or "name:port").
    void SetReportHost(const std::string& host);
    BOOL Start();
    // Ends the worker: it leaves its wait at once; a report under way is
    // waited for up to stopWaitMs.
    void Stop();

    void Record(int code, int value1, int value2);
    // After a successful login: no results, no cycles.
    void ClearResults();

    const stWatchPlan& Plan() const { return m_plan; }
    std::vector<stWatchResult> Results() const;
    // TRUE while a worker thread exists.
    BOOL IsWorking() const;

private:
    struct State;
    static DWORD WINAPI Run(LPVOID parameter);

    std::shared_ptr<State> m_state;
    stWatchPlan m_plan;
    HWND m_hOwner = nullptr;
    HANDLE m_hThread = nullptr;
};
