/*
 * Keeps two process-wide pointers and forwards calls through one of them. The message object is
 * only borrowed and never deleted here, while the chat-group panel is deleted when
 * SetChatGroupPanel is given null.
 */
#include "net/util/UserMessage.h"

#include "Window.h"

namespace {
IUserMessages* g_pUserMessages = nullptr;
CWindow* g_pChatGroupPanel = nullptr;
}

void SetUserMessages(IUserMessages* messages)
{
    g_pUserMessages = messages;
}

INT_PTR SkinMessageBox(const std::string& text, const char* caption, HWND owner, int type, int seconds)
{
    return g_pUserMessages ? g_pUserMessages->ShowMessage(text, caption, owner, type, seconds) : IDCANCEL;
}

INT_PTR SkinMessageBoxId(const std::string& text, UINT captionId, HWND owner, int type, int seconds)
{
    return g_pUserMessages ? g_pUserMessages->ShowMessageId(text, captionId, owner, type, seconds) : IDCANCEL;
}

void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value)
{
    if (g_pUserMessages)
        g_pUserMessages->ShowStatusTip(text, seconds, target, command, value);
}

void CloseStatusTip()
{
    if (g_pUserMessages)
        g_pUserMessages->CloseStatusTip();
}

void SaveLoginOnMainWindow()
{
    if (g_pUserMessages)
        g_pUserMessages->SaveLogin();
}

void FinishLoginOnMainWindow(int flag)
{
    if (g_pUserMessages)
        g_pUserMessages->FinishLogin(flag);
}

CWindow* GetChatGroupPanel()
{
    return g_pChatGroupPanel;
}

void SetChatGroupPanel(CWindow* panel)
{
    if (!panel && g_pChatGroupPanel) {
        CWindow* current = g_pChatGroupPanel;
        // Cleared before DestroyWindow, which sends its messages to window code at once: a
        // GetChatGroupPanel or another SetChatGroupPanel(nullptr) made from there finds null, not
        // a half-destroyed panel, so the delete runs once.
        g_pChatGroupPanel = nullptr;
        current->DestroyWindow();
        delete current;
        return;
    }
    g_pChatGroupPanel = panel;
}
