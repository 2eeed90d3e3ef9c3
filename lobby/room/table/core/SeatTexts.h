// The texts the table view writes: seat names cut to fit, the chip text of
// a wealth table and the lines of the seat menu. GB2312 throughout.
// No Win32 here, so it is also built natively.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest name a seat shows whole.
constexpr size_t kSeatNameBytes = 10;

// A text longer than limit bytes is cut to limit - 2 bytes and marked "..",
// or "..." when a double-byte character would have been split.
std::string ShortenName(const std::string& text, size_t limit);

// "筹码: 100": the chip name and the table's chip value.
std::string ChipText(const std::string& chipName, int32_t chipValue);

// The seat menu's lines about the occupant.
std::string MenuLevelText(const std::string& levelTitle, int32_t score);
// With a wealth title (wealth rooms) it joins the coins.
std::string MenuCoinsText(int32_t coins, const std::string* wealthTitle);
// Where the occupant is and what it does; empty for an unknown state.
std::string MenuStateText(int32_t state, int32_t table);
