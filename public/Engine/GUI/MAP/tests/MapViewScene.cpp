/*
 * Builds the world the map view tests run in: pictures computed pixel by pixel, map and goods
 * rows, and map files on disk. SetUp starts the widget stage, inserts the rows into the game
 * database, initialises the map manager over that same file and copies the map files into "data",
 * after which a test can load a map by name. Rows find their pictures by id, so an id such as
 * GoodsGem00 has to match in WorldRows and Images.
 */
#include "MapViewScene.h"

#include <sqlite3.h>

#include <filesystem>


namespace fixture {

namespace {

const char* const kGame = "game\\game.mdb";

// A shaded square tile pattern: ground the colour of grass with darker
// joints every 40 pixels.
uint16_t Ground(int x, int y)
{
    const bool joint = x % 40 == 0 || y % 40 == 0;
    // Green varies from 16 to 18 by tile: pixel (45, 85) is in tile (1, 2), and 3 % 3 = 0 gives
    // 16.
    const int green = joint ? 12 : 16 + (x / 40 + y / 40) % 3;
    return static_cast<uint16_t>(4 << 10 | green << 5 | 5);
}

PackImage Box(const std::string& id, uint16_t colour)
{
    // The colour is captured by value because the function is called after Box has returned.
    return {id, 40, 40, [colour](int x, int y) {
                const bool edge = x < 2 || y < 2 || x > 37 || y > 37;
                return edge ? uint16_t{0x2108} : colour;
            }};
}

PackImage Gem(const std::string& id)
{
    return {id, 40, 40, [](int x, int y) {
                // A diamond around (20, 20): (20, 4) is at distance 16 and inside, (20, 3) at 17
                // gets the colour key.
                return std::abs(x - 20) + std::abs(y - 20) <= 16 ? uint16_t{0x03FF} : COLOR_KEY;
            }};
}

}  // namespace

Footprint StandingFootprint(int unit, int column, int row, int widthCells, int heightCells)
{
    // The standing cell is the picture's bottom-left cell. With unit 20, cell (5, 12) and 2 x 2
    // cells, draw is (5, 11) and the area runs from (100, 220) to (140, 260).
    const POINT draw{column, row - heightCells + 1};
    return {{column, row}, draw, {draw.x * unit, draw.y * unit, (draw.x + widthCells) * unit, (draw.y + heightCells) * unit}};
}

// Does not put the object on the map; the test calls AddObject. The drawn list is borrowed and
// must outlive the last Show.
StandingObject::StandingObject(QMap* map, long id, int column, int row, int widthCells, int heightCells,
                               std::vector<CMapObject*>* drawn)
    : m_pDrawn(drawn)
{
    Init(id, "object", map, nullptr);
    const Footprint at = StandingFootprint(map->GetUnitSize(), column, row, widthCells, heightCells);
    m_ptNow = at.now;
    m_ptDraw = at.draw;
    m_rcArea = at.area;
}

void StandingObject::Show(SURFACE* target, bool alpha)
{
    if (m_pDrawn)
        m_pDrawn->push_back(this);
    CMapObject::Show(target, alpha);
}

StandingPerson::StandingPerson(QMap* map, long id, int column, int row, int widthCells, int heightCells)
{
    Init(id, "person", map, nullptr);
    const Footprint at = StandingFootprint(map->GetUnitSize(), column, row, widthCells, heightCells);
    m_ptNow = at.now;
    m_ptDraw = at.draw;
    m_rcArea = at.area;
}

std::vector<PackImage> MapViewScene::Images()
{
    // The mini picture samples every 5th column and every 14/3rd row; multiplying before dividing
    // takes row 149 to 695.
    std::vector<PackImage> images{
        {"MapPict001", 1000, 700, Ground},
        Plain("pwEditBack", 496, 30, 0x1084),
        Box("GoodsBox00", 0x7D00),
        Box("GoodsBox01", 0x7E00),
        Box("GoodsBox02", 0x7F00),
        Gem("GoodsGem00"),
        // The scene's ground reduced to 200 x 150.
        {"MiniPic001", 200, 150, [](int x, int y) { return Ground(x * 5, y * 14 / 3); }},
    };
    for (int i = 0; i < 3; ++i)
        images.push_back(Plain("EditCurs0" + std::to_string(i), 2, 14, i == 2 ? 0x4210 : 0x7FFF));
    return images;
}

std::string MapViewScene::WorldRows()
{
    // Row order matters: MAPID 4 in the goods rows means 'scene', the fourth map inserted. DRAWX
    // and DRAWY hold the standing cell, TRUEX and TRUEY the picture's top-left cell.
    return "INSERT INTO MAPTABLE (NAME, EXPLAIN, WIDTH, HEIGHT, UNITSIZE, GOODSNUM, PICINFO) VALUES "
           "('field', '', 800, 600, 20, 0, 'FieldPic01'),"
           "('short', '', 800, 600, 20, 0, 'ShortPic'),"
           "('wide', '', 2000, 1500, 20, 0, 'WidePic001'),"
           "('scene', '', 1000, 700, 20, 2, 'MapPict001'),"
           "('nofile', '', 800, 600, 20, 0, 'FieldPic01'),"
           "('LongNameMap_LongNameMap_LongNameX', '', 200, 200, 20, 0, 'FieldPic01'),"
           "('huge', '', 32768, 32768, 1, 0, 'FieldPic01');"
           "INSERT INTO GOODSTABLE (MAPID, NAME, EXPLAIN, WIDTH, HEIGHT, DRAWX, DRAWY, TRUEX, TRUEY, PICINFO,"
           " SHADOWINFO, PICNUM, TYPE, USEALPHA) VALUES "
           "(4, '宝箱', '', 2, 2, 11, 13, 10, 12, 'GoodsBox00', '', 3, 0, 0),"
           "(4, '宝石', '', 2, 2, 21, 9, 20, 8, 'GoodsGem00', '', 1, 1, 0),"
           "(1, '别处', '', 2, 2, 5, 5, 4, 4, 'GoodsBox00', '', 1, 0, 0);";
}

void MapViewScene::SetUp()
{
    WidgetScene::SetUp();
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(kGame, &db));
    const int added = sqlite3_exec(db, WorldRows().c_str(), nullptr, nullptr, nullptr);
    // Closed before the result is checked, so a failed insert does not leave the database open.
    sqlite3_close(db);
    ASSERT_EQ(SQLITE_OK, added);
    manager = AfxGetMapManager();
    ASSERT_TRUE(manager->Init(kGame));

    std::filesystem::create_directories("data");
    // Without an overwrite option copy_file throws if the target exists, so "data" must not hold
    // these files yet.
    for (const auto& file : std::filesystem::directory_iterator(MAP_FIXTURES))
        std::filesystem::copy_file(file.path(), "data\\" + file.path().filename().string());
}

void MapViewScene::TearDown()
{
    // The maps were the tests' own and are gone: Release finds none.
    manager->Release();
    WidgetScene::TearDown();
}

}  // namespace fixture
