#include "net/wire/PackageFramer.h"

#include <cstring>

#include "net/codec/ByteOrder.h"

CPackageFramer::~CPackageFramer()
{
    delete[] m_pPackage;
}

uint32_t CPackageFramer::TotalLength() const
{
    return LoadLittleEndian32(m_header);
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
        m_pPackage = new uint8_t[length];
        std::memcpy(m_pPackage, m_header, HEADER_SIZE);
    }

    const int bodyLength = int(TotalLength() - HEADER_SIZE);
    if (m_nBodyReceived < bodyLength) {
        m_nLastReceive = receive(m_pPackage + HEADER_SIZE + m_nBodyReceived, bodyLength - m_nBodyReceived);
        if (m_nLastReceive < 0)
            return RECEIVE_ERROR;
        m_nBodyReceived += m_nLastReceive;
        if (m_nBodyReceived < bodyLength)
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
    uint8_t* package = m_pPackage;
    m_pPackage = nullptr;
    m_bComplete = false;
    m_nHeaderReceived = 0;
    m_nBodyReceived = 0;
    return package;
}
