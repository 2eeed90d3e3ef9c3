// The engine singletons that widgets read, for programs that link the
// widget libraries without Engine.dll (tests, fuzz targets): the screen
// size as AfxSetScreenWidth and AfxSetScreenHeight set it (800 x 600 at
// first), and the animation table that sprites read, set by the test.
#pragma once

class CPackAniDataBase;

namespace fixture {

void SetAniDataBase(CPackAniDataBase* table);

}  // namespace fixture
