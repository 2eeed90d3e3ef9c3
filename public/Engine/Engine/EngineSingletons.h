// The engine's process-wide objects that game clients make at start-up and
// free at the end: the resources with the two animation tables, the screen
// size, and AfxFreeEngine, which frees every singleton in one go. The view
// manager, sound, music and database registry have their own headers.
#pragma once

#include "Engine/EngineApi.h"

class CRes;
class CPackAniDataBase;

extern "C" {
// Makes the resources over the game database (an .mdb file) and the hall
// folder (with its trailing backslash), the game's animation table and the
// hall's, over "data\Pack.mdb" in the hall folder. Objects made by an
// earlier call stay where they are (the view manager may still hold them).
ENGINE_API void AfxCreateResource(const char* databasePath, const char* hallFolder);
ENGINE_API CRes* AfxGetResource();
ENGINE_API CPackAniDataBase* AfxGetAniDataBase();

// The screen size, rounded down to a multiple of 4 (803 gives 800, -1
// gives -4); 800 x 600 until set. Independent of the view manager's size.
ENGINE_API void AfxSetScreenWidth(int width);
ENGINE_API void AfxSetScreenHeight(int height);
ENGINE_API int AfxGetScreenWidth();
ENGINE_API int AfxGetScreenHeight();

// Frees, each only when it exists: the music, the sound buffers, the sound
// device, the resources, the view manager, the game's and the hall's
// animation tables. The database registry and the glyph caches stay.
ENGINE_API void AfxFreeEngine();
}
