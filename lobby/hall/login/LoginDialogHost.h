// What the login dialog asks of the lobby's main window, which owns it and
// implements this; tests use a stand-in.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "hall/login/ProxyTester.h"
#include "ui/dialogs/WebPage.h"

// The portal hosts the login dialog reaches: the account host of the
// forgotten-password page and the proxy test's targets.
struct stLoginPortalHosts
{
    std::string accountHost;
    stProxyTestTargets proxyTest;
};

class ILoginDialogHost
{
public:
    virtual ~ILoginDialogHost() = default;

    // The application takes the login: the start block's user name and
    // password, the automatic-login choice. (The dialog itself puts the name,
    // the password and user id -1 into g_CurrentUser.)
    virtual void HandOverLogin(const std::string& userName, const std::string& password, BOOL autoLogin) = 0;
    // Starts the hall login; FALSE when it could not start (its message has
    // been shown) and the dialog must show again.
    virtual BOOL BeginHallLogin() = 0;
    // Tears the lobby down and ends it.
    virtual void Shutdown() = 0;
    // The saved-login store forgets the name and saves.
    virtual void RemoveSavedLogin(const std::string& userName) = 0;
    // The region link of the name ("News", "MainUrl").
    virtual std::string GetRegionLink(const std::string& name) const = 0;
    // A new embedded page for the news; null when none can be made.
    virtual std::unique_ptr<IWebPage> CreateNewsPage() = 0;
    // The lobby's registry value DefaultGameType.
    virtual int GetDefaultGameType() const = 0;
    // Runs the registration dialog; TRUE on OK with the new account.
    virtual BOOL RunRegistrationDialog(HWND owner, std::string& userName, std::string& password) = 0;
    virtual stLoginPortalHosts GetLoginPortalHosts() const = 0;
};
