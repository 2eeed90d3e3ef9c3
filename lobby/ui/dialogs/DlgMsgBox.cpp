/*
 * Builds a message box at run time from a style, a text and an optional countdown. On opening, the
 * buttons are created first, then the countdown is started, then Layout measures the text and
 * sizes the box, and after that it is centred and shown. Painting relies on the rectangles and the
 * single-line flag that Layout stored. The modal result is a button id, or kMsgBoxTimedOut when
 * the countdown runs out.
 */
#include "ui/dialogs/DlgMsgBox.h"

#include <algorithm>
#include <cstdio>

#include "Application.h"
#include "DeviceContext.h"
#include "ui/dialogs/DlgHotKey.h"
#include "ui/skin/SkinConfig.h"
#include "ui/core/TextCut.h"
#include "ui/skin/UiResource.h"

namespace {

constexpr UINT_PTR kCountdownTimer = 1;
constexpr size_t kMaxTextBytes = 255;
constexpr int kButtonWidth = 70;
// A 70-pixel button plus a gap of 6.
constexpr int kButtonStep = 76;
constexpr int kDefaultButtonHeight = 24;

// Entries a set does not fill have a null label, which is how ButtonCount finds the number of
// buttons. enterResult is what OnOK returns for sets that have no OK button.
struct ButtonSet
{
    struct
    {
        const char* label;
        int id;
    } buttons[3];
    int enterResult;
};

// By the low four bits of the style; 6 to 15 are OK alone.
const ButtonSet& ButtonSetOf(int type)
{
    static const ButtonSet sets[] = {
        {{{"确 定", IDOK}}, IDOK},
        {{{"确 定", IDOK}, {"取 消", IDCANCEL}}, IDOK},
        {{{"退 出", IDABORT}, {"重 试", IDRETRY}, {"忽 略", IDIGNORE}}, IDABORT},
        {{{"是", IDYES}, {"否", IDNO}, {"取 消", IDCANCEL}}, IDYES},
        {{{"是", IDYES}, {"否", IDNO}}, IDYES},
        {{{"重 试", IDRETRY}, {"取 消", IDCANCEL}}, IDRETRY},
    };
    // The icon and default-button bits drop out: MB_YESNO | MB_ICONQUESTION is 0x24, and 0x24 &
    // 0xF is 4, the Yes/No set.
    const int index = type & 0xF;
    return index < 6 ? sets[index] : sets[0];
}

std::string LoadText(UINT id)
{
    char text[256] = {};
    return ::LoadStringA(CApplication::GetInstance(), id, text, sizeof text) > 0 ? text : std::string();
}

std::string ProductTitle()
{
    std::string title = LoadText(IDS_PRODUCT_TITLE);
    return title.empty() ? "Lumo游戏大厅" : title;
}

// The product title's id stands for the main window's live title and gives an empty caption when
// there is no such window. Other ids are loaded from the resources, with the product name as
// fallback.
std::string CaptionOf(UINT captionId)
{
    if (captionId == IDS_PRODUCT_TITLE) {
        CWindow* main = CApplication::GetMainWindow();
        return main && main->m_hWnd ? main->GetWindowText() : std::string();
    }
    std::string caption = LoadText(captionId);
    return caption.empty() ? "Lumo游戏大厅" : caption;
}

}  // namespace

CDlgMsgBox::CDlgMsgBox(const char*, const std::string& text, const char* caption, HWND parent, int type,
                       int seconds)
    : CSkinDialog(IDD_MSGBOX, parent), m_strText(text), m_nType(type), m_nSeconds(seconds)
{
    m_strTitle = caption ? caption : ProductTitle();
}

CDlgMsgBox::CDlgMsgBox(const char*, const std::string& text, UINT captionId, HWND parent, int type, int seconds)
    : CSkinDialog(IDD_MSGBOX, parent), m_strText(text), m_nType(type), m_nSeconds(seconds)
{
    m_strTitle = CaptionOf(captionId);
}

int CDlgMsgBox::ButtonCount() const
{
    if (m_nType == -1)
        return 1;  // one hidden button
    const ButtonSet& set = ButtonSetOf(m_nType);
    return static_cast<int>(std::count_if(std::begin(set.buttons), std::end(set.buttons),
                                          [](const auto& button) { return button.label != nullptr; }));
}

BOOL CDlgMsgBox::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    m_btnClose.SubclassDlgItem(IDC_SKIN_CLOSE, m_hWnd);

    CreateButtons();
    if (m_nSeconds != 0 && m_nSeconds != -1) {
        // Must be set before Layout, which adds 20 pixels of height for the countdown line.
        m_bCounting = true;
        SetTimer(kCountdownTimer, 1000);
    }
    Layout();

    ::SetForegroundWindow(m_hWnd);
    SetWindowText(m_strTitle);
    // The box paints its text; a hidden label holds it for tools that read it.
    ::SetDlgItemTextA(m_hWnd, IDC_MSGBOX_TEXT, m_strText.c_str());
    // Centred over the owner, or the screen's work area without one.
    RECT over;
    if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER))
        ::GetWindowRect(owner, &over);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
    const RECT self = GetWindowRect();
    const int width = self.right - self.left, height = self.bottom - self.top;
    SetWindowPos(nullptr, over.left + (over.right - over.left - width) / 2,
                 over.top + (over.bottom - over.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_HIDE);

    if (m_pControlSkin && m_pControlSkin->m_mapControlUnit.count(4)) {
        for (CSkinButton* button : {&m_btnFirst, &m_btnSecond, &m_btnThird}) {
            // Buttons beyond ButtonCount were never created and have no window.
            if (button->m_hWnd)
                ApplyButtonSkin(*button);
        }
    }
    // At the top right without a skin too, clear of a caption that widened the box.
    SkinCloseButton(m_btnClose);

    // The box was made after the boss key recorded which windows to keep hidden, so the next press
    // shows it with the rest.
    if (g_bBossHidden) {
        LeaveHidden();  // shown when the boss key brings the lobby back
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CDlgMsgBox::CreateButtons()
{
    const ButtonSet& set = ButtonSetOf(m_nType == -1 ? 0 : m_nType);
    CSkinButton* buttons[] = {&m_btnFirst, &m_btnSecond, &m_btnThird};
    // Just the height matters here: Layout sets position and width later and keeps the height it
    // reads back from the button.
    const RECT empty = {0, 0, 0, kDefaultButtonHeight};
    for (int i = 0; i < ButtonCount(); ++i) {
        const DWORD visible = m_nType == -1 ? 0 : WS_VISIBLE;
        const char* label = set.buttons[i].label;
        if (set.buttons[i].id == IDYES && !m_strYesLabel.empty())
            label = m_strYesLabel.c_str();
        else if (set.buttons[i].id == IDNO && !m_strNoLabel.empty())
            label = m_strNoLabel.c_str();
        buttons[i]->Create(label, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON | visible, empty, m_hWnd,
                           set.buttons[i].id);
        buttons[i]->SetFont(GetFont(), FALSE);
    }
    if (m_nType == -1)
        m_btnClose.ShowWindow(SW_HIDE);
}

void CDlgMsgBox::Layout()
{
    const int count = ButtonCount();
    // Three buttons take 3 * 70 + 2 * 6 = 222 pixels.
    const int band = count * kButtonWidth + (count - 1) * (kButtonStep - kButtonWidth);

    // The cut is made in the member itself, so GetText and the hidden label also get the shortened
    // text.
    if (m_strText.size() > kMaxTextBytes)
        m_strText = CutLobbyText(m_strText, kMaxTextBytes) + "...";

    CClientDC dc(m_hWnd);
    CSelectObject fontSelection(dc, GetFont());
    SIZE line = {};
    ::GetTextExtentPoint32A(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &line);
    // DT_CALCRECT without DT_WORDBREAK breaks lines just at line breaks in the text. A block
    // taller than one line therefore means the text has such breaks; a long text without them
    // widens the box instead.
    RECT block = {0, 0, 0, 0};
    ::DrawTextA(dc, m_strText.c_str(), -1, &block, DT_CALCRECT | DT_NOPREFIX);
    const int textWidth = block.right - block.left;
    m_nTextHeight = block.bottom - block.top;
    if (m_nTextHeight > line.cy)
        m_bSingleLine = FALSE;

    const int frame = ::GetSystemMetrics(SM_CYDLGFRAME);
    // Wide enough for the caption too: a long one is not cut in the band.
    const int width = std::max({textWidth + 30, band + 30, 200, WidthForWholeTitle()});
    // With a frame of 3 and a 15-pixel line the box is 167 high, the text area runs from 50 to 127
    // and the buttons start at 131. A countdown makes it 187: its line runs from 132 to 147 and
    // the buttons move to 151.
    const int height = frame + m_nTextHeight + 149 + (m_bCounting ? 20 : 0);
    m_rcText = RECT{15, 50, width - 15, frame + m_nTextHeight + 109};
    m_rcCountdown = RECT{m_rcText.left, m_rcText.bottom + 5, m_rcText.right, m_rcText.bottom + 20};
    SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Three buttons in a box 252 wide start at 15, 91 and 167, leaving 15 pixels on either side.
    int left = (width - band) / 2;
    for (CSkinButton* button : {&m_btnFirst, &m_btnSecond, &m_btnThird}) {
        if (!button->m_hWnd)
            continue;
        const RECT rect = button->GetWindowRect();
        button->MoveWindow(left, height - 36, kButtonWidth, rect.bottom - rect.top);
        left += kButtonStep;
    }
}

void CDlgMsgBox::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
    RECT clip;
    if (::GetClipBox(dc, &clip) == NULLREGION)
        return;
    ::SetBkMode(dc, TRANSPARENT);
    CSelectObject fontSelection(dc, GetFont());
    if (m_bSingleLine) {
        RECT rect = m_rcText;
        ::DrawTextA(dc, m_strText.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
        RECT rect = m_rcText;
        // DT_VCENTER works on single lines alone, so a taller block is centred by hand. With a
        // frame of 3 and 45 pixels of text the area is 107 high and the text starts 31 pixels
        // down.
        rect.top += (m_rcText.bottom - m_rcText.top - m_nTextHeight) / 2;
        ::DrawTextA(dc, m_strText.c_str(), -1, &rect, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    }
    if (m_bCounting) {
        char line[64];
        std::snprintf(line, sizeof line, "剩余时间: %d 秒", m_nSeconds);
        RECT rect = m_rcCountdown;
        ::DrawTextA(dc, line, -1, &rect, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

void CDlgMsgBox::OnTimer(UINT_PTR id)
{
    if (id != kCountdownTimer) {
        CSkinDialog::OnTimer(id);
        return;
    }
    // The old value is compared, so a count of 3 lasts three ticks: the line shows 3, 2, 1 and the
    // box closes on the tick that would show 0.
    if (m_nSeconds-- == 1) {
        KillTimer(kCountdownTimer);
        EndDialog(kMsgBoxTimedOut);
        return;
    }
    InvalidateRect(&m_rcCountdown, TRUE);
}

BOOL CDlgMsgBox::OnCommand(UINT code, UINT id, HWND control)
{
    // IDABORT to IDNO are the consecutive ids 3 to 7 and end the box with the id as result. IDOK
    // and IDCANCEL go through the base class, which is how IDOK can reach OnOK.
    if (id >= IDABORT && id <= IDNO) {
        EndDialog(id);
        return TRUE;
    }
    return CSkinDialog::OnCommand(code, id, control);
}

void CDlgMsgBox::OnOK()
{
    // Sets 2 to 5 have no OK button, yet Enter can still arrive as IDOK; it then counts as the
    // set's first button, such as IDYES for Yes/No.
    const int buttons = m_nType & 0xF;
    if (m_nType != -1 && buttons >= 2 && buttons <= 5)
        EndDialog(ButtonSetOf(m_nType).enterResult);
    else
        CSkinDialog::OnOK();
}
