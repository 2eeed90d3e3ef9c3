/*
 * Slides a notice up from the bottom of the work area, lets it stand and slides it down again.
 * ShowNotice fills the text view, works out the final place and starts the rise timer; from there
 * the timers hand over from rise to wait to fall. The step counters set the window's top and
 * height together, so its bottom edge stays put while it moves. The size changes pass through
 * OnSize, which keeps the text view and close button in place.
 */
#include "ui/dialogs/DlgNoticePopup.h"

#include "Application.h"
#include "ModalOwner.h"
#include "ui/chat/ChatResource.h"
#include "ui/chat/ChatTextWriter.h"
#include "ui/skin/SkinConfig.h"
#include "DeviceContext.h"


namespace {

constexpr UINT kTextViewId = 105;
constexpr DWORD kTextViewStyle = 0x52201944;  // child, visible, clip children, v-scroll, multi-line, read-only...
constexpr DWORD kTextViewEvents = 0x040B001B;

}  // namespace

CDlgNoticePopup::CDlgNoticePopup(int slot, HWND parent) : CSkinDialog(IDD_NOTICE_POPUP, parent), m_nSlot(slot)
{
    m_format.bUnderline = m_format.bBold = m_format.bItalic = 0;
    m_format.strFaceName = "宋体";
    // In twips, so 9 points.
    m_format.nHeight = 180;
    m_format.nRed = m_format.nGreen = m_format.nBlue = 84;
    m_format.nBackRed = m_format.nBackGreen = m_format.nBackBlue = 255;
}

CDlgNoticePopup::~CDlgNoticePopup()
{
    // EM_GETOLEINTERFACE hands out a counted reference, which is given back here while the control
    // still exists.
    m_textView.ReleaseRichEditOle();
    if (m_pTextViewOle)
        m_pTextViewOle->Release();
    DestroyWindow();
}

BOOL CDlgNoticePopup::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // The old client area, in screen coordinates, becomes the whole window, so the size of the
    // dialog's frame is taken off.
    RECT client = GetClientRect();
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    MoveWindow(client.left, client.top, client.right - client.left, client.bottom - client.top);
    TakeSkinsFromMainWindow();
    m_closeButton.SubclassDlgItem(IDC_NOTICE_CLOSE, m_hWnd);
    ApplyControlSkin(m_closeButton, 3, FALSE);
    const RECT now = GetClientRect();
    m_closeButton.SetWindowPos(nullptr, now.right - 33, 28, 0, 0, SWP_NOSIZE | SWP_NOZORDER);

    // If the control cannot be created the popup still opens; ShowNotice and OnSize test its
    // window handle before using it.
    if (m_textView.Create(kTextViewStyle, RECT{0, 0, 10, 10}, m_hWnd, kTextViewId)) {
        m_textView.SetReadOnly(TRUE);
        m_textView.SetAutoUrlDetect(TRUE);
        m_textView.SetSyncOnChange(FALSE);
        m_textView.SetOleCallback(TRUE);
        m_textView.SendMessage(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&m_pTextViewOle));
        m_textView.SetRichEditOle(m_pTextViewOle);
        m_textView.SetEventMask(kTextViewEvents);
        CChatTextWriter::SetRichEditCharFormat(&m_textView, &m_format);
        m_textView.SetBackgroundColor(FALSE, 0xFFFFFF);
    }
    return TRUE;
}

void CDlgNoticePopup::ShowNotice(const std::string& text, int stay)
{
    m_nStay = stay;
    m_strNotice = text;
    RECT work = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    m_nLeft = work.right - 255;
    // With a work area ending at 1040, slot 0 spans 875 to 1035 and slot 1 spans 715 to 875, so
    // neighbouring slots touch without overlapping.
    m_nTop = work.bottom - (m_nSlot * 160 + 165);
    m_nWidth = 250;
    m_nHeight = 160;
    m_nStep = 16;
    m_nExtra = 0;

    if (m_textView.m_hWnd) {
        m_textView.SetReadOnly(FALSE);
        m_textView.SetWindowText("");
        if (g_pSkinConfig) {
            stFaceTextArgs args;
            args.pRichEdit = &m_textView;
            args.strText = text;
            args.pFormat = &m_format;
            args.pRichEditOle = m_pTextViewOle;
            args.bNewLine = TRUE;
            g_pSkinConfig->InsertFaceText(args);
        } else {
            CChatTextWriter::SetRichEditCharFormat(&m_textView, &m_format);
            m_textView.ReplaceSel(text);
            m_textView.SetReadOnly(TRUE);
        }
    }
    m_strTitle = "系统公告";
    SetWindowText(m_strTitle);
    if (HWND label = GetDlgItem(IDC_NOTICE_TEXT))
        ::SetWindowTextA(label, text.c_str());

    // Starts as the lower 80 pixels of the final place; the first rise step then makes it 96 high.
    SetWindowPos(nullptr, m_nLeft, m_nTop + 160 - 80, 250, 80, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    // The main window stays active, or the box it waits on: activated over
    // that box, the main window would hide it.
    if (CWindow* main = CApplication::GetMainWindow(); main && main->m_hWnd)
        ::SetActiveWindow(ModalOwnerOf(main->m_hWnd));
    Invalidate();
    m_bShowing = TRUE;
    m_nRise = 5;
    m_nFall = 10;
    m_nIdleTicks = 0;
    // A notice may replace one that is waiting or sliding down; a timer left running would pull
    // the new one away early.
    KillTimer(kWaitTimer);
    KillTimer(kFallTimer);
    SetTimer(kRiseTimer, 60);
}

void CDlgNoticePopup::PlaceTopmost(int x, int y, int width, int height)
{
    SetWindowPos(HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CDlgNoticePopup::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kRiseTimer: {
        // The counter runs from 5 to 9. At 5 the window is 64 pixels below its final top and 96
        // high, at 8 it is 16 below and 144 high, and 9 puts it at its full size.
        const int n = m_nRise++;
        if (n == 9) {
            PlaceTopmost(m_nLeft, m_nTop, m_nWidth, m_nHeight);
            m_nRise = 5;
            KillTimer(kRiseTimer);
            // With m_nStay set the wait timer never starts, so the notice stands until it is
            // closed.
            if (!m_nStay)
                SetTimer(kWaitTimer, 100);
        } else {
            PlaceTopmost(m_nLeft, m_nTop + (9 - n) * m_nStep, m_nWidth, (n + 1) * m_nStep + m_nExtra);
        }
        Invalidate();
        break;
    }
    case kWaitTimer: {
        ++m_nIdleTicks;
        if (m_nIdleTicks == 1)
            m_textView.ScrollToTop();
        // 100 ticks of 100 ms make ten seconds. The count is not reset while the pointer is over
        // the window, so the slide down begins on the first tick after it leaves.
        if (m_nIdleTicks >= 100) {
            POINT cursor = {};
            ::GetCursorPos(&cursor);
            const RECT window = GetWindowRect();
            if (!::PtInRect(&window, cursor)) {
                m_nIdleTicks = 0;
                KillTimer(kWaitTimer);
                SetTimer(kFallTimer, 60);
            }
        }
        break;
    }
    case kFallTimer: {
        // Mirrors the rise: 10 gives a height of 144, 7 gives 96, and 6 hides the window and
        // resets the counter for the next notice.
        const int n = m_nFall--;
        if (n == 6) {
            KillTimer(kFallTimer);
            m_nFall = 10;
            CloseNotice();
        } else {
            PlaceTopmost(m_nLeft, m_nTop + (11 - n) * m_nStep, m_nWidth, (n - 1) * m_nStep + m_nExtra);
        }
        break;
    }
    default:
        break;
    }
}

void CDlgNoticePopup::CloseNotice()
{
    KillTimer(kWaitTimer);
    m_bShowing = FALSE;
    ShowWindow(SW_HIDE);
}

BOOL CDlgNoticePopup::OnCommand(UINT code, UINT id, HWND control)
{
    if (id == IDC_NOTICE_CLOSE) {
        CloseNotice();
        return TRUE;
    }
    return CSkinDialog::OnCommand(code, id, control);
}

void CDlgNoticePopup::OnSize(UINT type, int width, int height)
{
    CSkinDialog::OnSize(type, width, height);
    // A size change can arrive before the controls exist. At the full 250 by 160 the text view
    // gets 238 by 98.
    if (m_textView.m_hWnd) {
        m_textView.SetWindowPos(nullptr, 6, 56, width - 12, height - 62, SWP_NOZORDER | SWP_NOACTIVATE);
        m_textView.ShowWindow(SW_SHOW);
    }
    if (m_closeButton.m_hWnd)
        m_closeButton.SetWindowPos(nullptr, width - 33, 28, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgNoticePopup::OnPaint()
{
    // Created even when nothing is drawn: it validates the window, and without it Windows would
    // keep sending WM_PAINT.
    CPaintDC dc(m_hWnd);
    if (m_bShowing)
        PaintSkin(dc);
}
