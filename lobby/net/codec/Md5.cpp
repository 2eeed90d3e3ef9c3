/*
 * Computes MD5 digests over data that may arrive in pieces of any size. Update counts the bits,
 * runs each full 64-byte block through Transform and keeps the remainder in m_buffer for the next
 * call. Final pads through that same Update, writes out the state and resets the object, so it can
 * take a new message at once. The hex functions wrap this sequence for data held in one piece.
 */
#include "net/codec/Md5.h"

#include <cstring>

#include "net/codec/ByteOrder.h"

namespace {

const size_t MAX_STRING_BYTES = 255;

uint32_t RotateLeft(uint32_t x, int n)
{
    // n must stay within 1 to 31, since a shift by 32 bits is undefined; the table below holds 4
    // to 23.
    return (x << n) | (x >> (32 - n));
}

// Per-round shift amounts and the sine-derived constants of RFC 1321.
const int SHIFTS[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

const uint32_t SINES[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

}  // namespace

CMd5::CMd5()
{
    Reset();
}

void CMd5::Reset()
{
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_count[0] = m_count[1] = 0;
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
}

void CMd5::Transform(const uint8_t block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = LoadLittleEndian32(block + 4 * i);

    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int step = 0; step < 64; ++step)
    {
        // Each round reads all sixteen words once, in its own order: step 16 takes word 1, step 17
        // word 6.
        int round = step / 16;
        uint32_t mix;
        int word;
        switch (round)
        {
        case 0: mix = (b & c) | (~b & d); word = step; break;
        case 1: mix = (d & b) | (~d & c); word = (5 * step + 1) % 16; break;
        case 2: mix = b ^ c ^ d; word = (3 * step + 5) % 16; break;
        default: mix = c ^ (b | ~d); word = (7 * step) % 16; break;
        }
        uint32_t rotated = RotateLeft(a + mix + SINES[step] + words[word], SHIFTS[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    // The block's result is added to the old state, not put in its place, which chains every block
    // to those before it.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void CMd5::Update(const void* data, size_t count)
{
    const uint8_t* input = static_cast<const uint8_t*>(data);
    // The buffer's fill level is not stored but derived from the bit count, so it must be read
    // before the count is advanced.
    size_t used = (m_count[0] >> 3) & 63;

    uint64_t bits = (uint64_t(m_count[1]) << 32 | m_count[0]) + uint64_t(count) * 8;
    m_count[0] = uint32_t(bits);
    m_count[1] = uint32_t(bits >> 32);

    if (used > 0)
    {
        // With 60 bytes waiting and 10 arriving, 4 complete the block and the other 6 start the
        // next one.
        size_t take = count < 64 - used ? count : 64 - used;
        std::memcpy(m_buffer + used, input, take);
        input += take;
        count -= take;
        used += take;
        if (used < 64)
            return;
        Transform(m_buffer);
    }
    for (; count >= 64; input += 64, count -= 64)
        Transform(input);
    if (count > 0)
        std::memcpy(m_buffer, input, count);
}

void CMd5::Final(uint8_t digest[DIGEST_SIZE])
{
    // The length must be saved before padding, because Update adds the padding to m_count as well.
    uint8_t length[8];
    StoreLittleEndian32(m_count[0], length);
    StoreLittleEndian32(m_count[1], length + 4);

    // Pad with a one bit and zeros up to 56 bytes in the last block.
    static const uint8_t PADDING[64] = {0x80};
    size_t used = (m_count[0] >> 3) & 63;
    // The 8 length bytes must end a block. With 55 bytes used, 1 byte of padding is enough; with
    // 56, all 64 are needed and the length falls in a further block.
    Update(PADDING, used < 56 ? 56 - used : 120 - used);
    Update(length, 8);

    for (int i = 0; i < 4; ++i)
        StoreLittleEndian32(m_state[i], digest + 4 * i);
    Reset();
}

std::string Md5Hex(const void* data, size_t count)
{
    CMd5 md5;
    md5.Update(data, count);
    uint8_t digest[CMd5::DIGEST_SIZE];
    md5.Final(digest);

    static const char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * CMd5::DIGEST_SIZE);
    for (uint8_t byte : digest)
    {
        hex += DIGITS[byte >> 4];
        hex += DIGITS[byte & 15];
    }
    return hex;
}

bool Md5HexOfString(const char* text, std::string& hex)
{
    hex.clear();
    if (!text)
        return false;
    // Looking one character past the limit tells 255 from longer without scanning the rest of the
    // text.
    size_t count = strnlen(text, MAX_STRING_BYTES + 1);
    if (count > MAX_STRING_BYTES)
        return false;
    hex = Md5Hex(text, count);
    return true;
}
