// The mini map: the view frame and dots on its canvas, the jump on a click,
// and what it does while the map or the mini map has no size.
#include <gtest/gtest.h>

#include <memory>

#include "GUI/MAP/View/SmallMap.h"
#include "Input/Mouse.h"
#include "MapViewScene.h"

using fixture::StandingObject;

namespace {

constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kRed = 0x7C00;
constexpr RECT kMiniRect{590, 10, 790, 160};  // 200 x 150

class SmallMapTest : public fixture::MapViewScene
{
public:
    // The 2000 x 1500 map in an 800 x 600 view, with a mini map it owns.
    void SetUp() override
    {
        MapViewScene::SetUp();
        map = std::make_unique<QMap>();
        ASSERT_TRUE(map->LoadMap("wide"));
        mini = new QSmallMap;
        ASSERT_TRUE(mini->Init(map.get(), "MiniPic001", kMiniRect));
    }
    void TearDown() override
    {
        map.reset();  // with its mini map, before the view manager goes
        MapViewScene::TearDown();
    }

    // An object on the map standing on the cell, with a red dot.
    StandingObject* Dot(long id, int column, int row, long radius)
    {
        auto* object = new StandingObject(map.get(), id, column, row);
        EXPECT_TRUE(map->AddObject(object));
        EXPECT_TRUE(mini->AddDispObject(object, radius, PIXEL(255, 0, 0)));
        return object;
    }

    int CountOnCanvas(uint16_t colour)
    {
        int count = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                count += mini->GetCanvas()->GetPixel(x, y) == colour;
        return count;
    }

    std::unique_ptr<QMap> map;
    QSmallMap* mini = nullptr;  // the map's
};

TEST_F(SmallMapTest, InitJoinsTheMapAndTheTopLayer)
{
    EXPECT_EQ(mini, map->GetSmallMap());
    EXPECT_EQ(map.get(), mini->GetFatherMap());
    EXPECT_EQ(200, mini->GetWidth());
    EXPECT_EQ(150, mini->GetHeight());
    EXPECT_EQ(AREA_SHOW, mini->m_dwState);
}

TEST_F(SmallMapTest, AMiniMapDestroyedDirectlyLeavesItsMap)
{
    delete mini;
    EXPECT_EQ(nullptr, map->GetSmallMap());
    map->Show(&Render());
}

TEST_F(SmallMapTest, TheFrameMarksTheViewWithoutItsBottomRightCorner)
{
    map->MoveScreen(1400, 1050);
    ASSERT_EQ(1000, map->GetNowLeft());
    ASSERT_EQ(750, map->GetNowTop());
    mini->Show(&Render());
    SURFACE& canvas = *mini->GetCanvas();
    // At (101, 76), 77 x 57.
    for (POINT white : {POINT{101, 76}, POINT{177, 76}, POINT{178, 76}, POINT{101, 133}, POINT{177, 133},
                        POINT{101, 132}, POINT{178, 132}, POINT{140, 76}, POINT{178, 100}})
        EXPECT_EQ(kWhite, canvas.GetPixel(white.x, white.y)) << white.x << "," << white.y;
    for (POINT other : {POINT{178, 133}, POINT{100, 76}, POINT{179, 76}, POINT{101, 75}, POINT{101, 134},
                        POINT{140, 100}})
        EXPECT_NE(kWhite, canvas.GetPixel(other.x, other.y)) << other.x << "," << other.y;
    // Two rows of 77 and two columns of 57 sharing the top-left corner.
    EXPECT_EQ(2 * 77 + 2 * 57 - 1, CountOnCanvas(kWhite));
}

TEST_F(SmallMapTest, DotsAreFilledDiscsOfTheirRadius)
{
    // Standing on cell (30, 20): mini-map pixel (60, 40).
    StandingObject* one = Dot(1, 30, 20, 1);
    Dot(2, 50, 50, 0);
    EXPECT_FALSE(mini->AddDispObject(one, 3, PIXEL(0, 0, 255)));
    mini->Show(&Render());
    EXPECT_EQ(3, CountOnCanvas(kRed));
    SURFACE& canvas = *mini->GetCanvas();
    EXPECT_EQ(kRed, canvas.GetPixel(59, 40));
    EXPECT_EQ(kRed, canvas.GetPixel(60, 39));
    EXPECT_EQ(kRed, canvas.GetPixel(60, 40));

    // A dot partly outside the canvas is cut, not written elsewhere (the
    // view's frame is drawn far from it).
    map->MoveScreen(1400, 1050);
    one->MoveTo(0, 0);
    mini->DelDispObject(one);
    ASSERT_TRUE(mini->AddDispObject(one, 4, PIXEL(255, 0, 0)));
    mini->Show(&Render());
    EXPECT_EQ(15, CountOnCanvas(kRed));  // x, y in [0, 3] but (3, 3)
}

TEST_F(SmallMapTest, AClickCentresTheMapOnTheSpot)
{
    map->MoveScreen(1400, 1050);
    PlaceMouse(kMiniRect.left, kMiniRect.top);
    mini->m_pfnClick(mini);
    EXPECT_EQ(0, map->GetNowLeft());
    EXPECT_EQ(0, map->GetNowTop());
    EXPECT_FALSE(map->IsAutoScroll());

    PlaceMouse(kMiniRect.left + 100, kMiniRect.top + 75);  // map pixel (1000, 750)
    mini->m_pfnClick(mini);
    EXPECT_EQ(600, map->GetNowLeft());
    EXPECT_EQ(450, map->GetNowTop());
}

TEST_F(SmallMapTest, ObjectsThatLeaveTheMapLeaveTheMiniMap)
{
    StandingObject* walker = Dot(1, 30, 20, 2);
    StandingObject* stander = Dot(2, 10, 10, 2);
    delete walker;
    ASSERT_EQ(1u, mini->GetDispList().size());
    EXPECT_EQ(stander, mini->GetDispList().front().pObject);
    mini->Show(&Render());

    ASSERT_TRUE(map->DelObject(stander));
    EXPECT_TRUE(mini->GetDispList().empty());
    EXPECT_FALSE(mini->DelDispObject(stander));
    delete stander;

    // A dot of an object that the map does not list goes with the object.
    auto* visitor = new StandingObject(map.get(), 3, 5, 5);
    ASSERT_TRUE(mini->AddDispObject(visitor, 2, PIXEL(255, 0, 0)));
    delete visitor;
    EXPECT_TRUE(mini->GetDispList().empty());
    mini->Show(&Render());
}

TEST_F(SmallMapTest, NothingIsDrawnWhileTheMapHasNoSize)
{
    QMap blank;  // never loaded: 0 x 0
    auto* other = new QSmallMap;
    ASSERT_TRUE(other->Init(&blank, "MiniPic001", kMiniRect));
    Clear(0);
    other->Show(&Render());
    for (int y = kMiniRect.top; y < kMiniRect.bottom; ++y)
        for (int x = kMiniRect.left; x < kMiniRect.right; ++x)
            ASSERT_EQ(0, Render().GetPixel(x, y));
}

TEST_F(SmallMapTest, AMiniMapWithoutSizeOrPictureDoesNothing)
{
    QMap second;
    ASSERT_TRUE(second.LoadMap("wide"));
    auto* flat = new QSmallMap;
    flat->Init(&second, "MiniPic001", RECT{5, 5, 5, 5});
    second.MoveScreen(1400, 1050);
    PlaceMouse(5, 5);
    flat->m_pfnClick(flat);
    EXPECT_EQ(1000, second.GetNowLeft());

    QMap third;
    ASSERT_TRUE(third.LoadMap("wide"));
    auto* blind = new QSmallMap;
    EXPECT_FALSE(blind->Init(&third, "NoPicture1", kMiniRect));
    Clear(0);
    blind->Show(&Render());
    EXPECT_EQ(0, Render().GetPixel(kMiniRect.left + 101, kMiniRect.top + 76));
}

}  // namespace
