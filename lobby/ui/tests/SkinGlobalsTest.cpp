#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

#include "ui/skin/AppFolder.h"
#include "net/util/FileUtil.h"
#include "ui/skin/SkinGlobals.h"

TEST(SkinGlobals, SystemColoursAreReadWhenTheFirstInstanceComesAfterNone)
{
    ASSERT_EQ(0, CSkinGlobals::LiveCount());
    EXPECT_EQ(1, g_nScreenWidthPixels);  // nothing read before the first instance

    auto first = std::make_unique<CSkinGlobals>();
    EXPECT_EQ(GetSysColor(COLOR_MENU), g_clrMenuBk);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), g_clrMenuSelBk);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), g_clrMenuSelText);
    EXPECT_EQ(GetSysColor(COLOR_MENUTEXT), g_clrMenuText);
    EXPECT_EQ(0xffff00u, g_clrMenuFrameLine);
    HDC desktop = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(desktop, HORZRES), g_nScreenWidthPixels);
    EXPECT_EQ(GetDeviceCaps(desktop, VERTRES), g_nScreenHeightPixels);
    EXPECT_EQ(GetDeviceCaps(desktop, HORZSIZE), g_nScreenWidthMM);
    EXPECT_EQ(GetDeviceCaps(desktop, VERTSIZE), g_nScreenHeightMM);
    ReleaseDC(nullptr, desktop);

    // A skin overrides the colours; they stay while any instance lives.
    g_clrMenuBk = RGB(1, 2, 3);
    g_clrMenuFrameLine = RGB(4, 5, 6);
    {
        CSkinGlobals second;
        EXPECT_EQ(2, CSkinGlobals::LiveCount());
        EXPECT_EQ(RGB(1, 2, 3), g_clrMenuBk);
    }
    first.reset();
    EXPECT_EQ(0, CSkinGlobals::LiveCount());
    EXPECT_EQ(RGB(1, 2, 3), g_clrMenuBk);  // the destructor leaves them

    // After the count went back to 0 the system colours come back.
    CSkinGlobals again;
    EXPECT_EQ(GetSysColor(COLOR_MENU), g_clrMenuBk);
    EXPECT_EQ(0xffff00u, g_clrMenuFrameLine);
}

TEST(SkinGlobals, AppFolderIsFilledBeforeMain)
{
    EXPECT_FALSE(g_strAppFolder.empty());
    EXPECT_EQ(GetAppFolder(), g_strAppFolder);
}
