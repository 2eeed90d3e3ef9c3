// Shared by the administrator tools' tests: the lobby's main window in the
// test's own process with rooms on the test portal's room server, a login
// as a given user (the hall login's steps after the reply), the
// "admindll.dll" beside the program, and the boxes the code asks for.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RoomTestSupport.h"
#include "hall/window/ViduDezoDlg.h"
#include "net/wire/CurrentUser.h"
#include "room/core/RoomPackageType.h"

// The boxes and tips recorded; the tips also reach the main window's hint
// pop-up.
class AdminMessages : public RoomMessages
{
public:
    CViduDezoDlg* pMain = nullptr;

    void ShowStatusTip(const std::string& text, int seconds, HWND target, UINT command, WPARAM value) override
    {
        RoomMessages::ShowStatusTip(text, seconds, target, command, value);
        if (pMain)
            pMain->ShowHintPopup(text, seconds, target, command, value);
    }
    void CloseStatusTip() override
    {
        RoomMessages::CloseStatusTip();
        if (pMain)
            pMain->HideHintPopup();
    }
};

// Answers the next system message box of this thread with the button and
// keeps its text; the box runs its own loop, which runs the timer.
struct SystemBoxAnswer
{
    int button = IDOK;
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

class AdminWindowTest : public HallMainWindowTest
{
protected:
    static void SetUpTestSuite()
    {
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }

    void SetUp() override
    {
        HallMainWindowTest::SetUp();
        ASSERT_NE(0, PeerPort("LUMO_ROOM_PORT")) << "run under tests/portal/with_net_peers.py";
        SetUserMessages(&messages);
        messages.pEvents = &events;
        OpenMainWindow();
        messages.pMain = m_main.get();
        SetAdminFile(true);
    }
    void TearDown() override
    {
        messages.pMain = nullptr;
        HallMainWindowTest::TearDown();
        PumpFor(50);  // rooms released late go now
        SetUserMessages(nullptr);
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

    // Logs in as the user: the steps of the hall login after its reply;
    // rooms then play the script after type 1.
    void LogIn(int userId, const RoomScript& script)
    {
        script.WriteFor(userId);
        g_CurrentUser = stCurrentUser();
        g_CurrentUser.nUserId = userId;
        g_CurrentUser.strAccount = "user" + std::to_string(userId);
        g_CurrentUser.info.strNickName = "我";
        g_CurrentUser.info.dwGameCoin = 1000;
        m_main->GameTree().LoadGameListThreadStart();
        PumpFor(100);
    }
    stRoomInfo& Room(int roomId)
    {
        stRoomInfo& info = rooms[roomId];
        info.nId = roomId;
        SetRoomText(info.szHost, "127.0.0.1");
        info.nPort = PeerPort("LUMO_ROOM_PORT");
        SetRoomText(info.szName, "测试房间" + std::to_string(roomId));
        info.nKind = ROOM_WEB;
        return info;
    }
    // Opens the room and waits until its user list arrived.
    CDlgRoom* Enter(int roomId)
    {
        if (!m_main->OpenRoom(&Room(roomId), nullptr))
            return nullptr;
        CDlgRoom* room = m_main->FindRoom(roomId);
        return PumpUntil([&] { return room->GetUserCount() >= 1; }) ? room : nullptr;
    }
    // The own user alone.
    static RoomScript OwnUserOnly(int me)
    {
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
        script.Send(*UserListPackage(RPK_USER_LIST, 0, {{me, "我", 1000}}));
        return script;
    }
    static std::vector<uint8_t> Bytes(std::initializer_list<int> values)
    {
        return std::vector<uint8_t>(values.begin(), values.end());
    }

    AdminMessages messages;
    std::vector<std::string> events;
    std::map<int, stRoomInfo> rooms;
};
