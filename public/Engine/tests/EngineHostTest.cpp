// A game client of Engine.dll: it links the library's exports, opens its
// 800 x 600 window and starts the engine in the order clients use, then
// frees it. The window records the messages it gets.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "Engine/EngineSingletons.h"
#include "Engine/ViewManagerSlot.h"
#include "HostWindow.h"
#include "Pack/DataBase.h"
#include "Sound/SoundSlots.h"

namespace {

// The window messages that the engine sends its host.
bool IsEngineMessage(UINT message)
{
    return message == 1026 || message == 1027 || message == 1032 || message == MM_MCINOTIFY;
}

bool NothingMade()
{
    return !AfxGetResource() && !AfxGetAniDataBase() && !AfxGetViewManager() && !AfxGetSound() &&
           !AfxGetSoundBuffer() && !AfxGetMusic();
}

TEST(EngineHost, TheScreenSizeStartsAt800By600AndIsRoundedDownToAMultipleOfFour)
{
    EXPECT_EQ(800, AfxGetScreenWidth());
    EXPECT_EQ(600, AfxGetScreenHeight());
    struct Case
    {
        int set;
        int got;
    } cases[] = {{803, 800}, {2, 0}, {-1, -4}, {1027, 1024}, {4, 4}};
    for (const Case& c : cases)
    {
        AfxSetScreenWidth(c.set);
        AfxSetScreenHeight(c.set);
        EXPECT_EQ(c.got, AfxGetScreenWidth()) << c.set;
        EXPECT_EQ(c.got, AfxGetScreenHeight()) << c.set;
    }
    AfxSetScreenWidth(800);
    AfxSetScreenHeight(600);
}

TEST(EngineHost, FreeingNothingOrTwiceDoesNothing)
{
    ASSERT_TRUE(NothingMade());
    AfxFreeEngine();
    EXPECT_TRUE(NothingMade());
    AfxFreeEngine();
    EXPECT_TRUE(NothingMade());
}

TEST(EngineHost, EveryAfxFunctionHasItsPlainName)
{
    HMODULE engine = GetModuleHandleA("Engine.dll");
    ASSERT_NE(nullptr, engine);
    for (const char* name :
         {"AfxCreateResource", "AfxGetResource", "AfxGetAniDataBase", "AfxCreateViewManager", "AfxGetViewManager",
          "AfxDeleteViewManager", "AfxCreateSound", "AfxGetSound", "AfxGetSoundBuffer", "AfxCreateMusic", "AfxGetMusic",
          "AfxSetScreenWidth", "AfxSetScreenHeight", "AfxGetScreenWidth", "AfxGetScreenHeight", "AfxFreeEngine",
          "AfxInitDataBase", "AfxGetDataBase", "AfxReleaseDataBase"})
        EXPECT_NE(nullptr, GetProcAddress(engine, name)) << name;
}

TEST(EngineHost, StartsAFrameAndFreesEverything)
{
    fixture::HostWindow host;
    // No Access provider here: the resources are made over databases that
    // do not open, as for a game without its database.
    AfxCreateResource("game\\missing.mdb", "hall\\");
    ASSERT_NE(0, AfxCreateViewManager(800, 600, host.Handle()));
    AfxSetScreenWidth(800);
    AfxSetScreenHeight(600);
    EXPECT_TRUE(AfxCreateSound(host.Handle()));  // the null sound device of the tests
    EXPECT_TRUE(AfxCreateMusic(host.Handle()));
    EXPECT_NE(nullptr, AfxGetResource());
    EXPECT_NE(nullptr, AfxGetAniDataBase());
    EXPECT_NE(nullptr, AfxGetSoundBuffer());

    CVIEWMANAGE* view = AfxGetViewManager();
    ASSERT_NE(nullptr, view);
    SURFACE* render = view->GetRenderSurface();
    ASSERT_NE(nullptr, render);
    EXPECT_EQ(800, render->GetWidth());
    for (int x = 0; x < 800; ++x)
        render->SetPixel(x, 0, 0x7C00);
    EXPECT_NE(0, view->UpdateScreen());

    // A second view manager is not made: the first keeps its size and window.
    fixture::HostWindow other(640, 480);
    EXPECT_NE(0, AfxCreateViewManager(640, 480, other.Handle()));
    EXPECT_EQ(view, AfxGetViewManager());
    EXPECT_EQ(800, view->GetWidth());
    EXPECT_EQ(host.Handle(), view->GetMainWnd());

    fixture::HostWindow::Pump();
    for (const fixture::HostMessage& got : fixture::HostWindow::Messages())
        EXPECT_FALSE(IsEngineMessage(got.message)) << got.message;

    AfxFreeEngine();
    EXPECT_TRUE(NothingMade());
    AfxFreeEngine();
    AfxReleaseDataBase(nullptr);
}

}  // namespace
