/*
 * Runs the resource, file and animation tables of a pack database against a fresh SQLite file and
 * checks what their add, change, walk and delete calls return and leave behind. The fixture
 * creates and opens pack.mdb in a private folder, and the tables then reach it by that same name.
 * Walks over files and animations begin with a counting call, which sets up the rows that the
 * first and next calls read. Message boxes are recorded in the order shown, so the tests can tell
 * a silent refusal from a reported one.
 */
#include "Pack/PackTables.h"

#include <gtest/gtest.h>

#include <cstring>

#include "GameDatabase.h"
#include "TableFiles.h"

namespace {

class PackTablesTest : public ::testing::Test
{
protected:
    // Members are constructed before this body runs, so TempFolder has already changed the working
    // folder and pack.mdb is made inside it.
    PackTablesTest()
    {
        engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
        fixture::CreateGameDatabase("pack.mdb");
        AfxInitDataBase("pack.mdb");
    }
    // The body of a destructor runs before its members go, so the database is released while its
    // folder still exists.
    ~PackTablesTest() override { AfxReleaseDataBase(nullptr); }

    // strcpy checks no bounds: the texts given to these helpers must fit the fields of the
    // structs, terminator included.
    static stPackResInfo Res(const char* id, const char* pack, int start, int end)
    {
        stPackResInfo res;
        std::strcpy(res.ID, id);
        std::strcpy(res.PACKNAME, pack);
        res.START = start;
        res.END = end;
        return res;
    }
    static stPackFileInfo File(const char* id, const char* pack, bool packed, const char* explain = "")
    {
        stPackFileInfo file;
        std::strcpy(file.ID, id);
        std::strcpy(file.TYPE, "bmp");
        std::strcpy(file.PACKNAME, pack);
        file.PACKED = packed;
        std::strcpy(file.PATH, "c:\\art\\a.bmp");
        std::strcpy(file.EXPLAIN, explain);
        return file;
    }
    static stPackAniInfo Ani(const char* id, int number)
    {
        stPackAniInfo ani;
        std::strcpy(ani.ID, id);
        ani.NUMBER = number;
        ani.AUTOSTOP = true;
        std::strcpy(ani.IMAGETYPE, "rle");
        return ani;
    }

    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
};

TEST_F(PackTablesTest, ResourceRowsAreAddedAndRewritten)
{
    CPackResDataBase res("pack.mdb");
    // The struct starts with recognisable values to show that a failed lookup leaves the caller's
    // data alone.
    stPackResInfo read = Res("keep", "me", 1, 2);
    EXPECT_FALSE(res.GetResInfo("IMG0000001", read));
    EXPECT_STREQ(read.ID, "keep");

    ASSERT_TRUE(res.AddRes(Res("IMG0000001", "\\a.pak", 0, 10)));
    ASSERT_TRUE(res.AddRes(Res("IMG0000001", "\\b.pak", 5, 15)));  // rewrites
    ASSERT_TRUE(res.GetResInfo("img0000001", read));
    EXPECT_STREQ(read.ID, "img0000001");  // the id is the argument
    EXPECT_STREQ(read.PACKNAME, "\\b.pak");
    EXPECT_EQ(read.START, 5);
    EXPECT_EQ(read.END, 15);

    // Changing an id that has no row fails without a box; the two refusals for an empty field
    // below show one each.
    EXPECT_FALSE(res.SetResInfo("NOPE", Res("x", "p", 0, 1)));
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(res.AddRes(Res("", "p", 0, 1)));
    EXPECT_FALSE(res.SetResInfo("IMG0000001", Res("x", "", 0, 1)));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], "ID 不能为空");
    EXPECT_EQ(boxes.Texts()[1], "PACKNAME 不能为空");
    EXPECT_EQ(boxes.Captions()[1], "添加资源");

    // The trigger aborts updates of RESTABLE and nothing else. AddRes on the existing id turns
    // into an update and must pass on its failure, while the delete after it still works.
    ASSERT_TRUE(AfxGetDataBase("pack.mdb")->ExecuteCommand(
        "CREATE TRIGGER [frozen] BEFORE UPDATE ON [RESTABLE] BEGIN SELECT RAISE(ABORT, 'frozen'); END"));
    EXPECT_FALSE(res.AddRes(Res("IMG0000001", "\\c.pak", 0, 1)));  // the failed change is reported
    EXPECT_TRUE(res.DelRes("IMG0000001"));
    EXPECT_FALSE(res.GetResInfo("IMG0000001", read));
}

TEST_F(PackTablesTest, FileRowsAreUniqueAndRenamable)
{
    CPackFileDataBase files("pack.mdb");
    ASSERT_TRUE(files.AddFile(File("A", "one", false)));
    ASSERT_TRUE(files.AddFile(File("B", "one", true, "说明")));
    EXPECT_FALSE(files.AddFile(File("A", "two", true)));  // no duplicate

    stPackFileInfo read;
    ASSERT_TRUE(files.GetFileInfo("A", read));
    // The row was added with an empty EXPLAIN, which is stored as this placeholder text.
    EXPECT_STREQ(read.EXPLAIN, "无");
    EXPECT_STREQ(read.PACKNAME, "one");
    EXPECT_FALSE(read.PACKED);

    // The first argument finds the row and the struct carries its new id, so a change can rename.
    // Renaming A to B would make two rows with one id and is refused.
    EXPECT_FALSE(files.SetFileInfo("A", File("B", "one", false)));  // B is taken
    ASSERT_TRUE(files.SetFileInfo("A", File("C", "two", false)));
    EXPECT_FALSE(files.GetFileInfo("A", read));
    ASSERT_TRUE(files.GetFileInfo("C", read));
    EXPECT_STREQ(read.PACKNAME, "two");
    EXPECT_FALSE(files.SetFileInfo("Z", File("Z", "x", false)));  // no such row
    ASSERT_TRUE(files.EnablePacked("C", true));

    // A null pack name counts the rows of both packs, and -1 ignores the packed flag. C and B are
    // both packed by now, so flag 1 gives 2 over both packs but 1 for pack "one", and flag 2
    // matches no row.
    EXPECT_EQ(files.GetSourceNum(nullptr, 2), 0);
    EXPECT_EQ(files.GetSourceNum(nullptr, -1), 2);
    EXPECT_EQ(files.GetSourceNum("one", 1), 1);
    EXPECT_EQ(files.GetSourceNum("", -1), 0);
    // This last count selects the rows that the walk below reads.
    ASSERT_EQ(files.GetSourceNum(nullptr, 1), 2);
    ASSERT_TRUE(files.GetSourceFirstFile(read));  // the renamed row keeps its place
    EXPECT_STREQ(read.ID, "C");
    ASSERT_TRUE(files.GetSourceNextFile(read));
    EXPECT_STREQ(read.ID, "B");
    EXPECT_STREQ(read.EXPLAIN, "说明");
    EXPECT_FALSE(files.GetSourceNextFile(read));
    EXPECT_FALSE(files.GetSourceNextFile(read));

    // The blank row lacks its pack name as well as its id, yet it adds a single box: checking
    // stops at the first empty field.
    const stPackFileInfo blank = File("", "", false);
    stPackFileInfo noType = File("D", "p", false);
    noType.TYPE[0] = '\0';
    EXPECT_FALSE(files.AddFile(blank));
    EXPECT_FALSE(files.AddFile(noType));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], "ID 不能为空");
    EXPECT_EQ(boxes.Texts()[1], "TYPE 不能为空");
    EXPECT_EQ(boxes.Captions()[1], "添加打包文件");
    EXPECT_TRUE(files.DelAllFile());
    EXPECT_EQ(files.GetSourceNum(nullptr, -1), 0);
}

TEST_F(PackTablesTest, AnimationsWalkInIdOrderAndSkipTheirFrames)
{
    CPackAniDataBase anis("pack.mdb");
    // A two-frame animation B, then A and C of one row each.
    for (const auto& [id, number] : {std::pair{"B", 2}, std::pair{"C", 0}, std::pair{"A", 1}})
        ASSERT_TRUE(anis.AddAni(Ani(id, number)));
    ASSERT_TRUE(anis.AddAni(Ani("B", 2)));  // an existing id is changed, not added

    stPackAniInfo read;
    // Before a count there is nothing to walk, so asking for the first animation fails.
    EXPECT_FALSE(anis.GetFirstAniFromID(read));
    ASSERT_EQ(anis.GetNumFromID(""), 3);
    // A was added last but comes first: the walk follows the ids, not the order of insertion.
    ASSERT_TRUE(anis.GetFirstAniFromID(read));
    EXPECT_STREQ(read.ID, "A");
    EXPECT_TRUE(read.AUTOSTOP);
    EXPECT_STREQ(read.IMAGETYPE, "rle");
    ASSERT_TRUE(anis.SkipToNext());  // NUMBER 1: one row on
    ASSERT_TRUE(anis.GetOneAni(read));
    EXPECT_STREQ(read.ID, "B");
    // B is the second of three rows, and two rows further lies beyond C. The walk then has no
    // current row, so GetOneAni fails too.
    EXPECT_FALSE(anis.SkipToNext());  // NUMBER 2 runs past the end
    EXPECT_FALSE(anis.GetOneAni(read));

    // A new count starts a new walk, standing on its first row without a call to
    // GetFirstAniFromID.
    ASSERT_EQ(anis.GetNumFromID("C"), 1);
    ASSERT_TRUE(anis.SkipToNext());  // NUMBER 0 stays
    ASSERT_TRUE(anis.GetOneAni(read));
    EXPECT_STREQ(read.ID, "C");
    EXPECT_FALSE(anis.GetNextAniFromID(read));
    EXPECT_FALSE(anis.GetOneAni(read));

    // The struct carries another id on purpose: unlike a change of a file row, SetAniInfo does not
    // rename.
    stPackAniInfo other = Ani("OTHER", 5);
    ASSERT_TRUE(anis.SetAniInfo("A", other));
    ASSERT_TRUE(anis.GetAniInfo("A", read));  // keeps its id
    EXPECT_EQ(read.NUMBER, 5);
    EXPECT_FALSE(anis.SetAniInfo("Q", other));
    EXPECT_FALSE(anis.AddAni(Ani("", 1)));
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Captions()[0], "添加动画资源");
}

}  // namespace
