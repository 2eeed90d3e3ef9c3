// The main window in the test's own process: its skin, layout, frame, hour
// notices, and pictures of it for a person to look at.
#include "HallWindowSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "hall/res/HallResource.h"
#include "hall/pages/PortalHostFile.h"
#include "room/window/RoomChatPace.h"
#include "ui/chat/ChatResource.h"

namespace {

COLORREF PixelOfControl(HWND main, int id, int x, int y)
{
    RECT rect, window;
    ::GetWindowRect(::GetDlgItem(main, id), &rect);
    ::GetWindowRect(main, &window);
    return WindowPicture(main).Pixel(rect.left - window.left + x, rect.top - window.top + y);
}

bool Visible(HWND main, int id)
{
    return ::IsWindowVisible(::GetDlgItem(main, id)) != FALSE;
}

void Restore(CViduDezoDlg& main, int width, int height)
{
    main.SendMessage(WM_COMMAND, IDC_RESTORE);
    ::SetWindowPos(main, nullptr, 0, 0, width, height, SWP_NOZORDER);
    PumpMessages(300);
}

// The relative luminance of a colour and the contrast ratio of two, as
// the accessibility guidelines define them: 4.5 is what small text needs.
double Luminance(COLORREF colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
           0.0722 * channel(GetBValue(colour));
}

double Contrast(COLORREF a, COLORREF b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a tab looks like in a picture of its strip: the colour most of its
// pixels have (what its caption is read against), and how many pixels
// come near the given colour (smoothed text has few of its exact colour).
struct TabLook
{
    COLORREF background = 0;
    int pixelsNear = 0;
};

bool Near(COLORREF a, COLORREF b)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= 48 && std::abs(GetGValue(a) - GetGValue(b)) <= 48 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 48;
}

TabLook LookOfTab(CSkinTabCtrl& tabs, int index, COLORREF colour)
{
    const WindowPicture picture(tabs);
    const RECT r = tabs.GetItem(index)->m_rect;
    std::map<COLORREF, int> counts;
    TabLook look;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF pixel = picture.Pixel(x, y);
            ++counts[pixel];
            look.pixelsNear += Near(pixel, colour);
        }
    }
    look.background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    return look;
}

std::string NoticeText(CViduDezoDlg& main, int slot)
{
    // The pop-up keeps its text in a hidden label too.
    CDlgNoticePopup* notice = main.NoticeSlot(slot);
    char text[512] = {};
    if (notice)
        ::GetDlgItemTextA(*notice, IDC_NOTICE_TEXT, text, sizeof text);
    return text;
}

TEST_F(MainWindowTest, PicturesMaximisedAndRestored)
{
    OpenMainWindow();
    EXPECT_TRUE(::IsZoomed(*m_main));
    EXPECT_FALSE(Visible(*m_main, IDC_MAXIMIZE));
    EXPECT_TRUE(Visible(*m_main, IDC_RESTORE));
    WindowPicture(*m_main).Save("lobby-main-maximised.bmp");

    Restore(*m_main, 1024, 768);
    EXPECT_FALSE(::IsZoomed(*m_main));
    EXPECT_TRUE(Visible(*m_main, IDC_MAXIMIZE));
    EXPECT_EQ("Lumo游戏大厅", m_main->GetWindowText());
    // The buttons show their skin (never the black of an unpainted button).
    for (int id : {IDC_CLOSE, IDC_MAIN_MINIMIZE, IDC_STORE, IDC_HALL_HOME})
        EXPECT_NE(RGB(0, 0, 0), PixelOfControl(*m_main, id, 6, 10)) << id;
    WindowPicture(*m_main).Save("lobby-main-1024x768.bmp");
}

// Both tab strips write every caption in the hall's near-white: the
// skin's tab pictures, selected and not, carry it legibly.
TEST_F(MainWindowTest, TabCaptionsStandOutFromTheirTabs)
{
    constexpr COLORREF kCaption = 0xFEFDFF;
    OpenMainWindow();
    Restore(*m_main, 1024, 768);
    CSkinTabCtrl& category = m_main->CategoryTabs();
    ASSERT_GT(category.GetItemCount(), 1);
    const int selected = category.GetCurSel();
    const struct
    {
        CSkinTabCtrl& tabs;
        int index;
        const char* what;
    } cases[] = {
        {m_main->RoomTabs(), m_main->RoomTabs().GetCurSel(), "the selected room tab"},
        {category, selected, "the selected category tab"},
        {category, (selected + 1) % category.GetItemCount(), "a category tab not selected"},
    };
    for (const auto& c : cases) {
        ASSERT_GE(c.index, 0) << c.what;
        const TabLook look = LookOfTab(c.tabs, c.index, kCaption);
        EXPECT_GE(look.pixelsNear, 20) << c.what << ": no caption drawn";
        EXPECT_GE(Contrast(kCaption, look.background), 4.5)
            << c.what << ": caption on 0x" << std::hex << look.background;
    }
}

TEST_F(MainWindowTest, WebButtonRowScrollsWhenNarrow)
{
    OpenMainWindow();
    Restore(*m_main, 760, 600);
    // Five of the six fit: ">>" shows until the last one is in.
    EXPECT_TRUE(Visible(*m_main, IDC_ROW_NEXT));
    EXPECT_FALSE(Visible(*m_main, IDC_ROW_PREVIOUS));
    EXPECT_TRUE(Visible(*m_main, IDC_STORE));
    EXPECT_FALSE(Visible(*m_main, IDC_SERVICE));
    m_main->SendMessage(WM_COMMAND, IDC_ROW_NEXT);
    PumpMessages(200);
    EXPECT_FALSE(Visible(*m_main, IDC_ROW_NEXT));
    EXPECT_TRUE(Visible(*m_main, IDC_ROW_PREVIOUS));
    EXPECT_FALSE(Visible(*m_main, IDC_STORE));
    EXPECT_TRUE(Visible(*m_main, IDC_SERVICE));
    WindowPicture(*m_main).Save("lobby-main-760-scrolled.bmp");
}

TEST_F(MainWindowTest, RegionHidesCommunityAndRaisesTheSmallestSize)
{
    MINMAXINFO limits = {};
    {
        OpenMainWindow();
        m_main->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_EQ(760, limits.ptMinTrackSize.x);
        EXPECT_EQ(580, limits.ptMinTrackSize.y);
        m_main.reset();
    }
    SetHallNumber(L"REGION", 1);
    OpenMainWindow();
    m_main->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(840, limits.ptMinTrackSize.x);
    EXPECT_EQ(640, limits.ptMinTrackSize.y);
    Restore(*m_main, 840, 640);
    EXPECT_FALSE(Visible(*m_main, IDC_COMMUNITY));
    EXPECT_FALSE(Visible(*m_main, IDC_ROW_NEXT));  // the other five fit
    // The sample region's own shop page, the built-in pages for the rest.
    EXPECT_EQ("http://shop.lumogame.com/region1/list.jsp", m_main->GetRegionLink("Store"));
    EXPECT_EQ(DefaultRegionLink("Vip", PortalHosts()), m_main->GetRegionLink("Vip"));
}

TEST_F(MainWindowTest, GameTreePaneHidesAndComesBack)
{
    OpenMainWindow();
    Restore(*m_main, 1024, 768);
    const RECT before = m_main->RoomTabs().GetWindowRect();
    m_main->SendMessage(WM_COMMAND, IDC_PANE_TOGGLE);
    EXPECT_FALSE(Visible(*m_main, IDC_CATEGORY_TAB));
    EXPECT_FALSE(Visible(*m_main, IDC_SPLITTER));
    const RECT hidden = m_main->RoomTabs().GetWindowRect();
    EXPECT_LT(hidden.left, before.left - 200);  // the tabs take the pane's place
    EXPECT_EQ(before.right, hidden.right);
    PumpMessages(300);
    WindowPicture(*m_main).Save("lobby-main-pane-hidden.bmp");
    m_main->SendMessage(WM_COMMAND, IDC_PANE_TOGGLE);
    EXPECT_TRUE(Visible(*m_main, IDC_CATEGORY_TAB));
    EXPECT_EQ(before.left, m_main->RoomTabs().GetWindowRect().left);
}

TEST_F(MainWindowTest, FrameHitTestBands)
{
    OpenMainWindow();
    Restore(*m_main, 800, 600);
    const RECT w = m_main->GetWindowRect();
    const int fx = ::GetSystemMetrics(SM_CXDLGFRAME), fy = ::GetSystemMetrics(SM_CYDLGFRAME);
    const struct
    {
        int x, y;
        LRESULT hit;
    } cases[] = {
        {0, 300, HTLEFT},       {799, 300, HTRIGHT},       {400, 0, HTTOP},   {400, 599, HTBOTTOM},
        {0, 0, HTTOPLEFT},      {799, 0, HTTOPRIGHT},      {0, 599, HTBOTTOMLEFT}, {790, 590, HTBOTTOMRIGHT},
        {400, fy + 2, HTCAPTION}, {10, 10, HTCLIENT},      {fx + 400, 300, HTCLIENT},
    };
    for (const auto& c : cases) {
        const LRESULT hit = m_main->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(w.left + c.x, w.top + c.y));
        EXPECT_EQ(c.hit, hit) << c.x << "," << c.y;
    }
}

TEST_F(MainWindowTest, ThirdAndFifthHourNotices)
{
    g_HallTimings.antiAddictionMs = 30;
    g_CurrentUser.nAntiAddiction = 1;
    OpenMainWindow();
    m_main->OnHallLoginDone(TRUE);
    // Until the fifth hour's notice, then a few more periods for one that
    // must not come.
    for (int waited = 0; waited < 5000 && !m_main->NoticeSlot(1); waited += 50)
        PumpMessages(50);
    PumpMessages(300);
    g_CurrentUser.nAntiAddiction = 0;
    g_HallTimings = stHallTimings();

    const std::string page = ProfilePageAddress(PortalHosts());
    EXPECT_EQ("您已连续游戏三小时了，建议您稍事休息，健康娱乐。如果您已成年，请您填写身份证号。" + page,
              NoticeText(*m_main, 0));
    EXPECT_EQ("您已经连续游戏太长时间了，这会严重影响到您的休息和学习生活，请您注意休息。如果您已成年，请您填写身份证号。" +
                  page,
              NoticeText(*m_main, 1));
    EXPECT_EQ(nullptr, m_main->NoticeSlot(2));  // nothing after the fifth hour
    if (m_main->NoticeSlot(0))
        WindowPicture(*m_main->NoticeSlot(0)).Save("lobby-notice-third-hour.bmp");
}

TEST_F(MainWindowTest, SixthNoticeReplacesTheFifthSlot)
{
    OpenMainWindow();
    for (int i = 1; i <= 6; ++i)
        m_main->ShowNotice("通知" + std::to_string(i), 1);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_EQ("通知" + std::to_string(slot + 1), NoticeText(*m_main, slot));
    EXPECT_EQ("通知6", NoticeText(*m_main, 4));
}

TEST_F(MainWindowTest, ChangeUserKeepsTheLobbyWithoutALogin)
{
    OpenMainWindow();
    m_main->OnHallLoginDone(TRUE);
    g_CurrentUser.nUserId = 4321;
    m_main->SendMessage(WM_COMMAND, IDC_PANE_TOGGLE);  // the pane comes back too
    RunLater(300, [] {
        HWND box = ::GetActiveWindow();
        char text[64] = {};
        ::GetDlgItemTextA(box, IDNO, text, sizeof text);
        EXPECT_STREQ("换名登录", text);
        ::GetDlgItemTextA(box, IDYES, text, sizeof text);
        EXPECT_STREQ("关闭大厅", text);
        ::SendMessageA(box, WM_COMMAND, IDNO, 0);
    });
    m_main->SendMessage(WM_CLOSE);
    EXPECT_TRUE(::IsWindow(*m_main));
    EXPECT_FALSE(m_main->IsLoggedIn());
    EXPECT_EQ(-1, g_CurrentUser.nUserId);
    EXPECT_EQ(-1, m_app->m_startBlock.nValue);
    EXPECT_TRUE(Visible(*m_main, IDC_CATEGORY_TAB));
    EXPECT_FALSE(Visible(*m_main, IDC_HALL_OPTIONS));
}

TEST_F(MainWindowTest, HintPopupForwarders)
{
    OpenMainWindow();
    m_main->ShowHintPopup("正在进入房间......", 0, nullptr, 0, 0);
    ASSERT_TRUE(m_main->HintPopup());
    EXPECT_TRUE(::IsWindowVisible(*m_main->HintPopup()));
    EXPECT_EQ("正在进入房间......", m_main->HintPopup()->GetHintText());
    m_main->HideHintPopup();
    EXPECT_FALSE(::IsWindowVisible(*m_main->HintPopup()));
}

// The rooms' chat pace: the main window's timer lets the next line go.
TEST_F(MainWindowTest, PaceTimerAllowsTheNextRoomChatLine)
{
    g_HallTimings.roomChatPaceMs = 30;
    OpenMainWindow();
    UseRoomChatTurn();
    for (int waited = 0; waited < 3000 && !MaySpeakInRooms(); waited += 20)
        PumpMessages(20);
    g_HallTimings = stHallTimings();
    EXPECT_TRUE(MaySpeakInRooms());
}

} // namespace
