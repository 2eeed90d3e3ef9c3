// What the engine's own code reaches of its process-wide objects besides
// the Afx functions that game clients call: the hall's animation table, the
// screen bounds and the resources slot. Internal to the engine: nothing
// here is exported, and no public header includes it.
#pragma once

class CRes;
class CPackAniDataBase;

namespace engine {

// The hall's animation table, where sprites look when the game's has no row.
CPackAniDataBase* HallAniDataBase();

// The screen bounds that hover and on-screen tests use: set together with
// the screen size.
struct ScreenBounds
{
    int width;
    int height;
};
ScreenBounds GetScreenBounds();

// The resources slot that the view manager is initialised with; the
// resources' creator fills it.
CRes*& ResourceSlot();

}  // namespace engine
