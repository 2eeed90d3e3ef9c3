#include "AgentRequest.h"

#include <cstdlib>
#include <vector>

#include "gate/FolderGate.h"
#include "net/http/WinInetRedirect.h"
#include "net/util/LobbyText.h"

namespace {

// Fresh from the server, nothing kept, redirects left to us.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_NO_AUTO_REDIRECT;
constexpr DWORD kReadBlock = 65536;

} // namespace

CAgentRequest::CAgentRequest(HINTERNET session, AddressFilter accept) : m_session(session), m_accept(std::move(accept))
{
}

CAgentRequest::~CAgentRequest() { Close(); }

void CAgentRequest::Close()
{
    if (m_request)
        InternetCloseHandle(m_request);
    if (m_connection)
        InternetCloseHandle(m_connection);
    m_request = m_connection = nullptr;
}

bool CAgentRequest::Send(const stHttpAddress& address)
{
    Close();
    const std::wstring host = WideFromLobby(ConnectHost(address));
    m_connection = InternetConnectW(m_session, host.c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    if (m_connection)
        m_request = HttpOpenRequestW(m_connection, L"GET", WideFromLobby(address.target).c_str(), nullptr, nullptr,
                                     nullptr, kRequestFlags | (address.secure ? INTERNET_FLAG_SECURE : 0), 0);
    if (m_request && HttpSendRequestW(m_request, nullptr, 0, nullptr, 0))
        return true;
    m_sendError = GetLastError();
    return false;
}

CAgentRequest::Result CAgentRequest::Open(const std::string& url)
{
    Close();
    const Result result = FollowRedirects(url, m_accept, [this](const std::string& from, const stHttpAddress& address) {
        stHop hop;
        hop.answered = Send(address);
        hop.redirect = hop.answered && IsRedirectStatus(StatusCode());
        if (hop.redirect)
            hop.target = WinInetRedirectTarget(m_request, from);
        return hop;
    });
    if (result != Result::kAnswered)
        Close();
    return result;
}

DWORD CAgentRequest::StatusCode() const
{
    DWORD status = 0, size = sizeof(status);
    if (!m_request ||
        !HttpQueryInfoW(m_request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return 0;
    return status;
}

int CAgentRequest::ContentLength() const
{
    char text[32] = {};
    DWORD size = sizeof(text) - 1;
    if (!m_request || !HttpQueryInfoA(m_request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr))
        return 0;
    return std::atoi(text);
}

bool CAgentRequest::ReadBody(std::string& body, size_t limit)
{
    body.clear();
    if (!m_request)
        return false;
    std::vector<char> block(kReadBlock);
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(m_request, block.data(), kReadBlock, &read))
            return false;
        if (read == 0)
            break;
        if (body.size() + read > limit) {
            SetLastError(ERROR_FILE_TOO_LARGE);
            return false;
        }
        body.append(block.data(), read);
    }
    const int announced = ContentLength();
    if (announced <= 0 || body.size() == static_cast<size_t>(announced))
        return true;
    SetLastError(ERROR_HANDLE_EOF);
    return false;
}

bool CAgentRequest::SaveBody(const std::wstring& path, IBindStatusCallback* progress)
{
    if (!m_request)
        return false;
    const CFolderGate gate = CFolderGate::OverFolderOf(path);
    HANDLE file = gate.Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE)
        return false;  // the gate's error stays the thread's
    const int announced = ContentLength();
    const ULONG total = announced > 0 ? static_cast<ULONG>(announced) : 0;
    std::vector<char> block(kReadBlock);
    ULONG received = 0;
    DWORD error = ERROR_SUCCESS;
    for (;;) {
        DWORD read = 0, written = 0;
        if (!InternetReadFile(m_request, block.data(), kReadBlock, &read)) {
            error = GetLastError();
            break;
        }
        if (read == 0)
            break;
        if (!WriteFile(file, block.data(), read, &written, nullptr) || written != read) {
            error = written != read && GetLastError() == ERROR_SUCCESS ? ERROR_WRITE_FAULT : GetLastError();
            break;
        }
        received += read;
        if (progress)
            progress->OnProgress(received, total, BINDSTATUS_DOWNLOADINGDATA, nullptr);
    }
    if (!CloseHandle(file) && error == ERROR_SUCCESS)
        error = GetLastError();
    if (error == ERROR_SUCCESS && total != 0 && received != total)
        error = ERROR_HANDLE_EOF;  // the body ended short of its Content-Length
    if (error == ERROR_SUCCESS)
        return true;
    gate.Delete(path);
    SetLastError(error);
    return false;
}
