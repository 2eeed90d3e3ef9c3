// Shared by the connection tests that run under Wine against the peers of
// the local test portal (tests/portal/with_net_peers.py): Winsock start-up,
// a bounded message pump, the peers' ports and records, a catcher for the
// lobby's message boxes and a stand-in for the lobby's main window.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "net/wire/LoginServices.h"
#include "Window.h"

// Pumps this thread's messages until `done` holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 8000);
// Pumps for a while, whatever happens.
void PumpFor(DWORD milliseconds);

// A port the peers announced in the environment; 0 when missing.
int PeerPort(const char* variable);
// A loopback port that nobody listens on (it was free a moment ago).
int UnusedLoopbackPort();
// The lines of a record the peers wrote into their state folder; empty when
// the record does not exist.
std::vector<std::string> PeerRecord(const std::string& name);

// Whether a proxy's log, a record in the peers' folder ("squid/access.log",
// "danted-auth.log"), names a connection to the loopback port; it waits a
// while, pumping messages, since Squid writes a tunnel's line when it ends.
bool ProxyLogNames(const std::string& log, int port);

// While one lives, every message box the code under test asks for is
// answered with OK and its text kept.
class MessageBoxCatcher
{
public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    std::vector<std::string> texts;

    static MessageBoxCatcher* Current() { return s_pCurrent; }

private:
    static MessageBoxCatcher* s_pCurrent;
};

// Starts Winsock for the test program.
class WinsockTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
};

// A hidden window of the program's own class.
BOOL CreateHiddenWindow(CWindow& window, HWND parent = nullptr);

// The lobby's main window as far as the connections see it (its login
// steps, and the waiting tip and login calls that reach it through the
// user-message forwarders): records what is asked of it, in order.
class FakeMainWindow : public CWindow, public IHallLoginSteps
{
public:
    std::vector<std::string> calls;

    void ShowHintPopup(const std::string& text, int seconds, HWND target, UINT command, WPARAM value);
    void HideHintPopup() { calls.push_back("HideHintPopup"); }
    void SaveLoginHistory() { calls.push_back("SaveLoginHistory"); }
    void FinishLogin(int flag) { calls.push_back("FinishLogin " + std::to_string(flag)); }

    void PromptHallUpgrade(int flag) override { calls.push_back("PromptHallUpgrade " + std::to_string(flag)); }
    void OnHallLoginDone(int flag) override { calls.push_back("OnHallLoginDone " + std::to_string(flag)); }
    void RefreshUserInfoPanel() override { calls.push_back("RefreshUserInfoPanel"); }
    void RecordLoginWatch(int code, int value1, int value2) override
    {
        calls.push_back("RecordLoginWatch " + std::to_string(code) + " " + std::to_string(value1) + " " +
                        std::to_string(value2));
    }

    // The calls other than the waiting tip's closing, which comes with every reply.
    std::vector<std::string> Steps() const;
};

// The main window set up as the application's, for one test.
class MainWindowTest : public WinsockTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    CApplication app;
    FakeMainWindow main;
};
