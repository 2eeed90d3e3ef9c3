// Cuts a received TCP byte stream into whole packages by the length word of
// their 9-byte header. Knows nothing of sockets: each call is given the
// receive function to use.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CPackageFramer
{
public:
    enum : uint32_t
    {
        HEADER_SIZE = 9,
        // The largest package accepted. The largest the lobby gets is a
        // room's user list on entering: one record of about 100 bytes per
        // user, 2 MB for a room of 20,000. This takes 65,536 users at 1 KB a
        // record (names of up to 254 bytes and two short texts); a larger
        // length word is a broken or hostile stream and is refused.
        MAX_PACKAGE_SIZE = 64 * 1024 * 1024,
        // A package's buffer starts at most this large and doubles as its
        // bytes arrive, so a header that announces much and sends little
        // costs little.
        FIRST_BUFFER_SIZE = 64 * 1024,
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

    // One step of the stream, for one readiness event: at most the missing
    // header bytes, then the missing body bytes, receiving again only while
    // a receive filled the whole room it was given (the buffer grows
    // between). Completes at most one package per call.
    Result Receive(const ReceiveFunction& receive);

    // After COMPLETE: the package's buffer (allocated with new[], header
    // included, exactly its total length) and that length; the caller owns
    // it. The framer starts over with the next package.
    uint8_t* TakePackage(uint32_t& length);

    // The result of the last receive call.
    int LastReceiveResult() const { return m_nLastReceive; }

private:
    uint32_t TotalLength() const;
    // Doubles the package buffer, up to the total length, keeping what arrived.
    void GrowPackage();

    int m_nHeaderReceived = 0;
    uint32_t m_nBodyReceived = 0;
    int m_nLastReceive = 0;
    uint8_t m_header[HEADER_SIZE] = {};
    uint8_t m_headerArea[HEADER_SIZE] = {};
    std::unique_ptr<uint8_t[]> m_package;
    uint32_t m_nPackageCapacity = 0;  // bytes of m_package, header included
    bool m_bComplete = false;
    bool m_bBroken = false;
};
