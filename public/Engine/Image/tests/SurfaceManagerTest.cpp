// Shared surfaces: one per name, counted users, and the two release rules
// (by name a count of 0 must be met once more; by surface the last user
// destroys it).
#include "Image/SurfaceManager.h"

#include <gtest/gtest.h>

#include <string>

#include "Engine/ViewManagerSlot.h"
#include "Engine/SingletonSlots.h"
#include "ImagePack.h"

namespace {

class SurfaceManagerTest : public ::testing::Test
{
protected:
    SurfaceManagerTest()
    {
        engine::ResourceSlot() = pack.Res();
        AfxCreateViewManager(800, 600, nullptr);
    }
    ~SurfaceManagerTest() override
    {
        AfxDeleteViewManager();
        engine::ResourceSlot() = nullptr;
    }

    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
    fixture::ImagePack pack{fixture::StandardImages()};
    CSurfaceManager shared;
};

TEST_F(SurfaceManagerTest, ReleaseBySurfaceCountsDownToTheLastUser)
{
    SURFACE* first = shared.CreateSurface("IMG0", 0, false);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shared.CreateSurface("IMG0", 2, false), first);  // the style is not compared
    EXPECT_FALSE(shared.DeleteSurface(first));
    EXPECT_TRUE(shared.IsHaveSurface(first));
    EXPECT_TRUE(shared.DeleteSurface(first));
    EXPECT_FALSE(shared.IsHaveSurface(first));
    EXPECT_FALSE(shared.DeleteSurface(first));
}

TEST_F(SurfaceManagerTest, ReleaseByNameMeetsZeroOnceMore)
{
    SURFACE* surface = shared.CreateSurface("IMG0", 0, false);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(shared.DeleteSurface("IMG0"));  // 1 -> 0, kept
    EXPECT_TRUE(shared.IsHaveSurface(surface));
    EXPECT_TRUE(shared.DeleteSurface("IMG0"));   // found at 0: destroyed
    EXPECT_FALSE(shared.IsHaveSurface(surface));
    EXPECT_FALSE(shared.DeleteSurface("IMG0"));  // no longer recorded

    // An entry at 0 is revived by the next request.
    SURFACE* again = shared.CreateSurface("IMG0", 0, false);
    EXPECT_FALSE(shared.DeleteSurface("IMG0"));
    EXPECT_EQ(shared.CreateSurface("IMG0", 0, false), again);
    EXPECT_TRUE(shared.DeleteSurface(again));    // count 1 is not above 1: destroyed
    EXPECT_FALSE(shared.IsHaveSurface(again));
}

TEST_F(SurfaceManagerTest, LongNamesAndFailedLoadsRecordNothing)
{
    const std::string name128(128, 'x');
    EXPECT_EQ(shared.CreateSurface(name128.c_str(), 0, false), nullptr);
    EXPECT_FALSE(shared.DeleteSurface(name128.c_str()));
    EXPECT_EQ(shared.CreateSurface("NONE", 0, false), nullptr);
    EXPECT_FALSE(shared.DeleteSurface("NONE"));
    // The resource appears: the next request loads it.
    EXPECT_EQ(shared.CreateSurface("WIDE", 0, false), nullptr);
    EXPECT_NE(shared.CreateSurface("IMG0", 0, false), nullptr);
}

TEST_F(SurfaceManagerTest, FilesAndPackImagesByStyle)
{
    const std::string bmp = fixture::ImageFixture("w3.bmp");
    SURFACE* fromFile = shared.CreateSurface(bmp.c_str(), 0, true);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->GetWidth(), 3);
    SURFACE* psd = shared.CreateSurface("PSD1", 4, true);
    ASSERT_NE(psd, nullptr);
    EXPECT_EQ(psd->GetStyle(), SURFACE_STYLE_ALPHA);
    SURFACE* dle = shared.CreateSurface("DLE1", 7, true);
    ASSERT_NE(dle, nullptr);
    EXPECT_EQ(dle->GetStyle(), SURFACE_STYLE_DLE);
}

TEST_F(SurfaceManagerTest, TheViewManagerSharesThroughTheProcesssManager)
{
    CVIEWMANAGE* view = AfxGetViewManager();
    SURFACE* direct = view->CreateSurface("IMG0", SURFACE_STYLE_DIB);
    ASSERT_NE(direct, nullptr);
    EXPECT_FALSE(GetSurfaceManager()->IsHaveSurface(direct));
    EXPECT_TRUE(view->DeleteSurface(direct));

    SURFACE* a = view->CreateSurface("IMG0", SURFACE_STYLE_DIB, true);
    SURFACE* b = view->CreateSurface("IMG0", SURFACE_STYLE_DIB, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(GetSurfaceManager()->IsHaveSurface(a));
    EXPECT_FALSE(view->DeleteSurface(a));  // another user keeps it
    EXPECT_TRUE(view->DeleteSurface(a));
    EXPECT_FALSE(GetSurfaceManager()->IsHaveSurface(a));
}

TEST(SurfaceManagerAlone, NothingLoadsWithoutAViewManager)
{
    CSurfaceManager shared;
    EXPECT_EQ(shared.CreateSurface("IMG0", 0, false), nullptr);
    EXPECT_FALSE(shared.IsHaveSurface(nullptr));
    EXPECT_FALSE(shared.DeleteSurface(static_cast<SURFACE*>(nullptr)));
}

}  // namespace
