/*
 * Holds one WinHTTP answer across calls: Open goes through the hops and leaves the final answer in
 * m_answer, from which the status, the length and the body are then read. A failed body call
 * leaves its reason in the thread's last error.
 */
#include "AgentRequest.h"

CAgentRequest::CAgentRequest(stSchemeSessions sessions, AddressFilter accept, CStallWatch& watch)
    : m_sessions(std::move(sessions)), m_accept(std::move(accept)), m_answer(watch)
{
}

CAgentRequest::Result CAgentRequest::Open(const std::string& url)
{
    m_answer.Close();
    const Result result = FollowRedirects(url, m_accept, [this](const std::string& from, const stHttpAddress& address) {
        stHop hop;
        hop.answered = SendGet(m_sessions.For(address), address, m_answer);
        // Taken at once, before a later call can replace the thread's last error.
        if (!hop.answered)
            m_sendError = GetLastError();
        hop.redirect = hop.answered && IsRedirectStatus(StatusCode());
        if (hop.redirect)
            hop.target = AnswerRedirectTarget(m_answer.request.get(), from);
        return hop;
    });
    // After a refused redirect m_answer may still hold the redirect's own answer, which must not
    // be read as the result.
    if (result != Result::kAnswered)
        m_answer.Close();
    return result;
}

DWORD CAgentRequest::StatusCode() const { return AnswerStatus(m_answer.request.get()); }

bool CAgentRequest::ContentLength(std::uint64_t& length) const
{
    return AnswerContentLength(m_answer.request.get(), length);
}

bool CAgentRequest::WaitForData(DWORD& available)
{
    available = 0;
    if (!m_answer.request) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return WinHttpQueryDataAvailable(m_answer.request.get(), &available) != FALSE;
}

bool CAgentRequest::ReadPiece(void* buffer, DWORD size, DWORD& read)
{
    read = 0;
    if (!m_answer.request) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    return WinHttpReadData(m_answer.request.get(), buffer, size, &read) != FALSE;
}
