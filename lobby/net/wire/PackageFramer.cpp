/*
 * Assembles one package at a time across as many Receive calls as its bytes need, the counters
 * keeping the place between calls. The header is received first, then checked, then a buffer is
 * made and filled. No receive asks for bytes beyond the current package, so the next one stays in
 * the stream until TakePackage has reset the state.
 */
#include "net/wire/PackageFramer.h"

#include <algorithm>
#include <cstring>

#include "net/codec/ByteOrder.h"

uint32_t CPackageFramer::TotalLength() const
{
    return LoadLittleEndian32(m_header);
}

void CPackageFramer::GrowPackage()
{
    // A package of 150 KB gets buffers of 64, 128 and then 150 KB; the cap makes the last one
    // exactly the package's length.
    const uint32_t capacity = std::min(TotalLength(), m_nPackageCapacity * 2);
    std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
    std::memcpy(grown.get(), m_package.get(), HEADER_SIZE + m_nBodyReceived);
    m_package = std::move(grown);
    m_nPackageCapacity = capacity;
}

CPackageFramer::Result CPackageFramer::Receive(const ReceiveFunction& receive)
{
    if (m_bBroken)
        return BAD_LENGTH;
    if (m_bComplete)
        return COMPLETE;  // the last package was not taken yet

    if (m_nHeaderReceived < int(HEADER_SIZE)) {
        m_nLastReceive = receive(m_headerArea + m_nHeaderReceived, HEADER_SIZE - m_nHeaderReceived);
        if (m_nLastReceive < 0)
            return RECEIVE_ERROR;
        m_nHeaderReceived += m_nLastReceive;
        if (m_nHeaderReceived < int(HEADER_SIZE))
            return INCOMPLETE;

        std::memcpy(m_header, m_headerArea, HEADER_SIZE);
        const uint32_t length = TotalLength();
        if (length < HEADER_SIZE || length > MAX_PACKAGE_SIZE) {
            m_bBroken = true;  // the stream cannot be framed any more
            return BAD_LENGTH;
        }
        m_nPackageCapacity = std::min<uint32_t>(length, FIRST_BUFFER_SIZE);
        m_package.reset(new uint8_t[m_nPackageCapacity]);
        std::memcpy(m_package.get(), m_header, HEADER_SIZE);
    }

    const uint32_t bodyLength = TotalLength() - HEADER_SIZE;
    while (m_nBodyReceived < bodyLength) {
        // Growing first keeps the room above zero; a receive of no bytes would look like a closed
        // peer.
        if (HEADER_SIZE + m_nBodyReceived == m_nPackageCapacity)
            GrowPackage();
        const int room = int(m_nPackageCapacity - HEADER_SIZE - m_nBodyReceived);
        m_nLastReceive = receive(m_package.get() + HEADER_SIZE + m_nBodyReceived, room);
        if (m_nLastReceive < 0)
            return RECEIVE_ERROR;
        m_nBodyReceived += uint32_t(m_nLastReceive);
        // A receive that did not fill its room has drained what was there, so the rest waits for
        // the next event.
        if (m_nBodyReceived < bodyLength && m_nLastReceive < room)
            return INCOMPLETE;
    }
    m_bComplete = true;
    return COMPLETE;
}

uint8_t* CPackageFramer::TakePackage(uint32_t& length)
{
    if (!m_bComplete)
        return nullptr;
    length = TotalLength();
    m_bComplete = false;
    m_nHeaderReceived = 0;
    m_nBodyReceived = 0;
    m_nPackageCapacity = 0;
    return m_package.release();
}
