// XTEA (32 cycles, 64 Feistel rounds) on little-endian words, and the chained
// mode with random padding that the saved-login store seals its texts with.
#pragma once

#include <cstddef>
#include <cstdint>

enum
{
    XTEA_BLOCK_SIZE = 8,
    XTEA_KEY_SIZE = 16,
    XTEA_OVERHEAD = 17,  // the sealed form is at most this much longer
};

void XteaEncryptBlock(const uint8_t in[XTEA_BLOCK_SIZE], const uint8_t key[XTEA_KEY_SIZE],
                      uint8_t out[XTEA_BLOCK_SIZE]);
void XteaDecryptBlock(const uint8_t in[XTEA_BLOCK_SIZE], const uint8_t key[XTEA_KEY_SIZE],
                      uint8_t out[XTEA_BLOCK_SIZE]);

// Bytes XteaEncrypt produces for `length` bytes: a multiple of 8, 16 at least.
size_t XteaSealedLength(size_t length);

// Pads and enciphers the data: a header byte whose low 3 bits give the count p
// of random padding bytes, p random bytes, 2 random bytes, the data and 7 zero
// bytes, chained block by block. `outLength` gives the room of `out` on the
// way in and the sealed length on the way out; returns the sealed length, or
// 0 with nothing written when the room is too small.
size_t XteaEncrypt(const uint8_t* data, size_t length, const uint8_t key[XTEA_KEY_SIZE], uint8_t* out,
                   size_t& outLength);

// The reverse. `outLength` gives the room of `out` on the way in and the data
// length on the way out. False when the length is not a multiple of 8 or below
// 16, when the data would not fit, or when the 7 trailing zero bytes do not
// check (another key, or damaged data).
bool XteaDecrypt(const uint8_t* data, size_t length, const uint8_t key[XTEA_KEY_SIZE], uint8_t* out,
                 size_t& outLength);
