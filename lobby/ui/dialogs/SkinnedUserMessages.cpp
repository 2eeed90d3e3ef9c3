/*
 * Adapts the lower layers' message interface to the lobby's windows. Message boxes run modally and
 * hand the dialog's result straight back to the caller. Tips and login steps look the main window
 * up anew at each call and are dropped without a report when there is none.
 */
#include "ui/dialogs/SkinnedUserMessages.h"

#include "net/util/UserMessage.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "ui/skin/HallMainWindow.h"

namespace {

class CSkinnedUserMessages : public IUserMessages
{
public:
    INT_PTR ShowMessage(const std::string& text, const char* caption, HWND owner, int type, int seconds) override
    {
        CDlgMsgBox box("", text, caption, owner, type, seconds);
        return box.DoModal();
    }

    INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND owner, int type, int seconds) override
    {
        CDlgMsgBox box("", text, captionId, owner, type, seconds);
        return box.DoModal();
    }

    void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value) override
    {
        if (IHallMainWindow* main = GetHallMainWindow())
            main->ShowHintPopup(text, seconds, target, command, value);
    }

    void CloseStatusTip() override
    {
        if (IHallMainWindow* main = GetHallMainWindow())
            main->HideHintPopup();
    }

    void SaveLogin() override
    {
        if (IHallMainWindow* main = GetHallMainWindow())
            main->SaveLoginHistory();
    }

    void FinishLogin(int flag) override
    {
        if (IHallMainWindow* main = GetHallMainWindow())
            main->FinishLogin(flag);
    }
};

} // namespace

void InstallSkinnedUserMessages()
{
    // Static because SetUserMessages is given its address, so the object has to outlive this
    // function; a second call passes the same pointer.
    static CSkinnedUserMessages messages;
    SetUserMessages(&messages);
}
