/*
 * Shows one centred line of text without taking the focus, and may count down the seconds it stays
 * up. ShowHint stores the text and the command and starts a one-second timer. OnTimer counts down,
 * posts the command on the last tick and calls HideHint, which resets the state. All drawing is
 * done while the background is erased.
 */
#include "ui/dialogs/DlgTimedHint.h"

#include "ui/chat/ChatResource.h"
#include "GdiObject.h"

namespace {

constexpr UINT_PTR kCountdownTimer = 1;

}  // namespace

CDlgTimedHint::CDlgTimedHint(HWND parent) : CDialog(IDD_TIMED_HINT, parent) {}

void CDlgTimedHint::ShowHint(const std::string& text, int seconds, HWND target, UINT commandId,
                             LPARAM commandParameter)
{
    m_bActive = true;
    m_strHint = text;
    m_nSeconds = seconds;
    m_hTarget = target;
    m_nCommandId = commandId;
    m_nCommandParameter = commandParameter;
    ShowWindow(SW_SHOWNOACTIVATE);
    Invalidate();
    // An earlier hint's countdown must not run on into this one, above all when seconds is 0 and
    // no new timer is set.
    KillTimer(kCountdownTimer);
    if (seconds != 0)
        SetTimer(kCountdownTimer, 1000);
}

void CDlgTimedHint::HideHint()
{
    KillTimer(kCountdownTimer);
    m_strHint.clear();
    m_hTarget = nullptr;
    m_nSeconds = 0;
    ShowWindow(SW_HIDE);
    m_bActive = false;
}

BOOL CDlgTimedHint::OnEraseBkgnd(HDC dc)
{
    // An erase that arrives after HideHint hides the window again instead of drawing an empty tip.
    if (!m_bActive) {
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    RECT client = GetClientRect();
    CBrush background;
    CBrush frame;
    background.CreateSolidBrush(kBackground);
    frame.CreateSolidBrush(kFrame);
    ::FillRect(dc, &client, background);
    ::FrameRect(dc, &client, frame);
    CFont font;
    font.CreatePointFont(90, "宋体");
    const HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextA(dc, m_strHint.c_str(), static_cast<int>(m_strHint.size()), &client,
                DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(dc, old);
    return TRUE;
}

void CDlgTimedHint::OnTimer(UINT_PTR id)
{
    if (id == kCountdownTimer) {
        // Tests the value before the decrement: a start of 3 gives 3, 2, 1 on successive ticks, so
        // the third tick, after about three seconds, fires the command.
        const int before = m_nSeconds--;
        if (before == 1) {
            // Posted before HideHint, which clears the target.
            if (m_hTarget)
                ::PostMessageA(m_hTarget, WM_COMMAND, m_nCommandId, m_nCommandParameter);
            HideHint();
        }
    }
    Default();
}
