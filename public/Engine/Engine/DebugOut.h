// The engine's fatal error: logged to ErrOut.txt, shown, and the process
// ends. Game clients may call it for their own fatal errors.
#pragma once

#include "Engine/EngineApi.h"

extern "C" {
// Writes "Error at <file> line <line> : <message> \n" into ErrOut.txt in the
// current folder (replacing what was there), shows the message in a box
// captioned "Error" and ends the process with exit code 0 through exit().
[[noreturn]] ENGINE_API void DebugOut(const char* message, const char* file, int line);
}

// A fatal error at the calling line.
#define ENGINE_FATAL(message) DebugOut((message), __FILE__, __LINE__)
