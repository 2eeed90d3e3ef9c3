// Hot-key values and their names. A hot-key value is one int: the low byte
// is the virtual key, 0x100 means Alt, 0x200 Ctrl and 0x400 Shift (shifted
// right by 8 these are RegisterHotKey's modifier flags). The settings
// dialogs offer the keys of one fixed list by position. No Win32 here.
#pragma once

#include <cstdint>
#include <string>

constexpr int kHotKeyAlt = 0x100;
constexpr int kHotKeyCtrl = 0x200;
constexpr int kHotKeyShift = 0x400;

struct stHotKeyEntry
{
    uint8_t nVirtualKey;
    const char* pszName;
};

// The key list: digits, letters, SPACE, Tab, Enter, Esc, F1-F12, the page
// and arrow keys.
constexpr int kHotKeyListSize = 60;
const stHotKeyEntry& HotKeyEntry(int index);

// The list index of the value's key (0 when it is not listed) and its
// modifier flags (null pointers are skipped); a value whose low 16 bits
// are 0 gives index 0 and no modifiers.
int HotKeyToKeyIndex(int hotKey, int* ctrl, int* alt, int* shift);
int KeyIndexToHotKey(int index, bool ctrl, bool alt, bool shift);
// "CTRL+", "ALT+", "SHIFT+" for the modifiers present, in that order, then
// the key's name, e.g. 0x172 is "ALT+F3".
std::string HotKeyText(int hotKey);
