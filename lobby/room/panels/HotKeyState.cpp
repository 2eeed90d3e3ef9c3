/*
 * Tells whether a hot key is held by asking a replaceable key-state reader for each modifier the
 * value names, then for the key itself.
 */
#include "room/panels/HotKeyState.h"

#include "room/core/HotKeyNames.h"

namespace {

KeyStateReader g_pfnKeyState = ::GetAsyncKeyState;

bool Held(int virtualKey)
{
    // The high bit means down now; the other bits are ignored.
    return (g_pfnKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace

void SetKeyStateReader(KeyStateReader reader)
{
    g_pfnKeyState = reader ? reader : ::GetAsyncKeyState;
}

BOOL IsHotKeyDown(int hotKey)
{
    if ((hotKey & kHotKeyCtrl) && !Held(VK_CONTROL))
        return FALSE;
    if ((hotKey & kHotKeyAlt) && !Held(VK_MENU))
        return FALSE;
    if ((hotKey & kHotKeyShift) && !Held(VK_SHIFT))
        return FALSE;
    return Held(HotKeyEntry(HotKeyToKeyIndex(hotKey, nullptr, nullptr, nullptr)).nVirtualKey);
}
