// DirectDraw and DirectSound results as texts for the user and for game
// clients.
#pragma once

#include <windows.h>

#include "Engine/EngineApi.h"

extern "C" {
// Shows "DirectDraw Error <name>\nFILE: <file>\nLINE: <line>" in a box owned
// by the window, captioned "Error"; returns the box's answer.
ENGINE_API int DDError(HRESULT result, HWND owner, const char* file, int line);
// Names a DirectSound result and sends the name to the debugger output.
ENGINE_API void DSError(HRESULT result);
// A sentence that explains a DirectDraw result.
ENGINE_API const char* DXErrorToString(HRESULT result);
}

namespace engine {

// The symbolic name of a DirectDraw result; "Unknown Error" when unknown.
const char* DirectDrawResultName(HRESULT result);
// The symbolic name of a DirectSound result; "无法使用声卡" when no sound
// driver is present, "Unknown Error" when unknown.
const char* DirectSoundResultName(HRESULT result);

}  // namespace engine
