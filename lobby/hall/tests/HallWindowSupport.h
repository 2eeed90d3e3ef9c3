// Shared by the tests that open the lobby's main window in their own
// process: the test program lies in the installed-lobby folder, so the
// window loads the real skins; HKEY_LOCAL_MACHINE is a private key of the
// test with the hall's record in it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>

#include <memory>
#include <string>

#include "net/wire/CurrentUser.h"
#include "ui/chat/RichEditCtrlEx.h"
#include "hall/login/DlgLogin.h"
#include "hall/start/ViduDezoApp.h"
#include "net/util/FileUtil.h"
#include "hall/window/ViduDezoDlg.h"
#include "WindowPicture.h"
#include "WindowLifetimeGuard.h"

class HallRegistryTest : public ::testing::Test
{
protected:
    // Fails the test when a window object goes under its own handler.
    WindowLifetimeGuard lifetimeGuard;

    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        m_path = L"Software\\LumoTests\\Hall-" + std::to_wstring(::GetCurrentProcessId());
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, m_path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                                   nullptr, &m_root, nullptr));
        ASSERT_EQ(ERROR_SUCCESS, ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, m_root));
        SetHallNumber(L"VERSION", 113);
    }
    void TearDown() override
    {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegCloseKey(m_root);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, m_path.c_str());
        ::OleUninitialize();
    }

    void SetHallNumber(const wchar_t* name, DWORD value)
    {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(m_root, L"SOFTWARE\\Corvantis\\LumoGame\\vidudezo", 0, nullptr, 0,
                                                   KEY_ALL_ACCESS, nullptr, &key, nullptr));
        ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
        ::RegCloseKey(key);
    }

private:
    std::wstring m_path;
    HKEY m_root = nullptr;
};

// The main window, modeless, with the application object around it.
class MainWindowTest : public HallRegistryTest
{
protected:
    // The main window as a lobby without saved logins opens it; the login
    // dialog it shows at once is closed unless asked for. A test may open a
    // window class of its own.
    template <class MainWindow = CViduDezoDlg>
    void OpenMainWindow(bool keepLoginDialog = false)
    {
        ASSERT_TRUE(LoadRichEditLibrary());  // as the application does before
        ::DeleteFileA((GetAppFolder() + "logInfo.xml").c_str());
        m_app = std::make_unique<CViduDezoApp>();
        m_main = std::make_unique<MainWindow>();
        m_app->m_pMainWnd = m_main.get();
        ASSERT_TRUE(m_main->Create());
        PumpMessages(200);
        if (!keepLoginDialog && m_main->LoginDialog()) {
            m_main->LoginDialog()->DestroyWindow();
            ::SetActiveWindow(*m_main);
        }
    }
    void TearDown() override
    {
        if (m_app)
            m_app->m_pMainWnd = nullptr;
        m_main.reset();
        m_app.reset();
        HallRegistryTest::TearDown();
    }

    std::unique_ptr<CViduDezoApp> m_app;
    std::unique_ptr<CViduDezoDlg> m_main;
};
