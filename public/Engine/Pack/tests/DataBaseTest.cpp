/*
 * Checks the shared list of open databases and the CDataBase connection beneath it, against a
 * small SQLite file with three maps. Each test gets its own folder and file from the fixture and
 * ends with the whole list released, so no entry reaches the next test. Some tests go through the
 * Afx functions, which find a database by name; others connect a local CDataBase directly.
 */
#include "Pack/DataBase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#if defined(_WIN32)
#include <objbase.h>
#endif

#include "GameDatabase.h"
#include "TableFiles.h"

namespace {

class DataBaseTest : public ::testing::Test
{
protected:
    DataBaseTest()
    {
        // The driver setting outlives a test, so it is chosen anew before anything is opened.
        engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
        fixture::CreateGameDatabase("game.mdb", "INSERT INTO MAPTABLE (NAME) VALUES ('a'), ('b'), ('c');");
    }
    ~DataBaseTest() override { AfxReleaseDataBase(nullptr); }

    // Built before the constructor body and destroyed after the destructor body, so listed
    // databases are released before the folder goes; Windows deletes no open file.
    fixture::TempFolder folder;
};

TEST_F(DataBaseTest, OpensEachNameOnce)
{
    ASSERT_TRUE(AfxInitDataBase("game.mdb"));
    CDataBase* database = AfxGetDataBase("game.mdb");
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->IsConnected());
    EXPECT_STREQ(database->GetFilename(), "game.mdb");
    // A repeated open succeeds and keeps the existing entry, so pointers handed out earlier stay
    // valid.
    EXPECT_TRUE(AfxInitDataBase("game.mdb"));
    EXPECT_EQ(AfxGetDataBase("game.mdb"), database);

    // Another spelling of the same file is another entry.
    ASSERT_TRUE(AfxInitDataBase("./game.mdb"));
    EXPECT_NE(AfxGetDataBase("./game.mdb"), database);

    // Releasing an unknown name must leave the other entries alone; only a null name empties the
    // list.
    AfxReleaseDataBase("nothing.mdb");
    EXPECT_EQ(AfxGetDataBase("game.mdb"), database);
    AfxReleaseDataBase("game.mdb");
    EXPECT_EQ(AfxGetDataBase("game.mdb"), nullptr);
    EXPECT_NE(AfxGetDataBase("./game.mdb"), nullptr);
    AfxReleaseDataBase(nullptr);
    EXPECT_EQ(AfxGetDataBase("./game.mdb"), nullptr);
}

TEST_F(DataBaseTest, LeavesAFailedFileNamelessInTheList)
{
    EXPECT_FALSE(AfxInitDataBase("missing.mdb"));
    EXPECT_EQ(AfxGetDataBase("missing.mdb"), nullptr);
    // The failed open leaves a disconnected entry behind, which cannot be found under the file's
    // name.
    CDataBase* nameless = AfxGetDataBase("");
    ASSERT_NE(nameless, nullptr);
    EXPECT_FALSE(nameless->IsConnected());
    EXPECT_FALSE(AfxInitDataBase("missing.mdb"));
    // Not a database at all.
    std::ofstream("text.mdb") << "no tables here";
    // SQLite may open a file without reading it, so the open has to look at the content before it
    // reports success.
    EXPECT_FALSE(AfxInitDataBase("text.mdb"));
}

TEST_F(DataBaseTest, RefusesNamesThatCouldChangeTheConnection)
{
    // A semicolon separates the parts of a connection string and a quote ends a quoted value; the
    // long name tests the length limit.
    const std::string longName(1024, 'a');
    for (const std::string& name : {longName, std::string("game.mdb;Password=x"), std::string("game\".mdb")})
    {
        EXPECT_FALSE(AfxInitDataBase(name.c_str()));
        EXPECT_EQ(AfxGetDataBase(name.c_str()), nullptr);
        AfxReleaseDataBase(name.c_str());
    }
    CDataBase database;
    // The connection refuses such a name by itself, not only through the list.
    EXPECT_FALSE(database.ConnectAccess("a;b.mdb"));
    EXPECT_FALSE(database.IsConnected());
}

TEST_F(DataBaseTest, CountsRowsAndStandsOnTheFirst)
{
    CDataBase database;
    ASSERT_TRUE(database.ConnectAccess("game.mdb"));
    RecordsetPtr rows;
    ASSERT_TRUE(database.OpenSource("SELECT [ID], [NAME] FROM [MAPTABLE] WHERE [ID] > ?", {0}, rows));
    // Counting must not move the cursor: the read below still finds the first row. Columns count
    // from 0, so 1 is NAME.
    EXPECT_EQ(database.GetRecordCount(rows), 3);
    char name[8];
    ASSERT_TRUE(rows->GetText(1, name, sizeof name));
    EXPECT_STREQ(name, "a");
    EXPECT_EQ(database.GetRecordCount(nullptr), 0);

    // A rejected statement fails and leaves the connection working.
    RecordsetPtr kept = rows;
    // A failed open leaves the caller's recordset as it was; the second reference proves it.
    EXPECT_FALSE(database.OpenSource("SELECT FROM nowhere", rows));
    EXPECT_EQ(rows, kept);
    EXPECT_FALSE(database.ExecuteCommand("DELETE FROM [NOTABLE]"));
    EXPECT_TRUE(database.ExecuteCommand("DELETE FROM [MAPTABLE] WHERE [NAME] = ?", {"A"}));  // any case
    ASSERT_TRUE(database.OpenSource("SELECT * FROM [MAPTABLE]", rows));
    EXPECT_EQ(database.GetRecordCount(rows), 2);

    CDataBase unconnected;
    EXPECT_FALSE(unconnected.ExecuteCommand("DELETE FROM [MAPTABLE]"));
    EXPECT_FALSE(unconnected.OpenSource("SELECT * FROM [MAPTABLE]", rows));
}

TEST_F(DataBaseTest, ParametersAreValuesNeverStatementText)
{
    CDataBase database;
    ASSERT_TRUE(database.ConnectAccess("game.mdb"));
    // The whole text is compared as one name. It matches no row, so the command succeeds and all 3
    // rows stay; pasted into the statement, it would delete them all.
    EXPECT_TRUE(database.ExecuteCommand("DELETE FROM [MAPTABLE] WHERE [NAME] = ?", {"x' OR '1'='1"}));
    RecordsetPtr rows;
    ASSERT_TRUE(database.OpenSource("SELECT * FROM [MAPTABLE]", rows));
    EXPECT_EQ(database.GetRecordCount(rows), 3);
    // SQLite treats an unbound parameter as NULL and would run the statement, so the number of
    // values has to be checked beforehand.
    EXPECT_FALSE(database.ExecuteCommand("DELETE FROM [MAPTABLE] WHERE [NAME] = ?"));  // a value is missing
}

#if defined(_WIN32)
// Without the Access provider the ADO driver reports failure, nothing more.
TEST_F(DataBaseTest, TheAccessDriverFailsCleanlyWithoutItsProvider)
{
    // ADO is reached through COM, which must be initialised on this thread first and is balanced
    // by CoUninitialize below.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    engine::SetDatabaseDriver(engine::DbDriver::Ado);
    EXPECT_FALSE(AfxInitDataBase("game.mdb"));
    EXPECT_EQ(AfxGetDataBase("game.mdb"), nullptr);
    engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
    CoUninitialize();
}
#endif

}  // namespace
