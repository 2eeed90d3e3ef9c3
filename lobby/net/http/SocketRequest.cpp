// The exchange runs on a thread of its own. Its socket does not block: the
// connection and every read wait in select for at most what is left of the
// time, so the thread ends by the deadline by itself. The name lookup has
// its own bound (NameLookup.h); the caller stops waiting at the deadline in
// any case.
#include "net/http/SocketRequest.h"

#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "net/http/GateBounds.h"
#include "net/http/GateThread.h"
#include "net/http/NameLookup.h"
#include "net/http/StepBound.h"
#include "net/wire/SocketOwner.h"
#include "net/wire/WinsockUse.h"

namespace {

constexpr int kReceivePiece = 4096;

struct stExchange
{
    stSocketRequest request;
    ULONGLONG deadline = 0;
    std::atomic<bool> givenUp{false};
    BoundedOutcome outcome = BoundedOutcome::kNoConnection;
    std::string answer;

    // What is left of the time for one select; false when none is.
    bool Remaining(timeval& left) const
    {
        const ULONGLONG now = ::GetTickCount64();
        if (givenUp || now >= deadline)
            return false;
        const ULONGLONG ms = deadline - now;
        left.tv_sec = static_cast<long>(ms / 1000);
        left.tv_usec = static_cast<long>(ms % 1000 * 1000);
        return true;
    }
};

enum class Readiness { kReady, kOutOfTime, kFailed };

// Waits until the socket can be written (connected) or read.
Readiness WaitFor(SOCKET socket, bool write, const stExchange& exchange)
{
    for (;;) {
        timeval left = {};
        if (!exchange.Remaining(left))
            return Readiness::kOutOfTime;
        fd_set ready, failed;
        FD_ZERO(&ready);
        FD_ZERO(&failed);
        FD_SET(socket, &ready);
        FD_SET(socket, &failed);
        const int count = ::select(0, write ? nullptr : &ready, write ? &ready : nullptr, &failed, &left);
        if (count == SOCKET_ERROR || FD_ISSET(socket, &failed))
            return Readiness::kFailed;
        if (count > 0)
            return Readiness::kReady;
    }
}

BoundedOutcome Exchange(stExchange& exchange)
{
    CWinsockUse winsock;
    if (!winsock.Started())
        return BoundedOutcome::kNoConnection;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(exchange.request.port);
    if (!ResolveHost(exchange.request.host.c_str(), address.sin_addr))
        return BoundedOutcome::kNoConnection;
    timeval left = {};
    if (!exchange.Remaining(left))
        return BoundedOutcome::kOutOfTime;

    CSocketOwner socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    u_long nonBlocking = 1;
    if (socket.Get() == INVALID_SOCKET || ::ioctlsocket(socket.Get(), FIONBIO, &nonBlocking) != 0)
        return BoundedOutcome::kNoConnection;
    if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR &&
        ::WSAGetLastError() != WSAEWOULDBLOCK)
        return BoundedOutcome::kNoConnection;
    switch (WaitFor(socket.Get(), true, exchange)) {
    case Readiness::kOutOfTime:
        return BoundedOutcome::kOutOfTime;
    case Readiness::kFailed:
        return BoundedOutcome::kNoConnection;
    case Readiness::kReady:
        break;
    }

    const std::string& bytes = exchange.request.bytes;
    for (std::size_t sent = 0; sent < bytes.size();) {
        const int count = ::send(socket.Get(), bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
            continue;
        }
        if (count == 0 || ::WSAGetLastError() != WSAEWOULDBLOCK)
            return BoundedOutcome::kNotSent;
        const Readiness ready = WaitFor(socket.Get(), true, exchange);
        if (ready != Readiness::kReady)
            return ready == Readiness::kOutOfTime ? BoundedOutcome::kOutOfTime : BoundedOutcome::kNotSent;
    }

    // Until the server closes the connection, or breaks it: the caller's
    // length check then finds the answer cut short. One byte more than
    // allowed tells an answer that is too long.
    std::string& answer = exchange.answer;
    const std::size_t most = exchange.request.maxBytes;
    char piece[kReceivePiece];
    for (;;) {
        const int wanted = static_cast<int>(std::min<std::size_t>(sizeof piece, most + 1 - answer.size()));
        const int count = ::recv(socket.Get(), piece, wanted, 0);
        if (count == 0)
            return BoundedOutcome::kAnswered;
        if (count > 0) {
            answer.append(piece, static_cast<std::size_t>(count));
            if (answer.size() > most)
                return BoundedOutcome::kBadAnswer;
            continue;
        }
        if (::WSAGetLastError() != WSAEWOULDBLOCK)
            return BoundedOutcome::kAnswered;
        const Readiness ready = WaitFor(socket.Get(), false, exchange);
        if (ready == Readiness::kOutOfTime)
            return BoundedOutcome::kOutOfTime;
        if (ready == Readiness::kFailed)
            return BoundedOutcome::kAnswered;
    }
}

} // namespace

BoundedOutcome AskOverSocket(const stSocketRequest& request, std::string& answer)
{
    answer.clear();
    auto exchange = std::make_shared<stExchange>();
    exchange->request = request;
    // A request of a step ends with the step, as the step's downloads do.
    const unsigned long long allowed = RequestAllowedMs();
    if (allowed == 0)
        return BoundedOutcome::kOutOfTime;
    exchange->deadline = ::GetTickCount64() + allowed;
    const bool finished = RunUntilDeadline([exchange] { exchange->outcome = Exchange(*exchange); },
                                           exchange->deadline, [exchange] { exchange->givenUp = true; });
    if (!finished)
        return BoundedOutcome::kOutOfTime;
    if (exchange->outcome == BoundedOutcome::kAnswered)
        answer = std::move(exchange->answer);
    return exchange->outcome;
}
