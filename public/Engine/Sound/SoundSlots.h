// The engine's sound and music singletons, reached by game clients and
// widgets through these exports.
#pragma once

#include <windows.h>

#include "Engine/EngineApi.h"
#include "Sound/DxSound.h"
#include "Sound/DxSoundBuffer.h"
#include "Sound/Music.h"

extern "C" {
// Makes the sound device on the window and the effect buffers over it.
// False without a usable device (nothing shown; the client runs without
// sound) or when the buffers cannot be made (an error box; the device
// stays).
ENGINE_API bool AfxCreateSound(HWND window);
ENGINE_API CDXSound* AfxGetSound();
ENGINE_API DxSoundBuffer* AfxGetSoundBuffer();
// Replaces the music by a new one whose notices go to the window.
ENGINE_API bool AfxCreateMusic(HWND window);
ENGINE_API CMusic* AfxGetMusic();
}

namespace engine {

// The steps of freeing the engine that belong to sound, in the order the
// engine frees them: the music first, then the buffers, then the device.
void FreeMusic();
void FreeSound();

}  // namespace engine
