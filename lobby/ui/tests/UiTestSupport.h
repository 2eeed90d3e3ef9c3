// Shared by the toolkit tests: COM on the test thread, the skin fixtures
// that make_skin_fixtures.py writes beside the test program, files a test
// writes for itself, and a stand-in for the lobby's main window.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Application.h"
#include "ComTestSupport.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "net/util/FileUtil.h"
#include "ui/skin/HallMainWindow.h"
#include "ui/skin/SkinConfig.h"
#include "ui/skin/SkinDialog.h"
#include "WindowLifetimeGuard.h"


inline std::string SkinFixture(const std::string& name)
{
    return GetAppFolder() + "skin\\" + name;
}

// Writes a skin file of the test's own next to the fixtures' bitmaps and
// returns its path; the text is UTF-8 source, written as GB2312 bytes.
inline std::string WriteSkinFile(const std::string& name, const std::string& body)
{
    const std::string path = SkinFixture(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    const std::string text = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<DlgConfig>" + body + "</DlgConfig>\r\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

// The message box this thread shows, or null. Found among the thread's own
// windows: the active window is no help while other test programs hold the
// desktop's foreground.
inline HWND FindMessageBox()
{
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            if (!dynamic_cast<CDlgMsgBox*>(CWindow::FromHandle(window)))
                return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The lobby's main window as far as the toolkit sees it: a skinned dialog
// that records what is asked of it.
class FakeHallMainWindow : public CSkinDialog, public IHallMainWindow
{
public:
    explicit FakeHallMainWindow(UINT templateId) : CSkinDialog(templateId, nullptr) {}

    WORD bossKey = 0;
    WORD showTopKey = 0;
    std::vector<std::string> calls;

    WORD GetBossKey() const override { return bossKey; }
    void SetBossKey(WORD value) override { bossKey = value; }
    WORD GetShowTopKey() const override { return showTopKey; }
    void SendBossKeyToRooms() override { calls.push_back("SendBossKeyToRooms"); }
    void BringToFront() override { calls.push_back("BringToFront"); }
    void ShowHintPopup(const std::string& text, int seconds, HWND, UINT command, WPARAM value) override
    {
        calls.push_back("ShowHintPopup " + text + " " + std::to_string(seconds) + " " + std::to_string(command) + " " +
                        std::to_string(value));
    }
    void HideHintPopup() override { calls.push_back("HideHintPopup"); }
    void SaveLoginHistory() override { calls.push_back("SaveLoginHistory"); }
    void FinishLogin(int flag) override { calls.push_back("FinishLogin " + std::to_string(flag)); }
    void ShowHallPage(const std::string& url, BOOL force, const std::string& postData) override
    {
        calls.push_back("ShowHallPage " + url + " " + std::to_string(force) + " " + postData);
    }
};

// A test beside the lobby's main window: the two skins read from the
// fixtures and handed to the main window crosswise, as the lobby does.
template <UINT MainTemplate>
class SkinnedMainWindowTest : public ComTest
{
protected:
    // Fails the test when a window object goes under its own handler.
    WindowLifetimeGuard lifetimeGuard;

    void SetUp() override
    {
        ComTest::SetUp();
        ASSERT_TRUE(dialogSkin.LoadSkinXml(SkinFixture("dlgbk.xml")));
        ASSERT_TRUE(sceneSkin.LoadSkinXml(SkinFixture("dlgbk.xml")));
        main.m_pControlSkin = &dialogSkin;
        main.m_pFrameSkin = &sceneSkin;
        ASSERT_TRUE(main.Create());
        app.m_pMainWnd = &main;
    }

    CApplication app;
    CSkinConfig dialogSkin, sceneSkin;
    FakeHallMainWindow main{MainTemplate};
};
