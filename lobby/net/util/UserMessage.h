// Every message the lobby shows to the user goes through the skinned
// message box, and code that holds no pointer to the main window reaches
// its waiting tip and login steps through the forwarders here. The network
// layer sits below the toolkit that draws those boxes, so it does not show
// them itself: the program lends it an IUserMessages at start (the
// toolkit's is installed by InstallSkinnedUserMessages). While none is set,
// the forwarders do nothing and a message box answers IDCANCEL.
#pragma once

#include <windows.h>

#include <string>

class CWindow;

// What the lower layers ask of the program to talk to the user.
class IUserMessages
{
public:
    virtual ~IUserMessages() = default;

    // A modal message box: the text, a caption (null for the product title),
    // the owner, an MB_ style (-1 for no buttons) and a countdown in seconds
    // (0 or -1 for none). The pressed button's id, or 1001 when the
    // countdown ran out.
    virtual INT_PTR ShowMessage(const std::string& text, const char* caption, HWND owner, int type,
                                int seconds) = 0;
    // The same with the caption from the string table; 102 takes the main
    // window's current title.
    virtual INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND owner, int type,
                                  int seconds) = 0;
    // The main window's waiting tip, at whose end the command with the value
    // is posted to the target window; nothing while there is no main window.
    virtual void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command,
                               WPARAM value) = 0;
    virtual void CloseStatusTip() = 0;
    virtual void SaveLogin() = 0;
    virtual void FinishLogin(int flag) = 0;
};

// Sets what the forwarders below reach (null: nothing). The object must
// outlive its use; the program sets it once before any window opens.
void SetUserMessages(IUserMessages* messages);

// Run the skinned message box modally (see IUserMessages::ShowMessage).
INT_PTR SkinMessageBox(const std::string& text, const char* caption, HWND owner, int type, int seconds);
INT_PTR SkinMessageBoxId(const std::string& text, UINT captionId, HWND owner, int type, int seconds);

// The main window's waiting tip, at whose end the command with the value
// is posted to the target window.
void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value);
void CloseStatusTip();
void SaveLoginOnMainWindow();
void FinishLoginOnMainWindow(int flag);

// The room client's current chat-group panel, or null.
CWindow* GetChatGroupPanel();
// Makes the panel the current one (the one before is left alone); with
// null, destroys the current panel (its window and the object, which was
// made with new) and forgets it.
void SetChatGroupPanel(CWindow* panel);
