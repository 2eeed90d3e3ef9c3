// Typed chat in a room against the test portal's room server, which sends
// every chat line back from its sender: the chat input bar under the chat
// panels, what a line sends and when it is refused (length, games played,
// the lobby-wide pace, the word filter), administrators' commands, the
// sent lines the arrow keys recall and the quick phrases.
#include "RoomWindowFixture.h"

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ShortFetchTimings.h"
#include "ShownWindows.h"
#include "WindowPicture.h"
#include "net/http/HttpFetch.h"
#include "net/util/FileUtil.h"
#include "net/wire/CurrentUser.h"
#include "room/core/ChatRequests.h"
#include "room/core/RoomPackageType.h"
#include "room/dialogs/ChatBarActions.h"
#include "room/dialogs/DialogsResource.h"
#include "room/dialogs/DlgChatInputBar.h"
#include "room/window/RoomChatPace.h"
#include "store/Setting.h"
#include "ui/dialogs/SmallDialogResource.h"

namespace {

const char kForum[] = "http://127.0.0.1/forum/";
const char kTooFast[] = "您的语速过快，请等5秒后继续发言";

// A chat line as the room server got it.
struct stSentLine
{
    int32_t target = -1;
    std::string text;
    int32_t height = 0;
    std::vector<int> colour;
    int32_t chatId = 0;
};

stSentLine ReadSentLine(std::vector<uint8_t> bytes)
{
    CPackage package(bytes.data());
    stSentLine line;
    uint8_t zero = 0, red = 0, green = 0, blue = 0;
    package.ReadByte(zero).ReadInt(line.target).ReadString(line.text).ReadInt(line.height);
    package.ReadByte(red).ReadByte(green).ReadByte(blue);
    line.colour = {red, green, blue};
    if (package.GetType() == RPK_GROUP_CHAT)
        package.ReadInt(line.chatId);
    return line;
}

class RoomChat : public RoomWindow
{
protected:
    void SetUp() override
    {
        RoomWindow::SetUp();
        ASSERT_TRUE(scene.LoadSkinXml(GetAppFolder() + "skin\\chatbar.xml"));
        scene.m_fmtChat = CChatTextFormat();
        hub->pSceneSkin = &scene;
        hub->chatPages.forum = kForum;
        hub->pPersonalSetting = &setting;
        AllowNextRoomChatLine();
    }
    void TearDown() override
    {
        SetPhraseMenuTracker(nullptr);
        RoomWindow::TearDown();
        AllowNextRoomChatLine();
    }

    // Enters a room whose user list holds the own user with that many
    // games played.
    CDlgRoom* EnterWithGames(int me, int games, int kind = ROOM_WEB)
    {
        stWireUser own{me, "我", 1000};
        own.wins = games - 3;
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 2, {own, {7, "小明", 500}}));
        CDlgRoom* room = Enter(me, script, kind);
        if (room && !PumpUntil([&] { return room->GetUserCount() == 2; }))
            return nullptr;
        return room;
    }
    std::vector<stSentLine> SentLines(int me)
    {
        std::vector<stSentLine> lines;
        for (int type : {RPK_ROOM_CHAT, RPK_GROUP_CHAT})
            for (auto& bytes : ReceivedPackages(me, type))
                lines.push_back(ReadSentLine(bytes));
        return lines;
    }
    // Every type the server got after the enter-room request.
    std::vector<int> Requests(int me)
    {
        std::vector<int> types = ReceivedTypes(me);
        types.erase(types.begin());
        return types;
    }
    CDlgChatInputBar& Bar(CDlgRoom* room) { return *room->GetChatInputBar(); }
    void Type(CDlgRoom* room, const std::string& text)
    {
        Bar(room).Edit().SetWindowText(text);
        Bar(room).SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHAT_SEND, BN_CLICKED), 0);
    }
    void PressArrow(CDlgRoom* room, UINT key)
    {
        Bar(room).Edit().SendMessage(WM_KEYDOWN, key, 1);
        Bar(room).Edit().SendMessage(WM_KEYUP, key, 0xC0000001);
    }
    // Sends a line as soon as the pace allows it.
    void SendNow(CDlgRoom* room, const std::string& text)
    {
        AllowNextRoomChatLine();
        room->SendChatLine(text);
    }

    CSetting setting;
};

TEST_F(RoomChat, InputBarLiesUnderTheChatPanelsAcrossTheRightPane)
{
    CDlgRoom* room = EnterWithGames(4601, 30);
    ASSERT_TRUE(room);
    ASSERT_TRUE(room->GetChatInputBar());
    const RECT client = room->GetClientRect();
    RECT bar = {}, panel = {};
    ::GetWindowRect(room->GetChatInputBarWindow(), &bar);
    ::GetWindowRect(Panel(room), &panel);
    ::MapWindowPoints(nullptr, *room, reinterpret_cast<POINT*>(&bar), 2);
    ::MapWindowPoints(nullptr, *room, reinterpret_cast<POINT*>(&panel), 2);
    EXPECT_EQ(client.right - CDlgRoom::kRightPaneWidth, bar.left);
    EXPECT_EQ(client.right, bar.right);
    EXPECT_EQ(client.bottom - 26, bar.top) << "one tab: no tab bar";
    EXPECT_EQ(client.bottom, bar.bottom);
    EXPECT_EQ(panel.bottom, bar.top);
    EXPECT_TRUE(::GetWindowLongA(room->GetChatInputBarWindow(), GWL_STYLE) & WS_VISIBLE);

    Type(room, "大家好/wx");
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "大家好"); }));
    Bar(room).Edit().SetWindowText("今晚八点比赛");
    hub->ShowWindow(SW_SHOW);
    PumpMessages(200);
    WindowPicture(*hub).Save("room_input_bar.bmp");
}

TEST_F(RoomChat, TypedLineGoesOutAsRoomChatAndShowsOnlyWhenSentBack)
{
    const int me = 4602;
    CDlgRoom* room = EnterWithGames(me, 30);
    ASSERT_TRUE(room);
    Type(room, "大家好");
    EXPECT_FALSE(ChatShows(room, "大家好")) << "not before the server sends it back";
    EXPECT_EQ("", Bar(room).Edit().GetText());
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "我[4602]说:大家好"); })) << ChatText(room);
    const std::vector<stSentLine> lines = SentLines(me);
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0, lines[0].target);
    EXPECT_EQ("大家好", lines[0].text);
    EXPECT_EQ(180, lines[0].height);
    EXPECT_EQ((std::vector<int>{0, 0, 0}), lines[0].colour);

    // The chat font's "large" and colour go with the next line; in chat
    // room 17's tab the line goes there.
    scene.m_fmtChat.nHeight = 240;
    scene.m_fmtChat.nBlue = 160;
    ASSERT_TRUE(room->OpenChatRoom(17, "十七群", TRUE, 0, me));
    ASSERT_EQ(17u, room->GetCurrentChatId());
    SendNow(room, "群里好");
    ASSERT_TRUE(PumpUntil([&] { return SentLines(me).size() == 2; }));
    const stSentLine group = SentLines(me)[1];
    EXPECT_EQ("群里好", group.text);
    EXPECT_EQ(240, group.height);
    EXPECT_EQ((std::vector<int>{0, 0, 160}), group.colour);
    EXPECT_EQ(17, group.chatId);
}

TEST_F(RoomChat, LinesAreRefusedByLengthGamesPaceAndWords)
{
    const int me = 4603;
    CDlgRoom* room = EnterWithGames(me, 29);
    ASSERT_TRUE(room);

    // 29 games: the rule, with the forum, in the current panel.
    SendNow(room, "你好");
    EXPECT_TRUE(ChatShows(room, "您需要玩本游戏至少 30 局才能在此房间内聊天。"
                                "如果您有任何疑问，欢迎访问Lumo游戏社区 " + std::string(kForum)));
    EXPECT_TRUE(MaySpeakInRooms()) << "the rule refuses before the pace";
    room->FindUserRecord(me)->nWin += 1;

    // 80 bytes pass, 81 are refused in a box.
    const std::string eighty(80, 'a');
    SendNow(room, eighty);
    room->SendChatLine(eighty + "b");
    ASSERT_EQ(1u, messages.boxes.size());
    EXPECT_EQ("键入的消息字数限制是80字符！", messages.boxes[0].strText);
    EXPECT_EQ("#102", messages.boxes[0].strCaption);

    // Within the period the next line is refused, in any room.
    room->SendChatLine("太快了");
    EXPECT_TRUE(ChatShows(room, kTooFast));
    stRoomInfo other = info;
    other.nId = info.nId + 1;
    CDlgRoom* second = hub->Open(other);
    ASSERT_TRUE(second);
    ASSERT_TRUE(PumpUntil([&] { return second->GetUserCount() == 2; }));
    second->FindUserRecord(me)->nWin += 1;
    second->SendChatLine("别的房间");
    EXPECT_TRUE(ChatShows(second, kTooFast)) << ChatText(second);

    // A forbidden word is refused and still uses up the turn.
    SendNow(room, "你是个傻逼");
    EXPECT_TRUE(ChatShows(room, "【系统消息】您的发言违反了规定，无法被发送"));
    EXPECT_FALSE(MaySpeakInRooms());
    PumpFor(300);
    const std::vector<stSentLine> lines = SentLines(me);
    ASSERT_EQ(1u, lines.size()) << "only the 80 bytes";
    EXPECT_EQ(eighty, lines[0].text);
    EXPECT_EQ((std::vector<std::string>{eighty}), std::vector<std::string>(room->GetSentLines().Lines().begin(),
                                                                            room->GetSentLines().Lines().end()));
}

TEST_F(RoomChat, AdministratorsCommandsGoAsType500AndOthersChat)
{
    for (const int me : {1000, 1001}) {
        hub->events.clear();
        CDlgRoom* room = EnterWithGames(me, 30);
        ASSERT_TRUE(room);
        for (const char* line : {"//KICK 小明 30", "//seal 小明", "//stats 小明", "//kick"})
            SendNow(room, line);
        PumpFor(300);
        std::vector<std::string> chatted;
        for (const stSentLine& line : SentLines(me))
            chatted.push_back(line.text);
        std::vector<std::vector<int32_t>> commands;
        std::vector<std::string> targets;
        for (auto& bytes : ReceivedPackages(me, RPK_HALL_VERSION)) {
            CPackage package(bytes.data());
            int32_t kind = 0, code = 0, value = -1;
            std::string target;
            package.ReadInt(kind).ReadInt(code).ReadString(target);
            if (code != ADMIN_STATS)
                package.ReadInt(value);
            commands.push_back({kind, code, value});
            targets.push_back(target);
        }
        if (me == 1000) {
            EXPECT_EQ((std::vector<std::vector<int32_t>>{{102, 101, 30}, {102, 102, 5}, {102, 104, -1}}), commands);
            EXPECT_EQ((std::vector<std::string>{"小明", "小明", "小明"}), targets);
            EXPECT_EQ(std::vector<std::string>{"//kick"}, chatted) << "the word alone is chat";
        } else {
            EXPECT_TRUE(commands.empty());
            EXPECT_EQ((std::vector<std::string>{"//KICK 小明 30", "//seal 小明", "//stats 小明", "//kick"}),
                      chatted);
        }
        EXPECT_EQ(4u, room->GetSentLines().Lines().size()) << me;
        if (me == 1000) {
            EXPECT_FALSE(ChatShows(room, "小明 30")) << "a command shows nowhere";
        }
        hub->CloseRoom(room->GetRoomId(), TRUE);
    }
}

TEST_F(RoomChat, SentLinesComeBackWithTheArrowKeys)
{
    const int me = 4604;
    CDlgRoom* room = EnterWithGames(me, 30);
    ASSERT_TRUE(room);
    for (const char* line : {"一", "二", "三"})
        SendNow(room, line);
    Bar(room).Edit().SetWindowText("");
    PressArrow(room, VK_DOWN);
    EXPECT_EQ("", Bar(room).Edit().GetText()) << "Down before any Up";
    std::vector<std::string> shown;
    for (UINT key : {VK_UP, VK_UP, VK_UP, VK_UP, VK_DOWN}) {
        PressArrow(room, key);
        shown.push_back(Bar(room).Edit().GetText());
    }
    EXPECT_EQ((std::vector<std::string>{"三", "二", "一", "一", "二"}), shown);

    // Ten distinct lines at most, the oldest dropped; a repeat is kept once.
    for (int n = 4; n <= 12; ++n)
        SendNow(room, "第" + std::to_string(n) + "句");
    SendNow(room, "第12句");
    const auto& lines = room->GetSentLines().Lines();
    ASSERT_EQ(10u, lines.size());
    EXPECT_EQ("三", lines.front());
    EXPECT_EQ("第12句", lines.back());
}

TEST_F(RoomChat, PhraseCommandsSendThePhraseOrOpenTheirDialog)
{
    const int me = 4605;
    CDlgRoom* room = EnterWithGames(me, 30);
    ASSERT_TRUE(room);
    std::filesystem::create_directories(GetAppFolder() + "config");
    std::ofstream(GetAppFolder() + "config\\phrase.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PharseConfig>\r\n"
           "\t<PharseItem>短语设置......</PharseItem>\r\n\t<PharseItem>快点吧</PharseItem>\r\n"
           "\t<PharseItem>再来一局</PharseItem>\r\n</PharseConfig>\r\n";
    // The bar's phrase button shows the file's phrases; the chosen one comes
    // back to the room as its command.
    SetPhraseMenuTracker([](HMENU, POINT, HWND) -> UINT { return kPhraseCommandBase + 3; });
    Bar(room).SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHAT_PHRASES, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "再来一局"); }));
    ASSERT_EQ(1u, SentLines(me).size());
    EXPECT_EQ("再来一局", SentLines(me)[0].text);

    bool shown = false;
    ClickWhenShown("短语设置", IDCANCEL, &shown);
    AllowNextRoomChatLine();
    room->SendMessage(WM_COMMAND, kPhraseSettingsCommand, 0);
    EXPECT_TRUE(shown);
    PumpFor(200);
    EXPECT_EQ(1u, SentLines(me).size()) << "the settings entry sends nothing";
}

}  // namespace

namespace {

TEST_F(RoomChat, OwnArrivalAsksTheNewUserPageOnlyOnThePortal)
{
    const std::string base = std::string("http://127.0.0.1:") + std::getenv("LUMO_WEB_PORT");
    // The hub tells the pages apart: one on a host of the installation's own
    // files, one on a host that only the downloaded game tree names, one on
    // a host named nowhere.
    hub->isInstalledPortalPage = [](const stHttpAddress& address) {
        return address.target.find("/newuser-portal") != std::string::npos;
    };
    hub->isPortalPage = [](const stHttpAddress& address) {
        return address.target.find("/newuser-portal") != std::string::npos ||
               address.target.find("/newuser-tree") != std::string::npos;
    };
    const struct {
        int me;
        std::string page;
    } cases[] = {
        {4611, base + "/newuser-portal.htm"},
        {4612, base + "/newuser-tree.htm"},
        {4613, base + "/newuser-other.htm"},
        {4614, ""},
    };
    for (const auto& c : cases) {
        SetRoomText(info.szNewUserUrl, c.page.c_str());
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{c.me, "我", 1000}}));
        script.Send(*UserListPackage(RPK_USER_LIST, 0, {{c.me, "我", 1000}}));
        script.Send(*TextPackage(RPK_NOTICE_CHAT, "完毕"));
        CDlgRoom* room = Enter(c.me, script);
        g_CurrentUser.strAccount = "a&b 小明";
        g_CurrentUser.strPassword = "fake&pw";
        ASSERT_TRUE(room);
        ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "完毕"); }));
        hub->CloseRoom(room->GetRoomId(), TRUE);
    }
    const std::vector<std::string> asked = WebBaseRequests("/newuser");
    const std::vector<std::string> expected = {
        "GET /newuser-portal.htm?user=a%26b%20%D0%A1%C3%F7&password=fake%26pw HTTP/1.1",
        "GET /newuser-tree.htm?user=a%26b%20%D0%A1%C3%F7&password= HTTP/1.1",  // no password to a tree's host
    };
    EXPECT_EQ(expected, asked);
}


// New-user pages whose text names the portal and, after an "@", a second
// host on 127.0.0.2 that serves the same pages. The hub judges the origin
// the address was read as (the portal's, whose pages may have the
// password); whatever the form, the second host is never asked, so the
// password goes nowhere but to the portal.
TEST_F(RoomChat, ANewUserPageNamingTwoHostsNeverReachesTheSecond)
{
    const char* other = std::getenv("LUMO_OTHER_WEB_BASE");
    ASSERT_TRUE(other) << "run with --other-host";
    const std::string origin = std::string("http://127.0.0.1:") + std::getenv("LUMO_WEB_PORT");
    const std::string second = std::string(other).substr(std::strlen("http://")) + "newuser-2h.htm";
    const auto onPortal = [&](const stHttpAddress& address) { return AddressOrigin(address) == origin; };
    hub->isPortalPage = onPortal;
    hub->isInstalledPortalPage = onPortal;
    const std::string forms[] = {origin + "?@" + second, origin + "#@" + second, origin + "@" + second,
                                 origin + "\\@" + second, origin + "?x/@" + second, "http://" + second};
    int me = 4620;
    for (const std::string& page : forms) {
        SetRoomText(info.szNewUserUrl, page.c_str());
        RoomScript script;
        script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{me, "我", 1000}}));
        script.Send(*UserListPackage(RPK_USER_LIST, 0, {{me, "我", 1000}}));
        script.Send(*TextPackage(RPK_NOTICE_CHAT, "完毕"));
        CDlgRoom* room = Enter(me++, script);
        g_CurrentUser.strAccount = "two_hosts";
        g_CurrentUser.strPassword = "secret-pw";
        ASSERT_TRUE(room) << page;
        ASSERT_TRUE(PumpUntil([&] { return ChatShows(room, "完毕"); })) << page;
        hub->CloseRoom(room->GetRoomId(), TRUE);
    }
    std::vector<char> asked(1 << 16);
    ASSERT_EQ(1, HttpRequestToBuffer(std::string(other) + "_requests", asked.data(), asked.size()));
    EXPECT_STREQ("", asked.data());
    // Only the form whose "@" stands after the path's first "/" is read,
    // as the portal's page: the portal is asked, with the password.
    const std::vector<std::string> portal = WebBaseRequests("two_hosts");
    ASSERT_EQ(1u, portal.size());
    EXPECT_EQ(0u, portal[0].find("GET /?x/@127.0.0.2:")) << portal[0];
}

// A new-user page whose host takes the request and never answers holds the
// room no longer than the network's bound: the room goes on with what the
// server sent after the user's record.
TEST_F(RoomChat, ANewUserPageThatNeverAnswersHoldsTheRoomOnlyForItsBound)
{
    const std::string pages = GetAppFolder() + "profile-pages\\";
    std::ofstream(pages + "newuser-silent.htm", std::ios::binary) << "<html></html>";
    std::ofstream(pages + "newuser-silent.htm.behave", std::ios::binary) << "hold=60";
    const auto anyHost = [](const stHttpAddress&) { return true; };
    hub->isPortalPage = anyHost;
    hub->isInstalledPortalPage = anyHost;
    const ShortFetchTimings timings(1000, 2000);  // three seconds in all
    const std::string base = std::string("http://127.0.0.1:") + std::getenv("LUMO_WEB_PORT");
    SetRoomText(info.szNewUserUrl, (base + "/newuser-silent.htm").c_str());
    RoomScript script;
    script.Send(*UserListPackage(RPK_ENTER_ROOM_REPLY, 1, {{4640, "我", 1000}}));
    script.Send(*UserListPackage(RPK_USER_LIST, 0, {{4640, "我", 1000}}));
    script.Send(*TextPackage(RPK_NOTICE_CHAT, "完毕"));
    const ULONGLONG start = ::GetTickCount64();
    CDlgRoom* room = Enter(4640, script);
    ASSERT_TRUE(room);
    EXPECT_TRUE(PumpUntil([&] { return ChatShows(room, "完毕"); }, 10000));
    EXPECT_LT(::GetTickCount64() - start, 3000u + 3000u);
    hub->CloseRoom(room->GetRoomId(), TRUE);
}

// A visible window of this thread that the test takes for the chooser.
HWND FindChooser(bool font)
{
    struct Search
    {
        bool font;
        HWND found = nullptr;
    } search{font};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char className[64] = {};
            ::GetClassNameA(window, className, sizeof className);
            const bool picker = (::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) &&
                                lstrcmpiA(className, TOOLTIPS_CLASSA) != 0;
            if (::IsWindowVisible(window) && (s->font ? ::GetDlgItem(window, IDC_FONT_SIZE) != nullptr : picker)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(RoomChat, ARoomClosedWhileAChooserIsOpenGoesOnlyAfterTheChooser)
{
    const struct {
        int me;
        UINT button;
        bool font;
    } cases[] = {{4631, IDC_CHAT_FONT, true}, {4632, IDC_CHAT_FACES, false}};
    for (const auto& c : cases) {
        CDlgRoom* room = EnterWithGames(c.me, 30);
        ASSERT_TRUE(room);
        const HWND roomWindow = room->m_hWnd;
        const int roomId = room->GetRoomId();
        bool closedInside = false, keptInside = false;
        std::function<void(int)> closeWhenShown = [&](int attempts) {
            RunLater(50, [&, attempts] {
                HWND chooser = FindChooser(c.font);
                if (!chooser && attempts > 1) {
                    closeWhenShown(attempts - 1);
                    return;
                }
                // The server closes the room while the player chooses.
                hub->CloseRoom(roomId, TRUE);
                closedInside = true;
                keptInside = ::IsWindow(roomWindow) != FALSE;
                if (chooser && ::IsWindow(chooser)) {
                    if (c.font)
                        Click(chooser, IDCANCEL);
                    else
                        ::SendMessageA(chooser, WM_KEYDOWN, VK_ESCAPE, 0);
                }
            });
        };
        closeWhenShown(100);
        Bar(room).SendMessage(WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
        ASSERT_TRUE(closedInside) << c.me;
        EXPECT_TRUE(keptInside) << c.me;
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(roomWindow); })) << c.me;
    }
}
}  // namespace
