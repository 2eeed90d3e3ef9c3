// The administrator's tools in the lobby's main window, against the test
// portal's room server: the bar a login shows to administrators, its menu,
// its match request through the current room, and a picture of the bar.
#include "AdminTestSupport.h"
#include "hall/admin/DlgAdminBar.h"
#include "hall/panels/WebStartControl.h"
#include "net/util/LobbyText.h"
#include "room/match/AdminDialogsResource.h"
#include "room/match/DlgMatchServer.h"
#include "room/match/DlgNotice.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// The texts of a menu's items, "|" between them.
std::string MenuTexts(HMENU menu)
{
    std::string texts;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        // Items are read by position because a pop-up has no command id to look it up by. A text
        // is cut at 63 bytes, and an item without text leaves an empty place between the bars.
        char text[64] = {};
        ::GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        texts += (i ? "|" : "") + std::string(text);
    }
    return texts;
}

class AdminBarTest : public AdminWindowTest
{
};

TEST_F(AdminBarTest, ALoginShowsTheBarOnlyToAdministratorsWithTheFile)
{
    struct Case
    {
        int userId;
        bool withFile;
        bool shown;
    };
    for (const Case& c : {Case{1000, true, true}, Case{1001, true, false}, Case{1000, false, false},
                          Case{1, true, true}}) {
        // The file must be in place or gone before the login, since the game list's load at the
        // end of LogIn decides on the bar. The fixture's set-up has already copied it, so the
        // third case has to delete it.
        SetAdminFile(c.withFile);
        LogIn(c.userId, OwnUserOnly(c.userId));
        CDlgAdminBar* bar = m_main->GameTree().AdminTools().Bar();
        // A bar that was not created and one that is hidden both count as not shown, so the test
        // does not depend on which of the two the lobby chooses.
        EXPECT_EQ(c.shown, bar && ::IsWindowVisible(*bar)) << c.userId << " " << c.withFile;
    }
}

TEST_F(AdminBarTest, TheMenuHoldsTheNoticesThePlaceholderAndTheMatchRequest)
{
    LogIn(1000, OwnUserOnly(1000));
    CDlgAdminBar* bar = m_main->GameTree().AdminTools().Bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ("网管工具", bar->GetWindowText());
    HMENU menu = ::GetMenu(*bar);
    EXPECT_EQ("公告管理|用户管理|服务器管理", MenuTexts(menu));
    EXPECT_EQ("房间进入弹出公告|房间即时弹出公告|进入聊天区公告|即时聊天区公告", MenuTexts(::GetSubMenu(menu, 0)));
    EXPECT_EQ(101u, ::GetMenuItemID(::GetSubMenu(menu, 0), 0));
    EXPECT_EQ(104u, ::GetMenuItemID(::GetSubMenu(menu, 0), 3));
    EXPECT_EQ(1, ::GetMenuItemCount(::GetSubMenu(menu, 1)));
    EXPECT_EQ("获取比赛服务器信息", MenuTexts(::GetSubMenu(menu, 2)));
    EXPECT_EQ(111u, ::GetMenuItemID(::GetSubMenu(menu, 2), 0));
    PumpFor(300);
    WindowPicture(*bar).Save("admin_bar.bmp");
}

TEST_F(AdminBarTest, TheMatchRequestGoesToTheCurrentRoomOnly)
{
    const int me = 1000;
    LogIn(me, OwnUserOnly(me));
    CDlgAdminBar* bar = m_main->GameTree().AdminTools().Bar();
    ASSERT_TRUE(bar);
    bar->SendMessage(WM_COMMAND, ID_MATCH_SERVER_INFO);  // the hall tab: nothing
    ASSERT_TRUE(m_main->OpenRoom(&Room(601), nullptr));
    ASSERT_TRUE(PumpUntil([&] { return m_main->FindRoom(601)->GetUserCount() == 1; }));
    bar->SendMessage(WM_COMMAND, ID_MATCH_SERVER_INFO);
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_HALL_VERSION).size() == 1; }));
    // Room 601 stays open but is no longer the current tab. The pause after the command gives a
    // package sent by mistake time to arrive, so that the count of one below means something.
    m_main->SelectRoomTab(0);
    bar->SendMessage(WM_COMMAND, ID_MATCH_SERVER_INFO);
    PumpFor(300);
    const auto sent = ReceivedPackages(me, RPK_HALL_VERSION);
    // The 17 bytes are 4 of length, 4 of type, 1 of checksum and 8 of body, low byte first: 0xF4,
    // 1 is 500. The checksum leaves itself out: 0x11 ^ 0xF4 ^ 0x01 ^ 0x67 ^ 0x65 = 0xE6.
    ASSERT_EQ(1u, sent.size());
    // Length 17, type 500, the XOR of every byte, then 103 and 101.
    EXPECT_EQ(Bytes({17, 0, 0, 0, 0xF4, 1, 0, 0, 0xE6, 103, 0, 0, 0, 101, 0, 0, 0}), sent[0]);
}

}  // namespace

namespace {

class NoticeTest : public AdminWindowTest
{
protected:
    // The first int32 fields of a package's body.
    static std::vector<int32_t> Numbers(const std::vector<uint8_t>& package, size_t count)
    {
        // The body starts after the 9 header bytes, so four numbers need a package of at least 25
        // bytes. A shorter one yields zeros, which fail the comparison instead of reading past the
        // end. The copy is bytewise because offset 9 is not aligned for int32.
        std::vector<int32_t> numbers(count);
        if (package.size() >= 9 + 4 * count)
            std::memcpy(numbers.data(), package.data() + 9, 4 * count);
        return numbers;
    }
    // The bar's notice command as the panel gets it.
    CDlgNotice* OpenNotice(UINT kind)
    {
        // SendMessage returns only after the panel has handled the command, so the dialog can be
        // asked for right away, without pumping messages.
        m_main->GameTree().SendMessage(WM_COMMAND, kind, 0);
        return m_main->GameTree().AdminTools().NoticeDialog();
    }
    // Fills in the notice as a user would. Each of the three scope buttons is set explicitly,
    // because CheckDlgButton does not clear the others of a group as a click does.
    static void Type(CDlgNotice& dialog, const std::string& text, int scopeButton, bool important)
    {
        ::SetDlgItemTextA(dialog, IDC_NOTICE_TEXT, text.c_str());
        for (int id : {IDC_NOTICE_ROOM, IDC_NOTICE_GAME, IDC_NOTICE_ALL_GAMES})
            ::CheckDlgButton(dialog, id, id == scopeButton ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(dialog, IDC_NOTICE_IMPORTANT, important ? BST_CHECKED : BST_UNCHECKED);
    }
};

TEST_F(NoticeTest, OneDialogTakesTheLastKindInItsTitle)
{
    LogIn(1000, OwnUserOnly(1000));
    CDlgNotice* first = OpenNotice(NOTICE_INSTANT_POPUP);
    ASSERT_TRUE(first);
    // The second command must hand back the same dialog, not a new one. The test relies on this
    // further down, where it goes on using the first pointer after the dialog was hidden and a
    // different kind was asked for.
    EXPECT_EQ(first, OpenNotice(NOTICE_INSTANT_POPUP));
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_EQ(102, first->GetKind());
    EXPECT_EQ("公告配置 - 房间即时弹出公告", first->GetWindowText());
    EXPECT_EQ(500, ::SendDlgItemMessageA(*first, IDC_NOTICE_TEXT, EM_GETLIMITTEXT, 0, 0));
    first->ShowWindow(SW_HIDE);
    OpenNotice(NOTICE_ENTER_CHAT);
    EXPECT_EQ("公告配置 - 进入聊天区公告", first->GetWindowText());
    Type(*first, "今晚八点比赛，请准时参加", IDC_NOTICE_ROOM, true);
    PumpFor(200);
    WindowPicture(*first).Save("room_notice.bmp");
}

TEST_F(NoticeTest, WithoutARoomTheSignalFailsAndTheDialogCloses)
{
    LogIn(1000, OwnUserOnly(1000));
    // No room has been opened since the login, so there is no current room to carry the signal and
    // OK has to end in the failure box.
    CDlgNotice* dialog = OpenNotice(NOTICE_INSTANT_CHAT);
    Type(*dialog, "公告", IDC_NOTICE_ROOM, false);
    SystemBoxAnswer answer;
    // The answer is armed before OK is sent, because the box is modal and SendMessage does not
    // return until it is closed. The timer that closes it runs in the box's own message loop.
    AnswerNextSystemBox(answer);
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ("发送网管信令失败, 请确认是否在房间内!", answer.text);
    EXPECT_FALSE(dialog->IsWindowVisible());
}

TEST_F(NoticeTest, AnImportantInstantPopupAsksFirstAndTheRoomGetsTheSignal)
{
    const int me = 999;
    LogIn(me, OwnUserOnly(me));
    ASSERT_TRUE(Enter(611));
    PumpFor(200);
    // Taken after a pause, so that packages still on their way from entering the room fall into
    // this number. The end of the test expects exactly two more.
    const size_t before = ReceivedPackages(me, RPK_HALL_VERSION).size();  // the room's own
    CDlgNotice* dialog = OpenNotice(NOTICE_INSTANT_POPUP);
    Type(*dialog, "服务器维护", IDC_NOTICE_ALL_GAMES, true);
    // Cancel comes first and must leave the dialog open with its input, since the second OK sends
    // the same text without typing it again.
    SystemBoxAnswer cancel{IDCANCEL};
    AnswerNextSystemBox(cancel);
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ("发送重要即时弹出公告会影响用户的正常游戏, 确认要发送么?", cancel.text);
    EXPECT_TRUE(dialog->IsWindowVisible()) << "Cancel sends nothing";
    SystemBoxAnswer ok{IDOK};
    AnswerNextSystemBox(ok);
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_TRUE(ok.shown);
    EXPECT_FALSE(dialog->IsWindowVisible());
    // Kind 104 asks nothing, important or not.
    OpenNotice(NOTICE_INSTANT_CHAT);
    Type(*dialog, "聊天区公告", IDC_NOTICE_GAME, true);
    SystemBoxAnswer none;
    AnswerNextSystemBox(none);
    dialog->SendMessage(WM_COMMAND, IDOK);
    // A box would have held SendMessage until the timer answered it, so this is final here and
    // needs no further wait.
    EXPECT_FALSE(none.shown);
    // Nothing used up the armed answer, and its timer is still running. Clearing the pointer makes
    // later ticks return early; otherwise one could write into a local variable of this test after
    // its end.
    g_pBoxAnswer = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_HALL_VERSION).size() == before + 2; }));
    const auto all = ReceivedPackages(me, RPK_HALL_VERSION);
    // The two notices are the last packages, in the order they were sent: the popup first, then
    // the chat notice.
    const std::vector<std::vector<uint8_t>> sent(all.end() - 2, all.end());
    // 101, kind, scope, important, then the text.
    EXPECT_EQ((std::vector<int32_t>{101, 102, 2, 1}), Numbers(sent[0], 4));
    EXPECT_NE(std::string::npos, std::string(sent[0].begin(), sent[0].end()).find("服务器维护"));
    // The scope is 1 for the game's button where the button for all games gave 2 above. The
    // important flag still travels with kind 104, although that kind asks no question.
    EXPECT_EQ((std::vector<int32_t>{101, 104, 1, 1}), Numbers(sent[1], 4));
    EXPECT_NE(std::string::npos, std::string(sent[1].begin(), sent[1].end()).find("聊天区公告"));
}

}  // namespace

namespace {

// A match the room server could send: one rule, two players, two results.
CMatchInfo ServerMatch()
{
    CMatchInfo match;
    // A fixed noon (2030-05-20 12:00 UTC): the answer and the expected
    // package are built at different seconds.
    const int32_t start = 1905508800;
    // Latecomers have 120 seconds after the start, and the match ends two hours (7200 seconds)
    // after it.
    match.m_nStartTime = start;
    match.m_nLateTime = start + 120;
    match.m_nEndTime = start + 7200;
    // The points come first and the games second: this rule appears in the dialog's list as
    // "3局得2分", three games for two points.
    match.m_rules.push_back({2, 3});
    match.AddPlayer("alice", 3, 1);
    // -1 for table and seat means no fixed place; the player list shows such a row as "bob,,".
    match.AddPlayer("bob", -1, -1);
    match.m_strEntryHint = "欢迎参加比赛";
    match.m_results = {{"alice", "12"}, {"bob", "7"}};
    return match;
}

std::unique_ptr<CPackage> MatchAnswer()
{
    auto package = std::make_unique<CPackage>(RPK_HALL_VERSION, 1024);
    package->WriteInt(103).WriteInt(101);
    // The server's form is written with true. The dialog's reply is written and read with false,
    // and carries 102 in place of 101, so the two packages are not interchangeable.
    ServerMatch().Write(*package, true);
    return package;
}

// The match server dialog the lobby opened, found by its title.
CDlgMatchServer* FindMatchDialog()
{
    // The search covers top-level windows by title alone. Null also serves the test as the sign
    // that the dialog has closed.
    HWND found = ::FindWindowA(nullptr, "设置比赛服务器");
    return found ? static_cast<CDlgMatchServer*>(CWindow::FromHandle(found)) : nullptr;
}

class MatchServerTest : public AdminWindowTest
{
};

TEST_F(MatchServerTest, TheAnswerOpensTheDialogAndOkSendsTheMatchBack)
{
    const int me = 998;
    RoomScript script = OwnUserOnly(me);
    // The script sends the match only after the client's request has arrived, so it has to be
    // complete before the login starts it. The dialog then opens as the result of the menu
    // command.
    script.Wait(RPK_HALL_VERSION).Send(*MatchAnswer());
    LogIn(me, script);
    ASSERT_TRUE(Enter(621));
    CDlgAdminBar* bar = m_main->GameTree().AdminTools().Bar();
    ASSERT_TRUE(bar);
    bar->SendMessage(WM_COMMAND, ID_MATCH_SERVER_INFO);
    ASSERT_TRUE(PumpUntil([] { return FindMatchDialog() != nullptr; }));
    CDlgMatchServer* dialog = FindMatchDialog();
    // Owned by the room window's top-level window, the lobby's.
    EXPECT_EQ(m_main->m_hWnd, ::GetWindow(*dialog, GW_OWNER));
    EXPECT_EQ(2u, dialog->Match().m_results.size());
    PumpFor(300);
    WindowPicture(*dialog).Save("match_server.bmp");

    SystemBoxAnswer no{IDNO};
    AnswerNextSystemBox(no);
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ("这个操作将改变比赛服务器的设置，是否继续？", no.text);
    ASSERT_EQ(dialog, FindMatchDialog()) << "No keeps the dialog";
    // The same dialog is used again after No, so this also shows that a declined confirmation
    // leaves it able to send.
    SystemBoxAnswer yes{IDYES};
    AnswerNextSystemBox(yes);
    dialog->SendMessage(WM_COMMAND, IDOK);
    EXPECT_FALSE(FindMatchDialog());
    // The first of the two packages is the request from the bar, the second the match, which is
    // why the last one is examined.
    ASSERT_TRUE(PumpUntil([&] { return ReceivedPackages(me, RPK_HALL_VERSION).size() == 2; }));
    const std::vector<uint8_t> sent = ReceivedPackages(me, RPK_HALL_VERSION).back();
    CPackage expected(RPK_HALL_VERSION, 1024);
    expected.WriteInt(103).WriteInt(102);
    // Nothing was edited in the dialog, so the package sent must equal the server's match written
    // afresh, byte for byte. A time or text that lost something on its way through the controls
    // would show here.
    CMatchInfo match = ServerMatch();
    match.Write(expected, false);
    expected.SetChecksum();  // as the connection sends it
    EXPECT_EQ(std::vector<uint8_t>(expected.GetBuffer(), expected.GetBuffer() + expected.GetLength()), sent);
}

std::string ReadFile(const std::string& path)
{
    // Opened in binary, so the "\r\n" the tests compare is not turned into "\n". A file that
    // cannot be opened reads as an empty text.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The dialog on its own, with the file dialogs and the confirmation answered.
class AnsweredMatchDialog : public CDlgMatchServer
{
public:
    using CDlgMatchServer::CDlgMatchServer;
    // The test sets the paths before it sends a command, as the overrides below run inside that
    // SendMessage. The path handed to ShowResultFile is kept for the test to compare.
    std::string resultFile;
    std::string shown;
    std::string importFile;

protected:
    BOOL AskResultFile(std::string& path) override
    {
        path = resultFile;
        return TRUE;
    }
    void ShowResultFile(const std::string& path) override { shown = path; }
    BOOL AskImportFile(std::string& path) override
    {
        path = importFile;
        return TRUE;
    }
    int AskConfirmation() override { return IDYES; }
};

// The current room as the dialog sees it: what it sends, kept.
class RecordingRoomHub : public IAdminRoomHub
{
public:
    std::vector<std::vector<uint8_t>> sent;

    int SendToCurrentRoom(CPackage& package) override
    {
        // The bytes are copied because the package belongs to the caller and need not outlive the
        // call.
        sent.emplace_back(package.GetBuffer(), package.GetBuffer() + package.GetLength());
        return 1;
    }
    int SendNoticeToCurrentRoom(int32_t, int32_t, int32_t, int32_t, const char*) override { return 0; }
};

// The dialog opened with the server's match, as the main window opens it.
AnsweredMatchDialog* OpenMatchDialog(HWND owner, IAdminRoomHub* hub)
{
    auto* dialog = new AnsweredMatchDialog(owner, hub);
    auto answer = MatchAnswer();
    CPackage received(const_cast<uint8_t*>(answer->GetBuffer()));
    int32_t skip = 0;
    // Steps over the two leading numbers, 103 and 101, so that ReadMatch starts at the match
    // itself.
    received.ReadInt(skip).ReadInt(skip);
    // The match is read before the window is created, and a failed read creates none. Only on
    // failure is the dialog deleted here; once created it deletes itself on closing, so callers
    // must not delete it.
    if (!dialog->ReadMatch(received) || !dialog->Create(owner)) {
        delete dialog;
        return nullptr;
    }
    return dialog;
}

// The dialog's list view of that id.
CListCtrl& List(HWND dialog, int id)
{
    return *static_cast<CListCtrl*>(CWindow::FromHandle(::GetDlgItem(dialog, id)));
}

// The texts of a list view's rows: the columns of a row joined by ",".
std::vector<std::string> ListRows(HWND dialog, int id)
{
    const CListCtrl& list = List(dialog, id);
    // The column count comes from the header, so one helper serves both the rules with their
    // single column and the players with name, table and seat.
    const int columns = Header_GetItemCount(list.GetHeaderCtrl());
    std::vector<std::string> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column)
            line += (column ? "," : "") + list.GetItemText(row, column);
        rows.push_back(line);
    }
    return rows;
}

void SelectRow(HWND dialog, int id, int row)
{
    List(dialog, id).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void AddRule(HWND dialog, int games, int points)
{
    ::SetDlgItemInt(dialog, IDC_MATCH_RULE_GAMES, static_cast<UINT>(games), FALSE);
    ::SetDlgItemInt(dialog, IDC_MATCH_RULE_POINTS, static_cast<UINT>(points), FALSE);
    ::SendMessageA(dialog, WM_COMMAND, IDC_MATCH_ADD_RULE, 0);
}

TEST_F(MatchServerTest, AFailedCheckKeepsTheDialogWithItsEditsAndSendsNothing)
{
    RecordingRoomHub hub;
    AnsweredMatchDialog* dialog = OpenMatchDialog(*m_main, &hub);
    ASSERT_TRUE(dialog);
    // The handle is kept apart from the object, because the dialog deletes itself on closing and
    // the test must still ask afterwards whether the window exists.
    const HWND window = *dialog;
    // A preset-pairing match with a second rule.
    ::CheckDlgButton(window, IDC_MATCH_AUTO_SEATING, BST_UNCHECKED);
    AddRule(window, 5, 4);
    EXPECT_EQ((std::vector<std::string>{"3局得2分", "5局得4分"}), ListRows(window, IDC_MATCH_RULES));
    ::SetDlgItemTextA(window, IDC_MATCH_WIN_TEXT, "恭喜晋级");
    // Earlier boxes are dropped so that the one at index 0 is surely the failed check's.
    messages.boxes.clear();
    dialog->SendMessage(WM_COMMAND, IDOK);
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("对于预设对局比赛，不能设置多个规则", messages.boxes[0].strText);
    EXPECT_EQ("提示", messages.boxes[0].strCaption);
    EXPECT_EQ(MB_OK, messages.boxes[0].nType);
    ASSERT_TRUE(::IsWindow(window)) << "the dialog stays open";
    EXPECT_TRUE(hub.sent.empty());
    EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(window, IDC_MATCH_AUTO_SEATING));
    EXPECT_EQ(2u, ListRows(window, IDC_MATCH_RULES).size());
    char text[64] = {};
    ::GetDlgItemTextA(window, IDC_MATCH_WIN_TEXT, text, sizeof text);
    EXPECT_STREQ("恭喜晋级", text);

    // Without the second rule, and with the start five seconds later on the
    // time picker alone, the match goes out and the dialog closes.
    SelectRow(window, IDC_MATCH_RULES, 1);
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_REMOVE_RULE);
    SYSTEMTIME clock = {};
    ::SendDlgItemMessageA(window, IDC_MATCH_START_TIME, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&clock));
    // The start lies on a full minute, so adding 5 to its seconds stays below 60 and needs no
    // carry into the minutes.
    clock.wSecond = static_cast<WORD>(clock.wSecond + 5);
    ::SendDlgItemMessageA(window, IDC_MATCH_START_TIME, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&clock));
    dialog->SendMessage(WM_COMMAND, IDOK);
    // Still the one box from the failed check: the second OK raised no new complaint.
    EXPECT_EQ(1u, messages.boxes.size());
    EXPECT_FALSE(::IsWindow(window));
    ASSERT_EQ(1u, hub.sent.size());
    CPackage back(hub.sent[0].data());
    int32_t signal = 0, kind = 0;
    back.ReadInt(signal).ReadInt(kind);
    EXPECT_EQ(103, signal);
    EXPECT_EQ(102, kind);
    CMatchInfo read;
    ASSERT_TRUE(read.Read(back, false));
    const CMatchInfo server = ServerMatch();
    // Only the start moves. The late time keeps its absolute value, so it now lies 115 seconds
    // after the start instead of 120.
    EXPECT_EQ(server.m_nStartTime + 5, read.m_nStartTime);
    EXPECT_EQ(server.m_nLateTime, read.m_nLateTime);
    EXPECT_EQ(0, read.m_bAutoSeating);
    EXPECT_EQ(1u, read.m_rules.size());
    EXPECT_EQ("恭喜晋级", read.m_strWinHint);
}

TEST_F(MatchServerTest, TheRemoveButtonsTakeTheSelectedRowAndNothingWithoutOne)
{
    AnsweredMatchDialog* dialog = OpenMatchDialog(*m_main, nullptr);
    ASSERT_TRUE(dialog);
    const HWND window = *dialog;
    AddRule(window, 5, 4);
    EXPECT_EQ((std::vector<std::string>{"alice,3,1", "bob,,"}), ListRows(window, IDC_MATCH_PLAYERS));
    // No row is selected yet, so both buttons must leave the match and the lists as they are. The
    // match and the rows are checked together, since a removal has to reach both.
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_REMOVE_RULE);
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_REMOVE_PLAYER);
    EXPECT_EQ(2u, dialog->Match().m_rules.size());
    EXPECT_EQ(2u, ListRows(window, IDC_MATCH_RULES).size());
    EXPECT_EQ(2u, dialog->Match().m_players.size());
    EXPECT_EQ(2u, ListRows(window, IDC_MATCH_PLAYERS).size());

    SelectRow(window, IDC_MATCH_RULES, 0);
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_REMOVE_RULE);
    EXPECT_EQ((std::vector<std::string>{"5局得4分"}), ListRows(window, IDC_MATCH_RULES));
    ASSERT_EQ(1u, dialog->Match().m_rules.size());
    // The rule left in the match is the one left in the list, so the row number was applied to the
    // same entry in both.
    EXPECT_EQ(5, dialog->Match().m_rules[0].nGames);
    SelectRow(window, IDC_MATCH_PLAYERS, 1);
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_REMOVE_PLAYER);
    EXPECT_EQ((std::vector<std::string>{"alice,3,1"}), ListRows(window, IDC_MATCH_PLAYERS));
    EXPECT_EQ(0u, dialog->Match().m_players.count("bob"));
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
}

TEST_F(MatchServerTest, ImportAddsEachLineOfTheFileOnce)
{
    AnsweredMatchDialog* dialog = OpenMatchDialog(*m_main, nullptr);
    ASSERT_TRUE(dialog);
    const HWND window = *dialog;
    const std::string file = GetAppFolder() + "上一轮出线.txt";
    // The name holds Chinese characters, so it is converted and opened as wide text, which does
    // not depend on the system's code page.
    FILE* out = _wfopen(WideFromLobby(file).c_str(), L"wb");
    ASSERT_TRUE(out);
    // Covers both line ends, an empty line, a name already listed, tabs as separators and a last
    // line without an end. Three names are new, so two players become five, and alice keeps table
    // 3 instead of 9.
    std::fputs("carol,3,1\r\ndave\n\nalice,9,9\n张三\t4\t0", out);
    std::fclose(out);
    dialog->importFile = file;
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_IMPORT);
    EXPECT_EQ((std::vector<std::string>{"alice,3,1", "bob,,", "carol,3,1", "dave,,", "张三,4,0"}),
              ListRows(window, IDC_MATCH_PLAYERS));
    EXPECT_EQ(5u, dialog->Match().m_players.size());
    EXPECT_EQ(3, dialog->Match().m_players.at("alice").nTable) << "a listed name keeps its place";
    ::DeleteFileW(WideFromLobby(file).c_str());

    // A file that does not exist adds nothing and leaves the five rows in place.
    dialog->importFile = GetAppFolder() + "no-such-file.txt";
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_IMPORT);
    EXPECT_EQ(5u, ListRows(window, IDC_MATCH_PLAYERS).size());
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
}

// A line longer than any reading buffer is still one player line, cut at
// its 255 bytes; no piece of it becomes a player of its own.
TEST_F(MatchServerTest, ImportTakesALongLineAsOnePlayer)
{
    AnsweredMatchDialog* dialog = OpenMatchDialog(*m_main, nullptr);
    ASSERT_TRUE(dialog);
    const HWND window = *dialog;
    const std::string file = GetAppFolder() + "long-lines.txt";
    FILE* out = _wfopen(WideFromLobby(file).c_str(), L"wb");
    ASSERT_TRUE(out);
    // The first line is 3009 bytes long, and its name, table and seat lie within the part that is
    // kept. frank shows that reading resumes at the next real line.
    std::fputs(("erin,2,5," + std::string(3000, 'x') + "\r\nfrank\r\n").c_str(), out);
    std::fclose(out);
    dialog->importFile = file;
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_IMPORT);
    EXPECT_EQ((std::vector<std::string>{"alice,3,1", "bob,,", "erin,2,5", "frank,,"}),
              ListRows(window, IDC_MATCH_PLAYERS));
    ::DeleteFileW(WideFromLobby(file).c_str());
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
}

TEST_F(MatchServerTest, PlayerLinesAndSavedResults)
{
    AnsweredMatchDialog* dialog = OpenMatchDialog(*m_main, m_main.get());
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->AddPlayerLine("carol,3,1"));
    EXPECT_TRUE(dialog->AddPlayerLine("dave"));
    // The "%s" has to survive as plain text, which it would not if the name were used as a format
    // string.
    EXPECT_TRUE(dialog->AddPlayerLine("百分%s比"));
    // A repeated name is refused whatever its separators, and the first place stays: table 3 and
    // seat 1, not 5 and 2.
    EXPECT_FALSE(dialog->AddPlayerLine("carol\t5\t2")) << "the same name again";
    EXPECT_EQ(3, dialog->Match().m_players.at("carol").nTable);
    EXPECT_EQ(1, dialog->Match().m_players.at("carol").nSeat);
    EXPECT_EQ(-1, dialog->Match().m_players.at("dave").nTable);
    EXPECT_EQ(1u, dialog->Match().m_players.count("百分%s比"));

    const std::string folder = GetAppFolder();
    dialog->resultFile = folder + "MatchResult.txt";
    WIN32_FIND_DATAA found;
    dialog->SendMessage(WM_COMMAND, IDC_MATCH_SAVE_RESULTS);
    EXPECT_EQ(dialog->resultFile, dialog->shown);
    // One save writes two files: the names, one to a line, and beside them with "_2" the results
    // in the same order, each followed by a space.
    EXPECT_EQ("alice\r\nbob\r\n", ReadFile(folder + "MatchResult.txt"));
    EXPECT_EQ("12 7 ", ReadFile(folder + "MatchResult_2.txt"));
    // The same pair is also written under a name with ten changing characters. The pattern cannot
    // match the "_2" file of that pair, whose name is two characters longer before the extension.
    HANDLE search = ::FindFirstFileA((folder + "match_??????????.txt").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, search);
    const std::string stamped = folder + found.cFileName;
    ::FindClose(search);
    EXPECT_EQ("alice\r\nbob\r\n", ReadFile(stamped));
    // Dropping the last four characters, ".txt", leaves the stem to which "_2.txt" is added.
    EXPECT_EQ("12 7 ", ReadFile(stamped.substr(0, stamped.size() - 4) + "_2.txt"));
    // All four files are removed, as a stamped one left behind could be found by the search of a
    // later run.
    for (const std::string& file : {folder + "MatchResult.txt", folder + "MatchResult_2.txt", stamped,
                                    stamped.substr(0, stamped.size() - 4) + "_2.txt"})
        ::DeleteFileA(file.c_str());
    dialog->SendMessage(WM_COMMAND, IDCANCEL);  // and it deletes itself
}

}  // namespace
