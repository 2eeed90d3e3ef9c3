// The coloured head of a chat line.
#include <gtest/gtest.h>

#include "room/core/ChatLineRuns.h"
#include "room/core/ChatRoomPackages.h"
#include "room/users/RoomUser.h"

namespace {

std::string Describe(const std::vector<stTextRun>& runs)
{
    std::string text;
    for (const stTextRun& run : runs)
        text += "(" + run.strText + ":" + std::to_string(run.nRed) + "," + std::to_string(run.nGreen) + "," +
                std::to_string(run.nBlue) + ")";
    return text;
}

TEST(ChatLineRuns, Heads)
{
    struct Case
    {
        const char* speaker;
        bool privateLine;
        const char* runs;
    } cases[] = {
        {"小明[2]", false, "(小明[:0,0,0)(2:0,0,255)(]说::0,0,0)"},
        {"小明", false, "(小明说::0,0,0)"},
        {"[2]", false, "([2]说::0,0,0)"},                       // "[" only as the first character
        {"a[b]c[3]", false, "(a[b]c[:0,0,0)(3:0,0,255)(]说::0,0,0)"},
        {"a]b[3", false, "(a]b[:0,0,0)(3:0,0,255)(说::0,0,0)"},   // no "]" after the "["
        {"小明[2]", true, "(小明[2]对:84,84,84)(小红[3]:0,0,128)(说::84,84,84)"},
        // 0x81 0x5B is one GBK character: its trail byte is no "[".
        {"\x81\x5B", false, "(\x81\x5B说::0,0,0)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.runs, Describe(ChatLineHead(c.speaker, "小红[3]", c.privateLine))) << c.speaker;
}

// A nickname a server cut inside its last character ends in a lone lead
// byte; every text that joins it to more keeps the next byte whole.
TEST(ChatLineRuns, ANicknameEndingInALeadByteSwallowsNothing)
{
    stRoomUser user;
    user.dwUserId = 6301;
    user.strNickName = "测\xCA";
    const struct
    {
        const char* joiner;
        std::string text;
        std::string expected;  // the whole text, or a part of it
    } cases[] = {
        {"chat head", Describe(ChatLineHead(UserDisplayName(user, false, 0), "", false)),
         "(测[:0,0,0)(6301:0,0,255)(]说::0,0,0)"},
        {"private chat head", Describe(ChatLineHead("小明[2]", UserDisplayName(user, false, 0), true)),
         "(小明[2]对:84,84,84)(测[6301]:0,0,128)(说::84,84,84)"},
        {"speaker without id", Describe(ChatLineHead("测\xCA", "", false)), "(测说::0,0,0)"},
        {"table invitation", TableInviteQuestion(user, "新手", 3), "测[6301](积分:"},
        {"chat-room invitation", ChatRoomInviteQuestion(user, "新手", "牌友\xCA"), "聊天房间: 牌友。是否"},
    };
    for (const auto& c : cases)
        EXPECT_NE(std::string::npos, c.text.find(c.expected)) << c.joiner;
}

}  // namespace
