// A built package as the room receives it: its bytes, optionally cut short,
// with the header announcing the shorter length.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "net/wire/Package.h"

class ArrivedPackage
{
public:
    explicit ArrivedPackage(const CPackage& built, uint32_t cutBytes = 0)
        : m_bytes(built.GetBuffer(), built.GetBuffer() + built.GetLength() - cutBytes)
    {
        const auto length = static_cast<uint32_t>(m_bytes.size());
        std::memcpy(m_bytes.data(), &length, sizeof length);
        m_package = std::make_unique<CPackage>(m_bytes.data());
    }
    CPackage& operator*() { return *m_package; }

private:
    std::vector<uint8_t> m_bytes;
    std::unique_ptr<CPackage> m_package;
};
