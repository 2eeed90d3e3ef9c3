// XTEA, its chained mode and the saved-login store's sealed texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "net/codec/Base64.h"
#include "net/codec/StoreCipher.h"
#include "net/codec/Xtea.h"

namespace {

// The length goes in as the room and comes back as the bytes written, so the final resize cuts off
// the unused end. EXPECT is used because ASSERT cannot leave a function that returns a value.
std::vector<uint8_t> Sealed(const std::string& text, const uint8_t* key)
{
    std::vector<uint8_t> out(text.size() + XTEA_OVERHEAD);
    size_t length = out.size();
    EXPECT_EQ(XteaSealedLength(text.size()),
              XteaEncrypt(reinterpret_cast<const uint8_t*>(text.data()), text.size(), key, out.data(), length));
    out.resize(length);
    return out;
}

// A buffer of the sealed size is enough, since sealing makes a text longer. On refusal the
// caller's text stays untouched; on success only the counted bytes are copied.
bool Opened(const std::vector<uint8_t>& sealed, const uint8_t* key, std::string& text)
{
    std::vector<uint8_t> out(sealed.size());
    size_t length = out.size();
    if (!XteaDecrypt(sealed.data(), sealed.size(), key, out.data(), length))
        return false;
    text.assign(out.begin(), out.begin() + length);
    return true;
}

const uint8_t KEY[16] = {0x10, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                         0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

}  // namespace

TEST(Xtea, BlockKnownAnswers)
{
    // Published vectors give keys and blocks as big-endian words; this cipher
    // loads little-endian words, so every word's bytes are turned around.
    struct Case { const char* key; const char* plain; const char* cipher; };
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "4142434445464748", "497df3d072612cb5"},
        {"00000000000000000000000000000000", "4142434445464748", "a0390589f8b8efa5"},
        {"00000000000000000000000000000000", "0000000000000000", "dee9d4d8f7131ed9"},
    };
    // Turns hex into bytes, then reverses each group of four: 41424344 becomes 44 43 42 41. The
    // digits must come in multiples of eight, or the last reverse would run past the end.
    auto words = [](const char* hex) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; hex[i]; i += 2)
            bytes.push_back(uint8_t(std::stoi(std::string(hex + i, 2), nullptr, 16)));
        for (size_t i = 0; i < bytes.size(); i += 4)
            std::reverse(bytes.begin() + i, bytes.begin() + i + 4);
        return bytes;
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> key = words(c.key), plain = words(c.plain), expected = words(c.cipher);
        uint8_t cipher[8], back[8];
        XteaEncryptBlock(plain.data(), key.data(), cipher);
        EXPECT_EQ(expected, std::vector<uint8_t>(cipher, cipher + 8)) << c.cipher;
        XteaDecryptBlock(cipher, key.data(), back);
        EXPECT_EQ(plain, std::vector<uint8_t>(back, back + 8));
    }
}

TEST(Xtea, SealedLengthsAndRoundTrips)
{
    struct Case { size_t length; size_t sealed; };
    // The lengths lie on both sides of a block edge. Each sealed size is the text plus 10, rounded
    // up to a multiple of 8: 6 + 10 fills 16 exactly, while 7 + 10 = 17 needs 24.
    for (Case c : {Case{0, 16}, Case{6, 16}, Case{7, 24}, Case{14, 24}, Case{15, 32}, Case{100, 112}})
    {
        std::string text(c.length, 'q');
        std::vector<uint8_t> sealed = Sealed(text, KEY);
        EXPECT_EQ(c.sealed, sealed.size()) << c.length;
        EXPECT_EQ(c.sealed, XteaSealedLength(c.length));
        std::string opened;
        EXPECT_TRUE(Opened(sealed, KEY, opened)) << c.length;
        EXPECT_EQ(text, opened);
    }
}

TEST(Xtea, EncryptRefusesTooSmallARoom)
{
    uint8_t out[16] = {};
    // Three bytes need 16 when sealed, so this room is one short. Refusal returns 0, keeps length
    // and writes nothing.
    size_t length = 15;
    EXPECT_EQ(0u, XteaEncrypt(reinterpret_cast<const uint8_t*>("abc"), 3, KEY, out, length));
    EXPECT_EQ(15u, length);
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(out, out + 16));
}

TEST(Xtea, DecryptRefusesBadLengthsSmallRoomsAndDamage)
{
    std::vector<uint8_t> sealed = Sealed("password", KEY);
    ASSERT_EQ(24u, sealed.size());
    uint8_t out[32];
    size_t length = sizeof out;
    // 8 is a whole block but below the smallest sealed size of 16; 23 is no multiple of 8.
    EXPECT_FALSE(XteaDecrypt(sealed.data(), 8, KEY, out, length));
    EXPECT_FALSE(XteaDecrypt(sealed.data(), 23, KEY, out, length));
    // On entry length is the room, so it is set again before each call: 7 is one short of the
    // plain text, 8 fits exactly.
    length = 7;
    EXPECT_FALSE(XteaDecrypt(sealed.data(), 24, KEY, out, length));
    length = 8;
    EXPECT_TRUE(XteaDecrypt(sealed.data(), 24, KEY, out, length));
    EXPECT_EQ(8u, length);

    // The chaining carries a damaged byte into the zero tail, wherever it is.
    for (size_t at = 0; at < sealed.size(); ++at)
    {
        std::vector<uint8_t> damaged = sealed;
        damaged[at] ^= 0x10;
        std::string opened;
        EXPECT_FALSE(Opened(damaged, KEY, opened)) << "byte " << at;
    }
}

TEST(StoreCipher, KeysDependOnTheNameButNotItsCase)
{
    uint8_t alice[16], upper[16], bob[16], none[16];
    EXPECT_TRUE(DeriveStoreKey("alice", alice));
    EXPECT_TRUE(DeriveStoreKey("ALICE", upper));
    EXPECT_TRUE(DeriveStoreKey("bob", bob));
    EXPECT_EQ(0, std::memcmp(alice, upper, 16));
    EXPECT_NE(0, std::memcmp(alice, bob, 16));

    // Words 2 and 3 are words 0 and 1 in network byte order.
    for (int i = 0; i < 4; ++i)
    {
        // With i = 0, byte 0 matches byte 11 and byte 4 matches byte 15.
        EXPECT_EQ(alice[i], alice[11 - i]);
        EXPECT_EQ(alice[4 + i], alice[15 - i]);
    }

    // Filled with 0xAA first, so the zeros found afterwards must have been written by the refused
    // call.
    std::memset(none, 0xAA, 16);
    EXPECT_FALSE(DeriveStoreKey(nullptr, none));
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(none, none + 16));
}

TEST(StoreCipher, SealsAndOpensTexts)
{
    uint8_t key[16];
    DeriveStoreKey("张三", key);
    // 2038 is the longest text the store takes: with the 10 added bytes it makes 2048, a whole
    // number of blocks.
    for (const std::string& text : {std::string("x"), std::string("密码123"), std::string(2038, 'p')})
    {
        std::u16string first, second;
        ASSERT_TRUE(EncryptToBase64(first, text, key)) << text.size();
        ASSERT_TRUE(EncryptToBase64(second, text, key));
        EXPECT_NE(first, second) << "the random header makes every sealing differ";

        std::string opened;
        EXPECT_TRUE(DecryptFromBase64(first, opened, key));
        EXPECT_EQ(text, opened);
        EXPECT_TRUE(DecryptFromBase64(second, opened, key));
        EXPECT_EQ(text, opened);
    }
}

TEST(StoreCipher, SealedTextIsBase64PackedTwoCharactersAPair)
{
    uint8_t key[16];
    DeriveStoreKey("lumo", key);
    std::u16string sealed;
    ASSERT_TRUE(EncryptToBase64(sealed, "abcdef", key));
    ASSERT_EQ(12u, sealed.size());  // 16 bytes → 24 base64 characters → 12 pairs
    // The low byte holds the first character of a pair. Padding must be allowed, since 16 bytes
    // leave one over after five groups of three. The cast keeps isalnum from getting a negative
    // value.
    for (char16_t pair : sealed)
        for (char c : {char(pair & 0xff), char(pair >> 8)})
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=');
}

TEST(StoreCipher, AnotherUsersKeyOpensNothing)
{
    uint8_t alice[16], bob[16];
    DeriveStoreKey("alice", alice);
    DeriveStoreKey("bob", bob);
    std::u16string sealed;
    ASSERT_TRUE(EncryptToBase64(sealed, "secret", alice));
    // Starts non-empty to show that a refused opening also clears the caller's string.
    std::string opened = "old";
    EXPECT_FALSE(DecryptFromBase64(sealed, opened, bob));
    EXPECT_EQ("", opened);
}

TEST(StoreCipher, RefusesWhatItCannotHold)
{
    uint8_t key[16];
    DeriveStoreKey("alice", key);
    std::u16string sealed = u"old";
    EXPECT_FALSE(EncryptToBase64(sealed, "", key));
    EXPECT_FALSE(EncryptToBase64(sealed, "text", nullptr));
    EXPECT_FALSE(EncryptToBase64(sealed, std::string(2039, 'p'), key));
    EXPECT_TRUE(sealed.empty());

    std::string text;
    EXPECT_FALSE(DecryptFromBase64(u"", text, key));
    // Sealed with a good key, so the null key is the only reason for the next refusal.
    ASSERT_TRUE(EncryptToBase64(sealed, "text", key));
    EXPECT_FALSE(DecryptFromBase64(sealed, text, nullptr));
    // Each unit here holds one character and a zero high byte, where the packed form carries two
    // base64 characters.
    EXPECT_FALSE(DecryptFromBase64(u"not base64!", text, key));
}

TEST(StoreCipher, OpenRefusesTextsOf2048BytesOrMore)
{
    // Sealed directly, past the store's own limit, as a damaged file could hold.
    uint8_t key[16];
    DeriveStoreKey("alice", key);
    // Both lengths seal to 2064 bytes (2057 and 2058 rounded up to a multiple of 8), so the sealed
    // size cannot tell them apart; the plain length must decide.
    for (size_t length : {2047u, 2048u})
    {
        std::vector<uint8_t> cipher = Sealed(std::string(length, 'z'), key);
        std::string base64 = Base64EncodeBytes(cipher.data(), cipher.size());
        std::u16string sealed;
        // Packs the first character into the low byte. 2064 bytes make 2752 characters, so 1376
        // pairs with none left over.
        for (size_t i = 0; i + 1 < base64.size(); i += 2)
            sealed += char16_t(uint8_t(base64[i]) | uint8_t(base64[i + 1]) << 8);

        std::string text;
        EXPECT_EQ(length < 2048, DecryptFromBase64(sealed, text, key)) << length;
        EXPECT_EQ(length < 2048 ? length : 0, text.size());
    }
}
