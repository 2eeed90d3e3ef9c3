// MD5 digests (RFC 1321) and their lower-case hex text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CMd5
{
public:
    enum { DIGEST_SIZE = 16 };

    CMd5();
    virtual ~CMd5() = default;

    void Update(const void* data, size_t count);
    // Finishes the digest; the context starts over afterwards.
    void Final(uint8_t digest[DIGEST_SIZE]);

private:
    void Reset();
    void Transform(const uint8_t block[64]);

    uint8_t m_buffer[64];
    uint32_t m_count[2];  // bit count, low word first
    uint32_t m_state[4];
};

// The digest of the bytes as 32 lower-case hex digits.
std::string Md5Hex(const void* data, size_t count);

// Md5Hex of a zero-terminated text of at most 255 bytes. A null text or a
// longer one is refused: false, and the digest is left empty.
bool Md5HexOfString(const char* text, std::string& hex);
