#include "SizeQuery.h"

#include "DownloadBounds.h"
#include "StallWatch.h"
#include "WinHttpGet.h"

CSizeQuery::CSizeQuery() : m_session(OpenWinHttpSession(stWinHttpAccess())) {}

CSizeQuery::~CSizeQuery() = default;

RequestResult CSizeQuery::ContentLength(const std::string& url, const AddressFilter& accept, std::uint64_t& length)
{
    length = 0;
    if (!m_session)
        return RequestResult::kUnreachable;
    // The query runs on a thread of its own that reaches this call's filter
    // and results only while the call waits (StallWatch.h); a server that
    // sends nothing for the stall time counts as unreachable.
    RequestResult result = RequestResult::kUnreachable;
    std::uint64_t found = 0;
    const std::shared_ptr<void> session = m_session;
    const bool ended = RunWatched(
        [session, url, accept, &result, &found](CStallWatch& watch) {
            const AddressFilter judged = [&watch, &accept](const stHttpAddress& address) {
                bool accepted = false;
                watch.WhileWaited([&] { accepted = accept(address); });
                return accepted;
            };
            std::uint64_t announced = 0;
            const RequestResult asked =
                FollowRedirects(url, judged, [&](const std::string& from, const stHttpAddress& address) {
                    stHop hop;
                    // Closed with its body unread when the hop is done.
                    stWinHttpAnswer answer(watch);
                    hop.answered = SendGet(session.get(), address, answer);
                    hop.redirect = hop.answered && IsRedirectStatus(AnswerStatus(answer.request.get()));
                    if (hop.redirect)
                        hop.target = AnswerRedirectTarget(answer.request.get(), from);
                    else if (hop.answered && !AnswerContentLength(answer.request.get(), announced))
                        announced = 0;
                    return hop;
                });
            watch.WhileWaited([&] {
                result = asked;
                found = announced;
            });
        },
        g_DownloadBounds.stallMs);
    if (!ended)
        return RequestResult::kUnreachable;
    length = found;
    return result;
}
