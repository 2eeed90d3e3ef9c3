// Chat rooms in a room window against the test portal's room server: the
// voice group list's rows and joins with their password prompts, the tabs
// of entered chat rooms with their members and microphones, creating,
// leaving, kicks, the limits per room and in the lobby, and the quits of a
// connected room that closes them all.
#include "ChatRoomTestSupport.h"

#include "room/dialogs/DialogsResource.h"
#include "room/panels/HotKeyState.h"
#include "store/Setting.h"
#include "ui/dialogs/SmallDialogResource.h"
#include "ui/tabs/TabCore.h"

using namespace chat_room_test;

namespace {

const char kHotKeyAtomName[] = "LumoGameAudioHotKey050920";

bool g_bTalkKeyDown = false;
SHORT WINAPI TalkKeyState(int) { return g_bTalkKeyDown ? static_cast<SHORT>(0x8000) : 0; }

DWORD g_voiceTicks = 0;
DWORD WINAPI VoiceTicks() { return g_voiceTicks; }

class RoomChatRooms : public RoomWindow
{
protected:
    void TearDown() override
    {
        RoomWindow::TearDown();
        SetKeyStateReader(nullptr);
        CDlgChatGroup::SetClock(nullptr);
    }

    CDlgVoiceGroupList& List(CDlgRoom* room) { return *room->GetVoiceGroupList(); }
    std::vector<std::string> Row(CDlgRoom* room, int chatId)
    {
        CDlgVoiceGroupList& list = List(room);
        const int row = list.FindRow(chatId);
        std::vector<std::string> cells;
        for (int column = 0; row >= 0 && column < 4; ++column)
            cells.push_back(list.List().GetItemText(row, column));
        return cells;
    }
    std::vector<std::string> TabNames(CDlgRoom* room)
    {
        std::vector<std::string> names;
        for (int index = 0; index < room->ChatTabs().GetItemCount(); ++index)
            names.push_back(room->ChatTabs().GetItem(index)->m_strCaption);
        return names;
    }
    // Every cell of the member's row in the chat room's panel, joined.
    std::string MemberRow(CDlgRoom* room, uint32_t chatId, uint32_t userId)
    {
        CUserListCtrl& list = room->FindChatPanel(chatId)->MemberList();
        const auto record = reinterpret_cast<LPARAM>(room->FindUser(userId));
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemData(row) != record)
                continue;
            std::string cells;
            const int columns = Header_GetItemCount(ListView_GetHeader(list));
            for (int column = 0; column < columns; ++column)
                cells += list.GetItemText(row, column) + "|";
            return cells;
        }
        return "";
    }
    int Members(CDlgRoom* room, uint32_t chatId) { return room->FindChatPanel(chatId)->MemberList().GetItemCount(); }
    void PostTab(CDlgRoom* room, UINT msg, uint32_t chatId)
    {
        room->PostMessage(msg, chatId, 0);
        PumpFor(50);
    }
};

}  // namespace

TEST_F(RoomChatRooms, RowsFillTheVoiceListAndJoiningAsksThePasswordThenOpensTheTab)
{
    const int me = 4301;
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 3, {{me, "我", 1000}, {4302, "管理员甲", 500}, {4303, "乙", 500}}));
    script.Send(*RowList({{17, "语音群", 4302, 2, 1, 1}, {18, "闲聊", 4303, 1, 0, 0}}));
    // Cut inside its third row: the first two stay.
    script.Send(*RowList({{19, "甲群", 4302, 1, 0, 0}, {20, "乙群", 4302, 1, 0, 0}, {21, "丙群", 4302, 1, 0, 0}}), 6);
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第一步"));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(3, 17));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(4, 17));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*Joined(17, me, 4302, 2));
    script.Send(*Entered(17, "语音群", 1, 4302, {4302, me}, {4302}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第二步"));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(7, 18));
    script.Wait(RPK_GROUP_JOIN);
    script.Send(*JoinRefused(3, 18));
    script.Send(*Removed(17));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "第三步"));
    CDlgRoom* room = Enter(me, script, ROOM_CHAT);
    ASSERT_TRUE(room);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第一步"); }));

    ASSERT_TRUE(room->GetVoiceGroupList());
    EXPECT_EQ(4, List(room).List().GetItemCount());
    EXPECT_EQ((std::vector<std::string>{"语音群", "管理员甲", "2", "是"}), Row(room, 17));
    EXPECT_EQ((std::vector<std::string>{"闲聊", "乙", "1", "否"}), Row(room, 18));
    EXPECT_EQ(CDlgVoiceGroupList::kVoiceImage, List(room).List().GetItemImage(List(room).FindRow(17), 0));
    EXPECT_EQ(-1, List(room).FindRow(21)) << "the cut row";

    std::vector<std::string> prompts;
    std::function<void(HWND)> answer = [&](HWND dialog) {
        char prompt[128] = {};
        ::GetDlgItemTextA(dialog, IDC_PASSWORD_PROMPT, prompt, sizeof prompt);
        prompts.push_back(prompt);
        if (prompts.size() == 3) {
            Click(dialog, IDCANCEL);
            return;
        }
        ::SetDlgItemTextA(dialog, IDC_PASSWORD_EDIT, prompts.size() == 1 ? "abc" : "abd");
        Click(dialog, IDOK);
        WhenShown("输入密码", answer);
    };
    WhenShown("输入密码", answer);
    DoubleClickRow(List(room), List(room).FindRow(17));
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第二步"); }));
    ASSERT_TRUE(room->FindChatPanel(17));
    EXPECT_EQ((std::vector<std::string>{" 大厅聊天室", "语音群"}), TabNames(room));
    EXPECT_EQ(17u, room->GetCurrentChatId());
    EXPECT_EQ(2, Members(room, 17));
    EXPECT_NE(std::string::npos, MemberRow(room, 17, 4302).find("拿麦中...")) << "the holder of the microphone";
    EXPECT_EQ(std::string::npos, MemberRow(room, 17, me).find("拿麦中..."));
    EXPECT_EQ(1, CDlgRoom::GetOpenChatRoomCount());
    // Already in it: its tab shows, nothing is asked.
    room->SelectChatRoom(0);
    DoubleClickRow(List(room), List(room).FindRow(17));
    PumpFor(200);
    EXPECT_EQ(17u, room->GetCurrentChatId());
    EXPECT_EQ(3u, JoinRequests(me).size());

    DoubleClickRow(List(room), List(room).FindRow(18));
    ASSERT_TRUE(PumpUntil([&] { return !messages.boxes.empty(); }));
    EXPECT_EQ("加入聊天房间失败", messages.boxes.back().strText);
    DoubleClickRow(List(room), List(room).FindRow(18));
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "第三步") && prompts.size() == 3; }));
    PumpFor(200);

    EXPECT_EQ((std::vector<std::string>{"请输入聊天房间密码:", "密码错误,请重新输入聊天房间密码:", "请输入聊天房间密码:"}),
              prompts);
    EXPECT_EQ((std::vector<std::string>{"17 ''", "17 'abc'", "17 'abd'", "18 ''", "18 ''"}), JoinRequests(me))
        << "Cancel sends nothing";
    EXPECT_EQ(-1, List(room).FindRow(17)) << "removed from the list";
    EXPECT_TRUE(room->FindChatPanel(17)) << "the entered chat room stays open";
}
