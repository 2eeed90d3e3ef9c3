// Expected package bodies, built field by field the way the wire has them:
// little-endian int32, strings as a 16-bit count and the bytes.
#pragma once

#include <cstdint>
#include <string>

#include "net/wire/Package.h"

class CExpectedBody
{
public:
    CExpectedBody& Int(int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes += static_cast<char>((static_cast<uint32_t>(value) >> shift) & 0xFF);
        return *this;
    }
    CExpectedBody& String(const std::string& text)
    {
        m_bytes += static_cast<char>(text.size() & 0xFF);
        m_bytes += static_cast<char>(text.size() >> 8);
        m_bytes += text;
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// The bytes a package holds after its 9-byte header.
inline std::string BodyOf(const CPackage& package)
{
    return std::string(reinterpret_cast<const char*>(package.GetBuffer()) + CPackage::HEADER_SIZE,
                       package.GetLength() - CPackage::HEADER_SIZE);
}
