// MD5 and CRC-32 against the published known answers.
#include <gtest/gtest.h>

#include <string>

#include "net/codec/Crc32.h"
#include "net/codec/Md5.h"

TEST(Md5, Rfc1321TestSuite)
{
    struct Case { const char* text; const char* digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
    {
        // Both entry points must agree, though Md5Hex is told the length and Md5HexOfString gets
        // only a zero-terminated text.
        EXPECT_EQ(c.digest, Md5Hex(c.text, std::string(c.text).size())) << '"' << c.text << '"';
        std::string hex;
        EXPECT_TRUE(Md5HexOfString(c.text, hex));
        EXPECT_EQ(c.digest, hex);
    }
}

// Padding adds one byte and an 8-byte length, so 55 bytes still fit one 64-byte block (55 + 1 + 8)
// while 56 need a second; 119 and 120 are the same edge one block later.
TEST(Md5, PiecewiseUpdatesGiveTheSameDigest)
{
    // Lengths around the 56- and 64-byte block edges, fed in uneven pieces.
    for (size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u})
    {
        std::string data;
        for (size_t i = 0; i < length; ++i)
            data += char('a' + i * 7 % 26);
        CMd5 md5;
        // Pieces grow as 1, 3, 7, 15, 31, the last cut to what is left: 55 bytes go in as 1, 3, 7,
        // 15 and 29.
        for (size_t at = 0, piece = 1; at < length; at += piece, piece = piece * 2 + 1)
            md5.Update(data.data() + at, std::min(piece, length - at));
        uint8_t digest[CMd5::DIGEST_SIZE];
        md5.Final(digest);
        static const char DIGITS[] = "0123456789abcdef";
        std::string hex;
        // High half first, two digits even for a small byte: 0x0A gives "0a".
        for (uint8_t byte : digest)
            hex += std::string{DIGITS[byte >> 4], DIGITS[byte & 15]};
        EXPECT_EQ(Md5Hex(data.data(), length), hex) << length;
    }
}

TEST(Md5, HexHasLeadingZerosAndLowerCase)
{
    // The digest of "jk8ssl" starts with a zero byte: 00 00 00 00 18 e6 ...
    std::string hex = Md5Hex("jk8ssl", 6);
    EXPECT_EQ("0000000018e6137ac2caab16074784a6", hex);
}

TEST(Md5, StringDigestRefusesTextsOver255Bytes)
{
    // The old text shows that a success overwrites the result; the refusal at 256 bytes must then
    // empty it, not leave the previous digest.
    std::string hex = "old";
    EXPECT_TRUE(Md5HexOfString(std::string(255, 'x').c_str(), hex));
    EXPECT_EQ(Md5Hex(std::string(255, 'x').data(), 255), hex);
    EXPECT_FALSE(Md5HexOfString(std::string(256, 'x').c_str(), hex));
    EXPECT_EQ("", hex);
    EXPECT_FALSE(Md5HexOfString(nullptr, hex));
}

TEST(Crc32, KnownAnswers)
{
    // The data carries its own size because one row is 32 zero bytes, which a C string would end
    // at the first.
    struct Case { std::string data; uint32_t crc; };
    const Case cases[] = {
        {"", 0},
        {"123456789", 0xCBF43926u},
        {"a", 0xE8B7BE43u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(32, '\0'), 0x190A55ADu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.crc, Crc32(c.data.data(), c.data.size())) << c.data;
}
