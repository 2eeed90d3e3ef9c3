// The fixture of the room window's tests: a hub with its room-connection
// window, the user's answers, the scene skin, and entering a room as a user
// whose script the test portal's room server plays.
#pragma once

#include "RoomTestSupport.h"

#include <richedit.h>

#include "net/wire/CurrentUser.h"
#include "room/panels/DlgChatGroup.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/skin/SkinConfig.h"

constexpr int kHallVersion = 5;
// A type of the game protocol, which the room server sends back.
constexpr int kHiddenMarker = 1234;

class RoomWindow : public PanelTest
{
protected:
    static void SetUpTestSuite()
    {
        PanelTest::SetUpTestSuite();
        WSADATA data;
        ::WSAStartup(MAKEWORD(2, 2), &data);
    }

    void SetUp() override
    {
        PanelTest::SetUp();
        ASSERT_NE(0, PeerPort("LUMO_ROOM_PORT")) << "run under tests/portal/with_net_peers.py";
        SetUserMessages(&messages);
        messages.pEvents = &hub->events;
        g_HallRecord.nVersion = kHallVersion;
        g_HallRecord.nSite = 9;
        g_bBossHidden = FALSE;
        ASSERT_TRUE(scene.m_faces.LoadFaces(GetAppFolder()));
        g_pSkinConfig = &scene;
        ASSERT_TRUE(hub->Create());
    }
    void TearDown() override
    {
        hub.reset();
        PumpFor(50);  // rooms released late go now
        SetUserMessages(nullptr);
        g_pSkinConfig = nullptr;
        PanelTest::TearDown();
    }

    // Logs in as the user and opens a room of the kind; the script plays
    // after the enter-room request.
    CDlgRoom* Enter(int userId, const RoomScript& script, int kind = ROOM_WEB)
    {
        script.WriteFor(userId);
        LogInAsTestUser(userId);
        SetPortalRoom(info, userId % 1000 + 100, "测试房间", kind);
        return hub->Open(info);
    }

    CDlgChatGroup& Panel(CDlgRoom* room) { return *room->GetRoomChatPanel(); }
    std::string ChatText(CDlgRoom* room)
    {
        CRichEditCtrlEx& text = Panel(room).ChatText();
        return text.GetTextRange(0, text.GetTextLength());
    }
    // The character format at the first character of the part.
    CHARFORMAT2A FormatOf(CDlgRoom* room, const std::string& part)
    {
        const std::string text = ChatText(room);
        long position = 0;
        for (size_t i = 0; i < text.find(part) && i < text.size(); ++i, ++position)
            if (static_cast<unsigned char>(text[i]) >= 0x81)
                ++i;
        CRichEditCtrlEx& view = Panel(room).ChatText();
        view.SetSel(position, position + 1);
        CHARFORMAT2A format = {};
        format.cbSize = sizeof format;
        view.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }
    bool ChatShows(CDlgRoom* room, const std::string& part)
    {
        return ChatText(room).find(part) != std::string::npos;
    }
    // Waits until the room's chat shows the part or the room was closed (its
    // connection broke); true when it stayed open and shows the part.
    bool StaysOpenUntilChatShows(CDlgRoom* room, const std::string& part, DWORD milliseconds)
    {
        const int roomId = room->GetRoomId();
        PumpUntil([&] { return hub->FindRoom(roomId) != room || ChatShows(room, part); }, milliseconds);
        return hub->FindRoom(roomId) == room && ChatShows(room, part);
    }
    std::vector<std::string> Rows(CDlgRoom* room)
    {
        CUserListCtrl& list = Panel(room).MemberList();
        std::vector<std::string> rows;
        for (int row = 0; row < list.GetItemCount(); ++row)
            rows.push_back(list.GetItemText(row, 0));
        return rows;
    }
    bool Saw(const std::string& event) const
    {
        return std::find(hub->events.begin(), hub->events.end(), event) != hub->events.end();
    }
    // The events from the first that starts with the prefix.
    std::vector<std::string> EventsFrom(const std::string& prefix) const
    {
        auto first = std::find_if(hub->events.begin(), hub->events.end(),
                                  [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        return std::vector<std::string>(first, hub->events.end());
    }

    // The server's close of the room, done once from inside one of the
    // room's modal steps; keptInside tells whether the room's window still
    // stood right after it (the room must go only once the step returns).
    struct stCloseInside
    {
        HWND window = nullptr;
        int roomId = 0;
        bool closed = false;
        bool keptInside = false;
    };
    void CloseInside(stCloseInside& close)
    {
        if (close.closed)
            return;
        hub->CloseRoom(close.roomId, TRUE);
        close.closed = true;
        close.keptInside = ::IsWindow(close.window) != FALSE;
    }

    std::unique_ptr<FakeHub> hub = std::make_unique<FakeHub>();
    RoomMessages messages;
    CSkinConfig scene{TRUE};
    stRoomInfo info;
};

