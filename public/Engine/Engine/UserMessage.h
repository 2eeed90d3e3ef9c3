// The message boxes through which the engine speaks to the user. Tests put
// a handler of their own in place of the system's box.
#pragma once

#include "Engine/EngineApi.h"

namespace engine {

// Message box styles and answers, with the values of the Win32 ones.
enum : unsigned
{
    kBoxOk = 0x00,
    kBoxIconError = 0x10,
};
constexpr int kAnswerOk = 1;

using MessageBoxHandler = int (*)(void* owner, const char* text, const char* caption, unsigned style);

// Shows a modal box (owner may be null) and returns the button pressed.
int ShowMessageBox(void* owner, const char* text, const char* caption, unsigned style);

// Replaces the box; null puts the system's back. Returns the one before.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The platform's own box (UserMessageWin.cpp, or the console stand-in of
// the native build).
int SystemMessageBox(void* owner, const char* text, const char* caption, unsigned style);

}  // namespace engine
