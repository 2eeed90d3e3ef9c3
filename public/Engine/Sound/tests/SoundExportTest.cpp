// A game client's view: Engine.dll exports the sound and music singletons
// under their plain names, and they work through the library.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "FunctionCast.h"

// Loads Engine.dll at run time, looks up the creators and getters by undecorated name and calls
// them through plain function pointers, as a client without the engine's headers would. Getters
// must return null before their creator has run and a pointer afterwards.
TEST(SoundExports, TheSingletonsWorkThroughTheLibrary)
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string library(path);
    // The library is expected two folders above the one that holds the test program.
    library = library.substr(0, library.rfind('\\') + 1) + "..\\..\\Engine.dll";
    HMODULE engine = LoadLibraryA(library.c_str());
    ASSERT_NE(nullptr, engine) << library;

    using CreateOnWindow = bool (*)(HWND);
    using Getter = void* (*)();
    auto createSound = FunctionCast<CreateOnWindow>(GetProcAddress(engine, "AfxCreateSound"));
    auto getSound = FunctionCast<Getter>(GetProcAddress(engine, "AfxGetSound"));
    auto getSoundBuffer = FunctionCast<Getter>(GetProcAddress(engine, "AfxGetSoundBuffer"));
    auto createMusic = FunctionCast<CreateOnWindow>(GetProcAddress(engine, "AfxCreateMusic"));
    auto getMusic = FunctionCast<Getter>(GetProcAddress(engine, "AfxGetMusic"));
    ASSERT_TRUE(createSound && getSound && getSoundBuffer && createMusic && getMusic);

    HWND window = CreateWindowA("STATIC", "client", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, getSound());
    EXPECT_TRUE(createSound(window));
    EXPECT_NE(nullptr, getSound());
    EXPECT_NE(nullptr, getSoundBuffer());
    // Creating the sound must not create the music as a side effect.
    EXPECT_EQ(nullptr, getMusic());
    EXPECT_TRUE(createMusic(window));
    void* first = getMusic();
    EXPECT_NE(nullptr, first);
    // A second call must succeed as well; whether it returns the same object is left open.
    EXPECT_TRUE(createMusic(window));
    EXPECT_NE(nullptr, getMusic());
    // The window is destroyed only after the library is released, so it outlives the objects
    // created on it.
    EXPECT_TRUE(FreeLibrary(engine));
    DestroyWindow(window);
}
