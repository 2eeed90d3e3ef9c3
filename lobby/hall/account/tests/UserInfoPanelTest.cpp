// The user information panel: the VIP link's texts, the values it shows
// folded and unfolded, its two page buttons, and the loan repayment against
// the test portal's account pages.
#include "AccountDialogTestSupport.h"

#include <ctime>

#include "hall/panels/DlgUserInfoPanel.h"
#include "hall/res/HallResource.h"
#include "TextFits.h"

namespace {

// A fixed present: the panel asks its owner for the time, so the days left do not depend on the
// clock of the machine.
constexpr std::time_t kNow = 1700000000;

// Stands in for the main window. It answers with fixed values and keeps the pages the panel asks
// it to open.
class FakeMainWindow : public IUserInfoPanelOwner
{
public:
    // The key becomes part of the address, so a test can see which link the panel asked for.
    std::string GetRegionLink(const std::string& key) const override { return "http://portal.test/" + key; }
    void ShowHallPage(const std::string& url, BOOL force, const std::string& postData) override
    {
        // Packs the call into one string: address, " force " or a single blank, then the post
        // data. An unforced page without data therefore ends in a blank.
        pages.push_back(url + (force ? " force " : " ") + postData);
    }
    std::string GetAccountPageBase() const override { return "my.portal.test"; }
    std::time_t GetReferenceTime() const override { return kNow; }
    HIMAGELIST GetUserFaces(BOOL) const override { return nullptr; }
    std::vector<std::string> pages;
};

// Puts the panel into a bare host window with a known user. The panel reads g_CurrentUser, so a
// test changes that record and calls Refresh to see the effect.
class UserInfoPanel : public AccountDialogTest
{
protected:
    void SetUp() override
    {
        // Resets g_CurrentUser, so the user's values have to be set after it.
        AccountDialogTest::SetUp();
        // The host must be visible itself, because IsWindowVisible reports a child of a hidden
        // window as hidden.
        host = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 240, 260, nullptr, nullptr, nullptr,
                                 nullptr);
        g_CurrentUser.nUserId = 8123;
        g_CurrentUser.nPrepaid = 11;
        g_CurrentUser.info.strNickName = "小明";
        g_CurrentUser.info.dwGameCoin = 5000;
        g_CurrentUser.info.nFigure = 2;
        g_CurrentUser.info.nMemberLevel = 1;
        // Three days and two hours ahead: the link counts whole days and says 3.
        g_CurrentUser.info.nMemberExpiry = static_cast<int32_t>(kNow + 3 * 86400 + 2 * 3600);
    }
    void TearDown() override
    {
        ::DestroyWindow(host);
        AccountDialogTest::TearDown();
    }
    void Open(CDlgUserInfoPanel& panel)
    {
        Skin(panel);
        // The owner supplies the links and the time the panel shows, so it is set before the
        // window is created.
        panel.SetOwner(&owner);
        ASSERT_TRUE(panel.Create(host));
        // Starts folded, the state the first checks expect.
        panel.SetWindowPos(nullptr, 0, 0, 220, CDlgUserInfoPanel::kCollapsedHeight, SWP_NOZORDER);
        panel.ShowWindow(SW_SHOW);
        PumpMessages(30);
    }
    static int Height(HWND window)
    {
        RECT place;
        ::GetWindowRect(window, &place);
        return place.bottom - place.top;
    }
    // A static control reports clicks only with SS_NOTIFY, so the style tells whether the text
    // works as a link.
    static bool Notifies(HWND window) { return (::GetWindowLongA(window, GWL_STYLE) & SS_NOTIFY) != 0; }
    // Where the label's one line of text lies in the panel.
    static RECT TextPlace(HWND panel, HWND label)
    {
        char text[256] = {};
        const int length = ::GetWindowTextA(label, text, sizeof text);
        HDC dc = ::GetDC(label);
        // Measuring needs the label's own font; a fresh device context would use the system's
        // default one.
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(label, WM_GETFONT, 0, 0)));
        // Starts empty: DT_CALCRECT draws nothing and stretches the rectangle to the size of the
        // text.
        RECT place = {0, 0, 0, 0};
        ::DrawTextA(dc, text, length, &place, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(dc, old);
        ::ReleaseDC(label, dc);
        ::MapWindowPoints(label, panel, reinterpret_cast<POINT*>(&place), 2);
        // Both corners have been moved into the panel's coordinates. Text 80 wide in a label at x
        // 20 spans 20 to 100, however wide the label is.
        return place;
    }

    HWND host = nullptr;
    FakeMainWindow owner;
};

}  // namespace

TEST(UserInfoPanelVip, TheLinkAsksForARenewalOnlyInTheLastFiveDays)
{
    // The border is five whole days, 5 * 86400 = 432000 seconds. One second less still counts as 4
    // days and asks for a renewal; exactly five days give the date, as does a membership that has
    // run out.
    const struct
    {
        int level;
        std::time_t expiry;
        BOOL active;
        bool dated;
        const char* text;
    } cases[] = {
        {0, kNow + 86400, TRUE, false, "成为VIP会员"},
        {1, kNow + 3 * 86400 + 2 * 3600, TRUE, false, "3天后过期,请续订"},
        {1, kNow + 431999, TRUE, false, "4天后过期,请续订"},
        {1, kNow + 432000, FALSE, true, nullptr},  // five days: the date
        {2, kNow - 60, FALSE, true, nullptr},      // expired: the date
    };
    for (const auto& each : cases) {
        // Neither TRUE nor FALSE, so the comparison fails if the call leaves it unset.
        BOOL active = -1;
        const std::string text = CDlgUserInfoPanel::VipLinkText(each.level, each.expiry, kNow, active);
        EXPECT_EQ(each.active, active) << text;
        if (!each.dated) {
            EXPECT_EQ(each.text, text);
            // The dated rows carry a null text, which must not be compared with a string.
            continue;
        }
        // Copied at once, since localtime returns a buffer that later calls overwrite. The year
        // counts from 1900 and the month from 0, hence the additions below.
        std::tm date = *std::localtime(&each.expiry);
        char expected[64];
        std::snprintf(expected, sizeof expected, "(至:%d年%d月%d日)", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
        EXPECT_EQ(expected, text);
    }
}

TEST_F(UserInfoPanel, ShowsTheUserFoldedAndUnfolded)
{
    CDlgUserInfoPanel panel;
    Open(panel);
    EXPECT_EQ("昵称：小明", ItemText(panel.m_hWnd, IDC_PANEL_NICKNAME));
    EXPECT_EQ("8123", ItemText(panel.m_hWnd, IDC_PANEL_USER_ID));
    EXPECT_EQ("11", ItemText(panel.m_hWnd, IDC_PANEL_PREPAID));
    EXPECT_EQ("5000", ItemText(panel.m_hWnd, IDC_PANEL_GAME_COINS));
    EXPECT_EQ("3天后过期,请续订", ItemText(panel.m_hWnd, IDC_PANEL_VIP_LINK));
    EXPECT_TRUE(Notifies(panel.VipLink().m_hWnd));
    EXPECT_EQ("http://portal.test/Vip", panel.VipLink().GetUrl());
    EXPECT_EQ(50, Height(panel.m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_PANEL_EXPAND)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_PANEL_COLLAPSE)));
    // These controls must stay hidden while the panel is folded.
    for (int id : {IDC_PANEL_HIDDEN_1, IDC_PANEL_HIDDEN_2, IDC_PANEL_HIDDEN_3})
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, id)));
    Capture(panel.m_hWnd, "user-info-panel-50.bmp");

    Click(panel.m_hWnd, IDC_PANEL_EXPAND);
    PumpMessages(30);
    EXPECT_EQ(220, Height(panel.m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_PANEL_COLLAPSE)));
    // Exactly five days left: the date, and no link.
    g_CurrentUser.info.nMemberExpiry = static_cast<int32_t>(kNow + 432000);
    // The panel does not follow the global record by itself here; Refresh makes it read the new
    // expiry.
    panel.Refresh();
    // Only the bracket is compared, because the date behind it depends on the local time zone.
    EXPECT_EQ('(', ItemText(panel.m_hWnd, IDC_PANEL_VIP_LINK)[0]);
    EXPECT_FALSE(Notifies(panel.VipLink().m_hWnd));
    Capture(panel.m_hWnd, "user-info-panel-220.bmp");
    // Level 0 gets the offer to join whatever the expiry, which is still five days ahead.
    g_CurrentUser.info.nMemberLevel = 0;
    panel.Refresh();
    EXPECT_EQ("成为VIP会员", ItemText(panel.m_hWnd, IDC_PANEL_VIP_LINK));
    EXPECT_TRUE(Notifies(panel.VipLink().m_hWnd));

    Click(panel.m_hWnd, IDC_PANEL_COLLAPSE);
    EXPECT_EQ(50, Height(panel.m_hWnd));
}

TEST_F(UserInfoPanel, ItsButtonsOpenTheProfileAndAvatarPagesInTheHall)
{
    g_CurrentUser.strTicket = "T-ticket";
    CDlgUserInfoPanel panel;
    Open(panel);
    Click(panel.m_hWnd, IDC_PANEL_EXPAND);
    Click(panel.m_hWnd, IDC_PANEL_PROFILE);
    Click(panel.m_hWnd, IDC_PANEL_AVATAR);
    // The profile page comes unforced and without post data, hence the blank at its end; the
    // avatar page is forced and carries the ticket.
    EXPECT_EQ((std::vector<std::string>{"http://my.portal.test/baseMessageP.do ",
                                        "http://portal.test/LShow force q=T-ticket"}),
              owner.pages);
}

TEST_F(UserInfoPanel, ARepaymentLeavesTheQueriedCoinsLessTheLoan)
{
    ScriptReply("QueryLoan",
                "<r><Ret Value=\"1\"/><IsVip Value=\"1\"/><VipExpire Value=\"1700300000\"/><GameCoin Value=\"5000\"/>"
                "<IsLoaned Value=\"1\"/><LoanGC Value=\"3000\"/><LoanExpiredDT Value=\"1700432000\"/>"
                "<CurDate Value=\"1700000000\"/></r>");
    // The 9999 differs from 5000 - 3000 = 2000, so the test can tell which of the two the panel
    // shows.
    ScriptReply("Deposit", "<r><Ret Value=\"1\"/><GameCoin Value=\"9999\"/></r>");
    g_CurrentUser.nLoanFlag = 1;
    CDlgUserInfoPanel panel;
    Open(panel);
    // What the loan reminder's "还款" runs.
    stLoanInfo loan;
    std::string error;
    // Fills loan with the 5000 coins and the debt of 3000 that RepayLoan then works with.
    ASSERT_TRUE(QueryLoan(loan, error));
    panel.RepayLoan(loan);
    EXPECT_EQ("2000", ItemText(panel.m_hWnd, IDC_PANEL_GAME_COINS)) << "5000 less 3000, whatever Deposit says";
    EXPECT_EQ(0, g_CurrentUser.nLoanFlag);
    // The amount stays set after the repayment; the flag is what drops to 0.
    EXPECT_EQ(3000, g_CurrentUser.nLoanAmount);
    EXPECT_EQ((std::vector<std::string>{"太好了！您现在还清了贷款。如果您的白金会员\n剩余时长大于15天，您还可以享受贷款服务。"}),
              messages.Texts());
    EXPECT_EQ((std::vector<std::string>{"还款成功"}), messages.captions);
    const std::vector<std::string> requests = AccountRequests();
    ASSERT_EQ(2u, requests.size());
    // Compares only the beginning, which leaves the rest of the fields open.
    EXPECT_EQ(0u, requests[0].find("PUT /interface/QueryLoan.jsp fields=alice||***"));
    EXPECT_EQ(0u, requests[1].find("PUT /interface/Deposit.jsp fields=alice||***"));

    // Repaid: a second repayment asks nothing.
    panel.RepayLoan(loan);
    // Still the two requests from before: with the loan flag at 0 no second Deposit goes out.
    EXPECT_EQ(2u, AccountRequests().size());
}

TEST_F(UserInfoPanel, ARefusedRepaymentShowsItsReasonAndChangesNothing)
{
    ScriptReply("Deposit", "<r><Ret Value=\"0\"/><Error Content=\"您的游戏币不足以还款\"/></r>");
    g_CurrentUser.nLoanFlag = 1;
    g_CurrentUser.nLoanAmount = 3000;
    CDlgUserInfoPanel panel;
    Open(panel);
    // Filled by hand, so the test needs no QueryLoan reply.
    stLoanInfo loan;
    // The coins would cover the debt of 3000, so the refusal comes from the portal's reply.
    loan.GameCoin = 5000;
    loan.LoanGC = 3000;
    loan.IsLoaned = 1;
    panel.RepayLoan(loan);
    EXPECT_EQ((std::vector<std::string>{"您的游戏币不足以还款"}), messages.Texts());
    EXPECT_EQ((std::vector<std::string>{"还款失败"}), messages.captions);
    EXPECT_EQ(1, g_CurrentUser.nLoanFlag);
    // The coins from SetUp, not the 2000 a successful repayment would leave.
    EXPECT_EQ("5000", ItemText(panel.m_hWnd, IDC_PANEL_GAME_COINS));
}

// The title and the VIP state show whole for every membership, inside the
// folded strip and clear of its fold button, also the longest date an
// expiry can give next to the longest title.
TEST_F(UserInfoPanel, TheTitleAndTheVipStateShowWhole)
{
    CDlgUserInfoPanel panel;
    Open(panel);
    // The last expiry is noon UTC on 25 December 2037. Its two-digit month and day give the
    // longest date, and it still fits the 32-bit field it is cast to below.
    const struct
    {
        int level;
        std::time_t expiry;
    } cases[] = {
        {0, kNow + 86400},           // 普通用户, 成为VIP会员
        {1, kNow + 3 * 86400},       // 金卡会员, renewal
        {2, kNow + 30 * 86400},      // 白金卡会员, the date
        {3, kNow + 30 * 86400},      // GM, the date
        {2, 2145355200},             // 白金卡会员, (至:2037年12月25日)
    };
    HWND expand = ::GetDlgItem(panel.m_hWnd, IDC_PANEL_EXPAND);
    for (const auto& each : cases) {
        g_CurrentUser.info.nMemberLevel = each.level;
        g_CurrentUser.info.nMemberExpiry = static_cast<int32_t>(each.expiry);
        panel.Refresh();
        PumpMessages(30);
        EXPECT_EQ(std::vector<std::string>(), CutTexts(panel.m_hWnd)) << "level " << each.level;
        // A client rectangle starts at 0,0, so right and bottom are the strip's width and height.
        RECT strip = {};
        ::GetClientRect(panel.m_hWnd, &strip);
        const RECT button = WindowPicture::AreaOf(panel.m_hWnd, expand);
        for (int id : {IDC_PANEL_TITLE, IDC_PANEL_VIP_LINK}) {
            HWND label = ::GetDlgItem(panel.m_hWnd, id);
            // Measures the text rather than the label, which may be larger and reach under the
            // button without harm.
            const RECT text = TextPlace(panel.m_hWnd, label);
            RECT overlap = {};
            // The right and bottom edges lie just outside a rectangle, so being equal to the
            // strip's still fits.
            EXPECT_TRUE(text.left >= 0 && text.top >= 0 && text.right <= strip.right && text.bottom <= strip.bottom)
                << "level " << each.level << ": " << ItemText(panel.m_hWnd, id) << " runs past the strip to "
                << text.right << "x" << text.bottom;
            // Rectangles that merely touch do not intersect, so the text may end where the button
            // begins.
            EXPECT_FALSE(::IntersectRect(&overlap, &text, &button))
                << "level " << each.level << ": " << ItemText(panel.m_hWnd, id) << " lies under the fold button";
        }
        // Level 2 occurs twice, so the expiry is part of the name; otherwise the second picture
        // would replace the first.
        const std::string picture =
            "user-info-panel-level-" + std::to_string(each.level) + "-until-" + std::to_string(each.expiry) + ".bmp";
        Capture(panel.m_hWnd, picture.c_str());
    }
}

// The VIP link shows its text on the panel's own picture, with no box of
// another colour behind it, also after its text changed.
TEST_F(UserInfoPanel, TheVipLinkLiesOnThePanelsPicture)
{
    CDlgUserInfoPanel panel;
    Open(panel);
    // Level 1 comes first, so the step to level 0 changes the text from the renewal to the offer
    // and shows what a change leaves behind.
    for (int level : {1, 0}) {
        g_CurrentUser.info.nMemberLevel = level;
        panel.Refresh();
        PumpMessages(30);
        const WindowPicture picture(panel.m_hWnd);
        const RECT link = WindowPicture::AreaOf(panel.m_hWnd, panel.VipLink().m_hWnd);
        // The usual background of a static control, which would show as a box if the link painted
        // its own.
        const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
        // Counts every such pixel instead of stopping at the first, so a failure tells how large
        // the box is.
        int boxed = 0;
        for (int y = link.top; y < link.bottom; ++y) {
            for (int x = link.left; x < link.right; ++x)
                boxed += picture.Pixel(x, y) == face;
        }
        EXPECT_EQ(0, boxed) << "pixels of the button face behind the link, level " << level;
    }
    Capture(panel.m_hWnd, "user-info-panel-link.bmp");
}
