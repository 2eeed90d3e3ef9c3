/*
 * Exercises the map, goods, event and person tables of a world database on a fresh SQLite file,
 * from adding rows to reading, changing and deleting them. The fixture opens world.mdb once and
 * the table objects share it by name. Adding a map, a person or an item that already exists
 * becomes a change of its row. Lists are read in two steps: a count picks the rows, and the calls
 * after it read them without being told again which map or scene is meant.
 */
#include "Pack/WorldTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "GameDatabase.h"
#include "TableFiles.h"

namespace {

class WorldTablesTest : public ::testing::Test
{
protected:
    // TempFolder is a member and so is constructed first; the database is therefore created in the
    // private folder.
    WorldTablesTest()
    {
        engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
        fixture::CreateGameDatabase("world.mdb");
        AfxInitDataBase("world.mdb");
    }
    // Releasing here, before the members are destroyed, closes the database while its folder can
    // still be removed.
    ~WorldTablesTest() override { AfxReleaseDataBase(nullptr); }

    static stMapInfo Map(const char* name, const char* picture, int width)
    {
        stMapInfo map;
        std::strcpy(map.NAME, name);
        std::strcpy(map.PICINFO, picture);
        map.WIDTH = width;
        return map;
    }
    // PICINFO gets a fixed text so that a test can leave the name or the shadow empty and meet
    // just that check.
    static stGoodsInfo Goods(int map, const char* name, const char* shadow)
    {
        stGoodsInfo goods;
        goods.MAPID = map;
        std::strcpy(goods.NAME, name);
        std::strcpy(goods.PICINFO, "pic");
        std::strcpy(goods.SHADOWINFO, shadow);
        return goods;
    }

    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
};

TEST_F(WorldTablesTest, MapsAreAddedReadChangedAndDeleted)
{
    CMapDataBase maps("world.mdb");
    ASSERT_TRUE(maps.AddMap(Map("林中小屋", "house", 40)));
    ASSERT_TRUE(maps.AddMap(Map("river", "water", 20)));

    stMapInfo read;
    ASSERT_TRUE(maps.GetMapInfo("RIVER", read));  // names compare without case
    // Ids are handed out in the order of insertion, so river, the second map, has id 2.
    EXPECT_EQ(read.ID, 2);
    EXPECT_EQ(read.WIDTH, 20);
    EXPECT_STREQ(read.EXPLAIN, "无");
    ASSERT_TRUE(maps.GetMapInfo(1, read));
    EXPECT_STREQ(read.NAME, "林中小屋");

    // A lookup that finds nothing must not touch the struct, which is why it starts with known
    // values.
    stMapInfo untouched = Map("keep", "me", 5);
    EXPECT_FALSE(maps.GetMapInfo(9, untouched));
    EXPECT_STREQ(untouched.NAME, "keep");

    // Adding an existing name changes that map.
    ASSERT_TRUE(maps.AddMap(Map("river", "water2", 21)));
    // Reading by id 2 proves that the second add changed the row in place and kept its id.
    ASSERT_TRUE(maps.GetMapInfo(2, read));
    EXPECT_EQ(read.WIDTH, 21);
    EXPECT_STREQ(read.PICINFO, "water2");
    // A change by name may rename.
    ASSERT_TRUE(maps.SetMapInfo("river", Map("sea", "water", 1)));
    EXPECT_FALSE(maps.GetMapInfo("river", read));
    // The row now answers to its new name, and deleting ignores case as the lookup does.
    EXPECT_TRUE(maps.DelMap("SEA"));
    EXPECT_FALSE(maps.GetMapInfo(2, read));
    EXPECT_TRUE(maps.DelAllMap());
    EXPECT_FALSE(maps.GetMapInfo(1, read));
    EXPECT_TRUE(boxes.Texts().empty());
}

// Adding an existing name reports what the change did, not plain success.
TEST_F(WorldTablesTest, AddsOfExistingNamesReportTheChangesResult)
{
    CMapDataBase maps("world.mdb");
    CPersonDataBase persons("world.mdb");
    stPersonInfo person;
    std::strcpy(person.NAME, "甲");
    ASSERT_TRUE(maps.AddMap(Map("river", "water", 20)));
    ASSERT_TRUE(persons.AddPerson(person));
    // The triggers abort updates but let inserts through. An add of an existing name must
    // therefore return the failure of the change it turns into, while a new name still succeeds.
    ASSERT_TRUE(AfxGetDataBase("world.mdb")->ExecuteCommand(
        "CREATE TRIGGER [frozen] BEFORE UPDATE ON [MAPTABLE] BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
    ASSERT_TRUE(AfxGetDataBase("world.mdb")->ExecuteCommand(
        "CREATE TRIGGER [frozen2] BEFORE UPDATE ON [PERSONTABLE] BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
    EXPECT_FALSE(maps.AddMap(Map("river", "water", 21)));
    EXPECT_FALSE(persons.AddPerson(person));
    EXPECT_TRUE(maps.AddMap(Map("lake", "water", 1)));  // inserts still run
}

TEST_F(WorldTablesTest, ChecksShowTheirBoxes)
{
    CMapDataBase maps("world.mdb");
    CGoodsDataBase goods("world.mdb");
    CEventDataBase events("world.mdb");
    CPersonDataBase persons("world.mdb");
    struct Case
    {
        bool result;
        const char* text;
        const char* caption;
    };
    // A braced list is evaluated from left to right, so the calls run in the order of the rows and
    // row i produces box i. A call that showed no box, or two, would shift the ones after it.
    const Case cases[] = {
        {maps.AddMap(Map("", "p", 1)), "名字不能为空", "增加物品"},
        {maps.AddMap(Map("n", "", 1)), "图片信息不能为空", ""},
        {maps.SetMapInfo(3, Map("", "p", 1)), "名字不能为空", "修改物品"},
        {maps.SetMapInfo(3, Map("n", "p", 1)), "没有这个地图 id = 3", "CMapDataBase::SetMapInfo() Error"},
        {maps.SetMapInfo("none", Map("n", "p", 1)), "没有这个地图 NAME = none", "CMapDataBase::SetMapInfo() Error"},
        {goods.SetGoodsInfo(7, Goods(1, "g", "s")), "没有这个物品 id = 7", "CGoodsDataBase::SetGoodsInfo() Error"},
        {goods.SetGoodsInfo(7, Goods(1, "g", "")), "影子图片信息不能为空 随便填写也可以", ""},
        {goods.AddGoods(Goods(1, "", "s")), "名字不能为空", "增加物品"},
        {events.SetEventInfo(4, stEventInfo()), "没有这个事件 id = 4", "CEventDataBase::SetEventInfo() Error"},
        {persons.AddPerson(stPersonInfo()), "名字不能为空", "增加人物"},
        {persons.SetPersonInfo(1, stPersonInfo()), "名字不能为空", "修改人物"},
    };
    // The sizes must agree before the loop uses one index for both lists. The third row shows that
    // an empty name is reported before the missing id 3 is looked for.
    ASSERT_EQ(boxes.Texts().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_FALSE(cases[i].result) << i;
        EXPECT_EQ(boxes.Texts()[i], cases[i].text) << i;
        EXPECT_EQ(boxes.Captions()[i], cases[i].caption) << i;
    }
    // The name is filled in so that the call passes the check for an empty name and fails on the
    // missing row alone.
    stPersonInfo missing;
    std::strcpy(missing.NAME, "nobody");
    EXPECT_FALSE(persons.SetPersonInfo(1, missing));  // persons say nothing
    EXPECT_EQ(boxes.Texts().size(), std::size(cases));
}

TEST_F(WorldTablesTest, ItemsAreKeyedByNameAndMap)
{
    CGoodsDataBase goods("world.mdb");
    ASSERT_TRUE(goods.AddGoods(Goods(1, "tree", "shade")));
    ASSERT_TRUE(goods.AddGoods(Goods(2, "tree", "shade")));  // another map: a new row
    ASSERT_TRUE(goods.AddGoods(Goods(1, "rock", "dark")));
    // TREE matches tree on map 1, since case is ignored. The change takes over the new spelling
    // and PICNUM but leaves SHADOWINFO as it was stored.
    stGoodsInfo changed = Goods(1, "TREE", "other shadow");
    changed.PICNUM = 9;
    ASSERT_TRUE(goods.AddGoods(changed));  // same map: changes row 1, keeps its shadow

    stGoodsInfo read;
    ASSERT_TRUE(goods.GetGoodsInfo(1, read));
    EXPECT_EQ(read.PICNUM, 9);
    EXPECT_STREQ(read.SHADOWINFO, "shade");
    EXPECT_STREQ(read.NAME, "TREE");

    // Rows 1 and 3 lie on map 1 and row 2 on map 2. The count comes first because the caller needs
    // it to size the array.
    ASSERT_EQ(goods.GetGoodsNumInMap(1), 2);
    std::vector<stGoodsInfo> onMap(2);
    ASSERT_TRUE(goods.GetGoodsInMap(1, onMap.data()));
    EXPECT_EQ(onMap[0].ID, 1);
    EXPECT_EQ(onMap[1].ID, 3);
    EXPECT_STREQ(onMap[1].NAME, "rock");

    // A row added after the count does not overrun the caller's array.
    ASSERT_TRUE(goods.AddGoods(Goods(1, "bush", "s")));
    std::vector<stGoodsInfo> sized(2);
    // Map 1 has three rows by now, but the array was sized by the earlier count of 2.
    // GetGoodsInMap is given no size, so it must stay within the last count.
    ASSERT_TRUE(goods.GetGoodsInMap(1, sized.data()));

    EXPECT_EQ(goods.GetGoodsNumInMap(5), 0);
    stGoodsInfo none[1];
    // After a count of zero there is nothing to copy, and the call reports that instead of
    // succeeding with an untouched array.
    EXPECT_FALSE(goods.GetGoodsInMap(5, none));
    EXPECT_TRUE(boxes.Texts().empty());

    ASSERT_TRUE(goods.DelGoods("tree"));  // on every map
    // Row 1, now spelled TREE, and the tree on map 2 are gone; rock and bush remain on map 1.
    EXPECT_EQ(goods.GetGoodsNumInMap(1), 2);
    EXPECT_EQ(goods.GetGoodsNumInMap(2), 0);
    ASSERT_TRUE(goods.DelGoodsInMap(1));
    EXPECT_EQ(goods.GetGoodsNumInMap(1), 0);
}

TEST_F(WorldTablesTest, EventsWalkAScene)
{
    CEventDataBase events("world.mdb");
    // Without a count before it there is no scene to read, so the call fails.
    stEventInfo walkWithoutCount[1];
    EXPECT_FALSE(events.GetEventInScene(walkWithoutCount));
    for (int i = 0; i < 3; ++i)
    {
        stEventInfo event;
        // The first two events go to scene 10 with file positions 100 and 101, the third to scene
        // 11 with 102.
        event.SCENEID = i < 2 ? 10 : 11;
        event.FILEPOS = 100 + i;
        ASSERT_TRUE(events.AddEvent(event));
    }
    // This count selects the scene for the next call, and it gives the array size that the call
    // needs.
    ASSERT_EQ(events.GetEventNumInScene(10), 2);
    stEventInfo scene[2];
    ASSERT_TRUE(events.GetEventInScene(scene));
    EXPECT_EQ(scene[0].ID, 1);
    EXPECT_EQ(scene[1].FILEPOS, 101);
    EXPECT_STREQ(scene[1].EXPLAIN, "无");
    // The rows were used up by the first read. Another count is needed to read the scene again.
    EXPECT_FALSE(events.GetEventInScene(scene));  // the walk is at its end
    EXPECT_EQ(events.GetEventNumInScene(99), 0);
    EXPECT_FALSE(events.GetEventInScene(scene));

    stEventInfo changed;
    changed.SCENEID = 12;
    ASSERT_TRUE(events.SetEventInfo(3, changed));
    stEventInfo read;
    ASSERT_TRUE(events.GetEventInfo(3, read));
    EXPECT_EQ(read.SCENEID, 12);
    // Deleting by scene leaves other scenes alone; event 3 was moved to scene 12 just before.
    ASSERT_TRUE(events.DelEventInScene(10));
    EXPECT_EQ(events.GetEventNumInScene(10), 0);
}

TEST_F(WorldTablesTest, PersonsAreWalkedAndChanged)
{
    CPersonDataBase persons("world.mdb");
    stPersonInfo first, walk;
    // The walk over persons also needs its count first, and here none has been made.
    EXPECT_FALSE(persons.GetAllFirstPerson(walk));
    for (const char* name : {"甲", "乙"})
    {
        stPersonInfo person;
        std::strcpy(person.NAME, name);
        std::strcpy(person.WALKPIC, "walk");
        person.ATTACKPICNUM = 4;
        ASSERT_TRUE(persons.AddPerson(person));
    }
    // The whole row is read, altered and written back. That keeps the fields not meant to change,
    // such as ATTACKPICNUM, at their stored values, and the offset of -3 shows that negative
    // numbers survive.
    ASSERT_TRUE(persons.GetPersonInfo("乙", first));
    first.DRAWXOFFSET = -3;
    first.DRAWYOFFSET = 7;
    ASSERT_TRUE(persons.SetPersonInfo(2, first));
    stPersonInfo read;
    ASSERT_TRUE(persons.GetPersonInfo(2, read));
    EXPECT_EQ(read.DRAWXOFFSET, -3);
    EXPECT_EQ(read.DRAWYOFFSET, 7);
    EXPECT_EQ(read.ATTACKPICNUM, 4);

    // GetAllNum starts the walk that the first and next calls follow, in the order the persons
    // were added.
    ASSERT_EQ(persons.GetAllNum(), 2);
    ASSERT_TRUE(persons.GetAllFirstPerson(walk));
    EXPECT_EQ(walk.ID, 1);
    ASSERT_TRUE(persons.GetAllNextPerson(walk));
    EXPECT_STREQ(walk.NAME, "乙");
    EXPECT_FALSE(persons.GetAllNextPerson(walk));
    EXPECT_TRUE(persons.DelPerson("甲"));
    EXPECT_TRUE(persons.DelAllPerson());
    EXPECT_EQ(persons.GetAllNum(), 0);
}

TEST_F(WorldTablesTest, TablesWithoutADatabaseFailQuietly)
{
    // No database of this name has been opened. The tables can still be constructed, and each call
    // then fails or counts zero.
    CMapDataBase maps("closed.mdb");
    CGoodsDataBase goods("closed.mdb");
    CEventDataBase events("closed.mdb");
    CPersonDataBase persons("closed.mdb");
    // Names and pictures are filled in so that the calls get past the checks for empty fields,
    // which would show boxes.
    stMapInfo map = Map("n", "p", 1);
    stEventInfo event;
    stPersonInfo person;
    std::strcpy(person.NAME, "n");
    EXPECT_FALSE(maps.AddMap(map));
    EXPECT_FALSE(maps.SetMapInfo(1, map));
    EXPECT_FALSE(goods.AddGoods(Goods(1, "g", "s")));
    EXPECT_EQ(goods.GetGoodsNumInMap(1), 0);
    EXPECT_FALSE(events.AddEvent(event));
    EXPECT_FALSE(events.SetEventInfo(1, event));
    EXPECT_EQ(events.GetEventNumInScene(1), 0);
    EXPECT_FALSE(persons.AddPerson(person));
    EXPECT_EQ(persons.GetAllNum(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(WorldTablesTest, LongTextsAreCutToTheirFields)
{
    CMapDataBase maps("world.mdb");
    CDataBase* database = AfxGetDataBase("world.mdb");
    const std::string longName(80, 'n');
    // The row is inserted directly to get values the table class might not write itself. SQLite
    // accepts text in a number column, so WIDTH can hold something that is not a number.
    ASSERT_TRUE(database->ExecuteCommand(
        "INSERT INTO [MAPTABLE] ([NAME], [WIDTH], [PICINFO]) VALUES (?, 'not a number', NULL)",
        {longName.c_str()}));
    stMapInfo read;
    ASSERT_TRUE(maps.GetMapInfo(1, read));
    // Of the 80 characters 31 are kept, followed by the terminator. The text in WIDTH reads as 0
    // and the NULL picture as an empty string.
    EXPECT_EQ(std::string(read.NAME), longName.substr(0, 31));
    EXPECT_EQ(read.WIDTH, 0);
    EXPECT_STREQ(read.PICINFO, "");
}

}  // namespace
