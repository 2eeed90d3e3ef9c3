/*
 * Shows the logged-in user's data in a folding panel and draws the panel's frame, figure and face
 * itself. Refresh copies the values of g_CurrentUser into the controls and reloads the figure, so
 * it has to run again after those values change, as RepayLoan does. SetExpanded changes the height
 * and swaps the two fold buttons; the resulting OnSize records the size that OnPaint draws from.
 * Region links, face pictures and the reference time come from the owner, and the code copes with
 * having none.
 */
#include "hall/panels/DlgUserInfoPanel.h"

#include <cstdio>

#include "Application.h"
#include "DeviceContext.h"
#include "hall/pages/PortalHosts.h"
#include "hall/res/HallResource.h"
#include "hall/web/DlgWebBrowser.h"
#include "net/util/FileUtil.h"
#include "net/util/MemberTitle.h"
#include "net/util/PictureUtil.h"
#include "net/util/UserMessage.h"
#include "net/util/WindowRegion.h"
#include "net/wire/CurrentUser.h"
#include "store/FigureList.h"

namespace {

constexpr COLORREF kVipLinkColour = RGB(240, 190, 6);
constexpr int kSecondsPerDay = 86400;
constexpr int kFoldButtonRight = 40;  // the fold buttons' left edge, from the right
constexpr int kFoldButtonTop = 9;
// Left, top, right and bottom of a 96 by 137 area. It ends at y 204, within the expanded height of
// 220, and starts at 67, below the collapsed height of 50.
const RECT kFigureArea = {18, 67, 18 + 96, 67 + 137};
const POINT kFacePlace = {10, 9};

const char* const kCollapsedFrame[] = {"skin\\infofurlleft.bmp", "skin\\infofurlmid.bmp", "skin\\infofurlright.bmp"};
const char* const kExpandedFrame[] = {"skin\\infounwrapleft.bmp", "skin\\infounwrapmid.bmp",
                                      "skin\\infounwrapright.bmp"};

// An empty or unreadable bitmap gives a zero size, which PaintFrame takes as a piece to leave out.
SIZE BitmapSize(CBitmap& bitmap)
{
    BITMAP info = {};
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info))
        return {0, 0};
    return {info.bmWidth, info.bmHeight};
}

// Three state pictures of a button: the button owns what it is given.
void LoadButtonPictures(CSkinButton& button, const std::string& folder, const char* stem)
{
    // The button gets all three pictures or none: a failed load returns before SetBitmaps. Detach
    // gives up the handles, so the local bitmaps do not delete what the button now owns.
    CBitmap states[3];
    for (int i = 0; i < 3; ++i)
        if (!LoadBitmapFile(folder + "skin\\" + stem + "_" + std::to_string(i + 1) + ".bmp", states[i]))
            return;
    button.SetBitmaps(static_cast<HBITMAP>(states[0].Detach()), static_cast<HBITMAP>(states[1].Detach()),
                      static_cast<HBITMAP>(states[2].Detach()));
}

}  // namespace

CDlgUserInfoPanel::CDlgUserInfoPanel() : CSkinDialog(IDD_USER_INFO_PANEL, nullptr) {}

CDlgUserInfoPanel::~CDlgUserInfoPanel()
{
    delete m_pFigureArea;
}

// Level below 1 gives the joining text, active. Otherwise the time left decides: 200000 seconds is
// within kRenewalSeconds and yields 200000 / 86400 = 2 days, active. Under one day shows 0, and
// the upper limit 431999 shows 4. With 432000 seconds or more, or with an expiry already reached,
// the text is the expiry date and active is FALSE.
std::string CDlgUserInfoPanel::VipLinkText(int level, std::time_t expiry, std::time_t reference, BOOL& active)
{
    active = TRUE;
    if (level < 1)
        return "成为VIP会员";
    // Widened to 64 bits before subtracting, so the difference does not depend on the width or
    // sign of time_t.
    const long long seconds = static_cast<long long>(expiry) - static_cast<long long>(reference);
    char text[64];
    if (seconds > 0 && seconds <= kRenewalSeconds) {
        std::snprintf(text, sizeof text, "%d天后过期,请续订", static_cast<int>(seconds / kSecondsPerDay));
        return text;
    }
    active = FALSE;
    std::tm date = {};
    // localtime returns null for a time it cannot convert; date then stays zeroed instead of a
    // null pointer being read.
    if (const std::tm* local = std::localtime(&expiry))
        date = *local;
    std::snprintf(text, sizeof text, "(至:%d年%d月%d日)", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    return text;
}

BOOL CDlgUserInfoPanel::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // The skins have to be taken before m_pControlSkin is tested below, and the buttons subclassed
    // before a skin or pictures are applied to them.
    TakeSkinsFromMainWindow();
    m_btnExpand.SubclassDlgItem(IDC_PANEL_EXPAND, m_hWnd);
    m_btnCollapse.SubclassDlgItem(IDC_PANEL_COLLAPSE, m_hWnd);
    m_btnProfile.SubclassDlgItem(IDC_PANEL_PROFILE, m_hWnd);
    m_btnAvatar.SubclassDlgItem(IDC_PANEL_AVATAR, m_hWnd);
    m_vipLink.SubclassDlgItem(IDC_PANEL_VIP_LINK, m_hWnd);
    LoadPictures();
    if (m_pControlSkin) {
        ApplyButtonSkin(m_btnProfile);
        ApplyButtonSkin(m_btnAvatar);
    }
    m_vipLink.SetTextColor(kVipLinkColour);
    m_vipLink.SetLinkCursor(::LoadCursorA(CApplication::GetInstance(), MAKEINTRESOURCEA(IDC_LINK_HAND)));
    // The browser window is placed over the figure area but kept hidden; the figure itself is
    // drawn by PaintFrame.
    m_pFigureArea = new CDlgWebBrowser(m_hWnd, FALSE);
    if (m_pFigureArea->Create(m_hWnd))
        m_pFigureArea->SetWindowPos(nullptr, kFigureArea.left, kFigureArea.top, kFigureArea.right - kFigureArea.left,
                                    kFigureArea.bottom - kFigureArea.top, SWP_NOZORDER | SWP_HIDEWINDOW);
    Refresh();
    // Starts folded: this sets the height to 50 and shows the one fold button that fits the state.
    SetExpanded(FALSE);
    return TRUE;
}

void CDlgUserInfoPanel::LoadPictures()
{
    const std::string folder = GetAppFolder();
    // Both frames are loaded up front, so folding needs no file access. A piece that fails to load
    // stays empty and is skipped when painting.
    for (int piece = 0; piece < PIECES; ++piece) {
        LoadBitmapFile(folder + kCollapsedFrame[piece], m_collapsed[piece]);
        LoadBitmapFile(folder + kExpandedFrame[piece], m_expanded[piece]);
    }
    LoadButtonPictures(m_btnExpand, folder, "infofurlbt");
    LoadButtonPictures(m_btnCollapse, folder, "infounwrapbt");
}

void CDlgUserInfoPanel::SetExpanded(BOOL expanded)
{
    // Set first, because GetPanelHeight below reads it.
    m_bExpanded = expanded;
    // The rectangle is in screen coordinates, while SetWindowPos places a child in its parent's
    // coordinates. Mapping it as two points converts both corners, so the panel keeps its place
    // and width and changes its height alone.
    RECT place = GetWindowRect();
    if (HWND parent = GetParent())
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    // Unfolded it lies over the game tree: first among its siblings, so
    // that clicks reach it and the tree, which clips them, paints around it.
    SetWindowPos(HWND_TOP, place.left, place.top, place.right - place.left, GetPanelHeight(),
                 (expanded ? 0 : SWP_NOZORDER) | SWP_NOACTIVATE);
    m_btnCollapse.ShowWindow(expanded ? SW_SHOW : SW_HIDE);
    m_btnExpand.ShowWindow(expanded ? SW_HIDE : SW_SHOW);
    Invalidate(FALSE);
}

void CDlgUserInfoPanel::OnSize(UINT type, int width, int height)
{
    CSkinDialog::OnSize(type, width, height);
    // OnPaint takes its canvas size from here and draws nothing until a size has arrived.
    m_rcPanel = {0, 0, width, height};
    // A size message can come before OnInitDialog has subclassed the buttons, hence the handle
    // test. At a width of 200 both buttons go to x 160.
    for (CSkinButton* button : {&m_btnExpand, &m_btnCollapse})
        if (button->m_hWnd)
            button->SetWindowPos(nullptr, width - kFoldButtonRight, kFoldButtonTop, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

void CDlgUserInfoPanel::ShowText(int id, const std::string& text)
{
    // Hiding the control makes Windows invalidate the panel beneath it, so the background under
    // the old text is painted again as well.
    HWND item = GetDlgItem(id);
    ::ShowWindow(item, SW_HIDE);
    ::SetWindowTextA(item, text.c_str());
    ::ShowWindow(item, SW_SHOW);
}

void CDlgUserInfoPanel::Refresh()
{
    // Without a window there are no controls to fill; OnInitDialog calls Refresh once they exist.
    if (!m_hWnd)
        return;
    const stUserInfo& user = g_CurrentUser.info;
    ShowText(IDC_PANEL_NICKNAME, "昵称：" + user.strNickName);
    ShowText(IDC_PANEL_USER_ID, std::to_string(g_CurrentUser.nUserId));
    ShowText(IDC_PANEL_GAME_COINS, std::to_string(user.dwGameCoin));
    ShowText(IDC_PANEL_PREPAID, std::to_string(g_CurrentUser.nPrepaid));
    ShowText(IDC_PANEL_TITLE, GetMemberTitle(user.nMemberLevel, -1));

    BOOL active = TRUE;
    const std::time_t reference = m_pOwner ? m_pOwner->GetReferenceTime() : std::time(nullptr);
    // VipLinkText sets active, so this call must come before the two lines that use it: a link
    // showing just the expiry date is neither underlined nor notifying.
    m_vipLink.SetText(VipLinkText(user.nMemberLevel, user.nMemberExpiry, reference, active));
    m_vipLink.SetNotify(active);
    m_vipLink.SetUnderline(active);
    const std::string query = "q=" + g_CurrentUser.strTicket;
    m_vipLink.SetUrl(m_pOwner ? m_pOwner->GetRegionLink("Vip") : std::string(), query.c_str());

    LoadFigure();
    for (int id : {IDC_PANEL_HIDDEN_1, IDC_PANEL_HIDDEN_2, IDC_PANEL_HIDDEN_3})
        ::ShowWindow(GetDlgItem(id), SW_HIDE);
}

void CDlgUserInfoPanel::LoadFigure()
{
    // The old figure and its rectangle go first. If the user has no figure or its file does not
    // load, the handle stays empty and PaintFrame draws none.
    m_figure.DeleteObject();
    m_rcFigureSource = {};
    const stFigureInfo* figure = GetFigureList().GetFigure(g_CurrentUser.info.nFigure);
    if (figure && LoadBitmapFile(figure->strDefaultPath, m_figure)) {
        const stFigureRect& source = figure->rect[1];
        // Turns position and size into edges: x 10 with cx 96 gives a right edge of 106.
        m_rcFigureSource = {source.x, source.y, source.x + source.cx, source.y + source.cy};
    }
    Invalidate(FALSE);
    UpdateWindow();
}

// The side pieces keep their own width and the middle one is stretched between them. With a width
// of 200, a left piece of 10 and a right piece of 12, the middle starts at 10 and is 178 wide.
// Each piece keeps its own height.
void CDlgUserInfoPanel::PaintFrame(HDC dc, int width)
{
    std::array<CBitmap, PIECES>& frame = m_bExpanded ? m_expanded : m_collapsed;
    const SIZE left = BitmapSize(frame[LEFT]), middle = BitmapSize(frame[MIDDLE]), right = BitmapSize(frame[RIGHT]);
    CMemoryDC source(dc);
    auto draw = [&](CBitmap& bitmap, int x, int drawnWidth, SIZE size) {
        if (size.cx <= 0 || drawnWidth <= 0)
            return;
        CSelectObject selected(source, bitmap);
        ::StretchBlt(dc, x, 0, drawnWidth, size.cy, source, 0, 0, size.cx, size.cy, SRCCOPY);
    };
    draw(frame[LEFT], 0, left.cx, left);
    draw(frame[RIGHT], width - right.cx, right.cx, right);
    draw(frame[MIDDLE], left.cx, width - left.cx - right.cx, middle);
    if (m_figure.GetSafeHandle()) {
        CSelectObject selected(source, m_figure);
        ::BitBlt(dc, kFigureArea.left, kFigureArea.top, m_rcFigureSource.right - m_rcFigureSource.left,
                 m_rcFigureSource.bottom - m_rcFigureSource.top, source, m_rcFigureSource.left,
                 m_rcFigureSource.top, SRCCOPY);
    }
}

void CDlgUserInfoPanel::OnPaint()
{
    // Created before the size test, so the paint request is answered even when the method returns
    // early.
    CPaintDC screen(m_hWnd);
    const int width = m_rcPanel.right, height = m_rcPanel.bottom;
    if (width <= 0 || height <= 0)
        return;
    // The frame is composed off screen and copied in one go, which avoids flicker. The inner block
    // deselects the canvas before the bitmap and its device context are destroyed.
    CMemoryDC memory(screen);
    CBitmap canvas;
    canvas.Attach(::CreateCompatibleBitmap(screen, width, height));
    {
        CSelectObject selected(memory, canvas);
        const RECT all = {0, 0, width, height};
        ::FillRect(memory, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // Must precede the region call, which is handed this painted device context. The region is
        // set without a redraw, since the copy to the screen follows anyway.
        PaintFrame(memory, width);
        // The window takes the region's ownership.
        ::SetWindowRgn(m_hWnd, CreateCornerRegion(m_hWnd, memory), FALSE);
        ::BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    }
    // Drawn straight onto the screen after the copy, which would otherwise cover it.
    if (HIMAGELIST faces = m_pOwner ? m_pOwner->GetUserFaces(FALSE) : nullptr)
        ImageList_Draw(faces, g_CurrentUser.info.nFigure, screen, kFacePlace.x, kFacePlace.y, ILD_TRANSPARENT);
}

BOOL CDlgUserInfoPanel::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_PANEL_EXPAND: SetExpanded(TRUE); return TRUE;
    case IDC_PANEL_COLLAPSE: SetExpanded(FALSE); return TRUE;
    case IDC_PANEL_PROFILE:
        if (m_pOwner)
            m_pOwner->ShowHallPage(ProfilePageOn(m_pOwner->GetAccountPageBase()), FALSE, "");
        return TRUE;
    case IDC_PANEL_AVATAR:
        if (m_pOwner)
            m_pOwner->ShowHallPage(m_pOwner->GetRegionLink("LShow"), TRUE, "q=" + g_CurrentUser.strTicket);
        return TRUE;
    default: return CSkinDialog::OnCommand(code, id, control);
    }
}

void CDlgUserInfoPanel::RepayLoan(const stLoanInfo& info)
{
    if (!g_CurrentUser.nLoanFlag)
        return;
    // A failed deposit leaves the loan fields untouched, so the repayment can be tried again.
    int coins = 0;
    std::string error;
    if (!Deposit(coins, error)) {
        SkinMessageBox(error, "还款失败", nullptr, MB_OK, 0);
        return;
    }
    g_CurrentUser.nLoanAmount = info.LoanGC;
    g_CurrentUser.nLoanDueTime = info.LoanExpiredDT;
    g_CurrentUser.nServerTime = info.CurDate;
    // Clearing the flag makes a further RepayLoan call return at once. The balance below is the
    // queried one less the loan: 5000 coins and a loan of 2000 leave 3000.
    g_CurrentUser.nLoanFlag = 0;
    // What the query said, not the repayment's reply.
    g_CurrentUser.info.dwGameCoin = static_cast<uint32_t>(info.GameCoin - info.LoanGC);
    Refresh();
    SkinMessageBox("太好了！您现在还清了贷款。如果您的白金会员\n剩余时长大于15天，您还可以享受贷款服务。", "还款成功",
                   nullptr, MB_OK, 0);
}
