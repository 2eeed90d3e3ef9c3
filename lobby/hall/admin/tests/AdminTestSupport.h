// Shared by the administrator tools' tests: the lobby's main window as the
// hub of rooms on the test portal's room server, a login as a given user
// (the hall login's steps after the reply), the "admindll.dll" beside the
// program, and the system message boxes answered.
#pragma once

#include <string>

#include "RoomHubTestSupport.h"

// Answers the next system message box of this thread with the button and
// keeps its text; the box runs its own loop, which runs the timer.
struct SystemBoxAnswer
{
    explicit SystemBoxAnswer(int answerButton = IDOK) : button(answerButton) {}
    int button;
    std::string text;
    bool shown = false;
};
inline SystemBoxAnswer* g_pBoxAnswer = nullptr;
inline void AnswerNextSystemBox(SystemBoxAnswer& answer)
{
    g_pBoxAnswer = &answer;
    ::SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND box = nullptr;
        ::EnumThreadWindows(
            ::GetCurrentThreadId(),
            [](HWND window, LPARAM found) -> BOOL {
                char name[16] = {};
                ::GetClassNameA(window, name, sizeof name);
                if (std::string(name) != "#32770" || !::IsWindowVisible(window) || !::GetDlgItem(window, 0xFFFF))
                    return TRUE;
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&box));
        if (!box || !g_pBoxAnswer)
            return;
        char text[512] = {};
        ::GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        g_pBoxAnswer->text = text;
        g_pBoxAnswer->shown = true;
        ::SendMessageA(box, WM_COMMAND, static_cast<WPARAM>(g_pBoxAnswer->button), 0);
        g_pBoxAnswer = nullptr;
        ::KillTimer(nullptr, timer);
    });
}

class AdminWindowTest : public RoomHubTest
{
protected:
    void SetUp() override
    {
        RoomHubTest::SetUp();
        SetAdminFile(true);
    }
    void TearDown() override
    {
        RoomHubTest::TearDown();
        SetAdminFile(false);
        g_CurrentUser = stCurrentUser();
    }

    // "admindll.dll" beside the program, a copy of the test's stand-in, or none.
    static void SetAdminFile(bool present)
    {
        const std::string target = GetAppFolder() + "admindll.dll";
        if (present)
            ::CopyFileA((GetAppFolder() + "test-admindll\\admindll.dll").c_str(), target.c_str(), FALSE);
        else
            ::DeleteFileA(target.c_str());
    }

    // The login, then the game list's load, which decides on the bar.
    void LogIn(int userId, const RoomScript& script) override
    {
        RoomHubTest::LogIn(userId, script);
        m_main->GameTree().LoadGameListThreadStart();
        PumpFor(100);
    }
    // Opens the room and waits until its user list arrived.
    CDlgRoom* Enter(int roomId)
    {
        if (!m_main->OpenRoom(&Room(roomId), nullptr))
            return nullptr;
        CDlgRoom* room = m_main->FindRoom(roomId);
        return PumpUntil([&] { return room->GetUserCount() >= 1; }) ? room : nullptr;
    }
    static std::vector<uint8_t> Bytes(std::initializer_list<int> values)
    {
        return std::vector<uint8_t>(values.begin(), values.end());
    }
};
