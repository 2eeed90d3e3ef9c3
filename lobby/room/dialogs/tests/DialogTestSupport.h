// Shared by the room dialogs' tests: COM, the skin fixtures, a recorder in
// place of the lobby's message boxes, and small helpers to act on a dialog
// while its modal loop runs.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ComTestSupport.h"
#include "WindowPicture.h"
#include "net/util/FileUtil.h"
#include "net/util/UserMessage.h"
#include "ui/skin/SkinConfig.h"
#include "WindowLifetimeGuard.h"

// Records every message box instead of showing it and answers OK.
class RecordedMessages : public IUserMessages
{
public:
    struct stShown
    {
        std::string strText;
        UINT nCaptionId;
        HWND hOwner;
        int nType;
        int nSeconds;
    };

    std::vector<stShown> shown;
    INT_PTR answer = IDOK;

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const stShown& each : shown)
            texts.push_back(each.strText);
        return texts;
    }

    INT_PTR ShowMessage(const std::string& text, const char*, HWND owner, int type, int seconds) override
    {
        shown.push_back({text, 0, owner, type, seconds});
        return answer;
    }
    INT_PTR ShowMessageId(const std::string& text, UINT captionId, HWND owner, int type, int seconds) override
    {
        shown.push_back({text, captionId, owner, type, seconds});
        return answer;
    }
    void ShowStatusTip(const std::string&, int, HWND, UINT, WPARAM) override {}
    void CloseStatusTip() override {}
    void SaveLogin() override {}
    void FinishLogin(int) override {}
};

class RoomDialogTest : public ComTest
{
protected:
    // Fails the test when a window object goes under its own handler.
    WindowLifetimeGuard lifetimeGuard;

    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(dialogSkin.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
        ASSERT_TRUE(sceneSkin.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
        SetUserMessages(&messages);
    }
    void TearDown() override
    {
        SetUserMessages(nullptr);
        ComTest::TearDown();
    }

    // Gives a skinned dialog the skins as the main window would.
    template <class Dialog>
    void Skin(Dialog& dialog)
    {
        dialog.m_pControlSkin = &sceneSkin;
        dialog.m_pFrameSkin = &dialogSkin;
    }

    static std::string TextOf(HWND window)
    {
        char text[512] = {};
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }
    static std::string ItemText(HWND dialog, int id) { return TextOf(::GetDlgItem(dialog, id)); }
    static void Click(HWND dialog, int id) { ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    // Clicks Cancel a little later, when the dialog is still there: a test
    // that expects OK to keep the dialog open then sees IDCANCEL, and IDOK
    // when OK closed it.
    static void CancelLater(HWND dialog)
    {
        RunLater(60, [dialog] {
            if (::IsWindow(dialog))
                Click(dialog, IDCANCEL);
        });
    }
    static bool Checked(HWND dialog, int id) { return ::IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
    // Paints the window and its children now, then saves its picture.
    static void Capture(HWND window, const char* name)
    {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessages(50);
        WindowPicture(window).Save(name);
    }

    CSkinConfig dialogSkin;
    CSkinConfig sceneSkin{TRUE};
    RecordedMessages messages;
};
