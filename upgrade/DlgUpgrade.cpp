/*
 * Runs the agent's dialog around one upgrade worker. OnInitDialog prepares skins, bars and
 * buttons, then OnUpgrade starts a thread on m_job, whose m_nDone is 0 while it runs. The worker's
 * messages come in through OnMessage: sizes and byte counts move the progress bars, the rest go to
 * OnWorkerMessage, which marks the step, shows a failure or closes the dialog. OnCancel asks the
 * worker to stop through m_nCancel and waits a bounded time for m_nDone.
 */
#include "DlgUpgrade.h"

#include <commctrl.h>

#include "AgentResource.h"
#include "ui/dialogs/DlgMsgBox.h"
#include "net/util/FileUtil.h"
#include "ui/skin/SkinColours.h"
#include "ui/skin/SkinConfig.h"
#include "UpgradeMessages.h"

namespace {

constexpr int kCancelWaits = 21;        // 100 ms each: a running worker gets 2.1 s
constexpr DWORD kCancelWaitPause = 100;
constexpr COLORREF kCurrentStepColour = RGB(255, 0, 0);

// A null handle, or one GetObjectA cannot read, counts as 0 by 0, so a missing bar image gives
// BarWidth a width of 0 instead of an error.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !::GetObjectA(bitmap, sizeof(info), &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Copies pixel for pixel from the bitmap's left upper corner and never stretches: a rectangle
// narrower than the bitmap shows only its left part, which is how the full bar grows. An empty
// rectangle draws nothing.
void DrawBitmap(HDC dc, HBITMAP bitmap, const RECT& rect)
{
    if (!bitmap || rect.right <= rect.left)
        return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ old = ::SelectObject(source, bitmap);
    ::BitBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

} // namespace

CDlgUpgrade::CDlgUpgrade(HWND parent) : CSkinDialog(IDD_UPGRADE, parent)
{
    m_hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_AGENT));
}

// The skins may be gone already, since closing releases them too. The bar bitmaps stay until here
// because OnPaint draws from them as long as the window lives.
CDlgUpgrade::~CDlgUpgrade()
{
    ReleaseSkins();
    if (m_hBarFull)
        ::DeleteObject(m_hBarFull);
    if (m_hBarEmpty)
        ::DeleteObject(m_hBarEmpty);
}

BOOL CDlgUpgrade::OnInitDialog()
{
    // The job must know the window before OnUpgrade, further down, hands it to the worker.
    m_job.m_hOwner = m_hWnd;
    m_job.m_manager.SetNotifyWindow(m_hWnd);
    CSkinDialog::OnInitDialog();
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    // Downloads find the dialog by this text.
    ::SetWindowTextW(m_hWnd, kUpgradeWindowTitle);
    m_strTitle = "Lumo游戏升级";
    ::SetDlgItemTextA(m_hWnd, IDC_MESSAGE_LINE, "下载升级文件总进度...");
    m_strVersion = FormatVersionLine(m_job.m_manager.ReadVersion());

    const HINSTANCE instance = ::GetModuleHandleA(nullptr);
    m_hBarFull = static_cast<HBITMAP>(::LoadImageA(instance, MAKEINTRESOURCEA(IDB_TOTAL_BAR_FULL), IMAGE_BITMAP, 0, 0, 0));
    m_hBarEmpty = static_cast<HBITMAP>(::LoadImageA(instance, MAKEINTRESOURCEA(IDB_TOTAL_BAR_EMPTY), IMAGE_BITMAP, 0, 0, 0));

    // The background comes from the dialog skin, the buttons from the scene skin.
    m_pFrameSkin = new CSkinConfig;
    m_pControlSkin = new CSkinConfig;
    m_pFrameSkin->LoadSkinXml(GetAppFolder() + "skin\\dlgbk.xml");
    m_pControlSkin->LoadSkinXml(GetAppFolder() + "skin\\SceneSkin.xml");

    if (CUpgradeManager().GetAutoRun())
        ::CheckDlgButton(m_hWnd, IDC_AUTORUN, BST_CHECKED);

    // The hidden placeholder control only tells where the bar goes. Its screen rectangle is turned
    // into client coordinates as two points, the units OnPaint draws in.
    HWND place = GetDlgItem(IDC_TOTAL_BAR_PLACE);
    ::GetWindowRect(place, &m_rcBarEmpty);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&m_rcBarEmpty), 2);
    ::ShowWindow(place, SW_HIDE);
    // No width at first, so DrawBitmap skips the full bar until OnDownloadProgress moves its right
    // edge.
    m_rcBarFull = {m_rcBarEmpty.left + 4, m_rcBarEmpty.top + 5, m_rcBarEmpty.left + 4, m_rcBarEmpty.bottom + 5};

    m_progressTotal.SubclassDlgItem(IDC_TOTAL_PROGRESS, m_hWnd);
    m_progressFile.SubclassDlgItem(IDC_FILE_PROGRESS, m_hWnd);
    m_btnUpgrade.SubclassDlgItem(IDC_UPGRADE, m_hWnd);
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    // Without control unit 4 in the scene skin neither button gets skin bitmaps or the captions
    // set here.
    if (m_pControlSkin->m_mapControlUnit.count(4)) {
        ApplyButtonSkin(m_btnUpgrade);
        m_btnUpgrade.SetWindowText("升级");
        ApplyButtonSkin(m_btnCancel);
        m_btnCancel.SetWindowText("退出");
    }

    ShowWindow(SW_HIDE);
    ShowWindow(SW_SHOW);
    OnUpgrade();
    ::SetDlgItemTextA(m_hWnd, IDC_VERSION_LINE, m_strVersion.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_FILE_PROGRESS_TEXT, m_strFileProgress.c_str());
    return TRUE;
}

BOOL CDlgUpgrade::OnCommand(UINT code, UINT id, HWND control)
{
    if (id == IDC_UPGRADE && code == BN_CLICKED) {
        OnUpgrade();
        return TRUE;
    }
    return CSkinDialog::OnCommand(code, id, control);
}

void CDlgUpgrade::OnUpgrade()
{
    if (m_job.m_nDone == 0)
        return;  // a worker runs
    // Marked busy here too, so that a second click cannot start a second worker.
    m_job.m_nDone = 0;
    // Closing the handle does not end the thread. Nobody waits on the handle, as the dialog
    // follows the worker through m_nDone and its messages.
    if (HANDLE worker = ::CreateThread(nullptr, 0, UpgradeWorkerProc, &m_job, 0, nullptr))
        ::CloseHandle(worker);
    else
        m_job.m_nDone = 1;
    m_progressTotal.SetPos(0);
    m_progress.Restart();
    EnableUpgradeButton(FALSE);
    Invalidate(TRUE);
}

void CDlgUpgrade::OnCancel()
{
    const BOOL autoRun = ::IsDlgButtonChecked(m_hWnd, IDC_AUTORUN) == BST_CHECKED;
    m_job.m_nCancel = 1;
    // Ends early once m_nDone is no longer 0; with no worker running it does not sleep at all.
    for (int wait = 0; wait < kCancelWaits && m_job.m_nDone == 0; ++wait)
        ::Sleep(kCancelWaitPause);
    m_job.m_nCancel = 0;
    m_job.m_nDone = 1;
    m_job.m_manager.SetAutoRun(autoRun);
    EnableUpgradeButton(TRUE);
    ReleaseSkins();
    EndDialog(IDCANCEL);
}

void CDlgUpgrade::EnableUpgradeButton(BOOL enable)
{
    ::EnableWindow(GetDlgItem(IDC_UPGRADE), enable);
}

// May run more than once, on closing and again in the destructor: the pointers are nulled at the
// end, and deleting null does nothing. The buttons are given null bitmaps first, so that they keep
// none from a skin about to be deleted.
void CDlgUpgrade::ReleaseSkins()
{
    if (m_btnUpgrade.m_hWnd)
        m_btnUpgrade.SetBitmaps(nullptr, nullptr, nullptr);
    if (m_btnCancel.m_hWnd)
        m_btnCancel.SetBitmaps(nullptr, nullptr, nullptr);
    delete m_pFrameSkin;
    delete m_pControlSkin;
    m_pFrameSkin = m_pControlSkin = nullptr;
}

void CDlgUpgrade::ShowMessage(const char* text)
{
    // The boxes paint from this dialog's skins, the same way round.
    CDlgMsgBox box("", text, IDS_AGENT_CAPTION, m_hWnd, MB_OK, -1);
    box.m_pFrameSkin = m_pFrameSkin;
    box.m_pControlSkin = m_pControlSkin;
    box.DoModal();
}

void CDlgUpgrade::SetStep(int stepId, BOOL erase)
{
    m_nCurrentStep = stepId;
    Invalidate(erase);
}

void CDlgUpgrade::OnTotalSize(int totalKb)
{
    m_progress.SetTotalKb(totalKb);
    m_progressTotal.SetStep(1);
    m_progressTotal.SetRange(0, totalKb);
}

// Both counts are bytes of the current file. The controls take int positions, so they are set in
// KB: even the largest DWORD becomes 4194303, while 2048000 bytes become 2000.
void CDlgUpgrade::OnDownloadProgress(DWORD done, DWORD all)
{
    m_strFileProgress = FormatFileProgress(done, all);
    HWND text = GetDlgItem(IDC_FILE_PROGRESS_TEXT);
    ::SetWindowTextA(text, m_strFileProgress.c_str());
    ::ShowWindow(text, SW_HIDE);  // repaints its transparent background
    ::ShowWindow(text, SW_SHOW);

    m_progressFile.SetRange(0, static_cast<int>(all / 1024));
    m_progressFile.SetPos(static_cast<int>(done / 1024));
    m_progress.Report(done, all);
    // The total's range is still empty when no total size has come in, so the current file's size
    // stands in for it.
    if (m_progressTotal.GetUpper() <= 0)
        m_progressTotal.SetRange(0, static_cast<int>(all / 1024));
    m_progressTotal.SetPos(m_progress.DoneKb());

    // Only the right edge moves: BarWidth turns the progress so far into a part of the full
    // bitmap's width, and OnPaint then uncovers that much of it.
    m_rcBarFull.right = m_rcBarFull.left + m_progress.BarWidth(BitmapSize(m_hBarFull).cx);
    InvalidateRect(&m_rcBarFull, TRUE);
}

void CDlgUpgrade::OnPaint()
{
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    // The order matters: the skin is the background, the empty bar lies on it, and the full bar
    // covers the empty one from the left.
    PaintSkin(dc);
    DrawBitmap(dc, m_hBarEmpty, m_rcBarEmpty);
    DrawBitmap(dc, m_hBarFull, m_rcBarFull);
    ::EndPaint(m_hWnd, &paint);
}

// Labels and buttons are drawn transparently over the skin. The null brush erases nothing, so a
// label whose text changes would show old and new text together unless what lies behind it is
// painted again, which is why OnDownloadProgress hides and shows its text. Edit fields need a real
// background and take CWindow's colours, passing over the skin's.
HBRUSH CDlgUpgrade::OnCtlColor(HDC dc, HWND control, UINT type)
{
    if (type != CTLCOLOR_STATIC && type != CTLCOLOR_EDIT && type != CTLCOLOR_BTN)
        return CSkinDialog::OnCtlColor(dc, control, type);
    char className[16] = {};
    ::GetClassNameA(control, className, sizeof(className));
    if (::lstrcmpiA(className, "Edit") == 0)
        return CWindow::OnCtlColor(dc, control, type);
    ::SetBkMode(dc, TRANSPARENT);
    const int id = ::GetDlgCtrlID(control);
    // The id range keeps the red to the step labels, so their ids must lie between IDC_STEP_LIST
    // and IDC_STEP_START.
    const bool current = id >= IDC_STEP_LIST && id <= IDC_STEP_START && id == m_nCurrentStep;
    // The labels lie on the lobby's dialog skin, whose static text colour reads
    // on it (dark on the system's face without skin files); white would not.
    ::SetTextColor(dc, current ? kCurrentStepColour : g_clrStaticText);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

// Looks the message up among the steps, then the failures, then the endings handled one by one.
// FALSE sends it on to the base class in OnMessage.
BOOL CDlgUpgrade::OnWorkerMessage(UINT msg)
{
    // A step begins: its label turns red.
    static const struct {
        UINT msg;
        int stepId;
    } steps[] = {
        {WM_UPG_STEP_LIST, IDC_STEP_LIST},         {WM_UPG_STEP_CHECK, IDC_STEP_CHECK},
        {WM_UPG_STEP_DOWNLOAD, IDC_STEP_DOWNLOAD}, {WM_UPG_STEP_APPLY, IDC_STEP_APPLY},
        {WM_UPG_STEP_START, IDC_STEP_START},
    };
    // A step failed: its message, then the upgrade button may start again.
    static const struct {
        UINT msg;
        const char* text;
    } failures[] = {
        {WM_UPG_LIST_FAILED, "下载升级配置文件失败,请检查网络连接!"},
        {WM_UPG_DOWNLOAD_FAILED, "下载升级包文件失败,请检查网络连接!"},
        {WM_UPG_GAME_RUNNING, "游戏程序正在运行中,请先退出程序。"},
        {WM_UPG_APPLY_FAILED, "升级失败,请重试!"},
        {WM_UPG_START_FAILED, "启动游戏失败,请重试!"},
    };
    for (const auto& step : steps) {
        if (step.msg == msg) {
            SetStep(step.stepId, FALSE);
            return TRUE;
        }
    }
    for (const auto& failure : failures) {
        if (failure.msg == msg) {
            // The box is modal, so the upgrade button comes back only after the user has closed
            // it.
            ShowMessage(failure.text);
            EnableUpgradeButton(TRUE);
            return TRUE;
        }
    }
    switch (msg) {
    case WM_UPG_NO_NEW_VERSION:
        m_progress.Restart();
        m_progressTotal.SetPos(0);
        // No step is current any more, so the repaint leaves no label red.
        m_nCurrentStep = 0;
        ::SetDlgItemTextA(m_hWnd, IDC_MESSAGE_LINE, "没有新版本,请退出");
        Invalidate(FALSE);
        ShowMessage("没有新版本,请退出!");
        EnableUpgradeButton(TRUE);
        return TRUE;
    case WM_UPG_GAME_STARTED:
        SetStep(IDC_STEP_START, TRUE);
        // Paints the last step at once, because OnCancel may sleep for its whole wait and then
        // closes the dialog without returning to the message loop in between.
        UpdateWindow();
        OnCancel();
        return TRUE;
    case WM_UPG_DONE:
        SetStep(IDC_STEP_START, TRUE);
        ShowMessage("升级完毕,请重新进入游戏!");
        EnableUpgradeButton(TRUE);
        // Must follow ShowMessage, whose box paints from these skins.
        ReleaseSkins();
        EndDialog(IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CDlgUpgrade::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // These two messages carry numbers and are taken first, since OnWorkerMessage sees only the
    // message id: here wParam is the total in KB, below the parameters are bytes received and
    // bytes in all.
    if (msg == WM_UPG_TOTAL_SIZE) {
        OnTotalSize(static_cast<int>(wParam));
        return 0;
    }
    if (msg == WM_UPG_PROGRESS) {
        OnDownloadProgress(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        return 0;
    }
    if (OnWorkerMessage(msg))
        return 0;
    return CSkinDialog::OnMessage(msg, wParam, lParam);
}
