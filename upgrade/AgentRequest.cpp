#include "AgentRequest.h"

#include "DownloadBounds.h"
#include "net/http/WinInetRedirect.h"
#include "net/util/LobbyText.h"

namespace {

// Fresh from the server, nothing kept, redirects left to us.
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_CACHE_WRITE |
                                INTERNET_FLAG_NO_AUTO_REDIRECT;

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

bool CAgentRequest::ContentLength(std::uint64_t& length) const
{
    char text[32] = {};
    DWORD size = sizeof(text) - 1;
    return m_request && HttpQueryInfoA(m_request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr) &&
           ReadContentLength(std::string(text, size), length);
}

bool CAgentRequest::WaitForData(DWORD& available)
{
    available = 0;
    if (!m_request) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return InternetQueryDataAvailable(m_request, &available, 0, 0) != FALSE;
}

bool CAgentRequest::ReadPiece(void* buffer, DWORD size, DWORD& read)
{
    read = 0;
    if (!m_request) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return InternetReadFile(m_request, buffer, size, &read) != FALSE;
}
