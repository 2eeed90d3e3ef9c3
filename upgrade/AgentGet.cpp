#include "AgentGet.h"

#include <algorithm>
#include <vector>

#include "AgentRequest.h"
#include "DownloadBounds.h"
#include "StallWatch.h"
#include "SystemProxy.h"

namespace {

constexpr DWORD kReadPiece = 65536;

// The library's own wait, which ends at the stall time, ended: that is the
// stall, whichever clock saw it first. Wine's WinHTTP gives the socket's
// WSAETIMEDOUT for its ERROR_WINHTTP_TIMEOUT.
DWORD AsStall(DWORD error)
{
    return error == WSAETIMEDOUT ? ERROR_WINHTTP_TIMEOUT : error;
}

// The thread's last error of a failed library call.
DWORD LibraryError()
{
    const DWORD error = GetLastError();
    return error ? AsStall(error) : ERROR_WINHTTP_CONNECTION_ERROR;
}

// The body into the caller's sink, never more than allowed; the outcome's
// error says why it stopped short of a whole body.
void ReadBody(CAgentRequest& request, CStallWatch& watch, const stAgentGet& get, stAgentGetOutcome& outcome)
{
    std::uint64_t announced = 0;
    const bool hasLength = request.ContentLength(announced);
    outcome.allowed = DownloadAllowance(hasLength, announced, get.queriedLength, get.mostBytes);
    if (outcome.allowed > get.mostBytes) {
        outcome.error = ERROR_FILE_TOO_LARGE;  // refused before a byte is taken
        return;
    }
    // What the progress reports count up to: a length the answer announced.
    const ULONG total = hasLength ? static_cast<ULONG>(announced) : 0;
    // The pieces go to the sink whole, as few writes and progress reports
    // as before; what has come counts as a sign of life at once.
    std::vector<char> piece(kReadPiece);
    DWORD filled = 0;
    std::uint64_t kept = 0;
    const auto keepPiece = [&] {
        bool whole = false;
        DWORD keepError = ERROR_SUCCESS;
        if (!watch.WhileWaited([&] {
                whole = get.keep(piece.data(), filled);
                keepError = GetLastError();
                if (whole && get.progress)
                    get.progress->OnProgress(static_cast<ULONG>(kept + filled), total, BINDSTATUS_DOWNLOADINGDATA,
                                             nullptr);
            }))
            return false;  // the caller has gone on
        if (!whole) {
            outcome.error = keepError ? keepError : ERROR_WRITE_FAULT;
            return false;
        }
        kept += filled;
        filled = 0;
        return true;
    };
    for (;;) {
        // Only what has come is read: a read of more would wait for it, and
        // a slow server that keeps sending would look stalled.
        DWORD available = 0;
        if (!request.WaitForData(available)) {
            outcome.error = LibraryError();
            return;
        }
        if (available == 0)
            break;
        // One byte more than allowed tells a body that is too long.
        const DWORD wanted = static_cast<DWORD>(
            std::min<std::uint64_t>({piece.size() - filled, available, outcome.allowed - outcome.received + 1}));
        DWORD read = 0;
        if (!request.ReadPiece(piece.data() + filled, wanted, read)) {
            outcome.error = LibraryError();
            return;
        }
        if (read == 0)
            break;
        if (outcome.received + read > outcome.allowed) {
            outcome.error = ERROR_FILE_TOO_LARGE;
            return;
        }
        outcome.received += read;
        filled += read;
        if (!watch.Alive())
            return;  // given up: the request closes with its connection now
        if (filled == piece.size() && !keepPiece())
            return;
    }
    if (filled && !keepPiece())
        return;
    if (hasLength && outcome.received != announced)
        outcome.error = ERROR_HANDLE_EOF;  // the body ended short of its length
}

} // namespace

stSchemeSessions OpenAgentSessions()
{
    stSchemeSessions sessions;
    // A system that cannot find its proxy itself refuses the automatic type.
    stWinHttpAccess automatic;
    if (AutomaticProxyAccess(automatic)) {
        sessions.plain = sessions.secure = OpenWinHttpSession(automatic);
        if (sessions)
            return sessions;
    }
    const stUserProxyAccess user = UserProxyAccess();
    sessions.plain = OpenWinHttpSession(user.plain);
    const bool alike = user.secure.type == user.plain.type && user.secure.proxy == user.plain.proxy &&
                       user.secure.bypass == user.plain.bypass;
    sessions.secure = alike ? sessions.plain : OpenWinHttpSession(user.secure);
    return sessions;
}

stAgentGetOutcome GetWithinBounds(const stSchemeSessions& sessions, const stAgentGet& get)
{
    stAgentGetOutcome outcome;  // the thread writes it only while this call waits
    if (!sessions) {
        outcome.sendError = ERROR_INVALID_HANDLE;
        return outcome;
    }
    const bool ended = RunWatched(
        [sessions, get, &outcome](CStallWatch& watch) {
            // Each address is judged only while the caller still waits.
            const AddressFilter accept = [&watch, &get](const stHttpAddress& address) {
                bool accepted = false;
                watch.WhileWaited([&] { accepted = get.accept(address); });
                return accepted;
            };
            stAgentGetOutcome local;
            CAgentRequest request(sessions, accept, watch);
            local.asked = request.Open(get.url);
            local.sendError = AsStall(request.SendError());
            if (local.asked == RequestResult::kAnswered)
                local.status = request.StatusCode();
            // The head has come: a stall from here on is the body's.
            if (!watch.WhileWaited([&] { outcome = local; }))
                return;
            if (local.asked == RequestResult::kAnswered && local.status == HTTP_STATUS_OK)
                ReadBody(request, watch, get, local);
            // The caller hears the outcome before the request is closed,
            // which it does not wait for.
            watch.WhileWaited([&] { outcome = local; });
            watch.Ended();
        },
        g_DownloadBounds.stallMs);
    if (!ended) {
        if (outcome.asked != RequestResult::kAnswered) {
            outcome.asked = RequestResult::kUnreachable;
            outcome.sendError = ERROR_WINHTTP_TIMEOUT;
        } else {
            outcome.error = ERROR_WINHTTP_TIMEOUT;
        }
    }
    return outcome;
}
