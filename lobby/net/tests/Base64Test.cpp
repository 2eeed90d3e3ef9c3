// Base64 in the forms the lobby sends and reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/codec/Base64.h"

namespace {

// EXPECT_TRUE reports a refusal without leaving the function, so the caller still compares
// whatever the decoder left in the vector.
std::string Decoded(const std::string& text)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Base64DecodeBytes(text.data(), text.size(), bytes)) << text;
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace

TEST(Base64, Rfc4648VectorsRoundTrip)
{
    struct Case { const char* data; const char* text; };
    // Lengths 0 to 6 meet each remainder modulo 3: none gives no padding, one byte left gives
    // "==", two give "=".
    const Case cases[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.text, Base64EncodeBytes(c.data, std::string(c.data).size()));
        EXPECT_EQ(c.data, Decoded(c.text));
    }
}

TEST(Base64, OneByteTailCarriesOnlyItsTwoLowBitsInTheSecondCharacter)
{
    const uint8_t byte = 0xFF;
    EXPECT_EQ("/w==", Base64EncodeBytes(&byte, 1));  // 'w' is 110000: the unused bits are zero
}

TEST(Base64, AllByteValuesRoundTrip)
{
    std::string data;
    for (int i = 0; i < 256; ++i)
        data += char(i);
    // 254, 255 and 256 leave 2, 0 and 1 bytes after the whole groups of three, so each kind of
    // tail is met.
    for (size_t length : {254u, 255u, 256u})
        EXPECT_EQ(data.substr(0, length), Decoded(Base64EncodeBytes(data.data(), length)));
}

TEST(Base64, DecodingRoundsTheCountDownAndRefusesStrangers)
{
    EXPECT_EQ("", Decoded("Zm9"));          // fewer than four characters
    EXPECT_EQ("foo", Decoded("Zm9vYmF"));    // the incomplete group is ignored

    // Not empty at first, so the first refusal proves that old contents are cleared.
    std::vector<uint8_t> bytes{1};
    // A foreign character, a group after the padding, "=" too early and a space. Each has at least
    // four characters, so none passes as an ignored incomplete group.
    for (const char* bad : {"Zm9v!mFy", "Zg==Zm9v", "Z=9v", "Zm 9"})
    {
        EXPECT_FALSE(Base64DecodeBytes(bad, std::string(bad).size(), bytes)) << bad;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(Base64, EncodeToBufferNeedsRoomForTheTerminator)
{
    // Six bytes make eight characters; the ninth place is for the zero.
    char buffer[9];
    std::fill(buffer, buffer + 9, '#');
    EXPECT_FALSE(Base64EncodeToBuffer(buffer, 8, "foobar", 6));
    EXPECT_EQ('#', buffer[0]);
    EXPECT_TRUE(Base64EncodeToBuffer(buffer, 9, "foobar", 6));
    EXPECT_STREQ("Zm9vYmFy", buffer);
}

TEST(Base64, EncodeToStringWritesPlusAsPercent2B)
{
    struct Case { std::string data; const char* text; };
    // Only "+" is escaped: "/" and "=" stay as they are.
    const Case cases[] = {
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xEF\xBE", "%2B%2B%2B%2B"},    // base64 "++++"
        {"\xFB\xFF", "%2B/8="},
        {"ab?>", "YWI/Pg=="},
    };
    for (const Case& c : cases)
    {
        std::string text;
        EXPECT_TRUE(Base64EncodeToString(c.data.data(), c.data.size(), text));
        EXPECT_EQ(c.text, text);
    }
    std::string text;
    EXPECT_TRUE(Base64EncodeToString("foobar", 0, text));  // 0: a zero-terminated text
    EXPECT_EQ("Zm9vYmFy", text);
}

TEST(Base64, EncodeToStringRefusesMoreThan1533Bytes)
{
    // 1533 bytes are 511 groups of three, giving 511 * 4 = 2044 characters; this data encodes
    // without a "+" that would lengthen it.
    std::string data(1534, 'x'), text = "old";
    EXPECT_TRUE(Base64EncodeToString(data.data(), 1533, text));
    EXPECT_EQ(2044u, text.size());
    EXPECT_FALSE(Base64EncodeToString(data.data(), 1534, text));
    EXPECT_EQ("", text);
    // Length 0 measures the text, finds 1534 bytes and meets the same limit.
    EXPECT_FALSE(Base64EncodeToString(data.c_str(), 0, text));
}
