// Cuts a received TCP byte stream into whole packages by the length word of
// their 9-byte header. Knows nothing of sockets: each call is given the
// receive function to use.
#pragma once

#include <cstdint>
#include <functional>

class CPackageFramer
{
public:
    enum : uint32_t
    {
        HEADER_SIZE = 9,
        // The largest package accepted. The lobby's packages stay far below
        // (a room's user list of a full room is some tens of kilobytes); a
        // larger length word is a broken or hostile stream and is refused
        // before anything is allocated.
        MAX_PACKAGE_SIZE = 1024 * 1024,
    };

    enum Result
    {
        INCOMPLETE,     // waiting for more bytes (also after an orderly close)
        COMPLETE,       // a whole package is ready: TakePackage
        RECEIVE_ERROR,  // the receive function failed; the partial package stays
        BAD_LENGTH,     // the header's length is below 9 or above the maximum; final
    };

    // Receives at most `size` bytes into `buffer`: the count, 0 when the
    // peer has closed, negative on error.
    using ReceiveFunction = std::function<int(uint8_t* buffer, int size)>;

    CPackageFramer() = default;
    CPackageFramer(const CPackageFramer&) = delete;
    CPackageFramer& operator=(const CPackageFramer&) = delete;
    ~CPackageFramer();

    // One step of the stream, for one readiness event: at most the missing
    // header bytes, then at most the missing body bytes. Completes at most
    // one package per call.
    Result Receive(const ReceiveFunction& receive);

    // After COMPLETE: the package's buffer (allocated with new[], header
    // included) and its total length; the caller owns it. The framer starts
    // over with the next package.
    uint8_t* TakePackage(uint32_t& length);

    // The result of the last receive call.
    int LastReceiveResult() const { return m_nLastReceive; }

private:
    uint32_t TotalLength() const;

    int m_nHeaderReceived = 0;
    int m_nBodyReceived = 0;
    int m_nLastReceive = 0;
    uint8_t m_header[HEADER_SIZE] = {};
    uint8_t m_headerArea[HEADER_SIZE] = {};
    uint8_t* m_pPackage = nullptr;
    bool m_bComplete = false;
    bool m_bBroken = false;
};
