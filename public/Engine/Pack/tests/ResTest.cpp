/*
 * Loads resources through CRes, which looks an id up in the game's database and then in the
 * hall's, and reads the recorded byte range from a pack file. A pack name that starts with a
 * backslash lies beside the game database, one that starts with an asterisk in the hall folder.
 * The fixture gives both databases and both packs different contents, so the loaded bytes show
 * which side answered. New data is appended to a pack and its range recorded in the game database.
 */
#include "Pack/Res.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameDatabase.h"
#include "Pack/DataBase.h"
#include "Pack/PackTables.h"
#include "TableFiles.h"

namespace {

// The game in game\, the hall in hall\ with its data\Pack.mdb. The engine
// names paths with backslashes; in the native build such a path is simply
// one file name in the test folder.
class ResTest : public ::testing::Test
{
protected:
    // BOTH exists in the two databases with different ranges. In gamePK the range 0 to 4 is "game"
    // and 4 to 6 is "PK"; in HAllpk 0 to 2 is "HA" and 2 to 6 is "llpk".
    ResTest()
    {
        engine::SetDatabaseDriver(engine::DbDriver::Sqlite);
        std::filesystem::create_directories("game");
        std::filesystem::create_directories("hall\\data");
        fixture::CreateGameDatabase("game\\game.mdb",
                                    "INSERT INTO RESTABLE VALUES ('BOTH', '\\game.pak', 0, 4);"
                                    "INSERT INTO RESTABLE VALUES ('TRIM', '\\game.pak     ', 4, 6);");
        fixture::CreateGameDatabase("hall\\data\\Pack.mdb",
                                    "INSERT INTO RESTABLE VALUES ('BOTH', '*hall.pak', 0, 2);"
                                    "INSERT INTO RESTABLE VALUES ('HALL', '*hall.pak', 2, 6);");
        std::ofstream("game\\game.pak", std::ios::binary) << "gamePK";
        std::ofstream("hall\\hall.pak", std::ios::binary) << "HAllpk";
    }
    // Failed opens stay in the list, nameless, until everything goes.
    ~ResTest() override { AfxReleaseDataBase(nullptr); }

    static std::string Load(CRes& res, const char* id)
    {
        unsigned char* buffer = nullptr;
        const int length = res.LoadData(buffer, id);
        std::string bytes = length ? std::string(reinterpret_cast<char*>(buffer), length) : "";
        delete[] buffer;
        return bytes;
    }

    fixture::TempFolder folder;
    fixture::BoxRecorder boxes;
};

TEST_F(ResTest, LoadsFromTheGameDatabaseFirstThenTheHalls)
{
    CRes res("game\\game.mdb", "hall\\");
    // Each load adds a zero byte, so four stored bytes come back as five.
    EXPECT_EQ(Load(res, "BOTH"), std::string("game", 5));
    EXPECT_EQ(Load(res, "HALL"), std::string("llpk", 5));
    EXPECT_EQ(Load(res, "TRIM"), std::string("PK", 3));  // trailing blanks of PACKNAME dropped
    EXPECT_EQ(Load(res, "NONE"), "");
    EXPECT_EQ(Load(res, ""), "");
    EXPECT_TRUE(boxes.Texts().empty());

    // LoadData frees what the pointer holds and allocates anew, so the caller must pass null or an
    // array from new[]. The three bytes here would not hold the five returned.
    unsigned char* buffer = new unsigned char[3];
    EXPECT_EQ(res.LoadData(buffer, "BOTH"), 5);  // the buffer passed in is freed first
    delete[] buffer;
}

TEST_F(ResTest, WithoutTheGameDatabaseEverythingComesFromTheHall)
{
    CRes res("game\\missing.mdb", "hall\\");
    EXPECT_EQ(Load(res, "BOTH"), std::string("HA", 3));
    unsigned char text[] = "x";
    // The pack itself exists in the hall, but an add needs the game database for its row.
    EXPECT_FALSE(res.AddDataToPack(text, "NEW", "*hall.pak", nullptr));  // no game database to record it
}

TEST_F(ResTest, AppendsDataAndRecordsItsRange)
{
    std::ofstream("game\\big.pak", std::ios::binary) << std::string(100, '.');
    {
        CRes res("game\\game.mdb", "hall\\");
        // The data begins with a zero byte, so the add must go by the length given and not stop at
        // a terminator.
        unsigned char data[20];
        for (int i = 0; i < 20; ++i)
            data[i] = static_cast<unsigned char>(i);
        ASSERT_TRUE(res.AddDataToPack(data, 20, "NEW", "\\big.pak", nullptr));
        stPackResInfo row;
        // The table object is a static member of CRes and is used here while res is alive.
        ASSERT_TRUE(CRes::m_pResDb->GetResInfo("NEW", row));
        EXPECT_EQ(row.START, 100);
        EXPECT_EQ(row.END, 120);
        unsigned char text[] = "双字节的文字";
        // This overload measures the text itself and stores it without the terminator: 12 bytes,
        // from 120 to 132. The row then points there, and the first 20 bytes stay in the pack
        // unused.
        ASSERT_TRUE(res.AddDataToPack(text, "NEW", "\\big.pak", nullptr));  // moves the row
        EXPECT_EQ(Load(res, "NEW"), std::string(reinterpret_cast<char*>(text), sizeof text));
        // An id of 11 characters and an empty pack name are refused before anything is written;
        // the size checked at the end would show extra bytes.
        EXPECT_FALSE(res.AddDataToPack(text, "ELEVENCHARS", "\\big.pak", nullptr));
        EXPECT_FALSE(res.AddDataToPack(text, "X", "", nullptr));
    }
    EXPECT_EQ(fixture::ReadBytes("game\\big.pak").size(), 132u);  // the old bytes stay
}

TEST_F(ResTest, RegistersPacksOnceAndReportsMissingOnes)
{
    CRes res("game\\game.mdb", "hall\\");
    EXPECT_TRUE(res.RegistPack("G", "\\game.pak"));
    // Registering the same name again fails without a box, even for the same file.
    EXPECT_FALSE(res.RegistPack("G", "\\game.pak"));
    unsigned char text[] = "x";
    EXPECT_FALSE(res.AddDataToPack(text, "ID", "\\none.pak", nullptr));
    ASSERT_EQ(boxes.Texts().size(), 2u);
    // The folder of the game database and the pack name join into this path, the backslash coming
    // from the name.
    EXPECT_EQ(boxes.Texts()[0].rfind("Not found file game\\none.pak.\n", 0), 0u) << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[1].rfind("Not found Pack!\n Res.cpp ", 0), 0u);
}

TEST_F(ResTest, RefusesARangeThatEndsBeforeItStarts)
{
    CDataBase* database = nullptr;
    CRes res("game\\game.mdb", "hall\\");
    // The lookup follows the construction of CRes because this fixture does not open the database
    // itself.
    database = AfxGetDataBase("game\\game.mdb");
    ASSERT_NE(database, nullptr);
    // The row is inserted directly, since an add would record a proper range. From 5 to 1 the
    // length would be -4.
    ASSERT_TRUE(database->ExecuteCommand("INSERT INTO [RESTABLE] VALUES ('BAD', '\\game.pak', 5, 1)"));
    EXPECT_EQ(Load(res, "BAD"), "");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind("Bad resource range of BAD!", 0), 0u);
}

TEST_F(ResTest, BuildsPathsBesideTheGameDatabase)
{
    CRes res("game\\game.mdb", "hall\\");
    char path[1024] = "untouched";
    ASSERT_TRUE(res.ID2Path("anim.gif", path));
    // The file name of the database is replaced by the id. A database path without a folder, as
    // below, gives no place to build on, and the buffer keeps its old text.
    EXPECT_STREQ(path, "game\\anim.gif");
    CRes flat("game.mdb", "hall\\");
    EXPECT_FALSE(flat.ID2Path("anim.gif", path));
    EXPECT_STREQ(path, "game\\anim.gif");
}

}  // namespace
