// A small game built as game clients are: against the engine's headers,
// linked to Engine.dll alone. It writes its own game database, pack and
// map file, builds a map, hands it to the map manager, puts its own hero
// (a person whose Init it overrides) on the map, plans the hero's way with
// the path finder and walks it there by a click on free ground, frame by
// frame.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/EngineSingletons.h"
#include "Engine/ViewManagerSlot.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/PathFinder.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/View/Map.h"
#include "GameDatabase.h"
#include "HostWindow.h"
#include "Input/Mouse.h"
#include "Pack/DataBase.h"
#include "TableFiles.h"

namespace {

constexpr int kUnit = 20;
constexpr int kColumns = 40;
constexpr int kRows = 30;
// A wall across column 25 with one gap at row 5: the way round is long.
constexpr int kWallColumn = 25;
constexpr int kGapRow = 5;
constexpr POINT kTarget{30, 20};

// A one-colour picture in the packs' run-coded form: width and height,
// then per row a fill command (0x2 in the top 4 bits, the count below)
// with its colour and a next-row command, then the end command.
std::string PackedPlain(uint16_t width, uint16_t height, uint16_t colour)
{
    std::vector<uint16_t> words{width, height};
    for (int y = 0; y < height; ++y)
        words.insert(words.end(), {static_cast<uint16_t>(0x2000 | width), colour, 0x8000});
    words.push_back(0xF000);
    return std::string(reinterpret_cast<const char*>(words.data()), words.size() * sizeof(uint16_t));
}

// The map's grid: free ground with the wall.
std::string GameCells()
{
    std::string cells(kColumns * kRows, '\0');
    for (int row = 0; row < kRows; ++row)
        if (row != kGapRow)
            cells[row * kColumns + kWallColumn] = 2;
    return cells;
}

// The game's files: the map record, the pictures of the map and of its
// chat line in one pack, and the map file with the wall.
void WriteGame()
{
    const std::vector<std::pair<std::string, std::string>> pictures{
        {"MeadowPic1", PackedPlain(kColumns * kUnit, kRows * kUnit, 0x2A0A)},
        {"pwEditBack", PackedPlain(496, 30, 0x1084)},
        {"EditCurs00", PackedPlain(2, 14, 0x7FFF)},
        {"EditCurs01", PackedPlain(2, 14, 0x7FFF)},
        {"EditCurs02", PackedPlain(2, 14, 0x4210)},
    };
    std::ofstream pack("game\\meadow.pak", std::ios::binary);
    std::string rows = "INSERT INTO MAPTABLE (NAME, EXPLAIN, WIDTH, HEIGHT, UNITSIZE, GOODSNUM, PICINFO) VALUES "
                       "('meadow', '草地', " + std::to_string(kColumns * kUnit) + ", " +
                       std::to_string(kRows * kUnit) + ", " + std::to_string(kUnit) + ", 0, 'MeadowPic1');";
    size_t offset = 0;
    for (const auto& [id, bytes] : pictures)
    {
        pack << bytes;
        rows += "INSERT INTO RESTABLE VALUES ('" + id + "', '\\meadow.pak', " + std::to_string(offset) + ", " +
                std::to_string(offset + bytes.size()) + ");";
        offset += bytes.size();
    }
    pack.close();
    ASSERT_TRUE(fixture::CreateGameDatabase("game\\game.mdb", rows));
    std::ofstream("data\\meadow.map", std::ios::binary) << std::string(44, '\0') << GameCells();
}

// The game's hero: its own Init and arrival, the map world's walk.
class Hero : public CMapPlayer
{
public:
    bool Init(long id, const char* name, QMap* map, void* info) override
    {
        ++inits;
        initMap = map;
        return CMapPlayer::Init(id, name, map, info);
    }
    void OnArriveTarget(bool reached) override
    {
        ++arrivals;
        arrived = reached;
    }

    int inits = 0;
    QMap* initMap = nullptr;
    int arrivals = 0;
    bool arrived = false;
};

TEST(MapGameTest, AGameOnTheHeadersBuildsAMapAndWalksItsHeroThere)
{
    fixture::TempFolder folder;
    for (const char* name : {"game", "hall\\data", "data"})
        std::filesystem::create_directories(name);
    WriteGame();
    fixture::HostWindow host;
    AfxCreateResource("game\\game.mdb", "hall\\");
    ASSERT_NE(0, AfxCreateViewManager(800, 600, host.Handle()));
    QMouse* mouse = AfxCreateMouse();
    ASSERT_NE(nullptr, mouse);
    CMapManager* manager = AfxGetMapManager();
    ASSERT_TRUE(manager->Init("game\\game.mdb"));

    auto* map = new QMap;
    ASSERT_TRUE(map->LoadMap("meadow"));
    map->LoadGoods();
    ASSERT_TRUE(manager->CreateNewMap(map));
    // The current map is the game's QMap, with its own members.
    QMap* current = manager->GetCurMap();
    ASSERT_EQ(map, current);
    EXPECT_STREQ("meadow", current->GetName());
    EXPECT_EQ(kColumns * kUnit, current->GetWidth());

    auto* hero = new Hero;
    CMapObject* object = hero;
    // The map world's slot reaches the game's override with the map as given.
    ASSERT_TRUE(object->Init(1, "英雄", current, nullptr));
    EXPECT_EQ(1, hero->inits);
    EXPECT_EQ(current, hero->initMap);
    EXPECT_EQ(current, hero->GetMap());
    ASSERT_TRUE(current->AddObject(hero));
    current->SetMySelf(hero);
    const POINT start = hero->GetNowPoint();
    ASSERT_LT(start.x, kWallColumn);

    // The game plans the way with the engine's path finder on its own copy
    // of the grid: round the wall through the gap, to the target.
    {
        std::string cells = GameCells();
        CPathFinder finder;
        finder.SetMapData(kColumns, kRows, reinterpret_cast<unsigned char*>(cells.data()));
        ASSERT_EQ(1, finder.FindPath(start, kTarget));
        std::vector<POINT> way;
        for (POINT cell; way.size() < 1000 && finder.GetNextPoint(cell);)
            way.push_back(cell);
        ASSERT_FALSE(way.empty());
        EXPECT_EQ(start.x, way.front().x);
        EXPECT_EQ(start.y, way.front().y);
        EXPECT_EQ(kTarget.x, way.back().x);
        EXPECT_EQ(kTarget.y, way.back().y);
        EXPECT_TRUE(std::any_of(way.begin(), way.end(),
                                [](const POINT& cell) { return cell.x == kWallColumn && cell.y == kGapRow; }));
    }

    // A click on free ground sends the hero to the cell under the mouse.
    mouse->m_nX = kTarget.x * kUnit + kUnit / 2 - current->GetNowLeft();
    mouse->m_nY = kTarget.y * kUnit + kUnit / 2 - current->GetNowTop();
    ASSERT_EQ(nullptr, manager->FindObject(mouse->m_nX, mouse->m_nY));
    manager->m_pfnClick(manager);
    ASSERT_TRUE(hero->IsMoving());

    SURFACE* render = AfxGetViewManager()->GetRenderSurface();
    bool crossedAtTheGap = false;
    for (int frame = 0; frame < 5000 && hero->arrivals == 0; ++frame)
    {
        manager->Show(render);
        const POINT now = hero->GetNowPoint();
        ASSERT_FALSE(now.x == kWallColumn && now.y != kGapRow) << now.x << "," << now.y;
        crossedAtTheGap = crossedAtTheGap || now.x == kWallColumn;
    }
    EXPECT_EQ(1, hero->arrivals);
    EXPECT_TRUE(hero->arrived);
    EXPECT_TRUE(crossedAtTheGap);
    EXPECT_EQ(kTarget.x, hero->GetNowPoint().x);
    EXPECT_EQ(kTarget.y, hero->GetNowPoint().y);
    EXPECT_FALSE(hero->IsMoving());

    // The manager owns the map, the map its hero.
    manager->Release();
    EXPECT_FALSE(manager->IsRunning());
    AfxFreeEngine();
    AfxReleaseDataBase(nullptr);
}

}  // namespace
