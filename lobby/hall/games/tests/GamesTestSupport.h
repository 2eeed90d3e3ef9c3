// Shared by the hall game tests: a recorder of the user messages, the
// lobby's main window with its skins, and registry records of test games.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "UiTestSupport.h"
#include "WindowPicture.h"
#include "net/util/UserMessage.h"

// Takes every message the code under test shows, and answers it.
class RecordingMessages : public IUserMessages
{
public:
    RecordingMessages() { SetUserMessages(this); }
    ~RecordingMessages() override { SetUserMessages(nullptr); }

    INT_PTR ShowMessage(const std::string& text, const char*, HWND, int, int) override
    {
        shown.push_back(text);
        return answer;
    }
    INT_PTR ShowMessageId(const std::string& text, UINT, HWND, int, int) override
    {
        shown.push_back(text);
        return answer;
    }
    void ShowStatusTip(const std::string&, int, HWND, UINT, WPARAM) override {}
    void CloseStatusTip() override {}
    void SaveLogin() override {}
    void FinishLogin(int) override {}

    std::vector<std::string> shown;
    INT_PTR answer = IDOK;
};

const std::string kLumoKey = "SOFTWARE\\Corvantis\\LumoGame\\";

inline std::string ReadRecordText(const std::string& component, const char* value)
{
    char text[512] = {};
    DWORD size = sizeof(text);
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, (kLumoKey + component).c_str(), value, RRF_RT_REG_SZ, nullptr, text,
                       &size))
        return std::string();
    return text;
}

inline void WriteRecordText(const std::string& component, const char* value, const std::string& text)
{
    ::RegSetKeyValueA(HKEY_LOCAL_MACHINE, (kLumoKey + component).c_str(), value, REG_SZ, text.c_str(),
                      static_cast<DWORD>(text.size() + 1));
}

inline void DeleteRecord(const std::string& component)
{
    ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, (kLumoKey + component).c_str());
}

// A test beside the lobby's main window, whose scene skin also has the
// second push-button unit the download's Cancel button takes.
class HallGamesTest : public SkinnedMainWindowTest<IDD_TEST_MAIN>
{
protected:
    void SetUp() override
    {
        SkinnedMainWindowTest::SetUp();
        ASSERT_TRUE(sceneSkin.LoadSkinXml(SkinFixture("SceneSkin.xml")));
    }

    RecordingMessages messages;
};

// Runs the thread's messages until the condition holds or the time is up.
template <typename Condition>
bool PumpUntil(Condition condition, DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    while (!condition()) {
        if (::GetTickCount() - start > milliseconds)
            return false;
        PumpMessages(20);
    }
    return true;
}
