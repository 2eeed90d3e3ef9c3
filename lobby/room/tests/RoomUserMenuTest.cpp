// The user menu of chat panels in chat and web rooms against the test
// portal's room server: a chat room's owner removes members; the room's
// own chat invites users into the open chat rooms. (Table rooms:
// RoomTablesTest.cpp.)
#include "RoomWindowFixture.h"

#include <functional>

#include "UserMenuTestSupport.h"
#include "net/wire/CurrentUser.h"
#include "room/core/RoomPackageType.h"
#include "room/panels/PanelResource.h"

namespace {

// What happens while the member's menu is open; nothing is chosen.
std::function<void()> g_whileMenuOpen;
// Stands in for the menu's tracking: the hook runs synchronously, so whatever it does happens
// while the code that opened the menu is still waiting for an answer. Returning 0 means no
// command, as when a menu is dismissed.
UINT RunWhileMenuOpen(CSkinMenu&, POINT, HWND)
{
    if (g_whileMenuOpen)
        g_whileMenuOpen();
    return 0;
}

class RoomUserMenu : public RoomWindow
{
protected:
    void SetUp() override
    {
        RoomWindow::SetUp();
        CDlgRoom::SetUserMenuTracker(&RecordUserMenu);
        // The choice and the recorded lines are globals that outlive a test, so a leftover choice
        // could answer the next test's menu.
        g_menuChoice = 0;
        g_menuLines.clear();
    }
    void TearDown() override
    {
        // The tracker is set on the class, not on one room, so it would otherwise stay in place
        // for later tests.
        CDlgRoom::SetUserMenuTracker(nullptr);
        RoomWindow::TearDown();
    }

    // Returns the room only once both users of the scripted reply are in its user map, since the
    // menus are asked for by user id; null if they don't arrive in time.
    CDlgRoom* EnterWithUsers(int me)
    {
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {{me, "我", 1000}, {7, "小明", 500}}));
        CDlgRoom* room = Enter(me, script);
        if (room && !PumpUntil([&] { return room->GetUserCount() == 2; }))
            return nullptr;
        return room;
    }
    // Reads the first count numbers of a package in wire order; the by-value copy keeps the buffer
    // alive while CPackage reads from it.
    std::vector<int32_t> Ints(std::vector<uint8_t> bytes, int count)
    {
        CPackage package(bytes.data());
        std::vector<int32_t> values(static_cast<size_t>(count));
        for (int32_t& value : values)
            package.ReadInt(value);
        return values;
    }
};

TEST_F(RoomUserMenu, ChatRoomOwnerAloneRemovesMembers)
{
    const int me = 4731;
    CDlgRoom* room = EnterWithUsers(me);
    ASSERT_TRUE(room);
    // The last argument is the owner's id: 17 belongs to the test's user, 18 to user 7.
    ASSERT_TRUE(room->OpenChatRoom(17, "我的群", TRUE, 0, me));
    ASSERT_TRUE(room->OpenChatRoom(18, "别人的群", TRUE, 0, 7));
    EXPECT_EQ(0u, room->BuildUserMenu(18, 7)) << "not the owner";
    EXPECT_EQ(0u, room->BuildUserMenu(17, me)) << "oneself";
    EXPECT_EQ(0u, room->BuildUserMenu(19, 7)) << "no such panel";
    EXPECT_TRUE(g_menuLines.empty());

    room->SelectChatRoom(17);
    g_menuChoice = CDlgRoom::kKickFromChatRoom;
    EXPECT_EQ(7u, room->BuildUserMenu(17, 7));
    EXPECT_EQ(std::vector<std::string>{"踢出聊天房间"}, MenuTexts());
    // The command travels to the room server and is read back from what that received, so messages
    // must be pumped first. The chat room's id comes before the user's.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_GROUP_KICK).size() == 1; }));
    EXPECT_EQ((std::vector<int32_t>{17, 7}), Ints(ReceivedPackages(me, RPK_GROUP_KICK)[0], 2));
}

TEST_F(RoomUserMenu, RoomChatInvitesIntoTheOpenChatRooms)
{
    const int me = 4732;
    CDlgRoom* room = EnterWithUsers(me);
    ASSERT_TRUE(room);
    EXPECT_EQ(0u, room->BuildUserMenu(0, 7)) << "no chat room open";
    ASSERT_TRUE(room->OpenChatRoom(21, "一群", TRUE, 0, me));
    ASSERT_TRUE(room->OpenChatRoom(22, "二群", TRUE, 0, 7));
    EXPECT_EQ(0u, room->BuildUserMenu(0, me)) << "oneself";
    EXPECT_EQ(0u, room->BuildUserMenu(0, 99)) << "not in the room";
    EXPECT_TRUE(g_menuLines.empty());

    // Invitation commands count from one above the constant: here 21001 is chat room 21 and 21002
    // is 22, so adding 2 picks the second line.
    g_menuChoice = CDlgRoom::kFirstChatRoomInvitation + 2;
    EXPECT_EQ(7u, room->BuildUserMenu(0, 7));
    EXPECT_EQ((std::vector<std::string>{"邀请加入到聊天房间'一群'", "邀请加入到聊天房间'二群'"}), MenuTexts());
    EXPECT_EQ(21001u, g_menuLines[0].nCommand);
    EXPECT_EQ(21002u, g_menuLines[1].nCommand);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_GROUP_INVITE).size() == 1; }));
    std::vector<uint8_t> bytes = ReceivedPackages(me, RPK_GROUP_INVITE)[0];
    CPackage invitation(bytes.data());
    int32_t invitee = 0, chatId = 0;
    std::string name;
    // Unlike the kick, an invitation names the user first, then the chat room.
    invitation.ReadInt(invitee).ReadInt(chatId).ReadString(name);
    EXPECT_EQ(7, invitee);
    EXPECT_EQ(22, chatId);
    EXPECT_EQ("二群", name);
}


TEST_F(RoomUserMenu, ARoomClosedWhileAMembersMenuIsOpenGoesOnlyAfterTheMenu)
{
    const int me = 4735;
    CDlgRoom* room = EnterWithUsers(me);
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->OpenChatRoom(17, "我的群", TRUE, 0, me));
    room->AddChatRoomMember(17, 7);
    CUserListCtrl& list = room->FindChatPanel(17)->MemberList();
    int row = 0;
    // Rows carry the user record's pointer as item data, so the member is found wherever sorting
    // put it; a miss ends at the item count.
    while (row < list.GetItemCount() && list.GetItemData(row) != reinterpret_cast<LPARAM>(room->FindUser(7)))
        ++row;
    ASSERT_LT(row, list.GetItemCount());
    // The click sent below is a bare NMHDR without a row, so the selection has to mark the member.
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    // The server closes the room while the owner looks at the member's menu.
    const HWND roomWindow = room->m_hWnd;
    // Taken beforehand because the room pointer can't be used once the room has gone.
    const int roomId = room->GetRoomId();
    bool menuShown = false, keptInside = false;
    g_whileMenuOpen = [&] {
        menuShown = true;
        hub->CloseRoom(roomId, TRUE);
        keptInside = ::IsWindow(roomWindow) != FALSE;
    };
    CDlgRoom::SetUserMenuTracker(&RunWhileMenuOpen);
    NMHDR click = {list.m_hWnd, IDC_GROUP_MEMBERS, NM_RCLICK};
    room->FindChatPanel(17)->SendMessage(WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    // The menu need not open within the SendMessage call, so the test pumps until the hook has
    // run.
    ASSERT_TRUE(PumpUntil([&] { return menuShown; }));
    // The hook holds references to this test's locals.
    g_whileMenuOpen = nullptr;
    EXPECT_TRUE(keptInside);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(roomWindow); }));
}
}  // namespace
