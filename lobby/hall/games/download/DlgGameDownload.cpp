/*
 * Runs the window side of a download: a modeless dialog for one local file, its progress bar and
 * the thread that fetches. Start enters the dialog in a map and creates the window; OnInitDialog
 * reads the address, opens the file and starts the thread. The thread passes byte counts through
 * atomics and its end through a posted message, on which OnDownloadDone joins it, informs the user
 * and destroys the window. Failures before the thread exists post the same message. OnDestroy
 * covers a window closed from outside.
 */
#include "download/DlgGameDownload.h"

#include <map>

#include "Application.h"
#include "DeviceContext.h"
#include "download/DownloadErrors.h"
#include "net/http/HttpAddress.h"
#include "net/util/FileUtil.h"
#include "net/util/LobbyText.h"
#include "net/util/PathUtil.h"
#include "net/util/UserMessage.h"
#include "res/GamesResource.h"
#include "ui/skin/UiResource.h"

namespace {

// The open dialogs by local file. User-interface thread only.
std::map<std::string, CDlgGameDownload*>& RunningDownloads()
{
    // The map does not own the dialogs. An entry has to go before its object does, or FindRunning
    // would hand out a dangling pointer.
    static std::map<std::string, CDlgGameDownload*> running;
    return running;
}

const COLORREF kStaticTextColour = RGB(255, 229, 187);

} // namespace

CDlgGameDownload::CDlgGameDownload() : CSkinDialog(IDD_GAME_DOWNLOAD, nullptr) {}

CDlgGameDownload::~CDlgGameDownload()
{
    // The wait comes first because the worker writes through m_hFile. The file can still be open
    // here when the thread could not be created.
    WaitForWorker();
    if (m_hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(m_hFile);
}

CDlgGameDownload* CDlgGameDownload::FindRunning(const std::string& localFile)
{
    const auto found = RunningDownloads().find(localFile);
    return found == RunningDownloads().end() ? nullptr : found->second;
}

void CDlgGameDownload::Start()
{
    if (CDlgGameDownload* running = FindRunning(m_strLocalFile)) {
        // Hiding and restoring brings the running dialog back into view.
        running->ShowWindow(SW_HIDE);
        running->ShowWindow(SW_RESTORE);
        // This object was not registered, so the running dialog's entry stays. Nothing of it may
        // be touched afterwards, hence the return.
        Dispose(this);
        return;
    }
    // Registered before Create, so a Start for the same file finds this dialog as soon as its
    // window exists.
    m_bRegistered = true;
    RunningDownloads()[m_strLocalFile] = this;
    if (!Create(nullptr)) {
        RunningDownloads().erase(m_strLocalFile);
        Dispose(this);
        return;
    }
    ShowWindow(SW_SHOW);
}

BOOL CDlgGameDownload::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    TakeSkinsFromMainWindow();
    m_btnCancel.SubclassDlgItem(IDCANCEL, m_hWnd);
    ApplyButtonSkin35(m_btnCancel);
    const HINSTANCE instance = CApplication::GetInstance();
    m_bmpFill.Attach(::LoadImageA(instance, MAKEINTRESOURCEA(IDB_DOWNLOAD_BAR_FILL), IMAGE_BITMAP, 0, 0, 0));
    m_bmpFrame.Attach(::LoadImageA(instance, MAKEINTRESOURCEA(IDB_DOWNLOAD_BAR_FRAME), IMAGE_BITMAP, 0, 0, 0));
    // Zeroed, so that without a fill picture the height and m_nFillWidth stay 0 and the bar is
    // empty.
    BITMAP fill = {};
    if (m_bmpFill.GetBitmap(&fill))
        m_nFillWidth = fill.bmWidth;

    // The control only marks the frame's place. Its screen rectangle is turned into client
    // coordinates, in which OnPaint draws, and the control is hidden.
    if (HWND place = GetDlgItem(IDC_DOWNLOAD_BAR_PLACE)) {
        ::GetWindowRect(place, &m_rcFrame);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&m_rcFrame), 2);
        ::ShowWindow(place, SW_HIDE);
    }
    // The fill sits inside the frame, as tall as its picture.
    m_rcFill = {m_rcFrame.left + 4, m_rcFrame.top + 5, m_rcFrame.left + 4, m_rcFrame.top + 5 + fill.bmHeight};

    // The handle is kept beside the pointer, because later calls test it with IsWindow before they
    // go through m_pTableView.
    if (m_pTableView)
        m_hTableView = m_pTableView->GetViewWindow();
    m_strTitle = m_hTableView ? "第一次运行游戏,正在下载..." : "正在下载游戏,请稍候...";
    SetWindowText(m_strTitle);
    m_nShownBytes = 0;

    if (!SplitUrl()) {
        m_strUrl = "http://" + m_strUrl;
        if (!SplitUrl()) {
            FailBeforeStart(std::string());
            return TRUE;
        }
    }
    const std::string folder = FolderOf(m_strLocalFile);
    if (!folder.empty() && !FileExists(folder))
        CreateDirectories(folder + "\\");
    // Others may read the file while it grows, but nobody else writes it.
    m_hFile = ::CreateFileW(WideFromLobby(m_strLocalFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        FailBeforeStart(DownloadErrorText(DOWNLOAD_OPEN_FAILED, std::to_string(::GetLastError())));
        return TRUE;
    }
    // Created suspended, so m_hThread is set before the worker takes its first step.
    m_hThread = ::CreateThread(nullptr, 0, WorkerEntry, this, CREATE_SUSPENDED, nullptr);
    if (!m_hThread) {
        FailBeforeStart(std::string());
        return TRUE;
    }
    ::ResumeThread(m_hThread);
    return TRUE;
}

void CDlgGameDownload::FailBeforeStart(const std::string& text)
{
    // Ends through the completion message, after the creator has entered
    // the dialog in the map.
    m_strError = text;
    PostMessage(WM_DOWNLOAD_DONE, 1, 0);
}

bool CDlgGameDownload::SplitUrl()
{
    // Installers come over the web only; the worker asks for the address
    // read here, written out again so that every reader reads it alike.
    stHttpAddress address;
    if (!ParseHttpAddress(m_strUrl, address))
        return false;
    m_strAddress = AddressText(address);
    return true;
}

void CDlgGameDownload::OnCancel()
{
    // The worker sees the flag at its next step, deletes the partial file
    // and reports; the dialog then ends without a message.
    m_bAbort = true;
    ::EnableWindow(GetDlgItem(IDCANCEL), FALSE);
}

LRESULT CDlgGameDownload::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_DOWNLOAD_DONE) {
        OnDownloadDone(wParam);
        return 0;
    }
    return CSkinDialog::OnMessage(msg, wParam, lParam);
}

void CDlgGameDownload::OnDownloadDone(WPARAM failed)
{
    // Only the first completion message counts; the flag is set before the message boxes below can
    // open.
    if (m_bFinished)
        return;
    m_bFinished = true;
    // Posting is the worker's last act, so this wait is short. After it m_strError has no other
    // writer and can be read.
    WaitForWorker();
    if (m_bAbort) {
        // Cancelled: nothing to say.
    } else if (failed) {
        if (!m_strError.empty())
            SkinMessageBox(m_strError, "提示", m_hWnd, MB_OK, 0);
    } else {
        ShowWindow(SW_HIDE);
        if (m_hTableView && ::IsWindow(m_hTableView)) {
            m_pTableView->SetDownloadEvent(FALSE);
            m_pTableView->SitAfterDownload(m_nTable, m_nSeat);
        } else {
            SkinMessageBoxId(m_nGameKind == 3 ? "安装完毕,请双击图标启动游戏。" : "下载完毕,请重新进入桌子",
                             IDS_PRODUCT_TITLE, nullptr, MB_OK, 0);
        }
    }
    // Clearing the flag keeps OnDestroy from erasing again, which could by then remove a newer
    // dialog's entry for the same file.
    if (m_bRegistered) {
        RunningDownloads().erase(m_strLocalFile);
        m_bRegistered = false;
    }
    DestroyWindow();  // the object goes with its window's last message
}

void CDlgGameDownload::OnDestroy()
{
    // A window closed from outside (the lobby ending) stops the worker first.
    m_bAbort = true;
    // The worker uses the window and this object's members, so both must stay until it ends. While
    // an installer runs, it looks at the abort flag about every 100 ms.
    WaitForWorker();
    if (m_bRegistered) {
        RunningDownloads().erase(m_strLocalFile);
        m_bRegistered = false;
    }
    CSkinDialog::OnDestroy();
}

// Can be called repeatedly: the first call closes the handle and sets it to null, so
// OnDownloadDone, OnDestroy and the destructor may follow one another.
void CDlgGameDownload::WaitForWorker()
{
    if (!m_hThread)
        return;
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
}

RECT CDlgGameDownload::FillRect() const
{
    RECT fill = m_rcFill;
    // The 0.1 keeps the divisor above 0. For 1000000 announced bytes the worker sets the total to
    // 1000512, so even a complete file gives a share of 0.9995, and a 200 pixel fill is drawn 199
    // wide. Without an announced length the shown bytes stay 0 and so does the width.
    const double share = static_cast<double>(m_nShownBytes) / (static_cast<double>(m_nTotalSize) + 0.1);
    fill.right = fill.left + static_cast<int>(share * m_nFillWidth);
    return fill;
}

void CDlgGameDownload::OnPaint()
{
    CPaintDC dc(m_hWnd);
    PaintSkin(dc);
    HDC source = ::CreateCompatibleDC(dc);
    // The DC's first bitmap is kept and selected again before DeleteDC, so that neither picture is
    // left selected in a DC that goes away.
    HGDIOBJ old = ::SelectObject(source, m_bmpFrame.GetSafeHandle());
    ::BitBlt(dc, m_rcFrame.left, m_rcFrame.top, m_rcFrame.right - m_rcFrame.left, m_rcFrame.bottom - m_rcFrame.top,
             source, 0, 0, SRCCOPY);
    const RECT fill = FillRect();
    ::SelectObject(source, m_bmpFill.GetSafeHandle());
    ::BitBlt(dc, fill.left, fill.top, fill.right - fill.left, fill.bottom - fill.top, source, 0, 0, SRCCOPY);
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

HBRUSH CDlgGameDownload::OnCtlColor(HDC dc, HWND control, UINT type)
{
    if (type != CTLCOLOR_STATIC)
        return CSkinDialog::OnCtlColor(dc, control, type);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kStaticTextColour);
    // The hollow brush paints nothing, so the skin stays visible behind the text. As a stock
    // object it needs no deletion.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}
