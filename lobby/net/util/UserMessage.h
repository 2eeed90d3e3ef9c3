// Every message the lobby shows to the user goes through the skinned
// message box; code that holds no pointer to the main window reaches its
// waiting tip and login steps through the forwarders here, which do nothing
// while there is no main window.
#pragma once

#include <windows.h>

#include <string>

class CWindow;

// Runs the skinned message box modally: the text, a caption (null for the
// product title), the owner, an MB_ style (-1 for no buttons) and a
// countdown in seconds (0 or -1 for none). The pressed button's id, or
// 1001 when the countdown ran out.
INT_PTR SkinMessageBox(const std::string& text, const char* caption, HWND owner, int type, int seconds);
// The same with the caption from the string table; 102 takes the main
// window's current title (empty when there is no main window).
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
