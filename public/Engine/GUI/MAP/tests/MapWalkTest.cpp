// The map world as a game host drives it: the map manager shows a loaded
// map in the frame's bottom layer, the host hands mouse moves to the
// manager's hook and clicks to the area under the mouse, and draws a frame
// at a time. A click on free ground walks the player's person to the cell
// under the mouse, 2 pixels a frame, along a shortest way, with the view
// following it until a map edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "GUI/Frame/ChainManager.h"
#include "GridReference.h"
#include "MapViewScene.h"

namespace {

class MapWalkTest : public fixture::MapViewScene
{
public:
    // What the host does when the mouse moves and when it is clicked.
    void HostMovesMouse(int x, int y)
    {
        PlaceMouse(x, y);
        Frame().RefreshAll();
        manager->m_pfnMouseMove(manager);
    }
    void HostClicks(int x, int y)
    {
        HostMovesMouse(x, y);
        QArea* under = AfxGetNowArea();
        ASSERT_EQ(static_cast<QArea*>(manager), under);
        under->m_pfnClick(under);
    }
};

int Clamp(int value, int high)
{
    return std::clamp(value, 0, high);
}

TEST_F(MapWalkTest, AClickOnFreeGroundWalksThePlayerAlongAShortestWayWithTheViewFollowing)
{
    // The scene: 1000 x 700 pixels, 50 x 35 cells of 20, walled along row
    // 30 from column 10 to 39; the view is 800 x 600, so it scrolls at
    // most 200 across and 100 down.
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    auto* player = new CMapPlayer;
    ASSERT_TRUE(player->Init(1, "我", &map, nullptr));
    player->QuickMove(45, 25);
    ASSERT_TRUE(map.AddObject(player));
    map.SetMySelf(player);
    ASSERT_TRUE(manager->CreateNewMap(&map));
    Frame().ShowAll(&Render());
    ASSERT_EQ(200, map.GetNowLeft());
    ASSERT_EQ(100, map.GetNowTop());

    // Below the wall's far end: (110 + 200) / 20, (570 + 100) / 20.
    const reference::Cell target{15, 33};
    HostClicks(110, 570);
    ASSERT_TRUE(player->IsMoving());

    std::vector<reference::Cell> visited{{45, 25}};
    int frames = 0;
    while (player->IsMoving() && frames < 10 * 200)
    {
        // The standing point in map pixels, which moves with the picture.
        const POINT standing = player->GetRelativeTruePoint();
        const int standingX = standing.x + map.GetNowLeft(), standingY = standing.y + map.GetNowTop();
        const RECT before = player->GetArea();
        Frame().ShowAll(&Render());
        ++frames;
        const RECT after = player->GetArea();
        const int dx = after.left - before.left, dy = after.top - before.top;
        ASSERT_TRUE((std::abs(dx) == 2 || dx == 0) && (std::abs(dy) == 2 || dy == 0) && (dx || dy)) << frames;
        // The view keeps where the person stood as the frame began in its
        // centre, as far as the map's edges allow.
        ASSERT_EQ(Clamp(standingX - 400, 200), map.GetNowLeft()) << frames;
        ASSERT_EQ(Clamp(standingY - 300, 100), map.GetNowTop()) << frames;
        const POINT now = player->GetNowPoint();
        if (now.x != visited.back().x || now.y != visited.back().y)
            visited.push_back({now.x, now.y});
    }

    reference::Grid grid("scene", 50, 35);
    std::copy_n(map.GetMapInfo(), grid.cells.size(), grid.cells.begin());
    reference::ShortestWays oracle(grid);
    const std::vector<reference::Cell>& shortest = oracle.Find({45, 25}, target);
    ASSERT_FALSE(shortest.empty());
    ASSERT_EQ(shortest.size(), visited.size());
    EXPECT_EQ(target, visited.back());
    for (size_t i = 1; i < visited.size(); ++i)
    {
        EXPECT_LE(std::abs(visited[i].x - visited[i - 1].x), 1) << i;
        EXPECT_LE(std::abs(visited[i].y - visited[i - 1].y), 1) << i;
        EXPECT_EQ(0, grid.at(visited[i])) << i;
    }
    // Ten frames of 2 pixels for each step of 20.
    EXPECT_EQ(10 * static_cast<int>(visited.size() - 1), frames);
    EXPECT_EQ(PLAYER_STAND, player->GetPlayerState());
    // The way led left past the wall's end: the view came to the left edge
    // and stayed at the bottom edge.
    EXPECT_EQ(0, map.GetNowLeft());
    EXPECT_EQ(100, map.GetNowTop());
}

TEST_F(MapWalkTest, AClickWithoutAPlayerWalksNobody)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    auto* person = new CMapPlayer;
    ASSERT_TRUE(person->Init(1, "路人", &map, nullptr));
    ASSERT_TRUE(map.AddObject(person));
    ASSERT_TRUE(manager->CreateNewMap(&map));
    Frame().ShowAll(&Render());
    HostClicks(110, 570);
    EXPECT_FALSE(person->IsMoving());
}

TEST_F(MapWalkTest, AnObjectTakenOffTheMapIsNoLongerHovered)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    auto* block = new fixture::StandingObject(&map, 1, 10, 10, 4, 4);
    ASSERT_TRUE(map.AddObject(block));
    map.EnableAutoScroll(false);
    ASSERT_TRUE(manager->CreateNewMap(&map));
    HostMovesMouse(230, 170);
    ASSERT_EQ(block, HoverObject);
    ASSERT_TRUE(map.DelObject(block));
    EXPECT_EQ(nullptr, HoverObject);
    delete block;
    HostMovesMouse(235, 175);  // nothing left to leave (the sanitizers watch)
    EXPECT_EQ(nullptr, HoverObject);
}

}  // namespace
