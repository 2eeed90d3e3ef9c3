// Shared by the tests of the lobby's main window as the hub of its rooms:
// the window in the test's own process, rooms on the test portal's room
// server (run under tests/portal/with_net_peers.py), a login as a given
// user, and the boxes and tips the code asks for, recorded.
#pragma once

// The network tests' support has a main-window fixture of its own name.
#define MainWindowTest HallMainWindowTest
#include "HallWindowSupport.h"
#undef MainWindowTest

#include <map>
#include <string>
#include <vector>

#include "RoomTestSupport.h"
#include "room/core/RoomPackageType.h"

// The boxes and tips recorded; the tips also reach the main window's hint
// pop-up, whose end posts the enter-room timeout.
class HubMessages : public RoomMessages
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

class RoomHubTest : public HallMainWindowTest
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
        BeforeMainWindow();
        OpenMainWindow();
        messages.pMain = m_main.get();
    }
    // What the window reads as it opens.
    virtual void BeforeMainWindow() {}
    void TearDown() override
    {
        messages.pMain = nullptr;
        HallMainWindowTest::TearDown();
        PumpFor(50);  // rooms released late go now
        SetUserMessages(nullptr);
    }

    // Logs in as the user; rooms then play the script after type 1.
    virtual void LogIn(int userId, const RoomScript& script)
    {
        script.WriteFor(userId);
        LogInAsTestUser(userId);
    }
    // A room of the portal's room server, kept by the test.
    stRoomInfo& Room(int roomId, int kind = ROOM_WEB)
    {
        stRoomInfo& info = rooms[roomId];
        SetPortalRoom(info, roomId, "测试房间" + std::to_string(roomId), kind);
        return info;
    }
    // The own user alone, then the list that ends the room's waiting tip.
    static RoomScript OwnUserOnly(int me)
    {
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 0, {{me, "我", 1000}}));
        script.Send(*UserListPackage(RPK_USER_LIST, 0, {{me, "我", 1000}}));
        return script;
    }

    HubMessages messages;
    std::vector<std::string> events;
    std::map<int, stRoomInfo> rooms;
};
