// What the login connection asks of the hall client: the game tree panel
// that owns it and chooses the login servers, and the main window's part of
// a login. The hall client implements both; tests use stand-ins.
#pragma once

#include <windows.h>

#include <string>

#include "Application.h"
#include "Window.h"

class ILoginServerPanel
{
public:
    virtual ~ILoginServerPanel() = default;

    // The panel's window; closed when a package cannot be handled.
    virtual HWND GetPanelWindow() const = 0;
    // Connects to the next login server of the ring; false when every server
    // was tried (the login then ends with the main window's waiting tip).
    virtual BOOL ConnectNextLoginServer() = 0;
    // Connects again to the stored login host name and port.
    virtual BOOL ConnectHallServerByName() = 0;
    // Drops the login connection, shows the text and reopens the login dialog.
    virtual void OnHallLoginFailed(const std::string& text) = 0;
    // Chooses a login server and connects to it.
    virtual BOOL SelectLoginServer() = 0;
    // The online count of a game-tree node; an unknown id is ignored.
    virtual void SetOnlineCount(int itemId, int count) = 0;
    // Shows every node below the item (0: the whole tree) as "%s (%d)".
    virtual void RefreshNodeTexts(int item) = 0;
    // Loads the game list into the tree after the login.
    virtual void LoadGameListThreadStart() = 0;
    // The first-login dialog, modal: true with the user's choice on OK.
    virtual BOOL RunFirstLoginDialog(std::string& nickName, int& gender, int& avatar) = 0;
};

class IHallLoginSteps
{
public:
    virtual ~IHallLoginSteps() = default;

    // Asks whether to upgrade the lobby; Yes starts the upgrade agent and
    // ends the program.
    virtual void PromptHallUpgrade(int flag) = 0;
    // After a successful login: logged-in state, start page, loan reminder.
    virtual void OnHallLoginDone(int flag) = 0;
    // The user information panel shows g_CurrentUser again.
    virtual void RefreshUserInfoPanel() = 0;
    // Appends a result triple to the login watch.
    virtual void RecordLoginWatch(int code, int value1, int value2) = 0;
};

// The application's main window when it takes the login steps, else null.
inline IHallLoginSteps* GetHallLoginSteps()
{
    return dynamic_cast<IHallLoginSteps*>(CApplication::GetMainWindow());
}
