#include "net/codec/StoreCipher.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/codec/Base64.h"
#include "net/codec/ByteOrder.h"
#include "net/codec/Xtea.h"

namespace {

// The store's texts are sealed in, and opened into, 2048-byte buffers.
const size_t CIPHER_BUFFER = 2048;

uint8_t LowerAscii(uint8_t c)
{
    return c >= 'A' && c <= 'Z' ? uint8_t(c + ('a' - 'A')) : c;
}

}  // namespace

bool DeriveStoreKey(const char* userName, uint8_t key[STORE_KEY_SIZE])
{
    std::memset(key, 0, STORE_KEY_SIZE);
    if (!userName)
        return false;

    // Hash A starts from the first character and folds in each further one by
    // shifts and additions; hash B is a multiply-and-add over all of them.
    const uint8_t* name = reinterpret_cast<const uint8_t*>(userName);
    uint32_t hashA = LowerAscii(name[0]);
    uint32_t hashB = 0;
    for (size_t i = 0; name[i] != 0; ++i)
    {
        uint32_t c = LowerAscii(name[i]);
        if (i > 0)
            hashA += (hashA >> 5) + (hashA << 7) + c;
        hashB = hashB * 65599u + c;
    }
    // The last two words are the first two in network byte order.
    StoreLittleEndian32(hashA, key);
    StoreLittleEndian32(hashB, key + 4);
    StoreLittleEndian32(hashA, key + 8);
    StoreLittleEndian32(hashB, key + 12);
    std::reverse(key + 8, key + 12);
    std::reverse(key + 12, key + 16);
    return true;
}

bool EncryptToBase64(std::u16string& sealed, const std::string& text, const uint8_t* key)
{
    sealed.clear();
    if (text.empty() || !key)
        return false;

    uint8_t cipher[CIPHER_BUFFER];
    size_t cipherLength = sizeof cipher;
    if (!XteaEncrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), key, cipher, cipherLength))
        return false;

    // Base64 text has an even length: two characters go into each 16-bit one.
    std::string base64 = Base64EncodeBytes(cipher, cipherLength);
    sealed.reserve(base64.size() / 2);
    for (size_t i = 0; i + 1 < base64.size(); i += 2)
        sealed += char16_t(uint8_t(base64[i]) | uint8_t(base64[i + 1]) << 8);
    return true;
}

bool DecryptFromBase64(const std::u16string& sealed, std::string& text, const uint8_t* key)
{
    text.clear();
    if (sealed.empty() || !key)
        return false;

    std::string base64;
    base64.reserve(2 * sealed.size());
    for (char16_t pair : sealed)
    {
        base64 += char(pair & 0xff);
        base64 += char(pair >> 8);
    }
    std::vector<uint8_t> cipher;
    if (!Base64DecodeBytes(base64.data(), base64.size(), cipher))
        return false;

    // One byte of the buffer stays for the text's terminator.
    uint8_t plain[CIPHER_BUFFER] = {};
    size_t plainLength = sizeof plain - 1;
    if (!XteaDecrypt(cipher.data(), cipher.size(), key, plain, plainLength))
        return false;
    const char* begin = reinterpret_cast<const char*>(plain);
    text.assign(begin, strnlen(begin, plainLength));
    return true;
}
