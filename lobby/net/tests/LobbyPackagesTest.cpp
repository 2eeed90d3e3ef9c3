// The packages the lobby builds on its server connections and the user
// information block it reads from them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/wire/LobbyPackages.h"
#include "net/wire/Package.h"
#include "net/wire/UserInfo.h"

namespace {

std::vector<uint8_t> BytesOf(const CPackage& package)
{
    return std::vector<uint8_t>(package.GetBuffer(), package.GetBuffer() + package.GetLength());
}

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<uint8_t> CountedText(const std::string& text)
{
    return Concat({{uint8_t(text.size()), uint8_t(text.size() >> 8)}, {text.begin(), text.end()}});
}

std::vector<uint8_t> Int(int32_t value)
{
    return {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
}

}  // namespace

TEST(LoginRequest, CredentialsTravelAsBase64WithPlusWrittenAsPercent2B)
{
    // base64 of "lumo||pass>>?" is "bHVtb3x8cGFzcz4+Pw==".
    const auto package = BuildLoginRequest("lumo", "pass>>?", nullptr);
    ASSERT_TRUE(package);
    const std::string sent = "bHVtb3x8cGFzcz4%2BPw==";
    const std::vector<uint8_t> body = Concat({{1}, CountedText(sent), {0}});
    EXPECT_EQ(Concat({Int(int32_t(9 + body.size())), Int(1001), {0}, body}), BytesOf(*package));
}

TEST(LoginRequest, FirstLoginFieldsFollowTheFlag)
{
    stFirstLogin first;
    first.strNickName = "小明";
    first.nAvatar = 4;
    first.nGender = 1;
    first.nRegion = 3;
    const auto package = BuildLoginRequest("a", "b", &first);
    ASSERT_TRUE(package);
    const std::vector<uint8_t> bytes = BytesOf(*package);
    const std::vector<uint8_t> tail =
        Concat({{1}, CountedText("\xd0\xa1\xc3\xf7"), Int(4), Int(1), Int(3)});  // "小明" in GB2312
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(tail, std::vector<uint8_t>(bytes.end() - tail.size(), bytes.end()));
}

TEST(LoginRequest, CredentialsTooLongToEncodeGiveNoPackage)
{
    EXPECT_FALSE(BuildLoginRequest(std::string(1600, 'a'), "b", nullptr));
}

TEST(EnterRoomRequest, FieldsInOrder)
{
    stEnterRoom request;
    request.nUserId = 1001;
    request.strAccount = "lumo";
    request.nLoginKey = 4242;
    request.nHallVersion = 5;
    request.strLocalAddress = "127.0.0.1";
    request.nSite = 9;
    const auto package = BuildEnterRoomRequest(request);
    const std::vector<uint8_t> body =
        Concat({Int(1001), CountedText("lumo"), Int(4242), Int(5), CountedText("127.0.0.1"), Int(9)});
    EXPECT_EQ(Concat({Int(int32_t(9 + body.size())), Int(1), {0}, body}), BytesOf(*package));
}

TEST(UserInfoBlock, ReadsTheEightFieldsInOrder)
{
    CPackage sent(2, 1024);
    sent.WriteInt(int32_t(3000000000u)).WriteInt(7).WriteShort(-2).WriteString("nick").WriteString("acct");
    sent.WriteInt(11).WriteInt(2).WriteInt(1700000000).WriteInt(99);
    std::vector<uint8_t> bytes = BytesOf(sent);
    CPackage received(bytes.data());
    stUserInfo info;
    int32_t after = 0;
    ReadUserInfo(received, info).ReadInt(after);
    EXPECT_EQ(3000000000u, info.dwGameCoin);
    EXPECT_EQ(7u, info.dwPicture);
    EXPECT_EQ(-2, info.nFigure);
    EXPECT_EQ("nick", info.strNickName);
    EXPECT_EQ("acct", info.strAccount);
    EXPECT_EQ(11, info.nAccountValue);
    EXPECT_EQ(2, info.nMemberLevel);
    EXPECT_EQ(1700000000, info.nMemberExpiry);
    EXPECT_EQ(99, after);
}

TEST(UserInfoBlock, ABlockCutShortThrowsTheReadersText)
{
    CPackage sent(2, 1024);
    sent.WriteInt(1).WriteInt(2).WriteShort(3).WriteString("nick");
    std::vector<uint8_t> bytes = BytesOf(sent);
    CPackage received(bytes.data());
    stUserInfo info;
    try {
        ReadUserInfo(received, info);
        FAIL() << "no over-read";
    } catch (const char* text) {
        EXPECT_STREQ("Over Read package of string", text);
    }
}

TEST(GameCommandLine, TheListeningPortTravelsWithItsBytesSwapped)
{
    // The port as getsockname gives it (network order) in the memory of a
    // little-endian machine, printed as a plain number the way the room
    // window writes it for the game client.
    const uint16_t port = 5000;
    const uint8_t wire[2] = {uint8_t(port >> 8), uint8_t(port)};
    const uint16_t asStored = uint16_t(wire[0] | wire[1] << 8);
    char text[32];
    std::snprintf(text, sizeof text, "%d;%d", 17, asStored);
    EXPECT_STREQ("17;34835", text);
}
