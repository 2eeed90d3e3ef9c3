// The map view: loading a scene's record, grid and picture; goods from the
// goods table; the grid kept at its cell count and the persons' path
// finders following it; depth order, hit tests and the player's person;
// scrolling; the chat line's Enter.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "GUI/Controls/Dialog.h"
#include "GUI/Controls/Edit.h"
#include "GUI/MAP/Objects/MapGoods.h"
#include "GUI/MAP/PathFinder.h"
#include "GUI/MAP/View/SmallMap.h"
#include "Input/Mouse.h"
#include "MapViewScene.h"

using fixture::StandingObject;
using fixture::StandingPerson;

namespace {

std::vector<uint8_t> FileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<POINT> Walk(CPathFinder& finder, POINT from, POINT to)
{
    std::vector<POINT> cells;
    if (!finder.FindPath(from, to))
        return cells;
    POINT next{};
    while (cells.size() < 200 && finder.GetNextPoint(next))
        cells.push_back(next);
    return cells;
}

class MapViewTest : public fixture::MapViewScene
{
};

TEST_F(MapViewTest, LoadMapReadsTheGridFromByte44OfTheFile)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("field"));
    EXPECT_STREQ("field", map.GetName());
    EXPECT_EQ(1, map.GetId());
    EXPECT_EQ(800, map.GetWidth());
    EXPECT_EQ(600, map.GetHeight());
    EXPECT_EQ(20, map.GetUnitSize());
    EXPECT_STREQ("FieldPic01", map.GetPicinfo());
    // 40 x 30 cells: 1200 bytes from offset 44; the file's tail is not read.
    const std::vector<uint8_t> file = FileBytes("data\\field.map");
    ASSERT_EQ(44u + 1200 + 20, file.size());
    const std::vector<uint8_t> grid(map.GetMapInfo(), map.GetMapInfo() + 1200);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 44, file.begin() + 44 + 1200), grid);
    // Cell (c, r) is byte r x 40 + c.
    EXPECT_EQ((7 * 40 + 5) % 251, map.GetMapInfo()[7 * 40 + 5]);
    // A picture id that names no pack image leaves the map without one.
    EXPECT_EQ(nullptr, map.GetPicture());
}

TEST_F(MapViewTest, LoadMapFailures)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("field"));

    // No record: nothing changes.
    EXPECT_FALSE(map.LoadMap("nowhere"));
    EXPECT_STREQ("field", map.GetName());
    EXPECT_EQ(1, map.GetMapInfo()[1]);

    // No map file: the record's sizes and a walkable grid stay.
    EXPECT_FALSE(map.LoadMap("nofile"));
    EXPECT_EQ(5, map.GetId());
    EXPECT_EQ(0, map.GetMapInfo()[1]);

    // A file shorter than the grid is bad map data: the scene gets no
    // grid. A picture id of 8 characters fails after the file was read.
    EXPECT_FALSE(map.LoadMap("short"));
    EXPECT_EQ(2, map.GetId());
    EXPECT_EQ(nullptr, map.GetMapInfo());
    EXPECT_EQ(nullptr, map.GetPicture());
}

// The grid is made from what the map file holds, not from the sizes in the
// map table: 60 bytes under a record of 2^30 cells cost nothing.
TEST_F(MapViewTest, AGridLargerThanItsMapFileIsBadMapData)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("field"));
    EXPECT_TRUE(map.LoadMap("huge"));
    EXPECT_EQ(32768, map.GetWidth());
    EXPECT_EQ(1, map.GetUnitSize());
    EXPECT_EQ(nullptr, map.GetMapInfo());
    // Nothing is walked on a grid the scene does not have.
    std::vector<char> cells(16, 0);
    map.SetMapInfo(cells.data(), static_cast<int>(cells.size()));
    EXPECT_EQ(nullptr, map.GetMapInfo());
}

TEST_F(MapViewTest, ANameOfMoreThan32CharactersIsNotTaken)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("field"));
    // The map and its file load under the long name; the view keeps its name.
    ASSERT_TRUE(map.LoadMap("LongNameMap_LongNameMap_LongNameX"));
    EXPECT_EQ(6, map.GetId());
    EXPECT_EQ(3, map.GetMapInfo()[99]);
    EXPECT_STREQ("field", map.GetName());

    map.SetName("LongNameMap_LongNameMap_LongName");
    EXPECT_STREQ("LongNameMap_LongNameMap_LongName", map.GetName());
    map.SetName(nullptr);
    EXPECT_STREQ("LongNameMap_LongNameMap_LongName", map.GetName());
}

TEST_F(MapViewTest, LoadMapTakesThePictureOfItsTenCharacterId)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    ASSERT_NE(nullptr, map.GetPicture());
    EXPECT_EQ(1000, map.GetPicture()->GetWidth());
    EXPECT_EQ(700, map.GetPicture()->GetHeight());
}

TEST_F(MapViewTest, LoadGoodsPlacesTheGoodsOfThisMapOnly)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    EXPECT_EQ(2, map.GetAllGoodsNum());
    map.LoadGoods();
    ASSERT_EQ(2u, map.GetObjectList().size());
    auto* box = static_cast<CMapGoods*>(map.FindObject(1L));
    auto* gem = static_cast<CMapGoods*>(map.FindObject(2L));
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, gem);
    EXPECT_STREQ("宝箱", box->GetName());
    EXPECT_EQ(MAP_OBJECT_GOODS, box->GetType());
    EXPECT_EQ(1, gem->GetGoodsType());
    EXPECT_EQ(11, box->GetNowPoint().x);
    EXPECT_EQ(13, box->GetNowPoint().y);
    EXPECT_EQ(200, box->GetArea().left);
    EXPECT_EQ(240, box->GetArea().top);
    EXPECT_EQ(nullptr, map.FindObject(3L));

    // A map without goods rows gets none.
    QMap empty;
    ASSERT_TRUE(empty.LoadMap("wide"));
    empty.LoadGoods();
    EXPECT_TRUE(empty.GetObjectList().empty());
}

TEST_F(MapViewTest, SetMapInfoKeepsTheGridAtTheCellCount)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("field"));
    std::vector<char> few(10, 9);
    map.SetMapInfo(few.data(), static_cast<int>(few.size()));
    EXPECT_EQ(9, map.GetMapInfo()[9]);
    EXPECT_EQ(0, map.GetMapInfo()[10]);
    EXPECT_EQ(0, map.GetMapInfo()[1199]);

    std::vector<char> many(5000, 4);
    map.SetMapInfo(many.data(), static_cast<int>(many.size()));
    EXPECT_EQ(4, map.GetMapInfo()[1199]);
    map.SetMapInfo(nullptr, 100);
    EXPECT_EQ(0, map.GetMapInfo()[0]);
}

TEST_F(MapViewTest, PersonsPathFindersFollowAReplacedGrid)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    auto* person = new StandingPerson(&map, 1, 20, 29);
    ASSERT_TRUE(map.AddObject(person));
    CPathFinder& finder = person->Finder();
    // Row 30 is walled from column 10 to 39: the way from (20, 29) to
    // (20, 31) goes round the wall's end.
    EXPECT_EQ(23u, Walk(finder, {20, 29}, {20, 31}).size());

    // A new grid without the wall: straight through.
    std::vector<char> open(50 * 35, 0);
    map.SetMapInfo(open.data(), static_cast<int>(open.size()));
    EXPECT_EQ(3u, Walk(finder, {20, 29}, {20, 31}).size());

    // Another map of other dimensions: the finder knows its 100 x 75 cells.
    ASSERT_TRUE(map.LoadMap("wide"));
    EXPECT_EQ(80u, Walk(finder, {0, 0}, {79, 0}).size());

    // A person initialised on the map before a reload joins its list
    // later: it walks the grid as it is then (the sanitizers watch).
    auto* late = new StandingPerson(&map, 2, 5, 5);
    ASSERT_TRUE(map.LoadMap("scene"));
    ASSERT_TRUE(map.AddObject(late));
    EXPECT_EQ(23u, Walk(late->Finder(), {20, 29}, {20, 31}).size());
    EXPECT_EQ(23u, Walk(finder, {20, 29}, {20, 31}).size());
}

TEST_F(MapViewTest, ObjectsAreDrawnByTheirStandingPointYThenX)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    std::vector<CMapObject*> drawn;
    auto* low = new StandingObject(&map, 1, 5, 12, 2, 2, &drawn);
    auto* right = new StandingObject(&map, 2, 9, 6, 2, 2, &drawn);
    auto* left = new StandingObject(&map, 3, 3, 6, 2, 2, &drawn);
    auto* sameA = new StandingObject(&map, 4, 7, 9, 2, 2, &drawn);
    auto* sameB = new StandingObject(&map, 5, 7, 9, 1, 3, &drawn);
    for (CMapObject* object : {static_cast<CMapObject*>(low), static_cast<CMapObject*>(right),
                               static_cast<CMapObject*>(left), static_cast<CMapObject*>(sameA),
                               static_cast<CMapObject*>(sameB)})
        ASSERT_TRUE(map.AddObject(object));
    EXPECT_FALSE(map.AddObject(low));
    map.EnableAutoScroll(false);
    map.Show(&Render());
    EXPECT_EQ((std::vector<CMapObject*>{left, right, sameA, sameB, low}), drawn);

    // The object drawn last is the one found where pictures overlap.
    auto* over = new StandingObject(&map, 6, 3, 7, 2, 2, &drawn);
    ASSERT_TRUE(map.AddObject(over));
    map.Show(&Render());
    EXPECT_EQ(over, map.FindObject(75, 125));
    EXPECT_EQ(left, map.FindObject(75, 105));
    EXPECT_EQ(nullptr, map.FindObject(500, 500));
    left->SetState(MAP_OBJECT_HIDDEN);
    EXPECT_EQ(nullptr, map.FindObject(75, 105));
}

TEST_F(MapViewTest, GoodsOfType1ShowOnlyWhileTheyOverlapThePlayer)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    map.LoadGoods();
    map.EnableAutoScroll(false);
    // The gem's picture covers map pixels (400, 160) to (440, 200).
    auto gemShown = [&] {
        Clear(0);
        map.Show(&Render());
        return Render().GetPixel(420, 180) == 0x03FF;
    };
    EXPECT_TRUE(gemShown());  // no player: always drawn

    auto* player = new StandingPerson(&map, 9, 5, 20);
    ASSERT_TRUE(map.AddObject(player));
    map.SetMySelf(player);
    EXPECT_FALSE(gemShown());
    player->QuickMove(21, 10);  // picture (420, 180) to (460, 220)
    EXPECT_TRUE(gemShown());
    player->QuickMove(23, 10);  // touching edges do not overlap
    EXPECT_FALSE(gemShown());
    // The other goods are drawn wherever the player is.
    const uint16_t box = Render().GetPixel(220, 260);
    EXPECT_TRUE(box == 0x7D00 || box == 0x7E00 || box == 0x7F00) << box;
}

TEST_F(MapViewTest, TheMapForgetsAPlayerWhoLeaves)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    auto* player = new StandingPerson(&map, 1, 5, 5);
    ASSERT_TRUE(map.AddObject(player));
    map.SetMySelf(player);
    EXPECT_TRUE(map.DelObject(player));
    EXPECT_EQ(nullptr, map.GetMySelf());
    EXPECT_FALSE(map.DelObject(player));

    // Destroyed directly, the player leaves the list and the map.
    ASSERT_TRUE(map.AddObject(player));
    map.SetMySelf(player);
    delete player;
    EXPECT_EQ(nullptr, map.GetMySelf());
    EXPECT_TRUE(map.GetObjectList().empty());
    map.Show(&Render());
}

TEST_F(MapViewTest, MoveScreenCentresTheViewWithinTheMap)
{
    // A 640 x 480 view on the 1000 x 700 map.
    QMap map(RECT{0, 0, 640, 480});
    ASSERT_TRUE(map.LoadMap("scene"));
    struct Case
    {
        long x, y;
        int left, top;
    } cases[] = {
        {0, 0, 0, 0}, {1000, 700, 360, 220}, {500, 350, 180, 110}, {320, 240, 0, 0}, {-50, 5000, 0, 220},
    };
    for (const Case& c : cases)
    {
        map.EnableAutoScroll(true);
        map.MoveScreen(c.x, c.y);
        EXPECT_EQ(c.left, map.GetNowLeft()) << c.x;
        EXPECT_EQ(c.top, map.GetNowTop()) << c.y;
        EXPECT_FALSE(map.IsAutoScroll());
    }
}

TEST_F(MapViewTest, TheViewFollowsThePlayerUntilAMapEdge)
{
    QMap map;  // 800 x 600 on the 1000 x 700 map
    ASSERT_TRUE(map.LoadMap("scene"));
    auto* player = new StandingPerson(&map, 1, 25, 17);  // standing at map pixel (500, 340)
    ASSERT_TRUE(map.AddObject(player));
    map.SetMySelf(player);
    map.Show(&Render());
    EXPECT_EQ(100, map.GetNowLeft());
    EXPECT_EQ(40, map.GetNowTop());
    // Near the bottom-right corner the view stops at the map's edge.
    player->QuickMove(48, 33);
    map.Show(&Render());
    EXPECT_EQ(200, map.GetNowLeft());
    EXPECT_EQ(100, map.GetNowTop());
    player->QuickMove(2, 2);
    map.Show(&Render());
    EXPECT_EQ(0, map.GetNowLeft());
    EXPECT_EQ(0, map.GetNowTop());
}

TEST_F(MapViewTest, TheScreenRectReachesTheManagerOnlyForTheCurrentMap)
{
    QMap map;
    map.SetScreenRect(RECT{0, 0, 640, 480});
    EXPECT_EQ(640, map.GetScreenWidth());
    EXPECT_EQ(480, map.GetScreenHeight());
    EXPECT_EQ(800, manager->m_rcArea.right);
    manager->CreateNewMap(&map);
    map.SetScreenRect(RECT{10, 20, 810, 620});
    EXPECT_EQ(10, manager->m_rcArea.left);
    EXPECT_EQ(20, manager->m_rcArea.top);
    EXPECT_EQ(810, manager->m_rcArea.right);
    EXPECT_EQ(620, manager->m_rcArea.bottom);
    manager->m_rcArea = RECT{0, 0, 800, 600};
}

TEST_F(MapViewTest, EnterPutsTheChatLineIntoThePlayersBubble)
{
    QMap map;
    ASSERT_TRUE(map.LoadMap("scene"));
    manager->CreateNewMap(&map);
    auto* player = new StandingPerson(&map, 1, 25, 17);
    ASSERT_TRUE(map.AddObject(player));
    map.SetMySelf(player);

    QEdit* edit = map.GetChatEdit();
    ASSERT_NE(nullptr, edit);
    EXPECT_TRUE(edit->m_bFocus);
    EXPECT_EQ(64, edit->m_nMaxLength);
    edit->SetText(const_cast<char*>("大家好，我来了！"));
    QKey enter{13, 13, 258};
    edit->InKey(&enter);
    EXPECT_STREQ("大家好，我来了！", player->GetBubble()->m_szLastText);
    EXPECT_STREQ("大家好，我来了！", QMap::GetChatText());
    EXPECT_STREQ("", reinterpret_cast<char*>(edit->GetText()));

    // Without a player the text is only kept.
    map.SetMySelf(nullptr);
    edit->SetText(const_cast<char*>("再见"));
    edit->InKey(&enter);
    EXPECT_STREQ("再见", QMap::GetChatText());
    EXPECT_STREQ("大家好，我来了！", player->GetBubble()->m_szLastText);
}

TEST_F(MapViewTest, TheChatLineOfAMapInARectangleSitsLower)
{
    QMap map(RECT{0, 0, 800, 620});
    EXPECT_EQ(574, map.GetChatEdit()->m_rcArea.top);
    EXPECT_EQ(54, map.GetChatEdit()->m_nMaxLength);
    QMap full;
    EXPECT_EQ(554, full.GetChatEdit()->m_rcArea.top);
}

}  // namespace
