/*
 * Shows the current user's record and lets it be switched into an edit mode. Refresh is the single
 * way back to the stored values: it copies the global user record into the controls, locks them,
 * and rebuilds the figure picture and the button captions from the style number. The picture is an
 * HTML page written to disk and then loaded by an embedded browser window, and the same path
 * serves each change of style. OK acts according to the edit flag, first unlocking the fields and
 * on later presses checking the nickname.
 */
#include "hall/account/DlgUserInfo.h"

#include <shellapi.h>

#include <fstream>

#include "DeviceContext.h"
#include "hall/account/AccountResource.h"
#include "hall/account/UserShowPage.h"
#include "hall/web/DlgWebBrowser.h"
#include "net/util/FileUtil.h"
#include "net/util/ForbiddenWords.h"
#include "net/util/UserMessage.h"
#include "ui/core/LinkLaunch.h"
#include "net/wire/CurrentUser.h"
#include "ui/controls/HyperLink.h"
#include "ui/skin/UiResource.h"

namespace {

constexpr int kFigureItemHeight = 32;
// Written as left, top, left + width, top + height: the picture takes 155 by 226 pixels, and
// OnInitDialog subtracts the edges to get that size back.
const RECT kFigurePage = {156, 90, 156 + 155, 90 + 226};

}  // namespace

CDlgUserInfo::CDlgUserInfo(const stUserInfoPages& pages, BOOL webButtons)
    : CSkinDialog(IDD_USER_INFO, nullptr), m_pages(pages), m_bWebButtons(webButtons)
{
}

CDlgUserInfo::~CDlgUserInfo()
{
    // The pointer is null if the dialog was never initialised, and deleting null does nothing.
    delete m_pFigurePage;
}

BOOL CDlgUserInfo::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    if (!m_bWebButtons)
        for (int id : {IDC_INFO_PROP_PAGE, IDC_INFO_SCULPT_PAGE, IDC_INFO_RICH_PAGE})
            ::ShowWindow(GetDlgItem(id), SW_HIDE);
    TakeSkinsFromMainWindow();
    m_pFigurePage = new CDlgWebBrowser(m_hWnd, FALSE);
    // If the browser window cannot be made, the object stays without a window. ShowFigurePage
    // tests for that, and the rest of the dialog works without the picture.
    if (m_pFigurePage->Create(m_hWnd))
        m_pFigurePage->SetWindowPos(nullptr, kFigurePage.left, kFigurePage.top, kFigurePage.right - kFigurePage.left,
                                    kFigurePage.bottom - kFigurePage.top, SWP_NOZORDER | SWP_NOACTIVATE);
    m_figureCombo.SubclassDlgItem(IDC_INFO_FIGURE, m_hWnd);
    // Index 0 is the height of the list rows, -1 that of the closed selection field.
    m_figureCombo.SetItemHeight(0, kFigureItemHeight);
    m_figureCombo.SetItemHeight(-1, kFigureItemHeight);
    m_figureCombo.SetImageList(m_pages.figures, -1);
    ::SendDlgItemMessageA(m_hWnd, IDC_INFO_NICKNAME, EM_LIMITTEXT, kMaxNicknameBytes, 0);
    for (auto [button, id] : {std::pair{&m_btnOk, IDOK}, {&m_btnCancel, IDCANCEL}, {&m_btnClose, IDC_ACCOUNT_CLOSE},
                              {&m_btnStyle, IDC_INFO_STYLE}, {&m_btnSculpt, IDC_INFO_SCULPT_PAGE},
                              {&m_btnProp, IDC_INFO_PROP_PAGE}, {&m_btnRich, IDC_INFO_RICH_PAGE}})
        button->SubclassDlgItem(id, m_hWnd);
    m_strTitle = "用户信息";
    SetWindowText(m_strTitle);
    // The window is its client area, centred on the screen.
    const RECT box = GetWindowRect();
    const int width = box.right - box.left, height = box.bottom - box.top;
    // On a screen 1920 wide, a window of 600 starts at (1920 - 600) / 2 = 660. SWP_NOSIZE makes
    // the two zeros for the size irrelevant.
    SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Comes last because it fills the combo, loads the browser page and dresses the buttons, all
    // of which have to be attached by now.
    Refresh();
    return TRUE;
}

void CDlgUserInfo::Refresh()
{
    // This is public, so it may be called while there is no window; the values are then filled in
    // when OnInitDialog runs.
    if (!m_hWnd)
        return;
    // Leaving edit mode discards unsaved input: the nickname, figure and style below are all set
    // again from the stored record.
    m_bEditing = FALSE;
    const stUserInfo& user = g_CurrentUser.info;
    ::SetDlgItemTextA(m_hWnd, IDC_INFO_USER, ("用户：" + g_CurrentUser.strAccount).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_INFO_NICKNAME, user.strNickName.c_str());
    // The current user's picture number holds the figure number.
    m_nStyle = static_cast<int>(user.dwPicture);
    m_figureCombo.SelectIndex(user.nFigure);
    ::EnableWindow(m_figureCombo.m_hWnd, FALSE);
    m_btnStyle.ShowWindow(SW_HIDE);
    ::SendDlgItemMessageA(m_hWnd, IDC_INFO_NICKNAME, EM_SETREADONLY, TRUE, 0);
    // Needs m_nStyle set first, since the picture's address is built from it, as is the caption of
    // the style button in SkinControls.
    ShowFigurePage();
    SkinControls();
    ::SetDlgItemTextA(m_hWnd, IDC_ACCOUNT_GAME_COINS, std::to_string(user.dwGameCoin).c_str());
}

void CDlgUserInfo::SkinControls()
{
    if (!m_pControlSkin)
        return;
    SkinCloseButton(m_btnClose);
    for (CSkinButton* button : {&m_btnSculpt, &m_btnProp, &m_btnRich, &m_btnCancel, &m_btnOk, &m_btnStyle}) {
        button->SetShowText(TRUE);
        ApplyButtonSkin(*button);
    }
    m_btnStyle.SetWindowText(m_nStyle ? "<<" : ">>");
    // Always the current user's record: OK edits it.
    m_btnOk.SetWindowText("修改信息");
}

void CDlgUserInfo::ShowFigurePage()
{
    // The same file is overwritten each time, so the application folder holds one such page
    // however often the style changes.
    const std::string path = GetAppFolder() + kShowPageFile;
    {
        // A file that cannot be written is shown all the same.
        std::ofstream page(path, std::ios::binary | std::ios::trunc);
        // The stream is closed at the end of this block, which flushes the page to disk before the
        // browser is told to load it.
        page << FigureShowPage(FigureImageUrl(m_pages.webBase, m_nStyle));
    }
    if (m_pFigurePage && m_pFigurePage->m_hWnd) {
        m_pFigurePage->Navigate(path, TRUE, nullptr);
        m_pFigurePage->ShowWindow(SW_SHOW);
    }
}

void CDlgUserInfo::EnterEditMode()
{
    m_bEditing = TRUE;
    ::EnableWindow(m_figureCombo.m_hWnd, TRUE);
    m_btnStyle.ShowWindow(SW_SHOW);
    m_btnOk.SetWindowText("确定");
    m_btnOk.Invalidate();
    HWND nickname = GetDlgItem(IDC_INFO_NICKNAME);
    ::SendMessageA(nickname, EM_SETREADONLY, FALSE, 0);
    ::SetFocus(nickname);
}

const char* CDlgUserInfo::NicknameRefusal(const std::string& nickname)
{
    if (nickname.empty())
        return "昵称不能为空，请重新设置";
    // The size is in bytes: seven Chinese characters of two bytes each make 14 and pass, an eighth
    // makes 16 and is refused. The returned texts are literals, so the caller has nothing to free.
    if (nickname.size() > kMaxNicknameBytes)
        return "昵称不能超过14个字母(7个汉字)，请重新设置";
    if (!IsTextAllowed(nickname.c_str()))
        return "昵称中含有伟人名字或不健康文字，请重新设置";
    return nullptr;
}

void CDlgUserInfo::OnOK()
{
    if (g_CurrentUser.strAccount.empty())
        return;
    // The first press only unlocks the fields; the nickname is checked from the second press on.
    if (!m_bEditing) {
        EnterEditMode();
        return;
    }
    if (m_pages.modifyUserInfoPage.empty())
        return;
    // Larger than the 14 bytes allowed, so a longer nickname reaches the length check instead of
    // being cut down to a passing one.
    char nickname[64] = {};
    ::GetDlgItemTextA(m_hWnd, IDC_INFO_NICKNAME, nickname, sizeof nickname);
    if (const char* refusal = NicknameRefusal(nickname)) {
        SkinMessageBoxId(refusal, IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
        ::SetFocus(GetDlgItem(IDC_INFO_NICKNAME));
        return;
    }
    // The portal takes no changes from the lobby yet: saying so is all the
    // change does, and the user stays in edit mode.
    SkinMessageBoxId("该功能未开放", IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
}

BOOL CDlgUserInfo::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case IDC_INFO_STYLE:
        if (m_bEditing) {
            const int before = m_nStyle;
            // Switches between two states, with any style other than 0 going back to 0: 0 becomes
            // 1, while 1 or 5 becomes 0. The caption follows the new style just as SkinControls
            // sets it, "<<" for nonzero and ">>" for 0.
            m_nStyle = before == 0 ? 1 : 0;
            ShowFigurePage();
            m_btnStyle.SetWindowText(before ? ">>" : "<<");
            m_btnStyle.Invalidate();
        }
        return TRUE;
    case IDC_INFO_SCULPT_PAGE: OpenInBrowser(m_pages.sculptPage); return TRUE;
    case IDC_INFO_PROP_PAGE: OpenInBrowser(m_pages.propPage); return TRUE;
    case IDC_INFO_RICH_PAGE: OpenInBrowser(m_pages.richPage); return TRUE;
    default: return CSkinDialog::OnCommand(code, id, control);
    }
}

void CDlgUserInfo::OpenInBrowser(const std::string& url)
{
    // ShellExecute would open a program or a local file just as readily as a page, so an address
    // that is not a web link is dropped without a message.
    if (IsWebLink(url))
        ::ShellExecuteA(m_hWnd, nullptr, url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CDlgUserInfo::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
}

void CDlgUserInfo::OnDestroy()
{
    // Called while the object still exists; it is disposed of later, in OnFinalMessage. Clearing
    // the handler afterwards keeps it from running twice and releases whatever it captured.
    if (m_onClosed)
        m_onClosed();
    m_onClosed = nullptr;
    CSkinDialog::OnDestroy();
}
