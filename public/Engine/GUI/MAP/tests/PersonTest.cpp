// Persons: one-cell steps and their directions, walks along the path
// finder's way in 2-pixel frames, orders given during a step, equipment
// drawing order, the shared animation frame, hit tests on the person's
// picture, the speech bubble, and the chatter of a clicked person.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GUI/Controls/Dialog.h"
#include "GUI/Frame/AreaChain.h"
#include "GUI/MAP/Equipment/PlayerEquip.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/PathFinder.h"
#include "PersonScene.h"

using fixture::PersonScene;

namespace {

// A person that counts its arrivals.
class Walker : public CMapPlayer
{
public:
    // Counts only calls that report success; a call with false leaves the count alone. The tests
    // rely on this to see that a walk tells its arrival once, however often it was replanned on
    // the way.
    void OnArriveTarget(bool arrived) override
    {
        if (arrived)
            ++arrivals;
    }
    // Init leaves the type at MAP_OBJECT_PERSON, so a test calls this after Init to get the
    // chatting kind of person.
    void MakeOtherPerson() { m_eType = MAP_OBJECT_OTHER_PERSON; }
    int arrivals = 0;
};

// Reads the order from the equipment list itself, not from pixels. The caller draws a frame after
// turning the person and before asking, so that the list has the order for the new direction.
std::vector<long> DrawnParts(CMapPlayer& person)
{
    std::vector<long> parts;
    for (CPlayerEquip* equip : person.GetEquipList().GetEquipList())
        parts.push_back(equip->GetPart());
    return parts;
}

using PersonTest = PersonScene;

}  // namespace

// With a unit of 20 the numbers hang together: the draw point is the standing cell less (3, 5), so
// (20, 20) gives (17, 15). The area starts at 17 * 20 = 340 and 15 * 20 = 300, and spans 7 cells,
// 140 pixels, each way.
TEST_F(PersonTest, InitStandsOnTwentyTwentyWithItsBubbleInTheMiddleLayer)
{
    auto person = NewPerson(5, "张三");
    EXPECT_EQ(person->GetNowPoint().x, 20);
    EXPECT_EQ(person->GetNowPoint().y, 20);
    EXPECT_EQ(person->GetDrawPoint().x, 17);
    EXPECT_EQ(person->GetDrawPoint().y, 15);
    const RECT area = person->GetArea();
    EXPECT_EQ(area.left, 340);
    EXPECT_EQ(area.top, 300);
    EXPECT_EQ(area.right - area.left, 140);
    EXPECT_EQ(area.bottom - area.top, 140);
    EXPECT_EQ(person->GetType(), MAP_OBJECT_PERSON);
    EXPECT_STREQ(person->GetName(), "张三");
    EXPECT_EQ(person->GetEquipList().GetEquipList().size(), 6u);
    EXPECT_EQ(person->GetMoveState(), PLAYER_WALK);
    EXPECT_EQ(person->GetPlayerState(), PLAYER_STAND);

    QDialog* bubble = person->GetBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->m_pAreaChain, Frame().GetChain(CHAIN_LAYER_MIDDLE));
    EXPECT_TRUE(bubble->m_bTrans);
    EXPECT_TRUE(bubble->m_bAutoSize);
    // The bubble follows the person, 70 pixels above its picture's corner.
    map.left = 100;
    map.top = 40;
    // The bubble's place is checked only after a frame has been drawn with the scrolled map: 340 -
    // 100 = 240 across and 300 - 40 - 70 = 190 down.
    Frames(*person, 1);
    EXPECT_EQ(bubble->m_rcArea.left, 240);
    EXPECT_EQ(bubble->m_rcArea.top, 300 - 40 - 70);
}

// Directions count clockwise from 0, straight up, with y growing downwards: (1, -1) is 1, (0, 1)
// is 4, (-1, -1) is 7. MoveTo only begins a step here, so each accepted move leaves the person
// walking and not at the end of its step.
TEST_F(PersonTest, AOneCellStepFacesItsNeighbourAndLongerStepsAreRefused)
{
    auto person = NewPerson();
    struct Case
    {
        int dx, dy;
        int direction;
    };
    for (const Case& c : {Case{0, -1, 0}, Case{1, -1, 1}, Case{1, 0, 2}, Case{1, 1, 3}, Case{0, 1, 4}, Case{-1, 1, 5},
                          Case{-1, 0, 6}, Case{-1, -1, 7}})
    {
        // The case before left a step under way; putting the person back on (20, 20) and making it
        // stand gives each direction the same start.
        person->QuickMove(20, 20);
        person->SetPlayerState(PLAYER_STAND);
        EXPECT_TRUE(person->MoveTo(20 + c.dx, 20 + c.dy));
        EXPECT_EQ(person->GetDirection(), c.direction) << c.dx << "," << c.dy;
        EXPECT_EQ(person->GetPlayerState(), PLAYER_WALK);
        EXPECT_FALSE(person->IsEndOfStep());
    }

    // The standing cell: true, nothing changes.
    person->QuickMove(20, 20);
    person->SetPlayerState(PLAYER_STAND);
    person->SetDirection(5);
    EXPECT_TRUE(person->MoveTo(20, 20));
    EXPECT_EQ(person->GetDirection(), 5);
    EXPECT_EQ(person->GetPlayerState(), PLAYER_STAND);
    EXPECT_TRUE(person->IsEndOfStep());

    for (int dx : {-2, 2})
    {
        // Emptied on each pass, so that the count of one below belongs to this refusal alone.
        // Direction 5 was set before the loop and must outlast both refusals.
        Boxes().clear();
        EXPECT_FALSE(person->MoveTo(20 + dx, 20));
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_NE(Boxes()[0].find("不能一次移动跨越一格的范围"), std::string::npos);
        EXPECT_EQ(person->GetDirection(), 5);
        EXPECT_EQ(person->GetPlayerState(), PLAYER_STAND);
    }
}

// A step covers one unit of 20 pixels at 2 pixels a frame, hence ten frames. The picture moves
// with each frame, but the cell stays (20, 20) through the ninth and changes only on the tenth,
// when the arrival is also told.
TEST_F(PersonTest, AStepAtUnitTwentyTakesTenFramesOfTwoPixels)
{
    Walker person;
    ASSERT_TRUE(person.Init(1, "甲", &map, nullptr));
    ASSERT_TRUE(person.WalkTo(21, 20, false));
    const int startLeft = person.GetArea().left;
    for (int frame = 1; frame <= 9; ++frame)
    {
        person.Show(&Render(), false);
        EXPECT_EQ(person.GetArea().left, startLeft + 2 * frame);
        EXPECT_EQ(person.GetNowPoint().x, 20) << frame;
    }
    person.Show(&Render(), false);
    EXPECT_EQ(person.GetNowPoint().x, 21);
    EXPECT_EQ(person.GetArea().left, startLeft + 20);
    EXPECT_EQ(person.GetPlayerState(), PLAYER_STAND);
    EXPECT_EQ(person.arrivals, 1);
    EXPECT_EQ(person.GetDirection(), 2);
}

TEST_F(PersonTest, AWalkFollowsThePathFinderToItsTarget)
{
    // A wall across column 25 with a gap at row 28.
    for (int row = 0; row < 30; ++row)
        if (row != 28)
            map.grid[row * 40 + 25] = 2;
    Walker person;
    ASSERT_TRUE(person.Init(1, "甲", &map, nullptr));

    // A second path finder over the same grid supplies the expected way, so the test holds
    // whichever of several equally short ways the finder picks. Its points begin with the starting
    // cell, as the visited list does.
    CPathFinder oracle;
    oracle.SetMapData(40, 30, reinterpret_cast<unsigned char*>(map.grid.data()));
    ASSERT_TRUE(oracle.FindPath({20, 20}, {30, 20}));
    std::vector<POINT> expected;
    for (POINT p; oracle.GetNextPoint(p);)
        expected.push_back(p);

    ASSERT_TRUE(person.WalkTo(30, 20, false));
    std::vector<POINT> visited{person.GetNowPoint()};
    // The frame limit keeps a walk that never ends from hanging the test. Going down eight rows to
    // the gap and up again takes at least 16 steps, well below the 60 steps allowed.
    for (int frame = 0; frame < 10 * 60 && person.IsMoving(); ++frame)
    {
        person.Show(&Render(), false);
        const POINT now = person.GetNowPoint();
        // The cell stays the same for the frames within a step, so only changes are recorded;
        // otherwise the list could not be compared with the path point by point.
        if (now.x != visited.back().x || now.y != visited.back().y)
            visited.push_back(now);
        ASSERT_EQ(map.grid[now.y * 40 + now.x], 0);
    }
    EXPECT_EQ(person.arrivals, 1);
    ASSERT_EQ(visited.size(), expected.size());
    for (size_t i = 0; i < visited.size(); ++i)
    {
        EXPECT_EQ(visited[i].x, expected[i].x) << i;
        EXPECT_EQ(visited[i].y, expected[i].y) << i;
    }
}

// The grid has columns 0 to 39, so 40 and -1 are the first ones outside on either side. A refusal
// must leave the person standing.
TEST_F(PersonTest, WalkingToNowhereOrWhereItStandsIsRefused)
{
    auto person = NewPerson();
    EXPECT_FALSE(person->WalkTo(20, 20, false));
    EXPECT_FALSE(person->WalkTo(40, 3, false));
    EXPECT_FALSE(person->WalkTo(-1, 3, false));
    EXPECT_EQ(person->GetPlayerState(), PLAYER_STAND);
}

TEST_F(PersonTest, AnOrderDuringAStepWaitsForItsEndThenReplans)
{
    Walker person;
    ASSERT_TRUE(person.Init(1, "甲", &map, nullptr));
    ASSERT_TRUE(person.WalkTo(26, 20, false));
    Frames(person, 4);  // 8 pixels into the first step, to the right
    // False here means not started now, yet the order is kept as the pending destination. The step
    // goes on to the right until its tenth frame, because a person changes its way only on a whole
    // cell.
    EXPECT_FALSE(person.WalkTo(20, 25, false));
    EXPECT_EQ(person.GetPendingDestination().x, 20);
    EXPECT_EQ(person.GetPendingDestination().y, 25);
    EXPECT_EQ(person.GetDirection(), 2);
    Frames(person, 5);
    EXPECT_EQ(person.GetNowPoint().x, 20);
    Frames(person, 1);  // the step is done: the new way starts from (21, 20)
    EXPECT_EQ(person.GetNowPoint().x, 21);
    EXPECT_EQ(person.GetDestination().x, 20);
    EXPECT_EQ(person.GetDestination().y, 25);
    // A pending x of -1 means that no order waits; the order has become the destination by now.
    EXPECT_EQ(person.GetPendingDestination().x, -1);
    Frames(person, 1);
    EXPECT_EQ(person.GetDirection(), 5);  // down-left, toward (20, 25)
    for (int frame = 0; frame < 200 && person.IsMoving(); ++frame)
        person.Show(&Render(), false);
    EXPECT_EQ(person.GetNowPoint().x, 20);
    EXPECT_EQ(person.GetNowPoint().y, 25);
    // The first target, (26, 20), was given up and must not count as an arrival.
    EXPECT_EQ(person.arrivals, 1);
}

// The order names the cell the step is already heading for. When the step ends after 3 + 7 frames
// the person stands on it, so no new way is needed: the walk must end there as one arrival, and
// the rest of the old way to column 26 must be dropped.
TEST_F(PersonTest, AnOrderForTheCellTheStepReachesEndsTheWalkThere)
{
    Walker person;
    ASSERT_TRUE(person.Init(1, "甲", &map, nullptr));
    ASSERT_TRUE(person.WalkTo(26, 20, false));
    Frames(person, 3);
    EXPECT_FALSE(person.WalkTo(21, 20, false));
    Frames(person, 7);
    EXPECT_EQ(person.GetNowPoint().x, 21);
    EXPECT_EQ(person.GetPlayerState(), PLAYER_STAND);
    EXPECT_EQ(person.arrivals, 1);
    // Twenty more frames would be two more steps if the old way were still followed.
    Frames(person, 20);
    EXPECT_EQ(person.GetNowPoint().x, 21);
}

// What befalls a walk under way: the way planned before must not be lost
// to an order that finds none or to a grid that the map replaced, nor an
// arrival be told twice.
TEST_F(PersonTest, AWalkKeepsItsWayThroughFailedOrdersAndReplacedGrids)
{
    enum Event
    {
        kOrderOutside,
        kOrderForTheDestination,
        kGridReplaced,
    };
    struct Case
    {
        const char* what;
        int destination;  // column on row 20
        int framesBefore;
        Event event;
    };
    // Three frames fall inside a step and ten end exactly at its end. A destination of 21 makes
    // the first step also the last one, where a replan would find the person already at its
    // target.
    const Case cases[] = {
        {"an order outside the grid during a step", 26, 3, kOrderOutside},
        {"an order outside the grid at a step's end", 26, 10, kOrderOutside},
        {"an order for the destination during the last step", 21, 3, kOrderForTheDestination},
        {"the grid replaced during a step", 26, 3, kGridReplaced},
        {"the grid replaced at a step's end", 26, 10, kGridReplaced},
        {"the grid replaced during the last step", 21, 3, kGridReplaced},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Boxes().clear();
        Walker person;
        ASSERT_TRUE(person.Init(1, "甲", &map, nullptr));
        ASSERT_TRUE(person.WalkTo(c.destination, 20, false));
        Frames(person, c.framesBefore);
        switch (c.event)
        {
        case kOrderOutside:
            person.WalkTo(40, 3, false);
            break;
        case kOrderForTheDestination:
            person.WalkTo(c.destination, 20, false);
            break;
        // The swap puts an equal copy into the map and leaves the old buffer in fresh, which is
        // freed at the end of this block. BindMapGrid has to come after the swap, so that the
        // person takes up the new buffer; the cells are the same, so the planned way stays valid.
        case kGridReplaced:
        {
            // A new buffer: the old one is gone, as after SetMapInfo.
            std::vector<char> fresh(map.grid);
            map.grid.swap(fresh);
            person.BindMapGrid();
            break;
        }
        }
        // Progress is tracked from the event on. A way restarted from its beginning would show as
        // a smaller column, and one planned elsewhere as another row.
        int furthest = person.GetNowPoint().x;
        for (int frame = 0; frame < 200 && person.IsMoving(); ++frame)
        {
            person.Show(&Render(), false);
            EXPECT_GE(person.GetNowPoint().x, furthest);  // never back
            EXPECT_EQ(person.GetNowPoint().y, 20);
            furthest = person.GetNowPoint().x;
        }
        EXPECT_EQ(person.GetPlayerState(), PLAYER_STAND);
        EXPECT_EQ(person.GetNowPoint().x, c.destination);
        EXPECT_EQ(person.arrivals, 1);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(PersonTest, AUnitThatIsNotAMultipleOfTwoKeepsWalkersInPlace)
{
    // Unit and grid are changed before the person is made, since a grid replaced later would need
    // BindMapGrid. 800 / 15 and 600 / 15 give 53 by 40 cells. Steps of 2 pixels pass 15 without
    // meeting it (14, then 16); the order is accepted all the same, but the person does not move.
    map.unit = 15;
    map.grid.assign((800 / 15) * (600 / 15), 0);
    auto person = NewPerson();
    ASSERT_TRUE(person->WalkTo(22, 20, false));
    const RECT before = person->GetArea();
    Frames(*person, 30);
    EXPECT_EQ(person->GetArea().left, before.left);
    EXPECT_EQ(person->GetNowPoint().x, 20);
}

TEST_F(PersonTest, TheEquipmentIsDrawnInTheOrderOfTheDirection)
{
    auto person = NewPerson();
    struct Case
    {
        int direction;
        std::vector<long> parts;
    };
    // Part numbers from first drawn to last: both orders begin with shadow and cape. Directions 7
    // and 0 to 3 then end with head and hat, while 4 to 6 draw those before legs and body. Values
    // outside 0 to 7, here 9 and -1, fall to the second order.
    const std::vector<long> away{3, 4, 1, 0, 2, 5}, toward{3, 4, 5, 2, 1, 0};
    for (const Case& c : {Case{2, away}, Case{4, toward}, Case{0, away}, Case{1, away}, Case{3, away},
                          Case{7, away}, Case{5, toward}, Case{6, toward}, Case{9, toward}, Case{-1, toward}})
    {
        person->SetDirection(c.direction);
        Frames(*person, 1);
        EXPECT_EQ(DrawnParts(*person), c.parts) << c.direction;
    }
}

TEST_F(PersonTest, EveryPersonShowsTheSharedAnimationFrame)
{
    auto first = NewPerson(1);
    auto second = NewPerson(2);
    // The body drawn plainly: its green tells the frame (12, then 13).
    for (CMapPlayer* person : {first.get(), second.get()})
        person->GetEquipList().GetEquip(0)->SetCurColor(PIXEL(static_cast<unsigned short>(0)));
    // At (14, 14) of the 28 x 28 picture the body covers the cape, and neither head nor legs reach
    // there. With the tint set to 0 its green is 12 plus the frame number, so subtracting 12 gives
    // the frame.
    auto shownFrame = [&](CMapPlayer& person) {
        Frames(person, 1);
        const RECT area = person.GetRelativeArea();
        return Render().GetPixel(area.left + 14, area.top + 14).GetGreen() - 12;
    };
    EXPECT_EQ(shownFrame(*first), 0);
    Now() += 149;
    EXPECT_EQ(shownFrame(*second), 0);
    // The frame holds for 149 ms and advances at 150. The second person's drawing causes the
    // advance, and the first then shows the same frame without a further one, so the pace does not
    // depend on how many persons are drawn.
    Now() += 1;
    EXPECT_EQ(shownFrame(*second), 1);
    EXPECT_EQ(shownFrame(*first), 1);  // the delay starts again at each advance
    Now() += 150;
    EXPECT_EQ(shownFrame(*first), 0);  // two frames: back to the first
}

// The area is 140 pixels wide but the picture only 28, so a point such as (60, 60) lies in the
// area and still misses. Hiding the person turns a point that hit a moment ago into a miss.
TEST_F(PersonTest, TheHitTestReadsThePersonsOwnPicture)
{
    auto person = NewPerson();
    Frames(*person, 1);
    ASSERT_NE(person->GetHitTestImage(), nullptr);
    EXPECT_EQ(person->GetHitTestImage()->GetWidth(), 28);
    const RECT area = person->GetRelativeArea();
    // The body's middle, a corner outside the figure, the area's edge.
    EXPECT_TRUE(person->IsPointed(area.left + 14, area.top + 14));
    EXPECT_FALSE(person->IsPointed(area.left + 1, area.top + 1));
    EXPECT_FALSE(person->IsPointed(area.left + 60, area.top + 60));  // beyond the picture
    person->SetState(MAP_OBJECT_HIDDEN);
    EXPECT_FALSE(person->IsPointed(area.left + 14, area.top + 14));
}

// A refused part leaves the six in place. Part 5 can be taken off once; the second attempt finds
// nothing and reports false.
TEST_F(PersonTest, EquipmentOfAnotherPersonIsRefused)
{
    auto person = NewPerson();
    EXPECT_FALSE(person->AddEquip(3, 0, 6));
    EXPECT_EQ(person->GetEquipList().GetEquipList().size(), 6u);
    EXPECT_TRUE(person->DelEquip(5));
    EXPECT_FALSE(person->DelEquip(5));
}

// Leaves out both layers of the body's direction 0, frame 0 in both groups; the other pictures
// stay, so the person can still be made and drawn.
class PersonWithoutFirstBodyPicture : public PersonScene
{
public:
    std::vector<fixture::PackBytes> Resources() override { return fixture::PersonPictures(0, 2, 28, 28, {0}); }
};

// The hit test image depends on that one body picture. Without it the pointer stays null even
// after drawing, and the very point that hits in the full scene must give false.
TEST_F(PersonWithoutFirstBodyPicture, GetsNoHitTestImageAndIsNeverHit)
{
    auto person = NewPerson();
    Frames(*person, 2);
    EXPECT_EQ(person->GetHitTestImage(), nullptr);
    const RECT area = person->GetRelativeArea();
    EXPECT_FALSE(person->IsPointed(area.left + 14, area.top + 14));
}

TEST_F(PersonTest, TheBubbleFollowsTheObjectsState)
{
    auto person = NewPerson();
    QDialog* bubble = person->GetBubble();
    struct Case
    {
        enMapObjectState state;
        uint32_t bubbleState;
    };
    // Only MAP_OBJECT_SHOWN shows the bubble. The cast 3 stands for a state outside the three
    // others: the person stores it as given, and the bubble is hidden.
    for (const Case& c : {Case{MAP_OBJECT_HIDDEN, AREA_HIDE}, Case{MAP_OBJECT_SHOWN, AREA_SHOW},
                          Case{MAP_OBJECT_GONE, AREA_HIDE}, Case{static_cast<enMapObjectState>(3), AREA_HIDE}})
    {
        person->SetState(c.state);
        EXPECT_EQ(person->GetState(), c.state);
        EXPECT_EQ(bubble->m_dwState, c.bubbleState) << c.state;
    }
    // A destroyed person takes its bubble out of the frame.
    QAreaChain* middle = Frame().GetChain(CHAIN_LAYER_MIDDLE);
    // Counted before the reset, as the bubble must not be touched once its person is gone.
    const int before = middle->GetCount();
    person.reset();
    EXPECT_EQ(middle->GetCount(), before - 1);
}

TEST_F(PersonTest, AClickedPersonOfTypeOneSaysNothing)
{
    Walker me;
    ASSERT_TRUE(me.Init(1, "我", &map, nullptr));
    // The player and the current map are set just as in the chatter test below, so the silence
    // comes from the person's type and not from a player that is absent.
    map.mySelf = &me;
    AfxGetMapManager()->CreateNewMap(&map);
    auto other = NewPerson(2);
    other->m_pfnClick(other.get());
    EXPECT_EQ(other->GetBubble()->m_szLastText[0], 0);
    EXPECT_EQ(me.GetBubble()->m_szLastText[0], 0);
    EXPECT_TRUE(me.GetTimerList().empty());
}

TEST_F(PersonTest, AClickedPersonOfTypeFourChattersAndComesToThePlayer)
{
    Walker me;
    ASSERT_TRUE(me.Init(1, "我", &map, nullptr));
    me.QuickMove(10, 12);
    map.mySelf = &me;
    AfxGetMapManager()->CreateNewMap(&map);
    Walker other;
    ASSERT_TRUE(other.Init(2, "云中鹤", &map, nullptr));
    other.MakeOtherPerson();

    other.m_pfnClick(static_cast<CMapObject*>(&other));
    // Held as a std::string so that the search in kChatter compares text, not addresses. Any of
    // the lines will do, as the test does not fix which one is said.
    const std::string said = other.GetBubble()->m_szLastText;
    EXPECT_NE(std::find(std::begin(CMapPlayer::kChatter), std::end(CMapPlayer::kChatter), said),
              std::end(CMapPlayer::kChatter))
        << said;
    EXPECT_STREQ(me.GetBubble()->m_szLastText, "小乖乖来来！到姐姐这边来！");
    ASSERT_EQ(me.GetTimerList().size(), 1u);
    EXPECT_EQ(me.GetTimerList().front().lId, 1);
    EXPECT_EQ(me.GetTimerList().front().lInterval, 5000);
    // The goal is the cell one right and one below the player: (10, 12) gives (11, 13). From (20,
    // 20) that is nine columns, about 90 frames, well within the limit of 400.
    EXPECT_EQ(other.GetDestination().x, 11);
    EXPECT_EQ(other.GetDestination().y, 13);
    for (int frame = 0; frame < 400 && other.IsMoving(); ++frame)
        other.Show(&Render(), false);
    EXPECT_EQ(other.GetNowPoint().x, 11);
    EXPECT_EQ(other.GetNowPoint().y, 13);
}

// The order to (20, 20) is refused because the person stands there, yet following is turned on
// again. It must therefore be switched on apart from the outcome of the walk, and for the person
// that the map holds as mySelf.
TEST_F(PersonTest, ThePlayersPersonTurnsTheViewsFollowingOnWhenSentWalking)
{
    auto person = NewPerson();
    map.mySelf = person.get();
    map.autoScroll = false;
    person->WalkTo(20, 20, false);  // even an order that goes nowhere
    EXPECT_TRUE(map.autoScroll);
}
