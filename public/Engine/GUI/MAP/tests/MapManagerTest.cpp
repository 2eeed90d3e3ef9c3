// The map manager: its tables and their release, the map it draws, the
// mouse callbacks it hands to the object under the mouse or to the map,
// walks to the cell clicked, and the hover record with its enter and leave
// order, cleared whenever its object goes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Frame/AreaChain.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "Pack/WorldTables.h"
#include "PersonScene.h"

using fixture::TestScene;

namespace {

// Which callback ran, on what.
struct Call
{
    std::string what;
    void* on;
    bool operator==(const Call& other) const { return what == other.what && on == other.on; }
};

std::vector<Call>& Calls()
{
    static std::vector<Call> calls;
    return calls;
}

template <const char* Name>
void Record(void* area)
{
    Calls().push_back({Name, area});
}

constexpr char kEnter[] = "enter", kLeave[] = "leave", kClick[] = "click", kPress[] = "press", kUser1[] = "user1",
               kUser2[] = "user2", kUser3[] = "user3";

// A map object covering a rectangle of the render surface (the map is not
// scrolled), its callbacks recorded.
class Block : public CMapObject
{
public:
    Block(QMap& map, RECT area, enMapObjectType type)
    {
        Init(0, "block", &map, nullptr);
        m_rcArea = area;
        m_eType = type;
        m_pfnMouseEnter = Record<kEnter>;
        m_pfnMouseLeave = Record<kLeave>;
        m_pfnClick = Record<kClick>;
        m_pfnPress = Record<kPress>;
        m_pfnUser1 = Record<kUser1>;
        m_pfnUser2 = Record<kUser2>;
        m_pfnUser3 = Record<kUser3>;
    }
};

class MapManagerTest : public fixture::PersonScene
{
public:
    void SetUp() override
    {
        PersonScene::SetUp();
        Calls().clear();
        manager = AfxGetMapManager();
        ASSERT_FALSE(manager->IsRunning());
        scene = new TestScene;
        scene->width = 800;
        scene->height = 600;
        scene->grid.assign(40 * 30, 0);
        scene->area.m_pfnClick = Record<kClick>;
        scene->area.m_pfnPress = Record<kPress>;
        scene->area.m_pfnUser1 = Record<kUser1>;
        scene->area.m_pfnUser2 = Record<kUser2>;
        scene->area.m_pfnUser3 = Record<kUser3>;
        manager->CreateNewMap(scene);
    }
    void TearDown() override
    {
        objects.clear();
        manager->Release();
        PersonScene::TearDown();
    }

    Block* Add(RECT area, enMapObjectType type = MAP_OBJECT_PLAIN)
    {
        objects.push_back(std::make_unique<Block>(*scene, area, type));
        scene->objects.push_back(objects.back().get());
        return objects.back().get();
    }
    // The test host: the mouse moves, the manager's hook hears of it.
    void MoveMouse(int x, int y)
    {
        PlaceMouse(x, y);
        manager->m_pfnMouseMove(manager);
    }
    void At(int x, int y, AreaCallback QArea::*callback)
    {
        PlaceMouse(x, y);
        (manager->*callback)(manager);
    }

    CMapManager* manager = nullptr;
    TestScene* scene = nullptr;  // the manager's
    std::vector<std::unique_ptr<Block>> objects;
};

}  // namespace

TEST_F(MapManagerTest, TheManagerCoversTheScreenInTheBottomLayerWhileItHasAMap)
{
    EXPECT_EQ(manager, AfxGetMapManager());
    EXPECT_EQ(manager->m_rcArea.left, 0);
    EXPECT_EQ(manager->m_rcArea.top, 0);
    EXPECT_EQ(manager->m_rcArea.right, 800);
    EXPECT_EQ(manager->m_rcArea.bottom, 600);
    EXPECT_TRUE(manager->IsRunning());
    EXPECT_EQ(manager->GetCurMap(), scene);
    EXPECT_EQ(manager->m_pAreaChain, Frame().GetChain(CHAIN_LAYER_BOTTOM));
    EXPECT_EQ(manager->m_dwState, AREA_SHOW);
    Frame().ShowAll(&Render());
    EXPECT_EQ(scene->shown, 1);
}

TEST_F(MapManagerTest, HoverEntersTheNewObjectBeforeLeavingTheOldAndIgnoresGoods)
{
    Block* a = Add({10, 10, 100, 100});
    Block* b = Add({100, 10, 200, 100});
    Block* goods = Add({200, 10, 300, 100}, MAP_OBJECT_GOODS);
    (void)goods;
    MoveMouse(50, 50);
    MoveMouse(60, 50);  // still on A: nothing
    MoveMouse(150, 50);
    EXPECT_EQ(Calls(), (std::vector<Call>{{kEnter, a}, {kEnter, b}, {kLeave, a}}));
    EXPECT_EQ(HoverObject, b);
    Calls().clear();
    MoveMouse(250, 50);  // onto the goods
    EXPECT_EQ(Calls(), (std::vector<Call>{{kLeave, b}}));
    EXPECT_EQ(HoverObject, nullptr);
    Calls().clear();
    MoveMouse(400, 400);  // free ground, nothing hovered
    EXPECT_TRUE(Calls().empty());
}

TEST_F(MapManagerTest, TheHoverRecordForgetsAnObjectThatGoes)
{
    Block* a = Add({10, 10, 100, 100});
    MoveMouse(50, 50);
    ASSERT_EQ(HoverObject, a);
    objects.clear();  // destroyed: it leaves the map and the record
    EXPECT_EQ(HoverObject, nullptr);
    Calls().clear();
    MoveMouse(400, 400);
    EXPECT_TRUE(Calls().empty());

    Block* b = Add({10, 10, 100, 100});
    MoveMouse(50, 50);
    ASSERT_EQ(HoverObject, b);
    scene->DelObject(b);  // taken out of its map, still alive
    EXPECT_EQ(HoverObject, nullptr);

    scene->objects.push_back(b);
    MoveMouse(60, 60);
    ASSERT_EQ(HoverObject, b);
    objects.clear();
    manager->Release();
    EXPECT_EQ(HoverObject, nullptr);
}

TEST_F(MapManagerTest, ClicksUsersAndPressesGoToTheObjectUnderTheMouseElseToTheMap)
{
    Block* plain = Add({10, 10, 100, 100});
    Block* person = Add({100, 10, 200, 100}, MAP_OBJECT_PERSON);
    Block* other = Add({200, 10, 300, 100}, MAP_OBJECT_OTHER_PERSON);
    Block* goods = Add({300, 10, 400, 100}, MAP_OBJECT_GOODS);
    QArea* map = &scene->area;
    struct Case
    {
        int x;
        AreaCallback QArea::*callback;
        Call expected;
    };
    const Case cases[] = {
        {50, &QArea::m_pfnClick, {kClick, plain}},    {350, &QArea::m_pfnClick, {kClick, goods}},
        {50, &QArea::m_pfnUser1, {kUser1, plain}},    {500, &QArea::m_pfnUser1, {kUser1, map}},
        {150, &QArea::m_pfnUser2, {kUser2, person}},  {500, &QArea::m_pfnUser2, {kUser2, map}},
        {250, &QArea::m_pfnUser3, {kUser3, other}},   {500, &QArea::m_pfnUser3, {kUser3, map}},
        {150, &QArea::m_pfnPress, {kPress, person}},  {250, &QArea::m_pfnPress, {kPress, other}},
        {50, &QArea::m_pfnPress, {kPress, map}},      {350, &QArea::m_pfnPress, {kPress, map}},
        {500, &QArea::m_pfnPress, {kPress, map}},
    };
    for (const Case& c : cases)
    {
        Calls().clear();
        At(c.x, 50, c.callback);
        EXPECT_EQ(Calls(), (std::vector<Call>{c.expected})) << c.x << " " << c.expected.what;
    }
}

TEST_F(MapManagerTest, AClickOnFreeGroundWalksThePlayersPersonToTheCellUnderTheMouse)
{
    // Without a person of the player's: nothing walks, the map hears nothing.
    At(500, 300, &QArea::m_pfnClick);
    EXPECT_TRUE(Calls().empty());

    auto me = std::make_unique<CMapPlayer>();
    ASSERT_TRUE(me->Init(1, "我", scene, nullptr));
    scene->mySelf = me.get();
    scene->left = 40;
    scene->top = 20;
    At(500, 300, &QArea::m_pfnClick);
    EXPECT_EQ(Calls(), (std::vector<Call>{Call{kClick, &scene->area}}));
    EXPECT_TRUE(me->IsMoving());
    EXPECT_EQ(me->GetDestination().x, (500 + 40) / 20);
    EXPECT_EQ(me->GetDestination().y, (300 + 20) / 20);
    EXPECT_TRUE(scene->autoScroll);
    scene->mySelf = nullptr;
}

TEST_F(MapManagerTest, AMapItsOwnerDestroysStopsBeingTheCurrentMap)
{
    auto owned = std::make_unique<TestScene>();
    manager->CreateNewMap(owned.get());  // the first map stays its owner's: the test's
    std::unique_ptr<TestScene> first(scene);
    scene = nullptr;
    EXPECT_EQ(manager->GetCurMap(), owned.get());
    owned.reset();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_EQ(manager->FindObject(10, 10), nullptr);
    At(10, 10, &QArea::m_pfnPress);
    Frame().ShowAll(&Render());
}

TEST_F(MapManagerTest, InitOpensTheTablesOnceAndReleaseClosesThem)
{
    manager->Release();
    scene = nullptr;
    EXPECT_FALSE(manager->Init(nullptr));
    EXPECT_EQ(manager->GetMapDbb(), nullptr);
    EXPECT_STREQ(manager->GetDatabaseName(), "");

    ASSERT_TRUE(manager->Init("game\\game.mdb"));
    CMapDataBase* maps = manager->GetMapDbb();
    ASSERT_NE(maps, nullptr);
    EXPECT_NE(manager->GetPersonDbb(), nullptr);
    EXPECT_NE(manager->GetEventDbb(), nullptr);
    EXPECT_NE(AfxGetDataBase("game\\game.mdb"), nullptr);
    // A second Init keeps the first database and tables.
    EXPECT_TRUE(manager->Init("game\\other.mdb"));
    EXPECT_STREQ(manager->GetDatabaseName(), "game\\game.mdb");
    EXPECT_EQ(manager->GetMapDbb(), maps);
    EXPECT_EQ(AfxGetDataBase("game\\other.mdb"), nullptr);

    manager->Release();
    EXPECT_EQ(manager->GetMapDbb(), nullptr);
    EXPECT_EQ(manager->GetPersonDbb(), nullptr);
    EXPECT_EQ(manager->GetEventDbb(), nullptr);
    EXPECT_STREQ(manager->GetDatabaseName(), "");
    EXPECT_EQ(AfxGetDataBase("game\\game.mdb"), nullptr);
    // Init works again after a release.
    EXPECT_TRUE(manager->Init("game\\game.mdb"));
    EXPECT_NE(manager->GetMapDbb(), nullptr);
}

TEST_F(MapManagerTest, ReleaseNeverInitialisedLeavesTheFrameAndEmptiesThePool)
{
    auto person = std::make_unique<CMapPlayer>();
    ASSERT_TRUE(person->Init(1, "甲", scene, nullptr));
    person.reset();
    ASSERT_FALSE(CEquipPool::GetPool().empty());
    const int bottom = Frame().GetChain(CHAIN_LAYER_BOTTOM)->GetCount();
    manager->Release();
    scene = nullptr;
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_EQ(Frame().GetChain(CHAIN_LAYER_BOTTOM)->GetCount(), bottom - 1);
    EXPECT_EQ(manager->m_dwState, AREA_DELETE);
    EXPECT_TRUE(CEquipPool::GetPool().empty());
    EXPECT_STREQ(manager->GetDatabaseName(), "");
}

// A program that ends with a map still handed to the manager: the manager,
// made before any map, goes last at exit and destroys the map then. Run in
// a fresh process, so that the manager is the first of the map world made.
TEST(MapManagerExit, AMapLeftToTheManagerGoesCleanlyAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            CMapManager* manager = AfxGetMapManager();
            manager->CreateNewMap(new TestScene);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
