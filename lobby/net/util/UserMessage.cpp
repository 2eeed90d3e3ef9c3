#include "net/util/UserMessage.h"

#include "ui/dialogs/DlgMsgBox.h"
#include "ui/skin/HallMainWindow.h"

namespace {
CWindow* g_pChatGroupPanel = nullptr;
}

INT_PTR SkinMessageBox(const std::string& text, const char* caption, HWND owner, int type, int seconds)
{
    CDlgMsgBox box("", text, caption, owner, type, seconds);
    return box.DoModal();
}

INT_PTR SkinMessageBoxId(const std::string& text, UINT captionId, HWND owner, int type, int seconds)
{
    CDlgMsgBox box("", text, captionId, owner, type, seconds);
    return box.DoModal();
}

void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value)
{
    if (IHallMainWindow* main = GetHallMainWindow())
        main->ShowHintPopup(text, seconds, target, command, value);
}

void CloseStatusTip()
{
    if (IHallMainWindow* main = GetHallMainWindow())
        main->HideHintPopup();
}

void SaveLoginOnMainWindow()
{
    if (IHallMainWindow* main = GetHallMainWindow())
        main->SaveLoginHistory();
}

void FinishLoginOnMainWindow(int flag)
{
    if (IHallMainWindow* main = GetHallMainWindow())
        main->FinishLogin(flag);
}

CWindow* GetChatGroupPanel()
{
    return g_pChatGroupPanel;
}

void SetChatGroupPanel(CWindow* panel)
{
    if (!panel && g_pChatGroupPanel) {
        CWindow* current = g_pChatGroupPanel;
        g_pChatGroupPanel = nullptr;
        current->DestroyWindow();
        delete current;
        return;
    }
    g_pChatGroupPanel = panel;
}
