// The worker side of the game download: fetch, check, install, report.
#include "download/DlgGameDownload.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "download/InstallerTrust.h"
#include "net/util/LobbyText.h"
#include "download/DownloadErrors.h"

namespace {

const DWORD kReadPiece = 1024;
const DWORD kInstallerPoll = 100;  // ms between two looks at the installer

// The status texts (resolving, connecting, redirected) are not shown.
void CALLBACK IgnoreStatus(HINTERNET, DWORD_PTR, DWORD, LPVOID, DWORD) {}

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
    for (HINTERNET* handle : {&m_hRequest, &m_hConnection, &m_hInternet}) {
        if (*handle)
            ::InternetCloseHandle(*handle);
        *handle = nullptr;
    }
    if (downloaded) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
        if (m_bAbort)
            DeleteLocalFile();
        else
            RunInstaller();
    }
    // On every way out, so that a failed download leaves the game free.
    SetTableViewBusy(FALSE);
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
    const char* name = std::strrchr(agent, '\\');
    m_hInternet = ::InternetOpenA(name ? name + 1 : agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!m_hInternet) {
        Fail(DOWNLOAD_SETUP_FAILED, ::GetLastError());
        return false;
    }
    if (::InternetSetStatusCallbackA(m_hInternet, IgnoreStatus) == INTERNET_INVALID_STATUS_CALLBACK) {
        Fail(DOWNLOAD_SETUP_FAILED, ::GetLastError());
        return false;
    }
    m_hConnection = ::InternetConnectA(m_hInternet, m_strServer.c_str(), m_nPort, nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, 0, reinterpret_cast<DWORD_PTR>(this));
    if (!m_hConnection) {
        Fail(DOWNLOAD_CONNECT_FAILED, ::GetLastError());
        return false;
    }
    const char* accept[] = {"*/*", nullptr};
    DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
    if (m_scheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    m_hRequest = ::HttpOpenRequestA(m_hConnection, "GET", m_strObject.c_str(), nullptr, nullptr, accept, flags,
                                    reinterpret_cast<DWORD_PTR>(this));
    if (!m_hRequest) {
        Fail(DOWNLOAD_CONNECT_FAILED, ::GetLastError());
        return false;
    }
    if (m_bAbort)
        return true;
    if (!SendRequest())
        return false;

    char lengthText[32] = {};
    DWORD size = sizeof(lengthText);
    unsigned long long contentLength = 0;
    const bool known = ::HttpQueryInfoA(m_hRequest, HTTP_QUERY_CONTENT_LENGTH, lengthText, &size, nullptr) &&
                       std::sscanf(lengthText, "%llu", &contentLength) == 1;
    if (known)
        m_nTotalSize = contentLength + 512;

    unsigned long long received = 0;
    int lastPercent = 0;
    std::vector<char> piece(kReadPiece);
    while (!m_bAbort) {
        DWORD read = 0;
        if (!::InternetReadFile(m_hRequest, piece.data(), kReadPiece, &read)) {
            Fail(DOWNLOAD_TRANSFER_FAILED, ::GetLastError());
            return false;
        }
        if (read == 0)
            break;
        DWORD written = 0;
        if (!::WriteFile(m_hFile, piece.data(), read, &written, nullptr) || written != read) {
            Fail(DOWNLOAD_TRANSFER_FAILED, ::GetLastError());
            return false;
        }
        received += read;
        if (known) {
            const int percent = static_cast<int>(received / (contentLength + 0.1) * 100);
            if (percent != lastPercent) {
                lastPercent = percent;
                m_nShownBytes = received;
                ::InvalidateRect(m_hWnd, &m_rcFrame, FALSE);
            }
        }
    }
    // A connection that ends before the announced length gives a cut
    // installer: it must not run.
    if (!m_bAbort && known && received < contentLength) {
        Fail(DOWNLOAD_TRANSFER_FAILED, ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

bool CDlgGameDownload::SendRequest()
{
    for (;;) {
        if (!::HttpSendRequestA(m_hRequest, nullptr, 0, nullptr, 0)) {
            Fail(DOWNLOAD_CONNECT_FAILED, ::GetLastError());
            return false;
        }
        char statusText[32] = {};
        DWORD size = sizeof(statusText);
        if (!::HttpQueryInfoA(m_hRequest, HTTP_QUERY_STATUS_CODE, statusText, &size, nullptr)) {
            Fail(DOWNLOAD_NO_STATUS, std::string());
            return false;
        }
        const int status = std::atoi(statusText);
        if (status == HTTP_STATUS_OK)
            return true;
        if (status != HTTP_STATUS_DENIED && status != HTTP_STATUS_PROXY_AUTH_REQ) {
            Fail(DOWNLOAD_HTTP_FAILED, static_cast<DWORD>(status));
            return false;
        }
        // The system's own dialog asks for the name and password.
        char drain[50];
        DWORD read = 0;
        while (::InternetReadFile(m_hRequest, drain, sizeof(drain), &read) && read)
            ;
        const DWORD answer = ::InternetErrorDlg(m_hWnd, m_hRequest, ERROR_INTERNET_INCORRECT_PASSWORD,
                                                FLAGS_ERROR_UI_FILTER_FOR_ERRORS | FLAGS_ERROR_UI_FLAGS_CHANGE_OPTIONS |
                                                    FLAGS_ERROR_UI_FLAGS_GENERATE_DATA,
                                                nullptr);
        if (answer != ERROR_INTERNET_FORCE_RETRY)
            return true;
    }
}

void CDlgGameDownload::RunInstaller()
{
    const std::wstring path = WideFromLobby(m_strLocalFile);
    // Held open without write sharing from the check until the process
    // runs, so the file that starts is the file that was checked.
    HANDLE pinned = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (pinned == INVALID_HANDLE_VALUE)
        return;  // nothing to run
    const LONG trust = CheckInstallerTrust(path, LobbyPublisher());
    if (trust != ERROR_SUCCESS) {
        ::CloseHandle(pinned);
        char code[16];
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
    m_strError = DownloadErrorText(static_cast<enDownloadError>(error), code);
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
