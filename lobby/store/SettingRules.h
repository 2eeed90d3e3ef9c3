// Values of the personal settings as the file may hold them and the lobby
// takes them. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>

// Hot-key values: the virtual-key code in the low byte, the modifiers
// (1 Alt, 2 Ctrl, 4 Shift) in the second.
constexpr int32_t kDefaultBossKey = 0x0172;     // Alt+F3
constexpr int32_t kDefaultShowTopKey = 0x0174;  // Alt+F5
constexpr int32_t kDefaultFontSize = 180;

// The chat colours that other users' texts are drawn in are not the user's
// own: a stored colour (0x00BBGGRR) equal to one of them reads as black.
uint32_t ReadChatColour(int32_t stored);

// Flags read as 0 or 1.
inline int32_t ReadFlag(int32_t stored) { return stored != 0 ? 1 : 0; }

// Which servers the game tree lists: 1 and 2 name a network, anything
// else reads as 0 (all).
inline int32_t ReadShowServer(int32_t stored) { return stored == 1 || stored == 2 ? stored : 0; }
