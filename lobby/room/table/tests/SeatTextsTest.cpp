// The texts of seats, tables and the seat menu.
#include <gtest/gtest.h>

#include "room/table/core/SeatTexts.h"

namespace {

TEST(ShortenName, CutsLongNamesWithoutSplittingCharacters)
{
    struct Case
    {
        std::string name, shown;
    } cases[] = {
        {"abcdefghij", "abcdefghij"},             // the full 10 bytes
        {"abcdefghijkl", "abcdefgh.."},           // 12 bytes: 8 and ".."
        {"abcdefghijk", "abcdefgh.."},
        {"张三李四王五", "张三李四.."},          // 12 bytes of characters
        {"a张三李四王五", "a张三李..."},          // a character would end beyond 8
        {"", ""},
        // Cut by the server inside the last character: the lone lead byte goes.
        {"测\xCA", "测"},
        {"张三李四王\xCA", "张三李四王"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, ShortenName(c.name, kSeatNameBytes)) << c.name;
}

TEST(SeatTexts, ChipAndMenuLines)
{
    EXPECT_EQ("筹码: 100", ChipText("筹码", 100));
    EXPECT_EQ("级别:新手, 积分:-5", MenuLevelText("新手", -5));
    EXPECT_EQ("游戏币:300", MenuCoinsText(300, nullptr));
    const std::string title = "富翁";
    EXPECT_EQ("游戏币:300, 财富等级:富翁", MenuCoinsText(300, &title));
    struct Case
    {
        int32_t state;
        const char* text;
    } cases[] = {
        {1, "用户正在闲逛"},       {2, "用户在5桌正在旁观"}, {3, "用户在5桌等待玩家"},
        {4, "用户在5桌准备游戏"}, {5, "用户在5桌正在游戏"}, {0, ""},
        {6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, MenuStateText(c.state, 4)) << c.state;
}

}  // namespace
