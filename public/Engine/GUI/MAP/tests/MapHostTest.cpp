// A game client of Engine.dll reaching the map world through the
// library's exports: the map manager under its plain name, made over the
// screen size the client set, and the hover record.
#include <windows.h>

#include <gtest/gtest.h>

#include "Engine/EngineSingletons.h"
#include "GUI/MAP/Manager/MapManager.h"

namespace {

TEST(MapHostTest, TheMapManagerIsExportedUnderItsPlainNameAndCoversTheScreen)
{
    HMODULE engine = GetModuleHandleA("Engine.dll");
    ASSERT_NE(nullptr, engine);
    for (const char* name : {"AfxGetMapManager", "HoverObject"})
        EXPECT_NE(nullptr, GetProcAddress(engine, name)) << name;

    AfxSetScreenWidth(640);
    AfxSetScreenHeight(480);
    CMapManager* manager = AfxGetMapManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, AfxGetMapManager());
    EXPECT_EQ(640, manager->m_rcArea.right);
    EXPECT_EQ(480, manager->m_rcArea.bottom);
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_EQ(nullptr, HoverObject);
    // Releasing a manager that never started does no harm.
    manager->Release();
    manager->Release();
    EXPECT_FALSE(manager->IsRunning());
}

}  // namespace
