/*
 * Converts between hot-key values, positions in a fixed key table and display text. The table
 * order is what an index means, so moving an entry changes the key a position stands for. Going
 * from a value to an index or text searches the table by the low byte; going back reads the entry
 * and adds the modifier bits.
 */
#include "room/core/HotKeyNames.h"

namespace {

const stHotKeyEntry kKeys[kHotKeyListSize] = {
    {0x30, "0"},      {0x31, "1"},        {0x32, "2"},   {0x33, "3"},    {0x34, "4"},    {0x35, "5"},
    {0x36, "6"},      {0x37, "7"},        {0x38, "8"},   {0x39, "9"},    {0x41, "A"},    {0x42, "B"},
    {0x43, "C"},      {0x44, "D"},        {0x45, "E"},   {0x46, "F"},    {0x47, "G"},    {0x48, "H"},
    {0x49, "I"},      {0x4A, "J"},        {0x4B, "K"},   {0x4C, "L"},    {0x4D, "M"},    {0x4E, "N"},
    {0x4F, "O"},      {0x50, "P"},        {0x51, "Q"},   {0x52, "R"},    {0x53, "S"},    {0x54, "T"},
    {0x55, "U"},      {0x56, "V"},        {0x57, "W"},   {0x58, "X"},    {0x59, "Y"},    {0x5A, "Z"},
    {0x20, "SPACE"},  {0x09, "Tab"},      {0x0D, "Enter"}, {0x1B, "Esc"}, {0x70, "F1"},  {0x71, "F2"},
    {0x72, "F3"},     {0x73, "F4"},       {0x74, "F5"},  {0x75, "F6"},   {0x76, "F7"},   {0x77, "F8"},
    {0x78, "F9"},     {0x79, "F10"},      {0x7A, "F11"}, {0x7B, "F12"},  {0x21, "PageUp"}, {0x22, "PageDown"},
    {0x23, "End"},    {0x24, "Home"},     {0x25, "LEFT"}, {0x26, "UP"},  {0x27, "RIGHT"}, {0x28, "DOWN"},
};

int ListedIndex(int hotKey)
{
    // Drops the modifier bits first, since the table holds bare keys: 0x172 becomes 0x72, found at
    // index 42 (F3). An unlisted key falls back to index 0, the "0" key.
    const int key = hotKey & 0xFF;
    for (int i = 0; i < kHotKeyListSize; ++i) {
        if (kKeys[i].nVirtualKey == key)
            return i;
    }
    return 0;
}

}  // namespace

const stHotKeyEntry& HotKeyEntry(int index)
{
    // Out-of-range indexes, negative ones included, give entry 0, so the reference is valid for
    // any argument.
    return kKeys[index >= 0 && index < kHotKeyListSize ? index : 0];
}

int HotKeyToKeyIndex(int hotKey, int* ctrl, int* alt, int* shift)
{
    const bool keyed = (hotKey & 0xFFFF) != 0;
    if (ctrl)
        *ctrl = keyed && (hotKey & kHotKeyCtrl) ? 1 : 0;
    if (alt)
        *alt = keyed && (hotKey & kHotKeyAlt) ? 1 : 0;
    if (shift)
        *shift = keyed && (hotKey & kHotKeyShift) ? 1 : 0;
    return keyed ? ListedIndex(hotKey) : 0;
}

int KeyIndexToHotKey(int index, bool ctrl, bool alt, bool shift)
{
    // Undoes HotKeyToKeyIndex for listed keys: index 42 with alt gives 0x72 | 0x100 = 0x172.
    return HotKeyEntry(index).nVirtualKey | (alt ? kHotKeyAlt : 0) | (ctrl ? kHotKeyCtrl : 0) |
           (shift ? kHotKeyShift : 0);
}

std::string HotKeyText(int hotKey)
{
    std::string text;
    if (hotKey & kHotKeyCtrl)
        text += "CTRL+";
    if (hotKey & kHotKeyAlt)
        text += "ALT+";
    if (hotKey & kHotKeyShift)
        text += "SHIFT+";
    text += HotKeyEntry(ListedIndex(hotKey)).pszName;
    return text;
}
