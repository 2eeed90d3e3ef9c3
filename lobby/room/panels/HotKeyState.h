// Whether a hot key is held now, from the asynchronous key state: the
// push-to-talk key is polled while the microphone is held by it.
#pragma once

#include <windows.h>

// TRUE when every modifier the value names and its key are held; modifiers
// it does not name are not looked at.
BOOL IsHotKeyDown(int hotKey);

// The key-state reader IsHotKeyDown uses (GetAsyncKeyState by default);
// tests put their own keyboard in its place. Null restores the default.
using KeyStateReader = SHORT(WINAPI*)(int virtualKey);
void SetKeyStateReader(KeyStateReader reader);
