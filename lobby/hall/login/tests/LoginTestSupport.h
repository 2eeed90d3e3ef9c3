// Shared by the login dialog tests: message boxes answered and recorded
// without showing them, and the main window's part as the dialog sees it.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "hall/login/LoginDialogHost.h"
#include "net/util/UserMessage.h"

class RecordingMessages : public IUserMessages
{
public:
    RecordingMessages() { SetUserMessages(this); }
    ~RecordingMessages() override { SetUserMessages(nullptr); }

    std::vector<std::string> texts;
    std::vector<UINT> captions;
    INT_PTR answer = IDOK;

    INT_PTR ShowMessage(const std::string& text, const char*, HWND, int, int) override
    {
        texts.push_back(text);
        captions.push_back(0);
        return answer;
    }
    INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND, int, int) override
    {
        texts.push_back(text);
        captions.push_back(captionId);
        return answer;
    }
    void ShowStatusTip(const std::string&, int, HWND, UINT, WPARAM) override {}
    void CloseStatusTip() override {}
    void SaveLogin() override {}
    void FinishLogin(int) override {}
};

// The news page: a plain child window that records where it is sent.
class FakeNewsPage : public IWebPage
{
public:
    explicit FakeNewsPage(std::vector<std::string>* calls) : m_calls(calls) {}
    BOOL CreatePage(HWND parent) override
    {
        m_hPage = ::CreateWindowExA(0, "STATIC", "新闻", WS_CHILD | WS_BORDER | SS_CENTER, 0, 0, 10, 10, parent,
                                    nullptr, ::GetModuleHandleA(nullptr), nullptr);
        return m_hPage != nullptr;
    }
    HWND GetPageWindow() const override { return m_hPage; }
    void Navigate(const std::string& url, BOOL force, const char*) override
    {
        m_calls->push_back("Navigate " + url + (force ? " force" : ""));
    }

private:
    std::vector<std::string>* m_calls;
    HWND m_hPage = nullptr;
};

// Records what the dialog asks; passwords only as "matches" or not, so that
// none shows up in a test's output.
class FakeLoginHost : public ILoginDialogHost
{
public:
    std::vector<std::string> calls;
    std::string expectedPassword;
    BOOL beginResult = TRUE;
    int defaultGameType = 0;
    std::map<std::string, std::string> links;
    stLoginPortalHosts hosts;
    std::string registeredName, registeredPassword;
    std::vector<std::string>* removed = nullptr;

    void HandOverLogin(const std::string& userName, const std::string& password, BOOL autoLogin) override
    {
        calls.push_back("HandOverLogin " + userName + (password == expectedPassword ? " password" : " other") +
                        (autoLogin ? " auto" : ""));
    }
    BOOL BeginHallLogin() override
    {
        calls.push_back("BeginHallLogin");
        return beginResult;
    }
    void Shutdown() override { calls.push_back("Shutdown"); }
    void RemoveSavedLogin(const std::string& userName) override { calls.push_back("RemoveSavedLogin " + userName); }
    std::string GetRegionLink(const std::string& name) const override
    {
        const auto found = links.find(name);
        return found == links.end() ? std::string() : found->second;
    }
    bool withNews = false;
    std::vector<std::string> newsCalls;
    std::unique_ptr<IWebPage> CreateNewsPage() override
    {
        return withNews ? std::make_unique<FakeNewsPage>(&newsCalls) : nullptr;
    }
    int GetDefaultGameType() const override { return defaultGameType; }
    BOOL RunRegistrationDialog(HWND, std::string& userName, std::string& password) override
    {
        calls.push_back("RunRegistrationDialog");
        userName = registeredName;
        password = registeredPassword;
        return !registeredName.empty();
    }
    stLoginPortalHosts GetLoginPortalHosts() const override { return hosts; }
};
