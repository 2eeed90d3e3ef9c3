/*
 * Builds the short GB2312 strings for seats and menus from values the caller passes in. The
 * functions keep no state; lengths are counted in bytes, so a double-byte character counts as two.
 */
#include "room/table/core/SeatTexts.h"

#include <cstdio>

#include "ui/core/TextCut.h"

namespace {

// Lead and trail bytes of the double-byte characters a seat name is cut by.
bool IsWideByte(unsigned char c) { return c > 160 && c != 255; }

}  // namespace

std::string ShortenName(const std::string& name, size_t limit)
{
    const std::string text = WithoutLoneLeadByte(name);
    // Leaves room for the mark: with limit 10, twelve ASCII letters become eight and "..". One
    // letter followed by five double-byte characters stops at 7 bytes, as the next would reach 9,
    // and "..." brings it to 10.
    if (text.size() > limit)
        limit = limit >= 2 ? limit - 2 : 0;
    std::string cut;
    size_t at = 0;
    while (at < text.size()) {
        if (cut.size() >= limit)
            return cut + "..";
        const bool wide = at + 1 < text.size() && IsWideByte(static_cast<unsigned char>(text[at])) &&
                          IsWideByte(static_cast<unsigned char>(text[at + 1]));
        const size_t length = wide ? 2 : 1;
        if (cut.size() + length > limit)
            return cut + "...";
        cut.append(text, at, length);
        at += length;
    }
    return cut;
}

std::string ChipText(const std::string& chipName, int32_t chipValue)
{
    return chipName + ": " + std::to_string(chipValue);
}

std::string MenuLevelText(const std::string& levelTitle, int32_t score)
{
    return "级别:" + levelTitle + ", 积分:" + std::to_string(score);
}

std::string MenuCoinsText(int32_t coins, const std::string* wealthTitle)
{
    std::string text = "游戏币:" + std::to_string(coins);
    if (wealthTitle)
        text += ", 财富等级:" + *wealthTitle;
    return text;
}

std::string MenuStateText(int32_t state, int32_t table)
{
    static const char* const kFormats[] = {"用户在%d桌正在旁观", "用户在%d桌等待玩家", "用户在%d桌准备游戏",
                                           "用户在%d桌正在游戏"};
    if (state == 1)
        return "用户正在闲逛";
    // Keeps state - 2 within the four formats; state 5 uses the last one.
    if (state < 2 || state > 5)
        return std::string();
    char text[64];
    // Table indexes start at 0 but are shown from 1.
    std::snprintf(text, sizeof text, kFormats[state - 2], table + 1);
    return text;
}
