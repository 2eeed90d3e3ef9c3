// The worker side of the game download: fetch, check, install, report.
#include "download/DlgGameDownload.h"

#include <cstdio>
#include <cstring>

#include "download/InstallerTrust.h"
#include "net/http/StreamDownload.h"
#include "net/util/LobbyText.h"
#include "download/DownloadErrors.h"

namespace {

const DWORD kInstallerPoll = 100;  // ms between two looks at the installer

} // namespace

DWORD WINAPI CDlgGameDownload::WorkerEntry(void* self)
{
    static_cast<CDlgGameDownload*>(self)->RunWorker();
    return 0;
}

void CDlgGameDownload::RunWorker()
{
    SetTableViewBusy(TRUE);
    const bool downloaded = Download();
    // After a complete download the file is still open for writing. It must be closed before
    // RunInstaller, whose own open shares reading only and would be refused while a writer holds
    // the file.
    if (downloaded) {
        ::CloseHandle(m_hFile);
        // Marks the handle as gone, so that neither Fail nor the destructor closes it a second
        // time.
        m_hFile = INVALID_HANDLE_VALUE;
        if (m_bAbort)
            DeleteLocalFile();
        else
            RunInstaller();
    }
    // On every way out, so that a failed download leaves the game free.
    SetTableViewBusy(FALSE);
    // Posted, not sent: the dialog thread may already sit in WaitForWorker, and a sent message
    // would leave both threads waiting for each other. It stays last, as the dialog ends itself on
    // it.
    PostMessage(WM_DOWNLOAD_DONE, m_strError.empty() ? 0 : 1, 0);
}

void CDlgGameDownload::SetTableViewBusy(BOOL busy)
{
    if (m_hTableView && ::IsWindow(m_hTableView))
        m_pTableView->SetDownloadEvent(busy);
}

bool CDlgGameDownload::Download()
{
    char agent[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, agent, MAX_PATH);
    // The agent is the program's bare file name: "C:\Lobby\Hall.exe" gives "Hall.exe". A path
    // without a backslash is used whole.
    const char* name = std::strrchr(agent, '\\');
    stStreamDownload download;
    download.url = m_strAddress;
    download.agent = name ? name + 1 : agent;
    download.owner = m_hWnd;
    // Handed over by address, so a cancel during the transfer can still be noticed.
    download.abort = &m_bAbort;
    unsigned long long contentLength = 0;
    bool known = false;
    // Both callbacks capture locals of this function by reference, so they may run only until
    // StreamDownload returns.
    download.started = [&](unsigned long long length, bool announced) {
        contentLength = length;
        known = announced;
        if (known)
            m_nTotalSize = contentLength + 512;
    };
    unsigned long long received = 0;
    int lastPercent = 0;
    download.write = [&](const char* bytes, unsigned long size) {
        DWORD written = 0;
        // A short write counts as a failure too, since the installer on disk would be incomplete.
        if (!::WriteFile(m_hFile, bytes, size, &written, nullptr) || written != size)
            return false;
        received += size;
        if (known) {
            // Repaints only when the whole percent changes, not for each block: of 1000000 bytes,
            // 10000 still give 0 and 10001 give 1. The 0.1 avoids a division by zero for an
            // announced length of 0.
            const int percent = static_cast<int>(received / (contentLength + 0.1) * 100);
            if (percent != lastPercent) {
                lastPercent = percent;
                m_nShownBytes = received;
                ::InvalidateRect(m_hWnd, &m_rcFrame, FALSE);
            }
        }
        return true;
    };
    const stStreamResult result = StreamDownload(download);
    switch (result.failure) {
    case StreamFailure::kNone:
        return true;  // also when stopped by the user: the caller deletes the file
    case StreamFailure::kSetup:
        Fail(DOWNLOAD_SETUP_FAILED, result.code);
        return false;
    case StreamFailure::kConnect:
        Fail(DOWNLOAD_CONNECT_FAILED, result.code);
        return false;
    case StreamFailure::kNoStatus:
        Fail(DOWNLOAD_NO_STATUS, std::string());
        return false;
    case StreamFailure::kHttpStatus:
        Fail(DOWNLOAD_HTTP_FAILED, result.code);
        return false;
    case StreamFailure::kTransfer:
    case StreamFailure::kWrite:
        Fail(DOWNLOAD_TRANSFER_FAILED, result.code);
        return false;
    }
    return false;
}

// Checks the downloaded file, starts it and waits for it within a limit. The dialog is hidden with
// ShowWindowAsync, because its thread may itself be waiting for this one to end.
void CDlgGameDownload::RunInstaller()
{
    const std::wstring path = WideFromLobby(m_strLocalFile);
    // Held open without write sharing from the check until the process
    // runs, so the file that starts is the file that was checked.
    HANDLE pinned = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pinned == INVALID_HANDLE_VALUE)
        return;  // nothing to run
    const LONG trust = CheckInstallerTrust(path, LobbyPublisher());
    // On a refusal the pinned handle is closed before Fail, which deletes the file; the handle
    // does not share deletion and would block that.
    if (trust != ERROR_SUCCESS) {
        ::CloseHandle(pinned);
        char code[16];
        // The cast prints a negative result as plain hex: -2146762496 becomes 0x800B0100. With its
        // terminator that takes 11 of the 16 bytes.
        std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(trust));
        Fail(DOWNLOAD_TRANSFER_FAILED, code);
        return;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION process = {};
    const BOOL started =
        ::CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process);
    ::CloseHandle(pinned);
    if (!started)
        return;
    ::CloseHandle(process.hThread);
    // Counts the sleeps, not real time: with the default limit of 200000 and steps of 100 the loop
    // makes at most 2001 rounds. Reaching the limit or an abort ends only the waiting; the
    // installer keeps running.
    DWORD waited = 0;
    DWORD exitCode = STILL_ACTIVE;
    while (::GetExitCodeProcess(process.hProcess, &exitCode) && exitCode == STILL_ACTIVE &&
           waited <= m_dwInstallerWait && !m_bAbort) {
        ::Sleep(kInstallerPoll);
        waited += kInstallerPoll;
    }
    ::CloseHandle(process.hProcess);
    ::Sleep(kInstallerPoll);
    ::DeleteFileW(path.c_str());  // fails while an installer that outlived the wait still runs
    ::ShowWindowAsync(m_hWnd, SW_HIDE);
}

void CDlgGameDownload::Fail(int error, DWORD code)
{
    Fail(error, std::to_string(code));
}

void CDlgGameDownload::Fail(int error, const std::string& code)
{
    // The text decides the wParam that RunWorker posts, so it has to be set before this returns.
    m_strError = DownloadErrorText(static_cast<enDownloadError>(error), code);
    // Closed before the deletion, which an open handle without delete sharing would block. After a
    // refused installer the handle is already gone and this is skipped.
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    DeleteLocalFile();
}

void CDlgGameDownload::DeleteLocalFile()
{
    ::DeleteFileW(WideFromLobby(m_strLocalFile).c_str());
}
