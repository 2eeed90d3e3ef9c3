// Map objects: their cells, areas and true points on a scrolled map,
// hit tests, events, timers on the map clock, frame animation from
// numbered pack images, and goods from a goods record.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Engine/AlphaSurface.h"
#include "Engine/DibSurface.h"
#include "GUI/MAP/Objects/MapGoods.h"
#include "GUI/MAP/Objects/MapObject.h"
#include "GUI/MAP/Objects/MapSprite.h"
#include "MapFixtures.h"
#include "Pack/DataBase.h"
#include "Pack/WorldTables.h"

using fixture::MapWorld;
using fixture::Resources;
using fixture::TestClock;
using fixture::TestScene;

namespace {

// Frames "ANIMFRAM00" and on: the packed 4 x 2 test image with its key gap
// at (1, 0).
Resources Frames(const char* prefix, int count)
{
    Resources resources;
    for (int i = 0; i < count; ++i)
    {
        // Two digits follow the prefix, so "ANIMFRAM" and 3 give "ANIMFRAM03": ten characters and
        // the terminator, which fit in the 16 bytes. A longer prefix must leave room for both.
        char id[16];
        std::snprintf(id, sizeof id, "%s%02d", prefix, i);
        // Each number holds the same image, so a pixel check passes whichever frame is showing.
        // The tests tell frames apart by GetCurFrame alone.
        resources[id] = fixture::SmallPacked();
    }
    return resources;
}

// A record whose picture cell and standing cell differ, so that a mix-up of the two shows in the
// expected numbers. On 20-pixel cells its area is (60, 80) to (100, 140). Tests that need another
// place or frame count change their own copy.
stGoodsInfo Goods()
{
    stGoodsInfo info;
    info.ID = 31;
    info.TRUEX = 3;  // picture cell
    info.TRUEY = 4;
    info.DRAWX = 5;  // standing cell
    info.DRAWY = 8;
    info.WIDTH = 2;
    info.HEIGHT = 3;
    std::snprintf(info.PICINFO, sizeof info.PICINFO, "ANIMFRAM00");
    std::snprintf(info.SHADOWINFO, sizeof info.SHADOWINFO, "SHADOW0000");
    info.PICNUM = 3;
    info.TYPE = 1;
    return info;
}

// Notes the ids in the order they fire, and can kill a timer from inside its own callback, while
// Run is still at work on the list.
class RecordingTimer : public CMapTimer
{
public:
    void OnTimer(long id) override
    {
        fired.push_back(id);
        if (id == killItself)
            KillTimer(id);
    }
    std::vector<long> fired;
    // The tests set no timer with the id -1, so by default nothing is killed.
    long killItself = -1;
};

// Notes each event it is asked about and answers false, so that a caller passing the answer on can
// be told from one that returns true by itself.
class EventTarget : public CMapObject
{
public:
    bool BeEvent(CMapObject* other, enMapEvent kind) override
    {
        seen.push_back({other, kind});
        return false;
    }
    std::vector<std::pair<CMapObject*, int>> seen;
};

}  // namespace

TEST(MapObject, CellsAreaAndTruePointFollowTheMapScroll)
{
    TestClock clock;
    MapWorld world(Frames("ANIMFRAM", 3));
    TestScene scene;
    const stGoodsInfo info = Goods();
    CMapGoods goods;
    // Init takes a pointer to non-const data, hence the cast.
    ASSERT_TRUE(goods.Init(9, "井", &scene, const_cast<stGoodsInfo*>(&info)));
    EXPECT_EQ(goods.GetType(), MAP_OBJECT_GOODS);
    EXPECT_EQ(goods.GetGoodsType(), 1);
    // The record's ID wins over the 9 passed to Init.
    EXPECT_EQ(goods.GetId(), 31u);
    EXPECT_STREQ(goods.GetPicinfo(), "ANIMFRAM00");
    EXPECT_STREQ(goods.GetShadowinfo(), "SHADOW0000");

    EXPECT_EQ(goods.GetNowPoint().x, 5);
    EXPECT_EQ(goods.GetNowPoint().y, 8);
    EXPECT_EQ(goods.GetDrawPoint().x, 3);
    EXPECT_EQ(goods.GetDrawPoint().y, 4);
    // The offset is picture cell minus standing cell: 3 - 5 = -2 and 4 - 8 = -4. MoveTo relies on
    // it to bring the picture along.
    EXPECT_EQ(goods.GetDrawPointOffset().x, -2);
    EXPECT_EQ(goods.GetDrawPointOffset().y, -4);
    // The area comes from the picture cell and the size in cells: left 3 * 20 = 60, top 4 * 20 =
    // 80, right 60 + 2 * 20 = 100, bottom 80 + 3 * 20 = 140. The true point comes from the
    // standing cell instead: 5 * 20 = 100 and 8 * 20 = 160.
    const RECT area = goods.GetArea();
    EXPECT_EQ(area.left, 60);
    EXPECT_EQ(area.top, 80);
    EXPECT_EQ(area.right, 100);
    EXPECT_EQ(area.bottom, 140);
    EXPECT_EQ(goods.GetRelativeTruePoint().x, 100);
    EXPECT_EQ(goods.GetRelativeTruePoint().y, 160);

    // Relative values are map pixels less the scroll: left 60 - 30 = 30, bottom 140 - 10 = 130,
    // true point (100 - 30, 160 - 10) = (70, 150).
    scene.left = 30;
    scene.top = 10;
    EXPECT_EQ(goods.GetRelativeArea().left, 30);
    EXPECT_EQ(goods.GetRelativeArea().bottom, 130);
    EXPECT_EQ(goods.GetRelativeTruePoint().x, 70);
    EXPECT_EQ(goods.GetRelativeTruePoint().y, 150);

    // Standing on another cell carries the picture along.
    ASSERT_TRUE(goods.MoveTo(6, 10));
    // The offset (-2, -4) still holds: cell (6, 10) puts the picture on (4, 6), so the area starts
    // at (80, 120).
    EXPECT_EQ(goods.GetDrawPoint().x, 4);
    EXPECT_EQ(goods.GetDrawPoint().y, 6);
    EXPECT_EQ(goods.GetArea().left, 80);
    EXPECT_EQ(goods.GetArea().top, 120);
    EXPECT_EQ(goods.GetArea().right, 120);
    // The sprite is placed in map pixels: 80, although the map is still scrolled by 30.
    EXPECT_EQ(goods.GetSprite()->GetX(), 80);

    // The goods animate in a loop.
    EXPECT_EQ(goods.GetSprite()->GetFrameCount(), 3u);
    EXPECT_TRUE(goods.GetSprite()->IsPlaying());
}

TEST(MapGoods, StandOnTheMapAsTheirGoodsTableRowSays)
{
    TestClock clock;
    // A well (GB2312 name) on map 4: picture cell (1, 2), standing cell
    // (2, 5), 2 x 3 cells, three frames drawn with the second alpha plane.
    MapWorld world(Frames("ANIMFRAM", 3),
                   "INSERT INTO GOODSTABLE (MAPID, NAME, EXPLAIN, WIDTH, HEIGHT, DRAWX, DRAWY, TRUEX, TRUEY, PICINFO,"
                   " SHADOWINFO, PICNUM, TYPE, USEALPHA) VALUES (4, '\xbe\xae', '', 2, 3, 2, 5, 1, 2, 'ANIMFRAM00',"
                   " '', 3, 0, 0);");
    // The database has to be open under this name before the table, which is given only the name,
    // can read from it.
    ASSERT_TRUE(AfxInitDataBase("game\\game.mdb"));
    CGoodsDataBase table("game\\game.mdb");
    ASSERT_EQ(table.GetGoodsNumInMap(4), 1);
    stGoodsInfo info;
    ASSERT_TRUE(table.GetGoodsInMap(4, &info));

    TestScene scene;
    CMapGoods well;
    well.Init(info.ID, info.NAME, &scene, &info);
    EXPECT_STREQ(well.GetName(), "\xbe\xae");
    // The INSERT names no ID, so this 1 is the number the database gave the row.
    EXPECT_EQ(well.GetId(), 1u);
    EXPECT_EQ(well.GetNowPoint().x, 2);
    EXPECT_EQ(well.GetNowPoint().y, 5);
    EXPECT_EQ(well.GetArea().left, 20);
    EXPECT_EQ(well.GetArea().top, 40);
    EXPECT_EQ(well.GetArea().right, 60);
    EXPECT_EQ(well.GetArea().bottom, 100);
    EXPECT_EQ(well.GetSprite()->GetFrameCount(), 3u);

    // Drawn at its place on the render surface, one frame per 100 ms.
    DIBSURFACE target(64, 128);
    target.Initialize();
    // The picture at map x 20 is now drawn at 20 - 10 = 10, while y stays 40. Its pixel (0, 0),
    // red, lands on (10, 40) and its pixel (1, 1), white, on (11, 41).
    scene.left = 10;
    well.Show(&target, false);
    EXPECT_EQ(target.GetPixel(10, 40), 0x7C00);
    EXPECT_EQ(target.GetPixel(11, 41), 0x7FFF);
    EXPECT_EQ(well.GetSprite()->GetCurFrame(), 1u);  // the first change is due at once
    // Exactly 100 ms is not enough: the frame changes only once more than the delay has passed,
    // here at 101.
    clock.Advance(100);
    well.Show(&target, false);
    EXPECT_EQ(well.GetSprite()->GetCurFrame(), 1u);
    clock.Advance(1);
    well.Show(&target, false);
    EXPECT_EQ(well.GetSprite()->GetCurFrame(), 2u);
}

TEST(MapObject, NamesOfAtMost32Characters)
{
    TestScene scene;
    CMapObject object;
    const std::string longest(32, 'n');
    object.Init(1, longest.c_str(), &scene, nullptr);
    EXPECT_EQ(object.GetName(), longest);
    // The name ends up as the same 32 letters, and the new id shows that a name of 33 characters
    // does not stop the rest of Init.
    object.Init(2, (longest + "x").c_str(), &scene, nullptr);
    EXPECT_EQ(object.GetName(), longest);
    EXPECT_EQ(object.GetId(), 2u);
    object.SetName("石桥");
    EXPECT_STREQ(object.GetName(), "石桥");
    // SetName refuses 33 characters outright: the old name stays whole and no shortened one
    // replaces it.
    object.SetName((longest + "x").c_str());
    EXPECT_STREQ(object.GetName(), "石桥");
}

TEST(MapObject, AConstructedObjectStandsOnTenTenShown)
{
    CMapObject object;
    EXPECT_EQ(object.GetNowPoint().x, 10);
    EXPECT_EQ(object.GetNowPoint().y, 10);
    EXPECT_EQ(object.GetState(), MAP_OBJECT_SHOWN);
    EXPECT_EQ(object.GetType(), MAP_OBJECT_PLAIN);
    EXPECT_EQ(object.GetSprite(), nullptr);
    EXPECT_EQ(object.GetNextEvent(), nullptr);
}

TEST(MapObject, HitTestsExcludeEdgesHiddenStatesAndKeyPixels)
{
    TestClock clock;
    MapWorld world(Frames("ANIMFRAM", 1));
    TestScene scene;
    // Cells of 2 pixels keep the area close to the size of the 4 x 2 picture, so one set of points
    // can test both limits.
    scene.unit = 2;
    scene.left = 10;
    CMapObject object;
    object.Init(1, "a", &scene, nullptr);
    object.SetDrawPoint({10, 10});
    object.MoveTo(10, 10);  // area (20, 20) to (20, 20): empty
    EXPECT_FALSE(object.IsPointed(10, 20));

    stGoodsInfo info = Goods();
    info.TRUEX = info.DRAWX = 10;
    info.TRUEY = info.DRAWY = 10;
    info.WIDTH = 3;
    info.HEIGHT = 2;
    info.PICNUM = 1;
    CMapGoods goods;
    goods.Init(2, "b", &scene, &info);  // area (20, 20, 26, 24), on screen (10, 20, 16, 24)
    struct Case
    {
        int x, y;
        bool pointed;
    };
    // Only points strictly inside the area count, x from 11 to 15 and y from 21 to 23. The picture
    // pixel is the point less (10, 20): (14, 21) is inside the area but asks for pixel (4, 1), one
    // past the last column.
    for (const Case& c : {Case{10, 21, false}, Case{11, 20, false}, Case{16, 21, false}, Case{11, 24, false},
                          Case{11, 21, true},  // white pixel (1, 1)
                          Case{12, 21, true}, Case{14, 21, false},  // outside the 4 x 2 picture
                          Case{12, 20, false}})
        EXPECT_EQ(goods.IsPointed(c.x, c.y), c.pointed) << c.x << "," << c.y;

    // Only state 1 is hit-tested; other values are kept as given.
    for (int state : {0, 2, 3})
    {
        // The point (11, 21) was a hit above, so a miss here is due to the state alone.
        goods.SetState(static_cast<enMapObjectState>(state));
        EXPECT_EQ(goods.GetState(), state);
        EXPECT_FALSE(goods.IsPointed(11, 21));
    }
}

TEST(MapObject, HitTestWithoutAPictureCoversTheArea)
{
    // An object whose picture the host draws itself: only its area.
    class Plate : public CMapObject
    {
    public:
        Plate() { m_rcArea = {0, 0, 10, 10}; }
    };
    TestScene scene;
    Plate plate;
    plate.Init(1, "a", &scene, nullptr);
    EXPECT_TRUE(plate.IsPointed(5, 5));
    EXPECT_FALSE(plate.IsPointed(0, 5));

    // A sprite without frames has nothing to hit.
    stGoodsInfo info = Goods();
    // Area (60, 80) to (100, 140) contains (61, 81), so the miss comes from the lack of frames and
    // not from the edges.
    info.PICNUM = 0;
    CMapGoods goods;
    goods.Init(2, "b", &scene, &info);
    EXPECT_FALSE(goods.IsPointed(61, 81));
}

// The small test image has its key gap in row 0, which the excluded top edge hides when the
// picture starts at the area's corner. This picture has its gap in row 1, where a point can reach
// it.
TEST(MapObject, KeyPixelsOfAPackedPictureAreNotHit)
{
    TestClock clock;
    // 4 x 3: white rows around red, a key gap, blue, blue.
    MapWorld world({{"KEYPICTU00", fixture::Words({4, 3, 0x2004, 0x7FFF, 0x8000, 0x1001, 0x7C00, 0x0001, 0x2002,
                                                   0x001F, 0x8000, 0x2004, 0x7FFF, 0x8000, 0xF000})}});
    TestScene scene;
    stGoodsInfo info = Goods();
    info.TRUEX = info.DRAWX = 0;
    info.TRUEY = info.DRAWY = 0;
    info.PICNUM = 1;
    std::snprintf(info.PICINFO, sizeof info.PICINFO, "KEYPICTU00");
    CMapGoods goods;
    goods.Init(2, "b", &scene, &info);  // area (0, 0, 40, 60)
    EXPECT_FALSE(goods.IsPointed(1, 1));
    EXPECT_TRUE(goods.IsPointed(2, 1));
    EXPECT_TRUE(goods.IsPointed(1, 2));
    // The pixel there is red, not a gap, so only the edge rule makes this a miss.
    EXPECT_FALSE(goods.IsPointed(0, 1));  // left edge
}

TEST(MapObject, AlphaPicturesAreHitWhereNotFullyTransparent)
{
    // An object showing one frame that the test made, over a 10 x 10 area.
    class Pictured : public CMapObject
    {
    public:
        explicit Pictured(SURFACE* frame)
        {
            m_pSprite = new CMapSprite;
            // InitSurface takes an array of frame pointers and its length; the address of the one
            // pointer serves as an array of one.
            m_pSprite->InitSurface(&frame, 1);
            // Larger than the 4 x 4 picture, so that (5, 5) is inside the area yet has no pixel.
            m_rcArea = {0, 0, 10, 10};
        }
    };
    // The cast gives both list elements one type, without which the loop's list would not compile.
    // GetStyle in the messages tells which surface failed.
    for (ALPHASURFACE* frame : {new ALPHASURFACE(4, 4), static_cast<ALPHASURFACE*>(new DOUBLEALPHASURFACE(4, 4))})
    {
        frame->Initialize();
        // Zero alpha everywhere makes each pixel a miss until it is set. The alpha of 1 at (3, 1)
        // checks that the faintest visible pixel already counts.
        frame->ZeroFill();
        frame->PutAlphaPixel(2, 2, 20);
        frame->PutAlphaPixel(3, 1, 1);
        Pictured object(frame);
        EXPECT_FALSE(object.IsPointed(1, 1)) << frame->GetStyle();
        EXPECT_TRUE(object.IsPointed(2, 2)) << frame->GetStyle();
        EXPECT_TRUE(object.IsPointed(3, 1)) << frame->GetStyle();
        EXPECT_FALSE(object.IsPointed(5, 5)) << frame->GetStyle();  // beyond the picture
    }
}

TEST(MapObject, EventsAreOwnedAndAskTheFirstObject)
{
    EventTarget target;
    CMapObject other;
    stMapEventHead heads[2] = {{5, 1, 100}, {6, 1, 101}};
    // Both events are made with new and not deleted here, since AddEvent hands them to the target.
    // After DelEvent below, second must not be used again.
    auto* first = new CMapEvent;
    first->SetEventInfo(&heads[0]);
    auto* second = new CMapEvent;
    second->SetEventInfo(&heads[1]);
    EXPECT_EQ(first->GetType(), 5);
    EXPECT_EQ(first->GetMapId(), 1);
    EXPECT_EQ(first->GetEventId(), 100);

    EXPECT_TRUE(target.AddEvent(first));
    // Adding the same event twice is refused, so the list keeps one entry for it.
    EXPECT_FALSE(target.AddEvent(first));
    EXPECT_TRUE(target.AddEvent(second));
    // The event added last comes first; once it is deleted, the earlier one is next again.
    EXPECT_EQ(target.GetNextEvent(), second);
    EXPECT_EQ(target.GetActiveEventList().size(), 2u);
    EXPECT_TRUE(target.IsHaveEvent(static_cast<enMapEvent>(6)));
    EXPECT_FALSE(target.IsHaveEvent(static_cast<enMapEvent>(7)));

    // OnEvent passes the other object and the event's type, 5, to the first object's BeEvent and
    // returns its answer, here false. With no first object the result is false too.
    EXPECT_FALSE(first->OnEvent(&target, &other));
    ASSERT_EQ(target.seen.size(), 1u);
    EXPECT_EQ(target.seen[0].first, &other);
    EXPECT_EQ(target.seen[0].second, 5);
    EXPECT_FALSE(first->OnEvent(nullptr, &other));
    // True although the target's BeEvent answers false: the result is not the target's answer.
    EXPECT_TRUE(other.DoEvent(&target, static_cast<enMapEvent>(5)));

    EXPECT_TRUE(target.DelEvent(second));
    CMapEvent stray;
    // An event that is not listed must be left alone: this one lives on the stack, and deleting it
    // would corrupt memory.
    EXPECT_FALSE(target.DelEvent(&stray));
    EXPECT_EQ(target.GetNextEvent(), first);
    EXPECT_EQ(CMapEvent().GetType(), 0);
}

TEST(MapObject, ADestroyedObjectLeavesItsMap)
{
    TestScene scene;
    auto object = std::make_unique<CMapObject>();
    object->Init(1, "a", &scene, nullptr);
    // Kept for comparison only; the pointer must not be followed after the reset.
    CMapObject* address = object.get();
    object.reset();
    EXPECT_EQ(scene.removed, (std::vector<CMapObject*>{address}));
}

// The map an object was given may be gone, and the map listing it may be
// another one: a destroyed object leaves whichever live map lists it and
// never reaches a map that went before it.
TEST(MapObject, ADestroyedObjectLeavesTheLiveMapListingItAndNoDeadOne)
{
    struct Case
    {
        const char* what;
        bool initOnFirst;    // the object was given the first map
        bool listedOnFirst;  // else the second map lists it
        bool firstGoesFirst; // the first map is destroyed before the object
    };
    // In the first case the object still has the address of a map that is gone, so its destructor
    // must find out which maps are alive before calling one. In the second and third, the map it
    // was given does not lead to the one listing it.
    const Case cases[] = {
        {"taken off its map, which then goes", true, false, true},
        {"given one map, listed on another", true, false, false},
        {"given no map, listed on one", false, false, false},
        {"given its map, listed there", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto first = std::make_unique<TestScene>();
        TestScene second;
        auto object = std::make_unique<CMapObject>();
        object->Init(1, "a", c.initOnFirst ? first.get() : nullptr, nullptr);
        // Bound before the first map may be destroyed. The one case that destroys it has
        // listedOnFirst false, so the reference is then to the second map and stays valid.
        TestScene& listing = c.listedOnFirst ? *first : second;
        if (!c.firstGoesFirst)
            listing.objects.push_back(object.get());
        if (c.firstGoesFirst)
            first.reset();
        object.reset();
        EXPECT_TRUE(second.objects.empty());
        if (first)
        {
            EXPECT_TRUE(first->objects.empty());
        }
    }
}

TEST(MapTimer, SettingAnIdAgainKeepsOneTimer)
{
    TestClock clock;
    RecordingTimer timers;
    timers.SetTimer(1, 100);
    clock.Advance(50);
    // Setting the id again replaces the interval and restarts the count: the timer is due at 50 +
    // 300 = 350, not at 100 or 300.
    timers.SetTimer(1, 300);
    ASSERT_EQ(timers.GetTimerList().size(), 1u);
    EXPECT_EQ(timers.GetTimerList().front().lInterval, 300);
    clock.Advance(299);
    timers.Run();
    EXPECT_TRUE(timers.fired.empty());
    // A timer fires when exactly its interval has passed, 300 of 300, unlike a sprite's frame,
    // which needs one more millisecond than its delay.
    clock.Advance(1);
    timers.Run();
    EXPECT_EQ(timers.fired, (std::vector<long>{1}));
    // It starts again from the firing.
    timers.Run();
    EXPECT_EQ(timers.fired.size(), 1u);

    EXPECT_TRUE(timers.KillTimer(1));
    EXPECT_FALSE(timers.KillTimer(1));
}

TEST(MapTimer, OneDueTimerFiresPerRunInListOrder)
{
    TestClock clock;
    RecordingTimer timers;
    // List order is the order of setting, not of ids: 7 goes before 3 although both are due.
    timers.SetTimer(7, 10);
    timers.SetTimer(3, 10);
    timers.SetTimer(5, 1000);
    clock.Advance(20);
    timers.Run();
    EXPECT_EQ(timers.fired, (std::vector<long>{7}));
    timers.Run();
    EXPECT_EQ(timers.fired, (std::vector<long>{7, 3}));
    // Both fired timers count from their own firing again and timer 5 has 980 ms to go, so nothing
    // is due.
    timers.Run();
    EXPECT_EQ(timers.fired.size(), 2u);

    // A timer that kills itself while firing stays gone.
    timers.killItself = 7;
    // Timers 7 and 3 are both due again. Timer 7 fires first and removes its own entry, so Run
    // must not use that entry after OnTimer returns; 3 and 5 remain.
    clock.Advance(10);
    timers.Run();
    EXPECT_EQ(timers.fired.back(), 7);
    EXPECT_EQ(timers.GetTimerList().size(), 2u);
    timers.KillAllTimer();
    EXPECT_TRUE(timers.GetTimerList().empty());
}

TEST(MapTimer, ElapsedTimeSurvivesTheClockWrap)
{
    TestClock clock;
    // Set before SetTimer, so that the timer starts 16 ticks short of the wrap. After 32 ticks the
    // clock reads 0x10, and the unsigned difference 0x10 - 0xFFFFFFF0 is still 32.
    TestClock::Time() = 0xFFFFFFF0u;
    RecordingTimer timers;
    timers.SetTimer(1, 32);
    clock.Advance(32);  // wraps past zero
    timers.Run();
    EXPECT_EQ(timers.fired.size(), 1u);
}

TEST(MapSprite, WithoutLoopItStopsOnItsLastFrame)
{
    TestClock clock;
    MapWorld world(Frames("ANIMFRAM", 3));
    CMapSprite sprite;
    ASSERT_TRUE(sprite.LoadImageA("ANIMFRAM00", 3, 0));
    sprite.SetDelay(100);
    sprite.Play(false);
    DIBSURFACE target(8, 8);
    target.Initialize();

    std::vector<size_t> frames;
    for (int step = 0; step < 5; ++step)
    {
        // One more than the delay, so a frame is due at every step: 0 goes to 1, then 2, and from
        // there the sprite holds frame 2 and stops playing.
        clock.Advance(101);
        sprite.Show(&target, false);
        frames.push_back(sprite.GetCurFrame());
    }
    EXPECT_EQ(frames, (std::vector<size_t>{1, 2, 2, 2, 2}));
    EXPECT_FALSE(sprite.IsPlaying());

    // With loop it starts over; a delay not yet passed holds the frame.
    sprite.Play(true);
    // From the last frame, 2, the loop goes back to 0. The next 100 ms only equal the delay, so
    // frame 0 stays.
    clock.Advance(101);
    sprite.Show(&target, false);
    EXPECT_EQ(sprite.GetCurFrame(), 0u);
    clock.Advance(100);
    sprite.Show(&target, false);
    EXPECT_EQ(sprite.GetCurFrame(), 0u);
    EXPECT_EQ(target.GetPixel(0, 0), 0x7C00);  // the red pixel drawn at (0, 0)

    // Hidden: nothing drawn, nothing stepped.
    sprite.SetShow(false);
    // Five times the delay: a visible sprite would have moved on to frame 1.
    clock.Advance(500);
    sprite.Show(&target, false);
    EXPECT_EQ(sprite.GetCurFrame(), 0u);
}

TEST(MapSprite, FramesReadTheIdWithItsLastTwoCharactersNumbered)
{
    TestClock clock;
    Resources resources = Frames("ANIMFRAM", 12);
    MapWorld world(resources);
    CMapSprite twelve;
    // The characters at index 8 and 9 are overwritten whatever they were: "xy" here and "77" below
    // both become 00, 01 and so on.
    EXPECT_TRUE(twelve.LoadImageA("ANIMFRAMxy", 12, 0));
    EXPECT_EQ(twelve.GetFrameCount(), 12u);
    CMapSprite four;
    EXPECT_TRUE(four.LoadImageA("ANIMFRAM77", 4, 0));
    EXPECT_EQ(four.GetFrameCount(), 4u);
    // Frame 12 is missing: the twelve loaded stay.
    CMapSprite thirteen;
    // Thirteen frames need "ANIMFRAM12", but the resources end at 11. The result is false, yet the
    // sprite keeps what it loaded, so a caller cannot take false to mean an empty sprite.
    EXPECT_FALSE(thirteen.LoadImageA("ANIMFRAM00", 13, 0));
    EXPECT_EQ(thirteen.GetFrameCount(), 12u);
    // The frames are shared by name.
    EXPECT_EQ(twelve.GetCurSurface(), four.GetCurSurface());
    // Without characters 8 and 9 every frame is the id itself.
    CMapSprite shortId;
    // The pack has no image named just "ANIM", so the load fails.
    EXPECT_FALSE(shortId.LoadImageA("ANIM", 2, 0));
}
