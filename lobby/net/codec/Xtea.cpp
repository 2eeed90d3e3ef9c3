/*
 * Turns a byte string into a padded, chained run of XTEA blocks and back. XteaEncrypt lays out
 * header, random bytes, data and zero tail in the output buffer, then enciphers that buffer in
 * place, carrying the previous mixed and cipher blocks from one step to the next. XteaDecrypt
 * walks the same chain, learns from the first block where the data starts, and accepts the result
 * only if the tail is zero. Both directions must agree on the layout constants and on chain values
 * that start at zero.
 */
#include "net/codec/Xtea.h"

#include <cstdlib>
#include <cstring>

#include "net/codec/ByteOrder.h"

namespace {

const uint32_t DELTA = 0x9e3779b9;
const int CYCLES = 32;
const size_t RANDOM_BYTES = 2;
const size_t ZERO_TAIL = 7;
const size_t FIXED_OVERHEAD = 1 + RANDOM_BYTES + ZERO_TAIL;  // header, random, zeros

void LoadKey(const uint8_t* key, uint32_t words[4])
{
    for (int i = 0; i < 4; ++i)
        words[i] = LoadLittleEndian32(key + 4 * i);
}

void XorBlock(const uint8_t* a, const uint8_t* b, uint8_t* out)
{
    for (int i = 0; i < XTEA_BLOCK_SIZE; ++i)
        out[i] = a[i] ^ b[i];
}

// Rounds the sealed length up to whole blocks. For 5 bytes, 5 + 10 = 15 leaves 7, so 1 byte is
// added and 16 result; for 6 bytes the sum is already 16, and the outer modulo turns 8 into 0. The
// result stays within 0 to 7, which fits the header's 3 bits.
size_t PaddingCount(size_t length)
{
    return (XTEA_BLOCK_SIZE - (length + FIXED_OVERHEAD) % XTEA_BLOCK_SIZE) % XTEA_BLOCK_SIZE;
}

uint8_t RandomByte()
{
    return uint8_t(std::rand());
}

}  // namespace

void XteaEncryptBlock(const uint8_t in[XTEA_BLOCK_SIZE], const uint8_t key[XTEA_KEY_SIZE],
                      uint8_t out[XTEA_BLOCK_SIZE])
{
    uint32_t k[4];
    LoadKey(key, k);
    uint32_t v0 = LoadLittleEndian32(in), v1 = LoadLittleEndian32(in + 4), sum = 0;
    for (int i = 0; i < CYCLES; ++i)
    {
        // The key word is picked by the sum before DELTA is added here, and by the sum after it
        // for v1; decryption depends on this order.
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
        sum += DELTA;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
    }
    StoreLittleEndian32(v0, out);
    StoreLittleEndian32(v1, out + 4);
}

void XteaDecryptBlock(const uint8_t in[XTEA_BLOCK_SIZE], const uint8_t key[XTEA_KEY_SIZE],
                      uint8_t out[XTEA_BLOCK_SIZE])
{
    uint32_t k[4];
    LoadKey(key, k);
    // Starts at the sum encryption ends with, modulo 2^32, so the rounds can be undone last to
    // first.
    uint32_t v0 = LoadLittleEndian32(in), v1 = LoadLittleEndian32(in + 4), sum = DELTA * uint32_t(CYCLES);
    for (int i = 0; i < CYCLES; ++i)
    {
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + k[(sum >> 11) & 3]);
        sum -= DELTA;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + k[sum & 3]);
    }
    StoreLittleEndian32(v0, out);
    StoreLittleEndian32(v1, out + 4);
}

size_t XteaSealedLength(size_t length)
{
    return length + PaddingCount(length) + FIXED_OVERHEAD;
}

size_t XteaEncrypt(const uint8_t* data, size_t length, const uint8_t key[XTEA_KEY_SIZE], uint8_t* out,
                   size_t& outLength)
{
    size_t sealed = XteaSealedLength(length);
    if (sealed > outLength)
        return 0;

    // Lay out the padded plain text in place, then encipher it block by block.
    size_t padding = PaddingCount(length);
    uint8_t* p = out;
    *p++ = uint8_t((RandomByte() & 0xf8) | padding);
    for (size_t i = 0; i < padding + RANDOM_BYTES; ++i)
        *p++ = RandomByte();
    // With no data the pointer may be null, which memcpy does not allow even for zero bytes.
    if (length > 0)
        std::memcpy(p, data, length);
    std::memset(p + length, 0, ZERO_TAIL);

    // Each block is mixed with the previous cipher block before XTEA, and the
    // result with the previous mixed block after it.
    uint8_t previousMixed[XTEA_BLOCK_SIZE] = {};
    uint8_t previousCipher[XTEA_BLOCK_SIZE] = {};
    for (uint8_t* block = out; block < out + sealed; block += XTEA_BLOCK_SIZE)
    {
        uint8_t mixed[XTEA_BLOCK_SIZE], enciphered[XTEA_BLOCK_SIZE];
        XorBlock(block, previousCipher, mixed);
        XteaEncryptBlock(mixed, key, enciphered);
        XorBlock(enciphered, previousMixed, block);
        std::memcpy(previousMixed, mixed, XTEA_BLOCK_SIZE);
        // Must follow the XorBlock that writes the block, since the chain needs the final cipher
        // bytes, not the plain ones.
        std::memcpy(previousCipher, block, XTEA_BLOCK_SIZE);
    }
    outLength = sealed;
    return sealed;
}

bool XteaDecrypt(const uint8_t* data, size_t length, const uint8_t key[XTEA_KEY_SIZE], uint8_t* out,
                 size_t& outLength)
{
    if (length % XTEA_BLOCK_SIZE != 0 || length < 2 * XTEA_BLOCK_SIZE)
        return false;

    uint8_t previousMixed[XTEA_BLOCK_SIZE] = {};
    uint8_t previousCipher[XTEA_BLOCK_SIZE] = {};
    size_t skip = 0;       // header, padding and random bytes before the data
    size_t plainLength = 0;
    size_t written = 0;
    size_t position = 0;   // of the current plain byte in the padded text
    for (const uint8_t* block = data; block < data + length; block += XTEA_BLOCK_SIZE)
    {
        uint8_t mixed[XTEA_BLOCK_SIZE], plain[XTEA_BLOCK_SIZE];
        XorBlock(block, previousMixed, mixed);
        // Input and output may be the same buffer because both words are loaded before either is
        // stored.
        XteaDecryptBlock(mixed, key, mixed);
        XorBlock(mixed, previousCipher, plain);
        std::memcpy(previousMixed, mixed, XTEA_BLOCK_SIZE);
        std::memcpy(previousCipher, block, XTEA_BLOCK_SIZE);

        if (block == data)
        {
            size_t padding = plain[0] & 7;
            // Keeps the subtraction below from wrapping: 16 bytes with a padding of 7 would need
            // 17.
            if (length < padding + FIXED_OVERHEAD)
                return false;
            skip = 1 + padding + RANDOM_BYTES;
            plainLength = length - padding - FIXED_OVERHEAD;
            if (plainLength > outLength)
                return false;
        }
        for (size_t i = 0; i < XTEA_BLOCK_SIZE; ++i, ++position)
        {
            if (position < skip)
                continue;
            // Once the data is complete, just the 7 tail bytes remain. A nonzero one fails the
            // call after data has already reached the output, so on false the caller must ignore
            // its contents; outLength is then unchanged.
            if (written < plainLength)
                out[written++] = plain[i];
            else if (plain[i] != 0)
                return false;
        }
    }
    outLength = plainLength;
    return true;
}
