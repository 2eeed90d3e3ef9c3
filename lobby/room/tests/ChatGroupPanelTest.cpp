// The chat-group panel: member columns and rows, chat, notice and system
// lines, layout, the member list's mouse, and the microphone by hot key
// and by voice activation.
#include "PanelTestSupport.h"
#include "PrivateMemory.h"
#include "StateWait.h"

#include <psapi.h>
#include <richedit.h>

#include <sstream>

#include "net/util/UserMessage.h"
#include "net/wire/CurrentUser.h"
#include "room/panels/DlgChatGroup.h"
#include "room/panels/PanelResource.h"
#include "room/panels/HotKeyState.h"
#include "room/panels/VoiceLink.h"
#include "ui/skin/SkinConfig.h"

namespace {

constexpr uint32_t kOwnId = 7;
constexpr int kGroup = 5;

DWORD g_fakeNow = 0;
DWORD WINAPI FakeNow()
{
    return g_fakeNow;
}

std::set<int> g_heldKeys;
SHORT WINAPI FakeKeyState(int key)
{
    return g_heldKeys.count(key) ? static_cast<SHORT>(0x8000) : 0;
}

class ChatGroupPanel : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        g_CurrentUser.nUserId = kOwnId;
        ASSERT_TRUE(scene.m_faces.LoadFaces(GetAppFolder()));
        g_pSkinConfig = &scene;
        room.AddUser(kOwnId, "我自己");
        stRoomUser& xiaoming = room.AddUser(1234, "小明", 2);
        xiaoming.nScore = 150;
        xiaoming.nGameCoin = 2000;
        stRoomUser& admin = room.AddUser(56, "管理员", 1);
        admin.nScore = 20;
        admin.nGameCoin = 300;
        stRoomUser& guest = room.AddUser(3000, "游客甲");
        guest.nScore = 80;
        guest.nGameCoin = 900;
        CDlgChatGroup::SetClock(&FakeNow);
        SetKeyStateReader(&FakeKeyState);
    }
    void TearDown() override
    {
        panel.reset();
        CDlgChatGroup::SetClock(nullptr);
        SetKeyStateReader(nullptr);
        g_pSkinConfig = nullptr;
        PanelTest::TearDown();
    }

    void Open(BOOL voice, int width = 440, int height = 360, int group = kGroup)
    {
        ASSERT_TRUE(host.Create(width, height, "聊天室"));
        panel = std::make_unique<CDlgChatGroup>(group, "语音聊天室", &room, voice);
        ASSERT_TRUE(panel->Create(host));
        const RECT client = host.GetClientRect();
        panel->MoveWindow(0, 0, client.right, client.bottom);
        panel->ShowWindow(SW_SHOW);
    }

    std::string ChatText() const
    {
        CRichEditCtrlEx& text = panel->ChatText();
        return text.GetTextRange(0, text.GetTextLength());
    }
    // The colour of the chat text's character at the position.
    COLORREF ColourAt(long position) const
    {
        CRichEditCtrlEx& text = panel->ChatText();
        text.SetSel(position, position + 1);
        CHARFORMAT2A format = {};
        format.cbSize = sizeof format;
        text.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format.crTextColor;
    }
    // The character position of the part: the view counts characters, the
    // text holds bytes.
    long Find(const std::string& part) const
    {
        const std::string text = ChatText();
        const size_t end = text.find(part);
        long position = 0;
        for (size_t i = 0; i < end && i < text.size(); ++i, ++position) {
            if (static_cast<unsigned char>(text[i]) >= 0x81)
                ++i;
        }
        return position;
    }
    // The view's lines, split at their paragraph marks.
    std::vector<std::string> ViewLines() const
    {
        std::vector<std::string> lines;
        std::istringstream text(ChatText());
        for (std::string line; std::getline(text, line, '\r');)
            lines.push_back(line);
        return lines;
    }
    // Waits until the view, running what it posted itself, has scrolled and
    // shows from the character at head to its end; "" when it came.
    std::string WaitForWholeAtTheBottom(long headPosition) const
    {
        CRichEditCtrlEx& view = panel->ChatText();
        return WaitForState("the newest line whole at the bottom", 5000, [&] {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            const RECT client = view.GetClientRect();
            POINTL head = {}, end = {};
            view.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&head), headPosition);
            view.SendMessage(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&end), view.GetTextLength());
            const long first = static_cast<long>(view.SendMessage(EM_GETFIRSTVISIBLELINE));
            StateSeen seen;
            seen.reached = first > 0 && head.y >= client.top && end.y + 12 <= client.bottom;
            seen.seen = "first visible line " + std::to_string(first) + ", head at " + std::to_string(head.y) +
                        ", end at " + std::to_string(end.y) + " in a view of " + std::to_string(client.bottom);
            return seen;
        });
    }
    // The characters of a text of the view: a double-byte character is one.
    static size_t Characters(const std::string& text)
    {
        size_t characters = 0;
        for (size_t i = 0; i < text.size(); ++i, ++characters) {
            if (static_cast<unsigned char>(text[i]) >= 0x81)
                ++i;
        }
        return characters;
    }
    int RowOf(uint32_t userId) const
    {
        CUserListCtrl& list = panel->MemberList();
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (list.GetItemData(row) == reinterpret_cast<LPARAM>(room.FindUser(userId)))
                return row;
        }
        return -1;
    }
    int ColumnCount() const { return Header_GetItemCount(panel->MemberList().GetHeaderCtrl()); }

    HostWindow& host = SharedHost();
    CSkinConfig scene{TRUE};
    FakeRoom room;
    std::unique_ptr<CDlgChatGroup> panel;
};

TEST_F(ChatGroupPanel, ChatRoomVoiceGroupShowsMembersChatAndAPicture)
{
    room.hideIds = true;
    Open(TRUE);
    EXPECT_TRUE(panel->HasVoiceLink());
    EXPECT_NE(nullptr, dynamic_cast<CVoiceLink*>(GetChatGroupPanel()));
    panel->RebuildMembers();
    ASSERT_EQ(4, panel->MemberList().GetItemCount());
    EXPECT_EQ(7, ColumnCount());
    CUserListCtrl& list = panel->MemberList();
    // Own user first, then higher identities; ids of others hidden.
    EXPECT_EQ(0, RowOf(kOwnId));
    EXPECT_EQ("7", list.GetItemText(RowOf(kOwnId), 5));
    EXPECT_EQ("0", list.GetItemText(RowOf(1234), 5));
    EXPECT_EQ("高手", list.GetItemText(RowOf(1234), 2));
    EXPECT_EQ("2000", list.GetItemText(RowOf(1234), 4));
    COLORREF text = 0, back = 0;
    list.GetRowColors(RowOf(1234), text, back);
    EXPECT_EQ(RGB(228, 0, 0), text);

    EXPECT_TRUE(panel->SetMicState(1234, TRUE));
    EXPECT_EQ("拿麦中...", list.GetItemText(RowOf(1234), 6));
    EXPECT_TRUE(panel->IsMicTaken());

    EXPECT_NE(std::string::npos, ChatText().find("【系统消息】这是一个语音房间，现在说话即可拿麦"));
    const stRoomUser& xiaoming = *room.FindUser(1234);
    panel->AppendChatLine(UserDisplayName(xiaoming, true, kOwnId), "", "大家好/wx 欢迎", 200, 0, 0, 160, FALSE);
    panel->AppendText("【公告】今晚八点比赛");
    EXPECT_NE(std::string::npos, ChatText().find("小明[0]说:大家好"));
    EXPECT_EQ(RGB(0, 0, 255), ColourAt(Find("小明[") + 3));
    EXPECT_EQ(RGB(0, 0, 160), ColourAt(Find("大家好")));
    EXPECT_EQ(RGB(255, 60, 167), ColourAt(Find("今晚")));
    EXPECT_EQ(1, panel->ChatText().GetRichEditOle()->GetObjectCount());  // the face

    panel->ChatText().SetSel(0, 0);
    PumpMessages(200);
    WindowPicture(host).Save("chat_room_panel.bmp");
}

TEST_F(ChatGroupPanel, RoomsOwnChatPanelOfAChatRoomShowsTheHint)
{
    Open(FALSE, 440, 360, 0);
    EXPECT_FALSE(panel->HasVoiceLink());
    EXPECT_FALSE(panel->SetMicState(kOwnId, TRUE));
    EXPECT_NE(std::string::npos,
              ChatText().find("【系统消息】请双击上方的房间列表，才可进入房间。你也可以点击'创建'按钮建立新的房间"));
    EXPECT_EQ(RGB(255, 0, 0), ColourAt(Find("请双击")));
}

TEST_F(ChatGroupPanel, MembersComeAndGo)
{
    Open(FALSE);
    EXPECT_FALSE(panel->AddMember(999));  // no record in the room
    EXPECT_TRUE(panel->AddMember(1234));
    EXPECT_TRUE(panel->AddMember(1234));  // refreshed, not doubled
    EXPECT_TRUE(panel->AddMember(56));
    EXPECT_EQ(2, panel->MemberList().GetItemCount());
    EXPECT_EQ(6, ColumnCount());
    EXPECT_TRUE(panel->RemoveMember(56));
    EXPECT_FALSE(panel->RemoveMember(56));
    EXPECT_EQ(1, panel->MemberList().GetItemCount());

    // A user who left the room loses the row on the next rebuild.
    panel->RebuildMembers();
    EXPECT_EQ(4, panel->MemberList().GetItemCount());
    room.users.erase(3000);
    panel->RebuildMembers();
    EXPECT_EQ(3, panel->MemberList().GetItemCount());
    EXPECT_FALSE(panel->IsMember(3000));
}

TEST_F(ChatGroupPanel, ARebuildOrdersTheLevelColumnByTheScore)
{
    // Equal titles (新手 below 100), and 高手 before 新手 as text: the score
    // they stand for decides, as after a click on the level column.
    room.AddUser(4001, "乙").nScore = 95;
    room.AddUser(4002, "丙").nScore = 5;
    room.AddUser(4003, "丁").nScore = 300;
    room.AddUser(4004, "戊").nScore = 60;
    Open(FALSE);
    panel->RebuildMembers();
    CUserListCtrl& list = panel->MemberList();
    std::vector<std::string> scores;
    for (int row = 0; row < list.GetItemCount(); ++row)
        scores.push_back(list.GetItemText(row, 3));
    // Own user first, then identities 2 and 1, then the rest by score.
    EXPECT_EQ((std::vector<std::string>{"0", "150", "20", "5", "60", "80", "95", "300"}), scores);
    EXPECT_EQ(3, list.m_nCompareColumn);
}

TEST_F(ChatGroupPanel, TableRoomColumnsSortsAndTheUserTip)
{
    room.kind = ROOM_TABLES;
    CDlgUserTip tip;
    ASSERT_TRUE(tip.Create(nullptr));
    room.tip = &tip;
    Open(FALSE);
    panel->RebuildMembers();
    EXPECT_EQ(16, ColumnCount());
    CUserListCtrl& list = panel->MemberList();
    EXPECT_EQ((std::set<int>{5}), list.m_setHiddenColumns);  // flags 7: level, score, coins
    EXPECT_EQ("闲逛中…", list.GetItemText(0, 6));

    // The wealth title's header sorts by the coins.
    list.SendMessage(WM_HEADER_COLUMN_CLICK, 5);
    std::vector<std::string> coins;
    for (int row = 0; row < list.GetItemCount(); ++row)
        coins.push_back(list.GetItemText(row, 4));
    // Own user first, then identities 2 and 1, then the rest.
    EXPECT_EQ((std::vector<std::string>{"0", "2000", "300", "900"}), coins);
    EXPECT_EQ(4, list.m_nCompareColumn);

    const int row = RowOf(3000);
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NMHDR click = {list.m_hWnd, IDC_GROUP_MEMBERS, NM_CLICK};
    panel->SendMessage(WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(list.m_hWnd, tip.GetAnchor());
    click.code = NM_RCLICK;
    panel->SendMessage(WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ((std::vector<std::string>{"menu 5 3000"}), room.calls);
    tip.HideTip();
    panel.reset();
}

TEST_F(ChatGroupPanel, LayoutFollowsTheSplitter)
{
    Open(FALSE, 440, 302);  // a client area 300 high inside the host's border
    ASSERT_EQ(300, panel->GetClientRect().bottom);
    // Chat rooms halve a splitter position below the panel's height.
    EXPECT_EQ(150, panel->GetSplitterPos());
    panel->SendMessage(WM_SPLITTER_MOVED, static_cast<WPARAM>(30), 1013);
    EXPECT_EQ(180, panel->GetSplitterPos());
    const RECT frame = panel->GetWindowRect();
    const RECT list = panel->MemberList().GetWindowRect();
    EXPECT_EQ(4, list.left - frame.left);          // the list frame's left edge
    EXPECT_EQ(180 - 4 - 1, list.bottom - list.top);  // above its bottom edge
    const RECT chat = panel->ChatText().GetWindowRect();
    EXPECT_EQ(180 + 3 + 6, chat.top - frame.top);   // below the bar and the chat frame's top
    EXPECT_EQ(frame.bottom, chat.bottom);
    panel->SendMessage(WM_SPLITTER_MOVED, static_cast<WPARAM>(-500), 1013);
    EXPECT_EQ(100, panel->GetSplitterPos());  // kept 100 from the top
    panel->SendMessage(WM_SPLITTER_MOVED, static_cast<WPARAM>(900), 1013);
    EXPECT_EQ(150, panel->GetSplitterPos());  // beyond the panel: halved again
    room.kind = ROOM_TABLES;
    panel->SendMessage(WM_SPLITTER_MOVED, static_cast<WPARAM>(900), 1013);
    EXPECT_EQ(300 - 60, panel->GetSplitterPos());  // kept 60 from the bottom
}

TEST_F(ChatGroupPanel, ChatLineHeadsAndEmptyLines)
{
    Open(FALSE);
    const std::string before = ChatText();
    panel->AppendChatLine("小明[2]", "小红[3]", "", 180, 0, 0, 0, TRUE);
    panel->AppendSystemLine("");
    EXPECT_EQ(before, ChatText());
    panel->AppendChatLine("小明[2]", "小红[3]", "你好", 180, 300, 0, 0, TRUE);
    EXPECT_NE(std::string::npos, ChatText().find("小明[2]对小红[3]说:你好"));
    EXPECT_EQ(RGB(84, 84, 84), ColourAt(Find("小明[2]对")));
    EXPECT_EQ(RGB(0, 0, 128), ColourAt(Find("小红")));
    EXPECT_EQ(RGB(300 & 0xFF, 0, 0), ColourAt(Find("你好")));  // components as bytes
}

SIZE_T PrivateBytes()
{
    return PrivateMemoryBytes();
}

// Appended past its bound, the chat view holds exactly the bound of lines,
// the newest last; the oldest went whole with their pictures, and the
// process's memory stays where it was however many more lines come.
TEST_F(ChatGroupPanel, TheChatViewKeepsItsLastLinesOnly)
{
    constexpr int kBound = 20;
    Open(FALSE);
    panel->SetMaxChatLines(kBound);
    int written = 0;
    auto write = [&](int lines) {
        for (int end = written + lines; written < end; ++written)
            panel->AppendChatLine("小明[2]", "", "第" + std::to_string(written) + "句/wx好", 180, 0, 0, 0, FALSE);
    };
    write(2 * kBound);
    const SIZE_T before = PrivateBytes();
    write(5 * kBound);
    const SIZE_T after = PrivateBytes();

    const std::vector<std::string> lines = ViewLines();
    ASSERT_EQ(static_cast<size_t>(kBound), lines.size()) << ChatText();
    EXPECT_EQ(0u, lines.front().find("小明[2]说:第" + std::to_string(written - kBound) + "句")) << lines.front();
    EXPECT_EQ(0u, lines.back().find("小明[2]说:第" + std::to_string(written - 1) + "句")) << lines.back();
    EXPECT_EQ(kBound, panel->ChatText().GetRichEditOle()->GetObjectCount());
    EXPECT_LT(static_cast<long long>(after) - static_cast<long long>(before), 512 * 1024)
        << "private bytes " << before << " then " << after;
}

// The oldest line's face goes with it: once the view dropped the line,
// nothing but this test holds its picture any more.
TEST_F(ChatGroupPanel, ADroppedLineLetsItsPictureGo)
{
    constexpr int kBound = 5;
    Open(FALSE);
    panel->SetMaxChatLines(kBound);
    panel->AppendChatLine("小明[2]", "", "第0句/wx好", 180, 0, 0, 0, FALSE);
    IRichEditOle* ole = panel->ChatText().GetRichEditOle();
    ASSERT_EQ(1, ole->GetObjectCount());
    REOBJECT first = {};
    first.cbStruct = sizeof first;
    ASSERT_EQ(S_OK, ole->GetObject(0, &first, REO_GETOBJ_POLEOBJ));
    ASSERT_NE(nullptr, first.poleobj);
    for (int line = 1; line <= kBound; ++line)
        panel->AppendChatLine("小明[2]", "", "第" + std::to_string(line) + "句/wx好", 180, 0, 0, 0, FALSE);

    EXPECT_EQ(std::string::npos, ChatText().find("第0句")) << ChatText();
    EXPECT_EQ(kBound, ole->GetObjectCount());
    EXPECT_EQ(0u, first.poleobj->Release());
}

// Past a bound the view drops its oldest lines in one change that takes it
// below the bound, so the line after a removal comes in without one: each
// removal lays the whole view out again. Plain lines past the lines'
// bound, and lines with a face each past the pictures'.
TEST_F(ChatGroupPanel, PastABoundTheChatViewDropsItsOldestLinesInBatches)
{
    const struct
    {
        size_t lines;
        size_t pictures;
        const char* words;
    } bounds[] = {
        {120, CChatTextWriter::kMaxViewPictures, "句你好"},
        {CChatTextWriter::kMaxLines, 24, "句/wx好"},
    };
    for (const auto& bound : bounds) {
        panel.reset();
        Open(FALSE);
        panel->SetMaxChatLines(bound.lines, bound.pictures);
        const size_t most = std::min(bound.lines, bound.pictures);
        size_t held = 0;
        int removals = 0;
        bool removedByTheLastLine = false;
        for (size_t written = 0; written < 3 * most; ++written) {
            panel->AppendChatLine("小明[2]", "", "第" + std::to_string(written) + bound.words, 180, 0, 0, 0, FALSE);
            const size_t now = ViewLines().size();
            ASSERT_LE(now, most) << "line " << written << " of the bounds " << bound.lines << ", " << bound.pictures;
            const bool removed = now <= held;
            if (removed) {
                ++removals;
                const bool batch = held + 1 - now >= 2 && !removedByTheLastLine;
                EXPECT_TRUE(batch) << "line " << written << " of the bounds " << bound.lines << ", "
                                   << bound.pictures << " removed " << held + 1 - now << " line(s)"
                                   << (removedByTheLastLine ? ", after a removal by the line before" : "");
                if (!batch)
                    break;
            }
            removedByTheLastLine = removed;
            held = now;
        }
        EXPECT_GT(removals, 0) << "the bounds " << bound.lines << ", " << bound.pictures;
    }
}

// A view at the writer's own bounds, with lines of ten faces: however many
// faces come, it never holds more than 150 pictures. Under Wine a line
// costs more the more pictures its view holds, and with 150 a line past
// the bounds stays within about a tenth of what it costs at an empty view.
TEST_F(ChatGroupPanel, AtTheWritersBoundsTheChatViewNeverHoldsMoreThan150Pictures)
{
    constexpr LONG kMostPictures = 150;
    constexpr int kFacesInALine = 10;
    Open(FALSE);
    std::string faces;
    for (int face = 0; face < kFacesInALine; ++face)
        faces += "/wx";
    IRichEditOle* ole = panel->ChatText().GetRichEditOle();
    LONG most = 0;
    for (int written = 0; written < 4 * kMostPictures / kFacesInALine; ++written) {
        panel->AppendChatLine("小明[2]", "", "第" + std::to_string(written) + "句" + faces, 180, 0, 0, 0, FALSE);
        most = std::max(most, ole->GetObjectCount());
    }
    EXPECT_LE(most, kMostPictures);
    EXPECT_GE(ole->GetObjectCount(), kFacesInALine);  // the newest line's faces are pictures
}

// Lines past what the view shows: each is a line of its own with its head,
// face and colours, the newest shows whole at the bottom once the view has
// run its messages, and the read-only view keeps nothing to undo.
TEST_F(ChatGroupPanel, TheNewestChatLineShowsWholeAtTheBottom)
{
    constexpr int kLines = 60;
    Open(FALSE);
    for (int n = 0; n < kLines; ++n)
        panel->AppendChatLine("小明[2]", "", "第" + std::to_string(n) + "句/wx好", 180, 0, 128, 0, FALSE);

    CRichEditCtrlEx& view = panel->ChatText();
    const std::vector<std::string> lines = ViewLines();
    ASSERT_EQ(static_cast<size_t>(kLines), lines.size()) << ChatText();
    EXPECT_EQ(0u, lines.back().find("小明[2]说:第59句")) << lines.back();
    EXPECT_EQ(kLines, view.GetRichEditOle()->GetObjectCount());
    EXPECT_EQ(RGB(0, 0, 0), ColourAt(Find("说:第59句")));
    EXPECT_EQ(RGB(0, 128, 0), ColourAt(Find("第59句")));
    EXPECT_FALSE(view.SendMessage(EM_CANUNDO));

    // The newest line's head and the end's line lie in the view, after the
    // view has run what it posted itself.
    EXPECT_EQ("", WaitForWholeAtTheBottom(Find("小明[2]说:第59句")));
}

// A line is written with the view's painting off: a shown view shows
// again once the line is whole, a hidden one stays hidden.
TEST_F(ChatGroupPanel, AChatLineLeavesTheViewShownOrHiddenAsItWas)
{
    Open(FALSE);
    CRichEditCtrlEx& view = panel->ChatText();
    for (const bool shown : {true, false}) {
        view.ShowWindow(shown ? SW_SHOW : SW_HIDE);
        panel->AppendChatLine("小明[2]", "", "第1句/wx好", 180, 0, 0, 0, FALSE);
        panel->AppendText("【公告】今晚八点比赛");
        EXPECT_EQ((view.GetStyle() & WS_VISIBLE) != 0, shown);
    }
    view.ShowWindow(SW_SHOW);
}

// A busy room's lines past the view's bounds, plain, with a face, and with
// three faces and a hundred characters: the view holds the bound's lines or
// fewer and the bound's pictures or fewer, the newest last and whole at the
// bottom, and the process's memory stays where it was once the bounds were
// reached.
TEST_F(ChatGroupPanel, PastItsBoundTheChatViewKeepsTheNewestWholeAtTheBottomInFlatMemory)
{
    constexpr int kBound = 40;
    constexpr LONG kPictures = 30;
    Open(FALSE);
    panel->SetMaxChatLines(kBound, kPictures);
    const std::string hundred(100, 'a');
    int written = 0;
    auto write = [&](int lines) {
        for (int end = written + lines; written < end; ++written) {
            const std::string number = "第" + std::to_string(written) + "句";
            const std::string kinds[] = {number, number + "/wx好", "/wx" + number + hundred + "/wx/wx"};
            panel->AppendChatLine("小明[2]", "", kinds[written % 3], 180, 0, 0, 0, FALSE);
        }
    };
    // Once the view has passed its bounds and cycled its lines, its memory
    // stays where it is.
    write(2 * kBound);
    const SIZE_T before = PrivateBytes();
    write(3 * kBound);
    const SIZE_T after = PrivateBytes();

    const std::vector<std::string> lines = ViewLines();
    ASSERT_LE(lines.size(), static_cast<size_t>(kBound)) << ChatText();
    ASSERT_GT(lines.size(), static_cast<size_t>(kPictures / 3)) << ChatText();
    EXPECT_LE(panel->ChatText().GetRichEditOle()->GetObjectCount(), kPictures);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = written - static_cast<int>(lines.size() - i);
        EXPECT_EQ(0u, lines[i].find("小明[2]说:")) << lines[i];
        EXPECT_NE(std::string::npos, lines[i].find("第" + std::to_string(number) + "句")) << lines[i];
    }
    EXPECT_LT(static_cast<long long>(after) - static_cast<long long>(before), 512 * 1024)
        << "private bytes " << before << " then " << after;

    const long newestHead = panel->ChatText().GetTextLength() - static_cast<long>(Characters(lines.back()));
    EXPECT_EQ("", WaitForWholeAtTheBottom(newestHead));
}

TEST_F(ChatGroupPanel, ANicknameCutInsideItsLastCharacterKeepsTheHeadWhole)
{
    Open(FALSE);
    stRoomUser cut;
    cut.dwUserId = 6301;
    cut.strNickName = "测\xCA";  // a server cut "测试" after the lead byte of its second character
    panel->AppendChatLine(UserDisplayName(cut, false, kOwnId), "", "你好", 180, 0, 0, 0, FALSE);
    EXPECT_NE(std::string::npos, ChatText().find("测[6301]说:你好")) << ChatText();
    EXPECT_EQ(RGB(0, 0, 255), ColourAt(Find("6301")));
}

TEST_F(ChatGroupPanel, VoiceActivationKeepsTheMicrophoneThroughShortSilences)
{
    Open(TRUE);
    panel->RebuildMembers();
    room.calls.clear();
    g_fakeNow = 100000;
    panel->SendMessage(WM_VOICE_ACTIVITY, 1);
    EXPECT_EQ((std::vector<std::string>{"mic 5 1"}), room.calls);
    EXPECT_EQ("拿麦中...", panel->MemberList().GetItemText(RowOf(kOwnId), 6));
    g_fakeNow += 1500;
    panel->SendMessage(WM_VOICE_ACTIVITY, 0);
    EXPECT_EQ(1u, room.calls.size());
    g_fakeNow += 600;  // 2100 ms after talking
    panel->SendMessage(WM_VOICE_ACTIVITY, 0);
    EXPECT_EQ((std::vector<std::string>{"mic 5 1", "mic 5 0"}), room.calls);
    EXPECT_EQ("", panel->MemberList().GetItemText(RowOf(kOwnId), 6));

    panel->SetSilencePeriod(300);
    panel->SendMessage(WM_VOICE_ACTIVITY, 1);
    g_fakeNow += 301;
    panel->SendMessage(WM_VOICE_ACTIVITY, 0);
    EXPECT_EQ(4u, room.calls.size());
}

TEST_F(ChatGroupPanel, PushToTalkHoldsTheMicrophoneWhileTheKeyIsDown)
{
    room.micActiveType = 1;
    room.audioKey = 0x17A;  // Alt+F11
    Open(TRUE);
    EXPECT_NE(std::string::npos, ChatText().find("这是一个语音房间，现在按住 ALT+F11 拿麦"));
    panel->RebuildMembers();
    room.calls.clear();
    const ATOM atom = ::GlobalFindAtomA("LumoGameAudioHotKey050920");
    ASSERT_NE(0, atom);
    g_heldKeys = {VK_MENU, VK_F11};
    panel->SendMessage(WM_HOTKEY, atom, MAKELPARAM(MOD_ALT, VK_F11));
    EXPECT_EQ((std::vector<std::string>{"mic 5 1"}), room.calls);
    panel->SendMessage(WM_HOTKEY, atom, MAKELPARAM(MOD_ALT, VK_F11));  // taken: nothing
    PumpMessages(300);
    EXPECT_EQ(1u, room.calls.size());
    g_heldKeys = {VK_F11};  // Alt let go
    PumpMessages(300);
    EXPECT_EQ((std::vector<std::string>{"mic 5 1", "mic 5 0"}), room.calls);
    EXPECT_FALSE(panel->IsMicTaken());

    // Another member holding the microphone blocks the key too.
    panel->SetMicState(1234, TRUE);
    panel->SendMessage(WM_HOTKEY, atom, 0);
    EXPECT_EQ(2u, room.calls.size());
}

TEST_F(ChatGroupPanel, ClosingAVoiceGroupDropsTheVoiceLinkAndTheHotKeyAtom)
{
    Open(TRUE);
    EXPECT_NE(nullptr, GetChatGroupPanel());
    panel.reset();
    EXPECT_EQ(nullptr, GetChatGroupPanel());
    EXPECT_EQ(0, ::GlobalFindAtomA("LumoGameAudioHotKey050920"));
}

TEST(HotKeyState, ModifiersAndKey)
{
    SetKeyStateReader(&FakeKeyState);
    struct Case
    {
        std::set<int> held;
        int hotKey;
        BOOL down;
    } cases[] = {
        {{VK_MENU, VK_F3}, 0x172, TRUE},
        {{VK_F3}, 0x172, FALSE},                        // Alt not held
        {{VK_MENU, VK_CONTROL, VK_F3}, 0x172, TRUE},    // unnamed modifiers are not looked at
        {{VK_CONTROL, VK_SHIFT}, 0x620, FALSE},         // no space
        {{VK_CONTROL, VK_SHIFT, VK_SPACE}, 0x620, TRUE},
    };
    for (const Case& c : cases) {
        g_heldKeys = c.held;
        EXPECT_EQ(c.down, IsHotKeyDown(c.hotKey)) << std::hex << c.hotKey;
    }
    SetKeyStateReader(nullptr);
}

}  // namespace
