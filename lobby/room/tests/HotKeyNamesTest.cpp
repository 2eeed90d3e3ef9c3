// Hot-key values, the key list and the keys' names.
#include <gtest/gtest.h>

#include "room/core/HotKeyNames.h"

namespace {

TEST(HotKeyNames, Texts)
{
    // The low byte is the key; above it 0x100 is ALT, 0x200 CTRL and 0x400 SHIFT. So 0x620 = 0x400
    // + 0x200 + 0x20 reads CTRL+SHIFT+SPACE, the names keeping the order CTRL, ALT, SHIFT.
    struct Case
    {
        int hotKey;
        const char* text;
    } cases[] = {
        {0x172, "ALT+F3"},
        {0x620, "CTRL+SHIFT+SPACE"},
        {0x77A, "CTRL+ALT+SHIFT+F11"},
        {0x7A, "F11"},
        {0x41, "A"},
        {0x128, "ALT+DOWN"},
        {0x1FF, "ALT+0"},  // an unlisted key names the first entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, HotKeyText(c.hotKey)) << std::hex << c.hotKey;
}

TEST(HotKeyNames, IndexesAndBack)
{
    // Starting at -1 shows up an output that was not written, since a modifier is reported as 0 or
    // 1.
    int ctrl = -1, alt = -1, shift = -1;
    EXPECT_EQ(36, HotKeyToKeyIndex(0x620, &ctrl, &alt, &shift));
    EXPECT_EQ(std::make_tuple(1, 0, 1), std::make_tuple(ctrl, alt, shift));
    EXPECT_EQ(0x620, KeyIndexToHotKey(36, true, false, true));
    EXPECT_EQ(0, HotKeyToKeyIndex(0x10000, &ctrl, &alt, &shift));  // low 16 bits empty
    // The 1s left by the first call must be overwritten with 0, even though no key was found.
    EXPECT_EQ(std::make_tuple(0, 0, 0), std::make_tuple(ctrl, alt, shift));
    // Each modifier output may be null when the caller wants only the index.
    EXPECT_EQ(0, HotKeyToKeyIndex(0x2FF, nullptr, nullptr, nullptr));  // unlisted: the first entry
    for (int index = 0; index < kHotKeyListSize; ++index) {
        const int hotKey = KeyIndexToHotKey(index, false, true, false);
        // Coming back to the same index also proves that no two entries share a virtual key.
        EXPECT_EQ(index, HotKeyToKeyIndex(hotKey, nullptr, &alt, nullptr));
        EXPECT_EQ(1, alt);
    }
    EXPECT_STREQ("DOWN", HotKeyEntry(kHotKeyListSize - 1).pszName);
}

TEST(HotKeyNames, EveryKeyWithEveryModifierConvertsBothWays)
{
    for (int index = 0; index < kHotKeyListSize; ++index) {
        // Counts through the eight combinations by bits: 5 is 1 + 4, CTRL with SHIFT. These bits
        // are the test's own and differ from those in a hot-key value.
        for (int modifiers = 0; modifiers < 8; ++modifiers) {
            const bool ctrl = modifiers & 1, alt = modifiers & 2, shift = modifiers & 4;
            const int hotKey = KeyIndexToHotKey(index, ctrl, alt, shift);
            // The modifiers must leave the low byte, the key itself, untouched.
            EXPECT_EQ(HotKeyEntry(index).nVirtualKey, hotKey & 0xFF);
            int gotCtrl = -1, gotAlt = -1, gotShift = -1;
            EXPECT_EQ(index, HotKeyToKeyIndex(hotKey, &gotCtrl, &gotAlt, &gotShift)) << index << " " << modifiers;
            EXPECT_EQ(std::make_tuple(int{ctrl}, int{alt}, int{shift}), std::make_tuple(gotCtrl, gotAlt, gotShift));
        }
    }
}

}  // namespace
