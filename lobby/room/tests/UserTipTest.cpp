// The user tip: its place beside the anchor, its texts, the figure page,
// hiding when the cursor leaves, and the lobby's single instance.
#include "PanelTestSupport.h"

#include "ComTestSupport.h"
#include "net/util/MemberTitle.h"
#include "net/wire/CurrentUser.h"
#include "room/core/UserTipText.h"
#include "room/panels/DlgUserTip.h"
#include "ui/skin/SkinConfig.h"

namespace {

// Records the figure page's navigation; the page is a plain child window.
class RecordingFigurePage : public IWebPage
{
public:
    // Keeps a reference to the caller's log, so the log must outlive the page. This lets a test
    // read the navigations although the tip owns the page.
    explicit RecordingFigurePage(std::vector<std::string>& log) : m_log(log) {}
    BOOL CreatePage(HWND parent) override
    {
        const RECT rect = {0, 0, 10, 10};
        return m_page.CreateEx(0, "STATIC", "", WS_CHILD | SS_GRAYRECT, rect, parent, 0);
    }
    HWND GetPageWindow() const override { return m_page; }
    void Navigate(const std::string& url, BOOL force, const char*) override
    {
        // The force flag becomes part of the entry, so one string comparison checks both the
        // address and whether a reload was asked for.
        m_log.push_back(url + (force ? " forced" : ""));
    }

private:
    std::vector<std::string>& m_log;
    CWindow m_page;
};

// A tip that has been created but not yet shown, and one user whose values give known texts. A
// test places the host window, calls ShowTip with the user and the fake room, and then reads the
// controls, the picture or the recorded navigations.
class UserTip : public PanelTest
{
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        g_CurrentUser.nUserId = 7;
        ASSERT_TRUE(dialogSkin.LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml"));
        tip.m_pFrameSkin = &dialogSkin;
        tip.m_pControlSkin = &dialogSkin;
        // The recording page replaces a real web page and is handed over before Create, as are the
        // two skins, so the tip is built with them from the start.
        tip.SetFigurePage(std::make_unique<RecordingFigurePage>(navigations));
        ASSERT_TRUE(tip.Create(nullptr));
        user = &room.AddUser(1234, "小明", 1);
        user->nScore = 150;
        user->nGameCoin = 880;
        // Six wins out of 6 + 3 + 1 = 10 games give the expected 60%, so draws count as games
        // played.
        user->nWin = 6;
        user->nLose = 3;
        user->nDraw = 1;
        // Tables are counted from 0 here and from 1 in the text, which is why the state line names
        // table 3.
        user->nTable = 2;
        user->nState = USER_PLAYING;
        user->nNetSpeed = 45;
        user->nFigure = 2;
    }
    void TearDown() override
    {
        tip.HideTip();
        PanelTest::TearDown();
    }

    std::string Text(int id) const
    {
        char text[256] = {};
        ::GetDlgItemTextA(tip, id, text, sizeof text);
        return text;
    }

    // The skin and the navigation log are declared before the tip and so are destroyed after it.
    // The tip holds pointers to the skin, and its page holds a reference to the log.
    CSkinConfig dialogSkin;
    std::vector<std::string> navigations;
    CDlgUserTip tip;
    FakeRoom room;
    stRoomUser* user = nullptr;
    HostWindow& host = SharedHost();
};

TEST_F(UserTip, SitsLeftOfAnAnchorAtTheScreensRightEdge)
{
    const int screen = ::GetSystemMetrics(SM_CXFULLSCREEN);
    ASSERT_TRUE(host.Create(200, 300, "列表"));
    host.SetWindowPos(nullptr, screen - 200, 100, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(tip.ShowTip(*user, host, POINT{screen - 100, 250}, &room));
    const RECT placed = tip.GetWindowRect();
    // The host fills the last 200 pixels of the screen, leaving no room on its right. The tip's
    // right edge must then touch the host's left edge at screen - 200.
    EXPECT_EQ(screen - 200 - (placed.right - placed.left), placed.left);
    // The tip starts 10 pixels above the given point: 250 - 10 = 240.
    EXPECT_EQ(240, placed.top);
    EXPECT_TRUE(tip.IsWindowVisible());
    EXPECT_EQ(host.m_hWnd, tip.GetAnchor());

    host.SetWindowPos(nullptr, 100, 100, 200, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(tip.ShowTip(*user, host, POINT{150, 2000}, &room));
    const RECT right = tip.GetWindowRect();
    // With space on the right, the tip begins where the host ends: 100 + 200 = 300.
    EXPECT_EQ(300, right.left);
    EXPECT_EQ(::GetSystemMetrics(SM_CYFULLSCREEN) - (right.bottom - right.top), right.top);  // kept on screen
}

TEST_F(UserTip, ShowsTheUsersLinesFaceAndFigure)
{
    room.hideIds = true;
    ASSERT_TRUE(host.Create(200, 300, "列表"));
    ASSERT_TRUE(tip.ShowTip(*user, host, POINT{150, 200}, &room));
    EXPECT_EQ("用户ID: 0\t身份: " + GetMemberTitle(1, -1), Text(TIP_ID_AND_TITLE));
    EXPECT_EQ("昵称: 小明", Text(TIP_NICKNAME));
    EXPECT_EQ("等级: 高手", Text(TIP_LEVEL));
    EXPECT_EQ("胜率: 60%", Text(TIP_WIN_RATE));
    EXPECT_EQ("状态: 在3桌正在游戏", Text(TIP_STATE));

    const std::string page = GetAppFolder() + "lumogameshow.htm";
    EXPECT_EQ(FigurePageText(GetAppFolder() + "outshow\\2\\default.gif"), ReadBytes(page));
    // The page keeps one file name whichever figure it shows. The forced flag asks for a fresh
    // load, because the address alone does not reveal that the content changed.
    EXPECT_EQ((std::vector<std::string>{page + " forced"}), navigations);

    PumpMessages(200);
    const WindowPicture picture(tip);
    picture.Save("user_tip.bmp");
    // The face (a blue disc, index 2 of the fake room's faces) is drawn at its marker.
    RECT marker = {};
    ::GetWindowRect(::GetDlgItem(tip, 1059), &marker);
    // Both rectangles are in screen coordinates while the picture starts at the tip's corner, so
    // the frame's position is subtracted. The 16 pixels then lead from the marker's corner into
    // the disc.
    const RECT frame = tip.GetWindowRect();
    EXPECT_EQ(RGB(40, 80, 220), picture.Pixel(marker.left - frame.left + 16, marker.top - frame.top + 16));
}

TEST_F(UserTip, HidesWhenTheCursorHasLeftOrOnClose)
{
    ASSERT_TRUE(host.Create(200, 300, "列表"));
    PointAt(host, 50, 50);
    ASSERT_TRUE(tip.ShowTip(*user, host, POINT{150, 200}, &room));
    // Long enough for the tip's check of the cursor to have run, so staying visible is a result of
    // that check and not of looking too early.
    PumpMessages(1200);
    EXPECT_TRUE(tip.IsWindowVisible());  // over the anchor
    ::SetCursorPos(0, 0);
    PumpMessages(1200);
    EXPECT_FALSE(tip.IsWindowVisible());

    ASSERT_TRUE(tip.ShowTip(*user, nullptr, POINT{0, 0}, &room));  // no anchor: centred
    tip.SendMessage(WM_COMMAND, IDCANCEL);
    EXPECT_FALSE(tip.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(tip));  // the lobby keeps its one tip
}

// A global, because the lobby's tip is not a member of the fixture and its page writes here
// through a reference.
std::vector<std::string> g_lobbyTipNavigations;

TEST_F(UserTip, TheLobbyHasOneTip)
{
    // The maker must be set before the first GetLobbyUserTip call, which creates the tip, or the
    // tip would be built with another page.
    SetFigurePageMaker([]() -> std::unique_ptr<IWebPage> {
        return std::make_unique<RecordingFigurePage>(g_lobbyTipNavigations);
    });
    CDlgUserTip* first = GetLobbyUserTip();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, GetLobbyUserTip());
    EXPECT_FALSE(first->IsWindowVisible());
    first->ShowTip(*user, nullptr, POINT{0, 0}, &room);
    EXPECT_EQ(1u, g_lobbyTipNavigations.size());
    // The tip and the maker are both global state. Removing them here keeps later tests from
    // meeting a tip that still has the recording page.
    DeleteLobbyUserTip();
    SetFigurePageMaker(nullptr);
}

}  // namespace
