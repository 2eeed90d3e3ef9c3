// <user id>\<game key>.xml: the file written, what a load makes of it, and
// game keys that must not reach the file system.
#include "SettingsTestSupport.h"

#include "store/TableCondition.h"

namespace {

// Checks how CTableCondition stores one game's table limits in a file named after the game key
// inside the user's folder. SetUp clears that folder and a file beside it, and LoadFrom writes
// chosen bytes and loads them as game ddz. The game name has to be set before Load or Save, since
// it supplies the file name. Tests look both at the object's own values, which keep limits that
// are switched off, and at the record from GetCondition, where such limits read -1.
class TableConditionFile : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        m_folder = Owned(kUser) + "\\";
        // This file lies outside the user's folder, so removing that folder would not clear it
        // away.
        Owned("elsewhere.xml");
    }

    bool LoadFrom(const std::string& bytes, CTableCondition& condition)
    {
        std::filesystem::create_directory(GetAppFolder() + kUser);
        WriteBytes(m_folder + "ddz.xml", bytes);
        condition.SetGameName("ddz");
        return condition.Load(kUser);
    }

    static constexpr const char* kUser = "90003";
    std::string m_folder;
};

} // namespace

TEST_F(TableConditionFile, MissingFileLeavesEveryLimitOff)
{
    CTableCondition condition;
    condition.SetGameName("ddz");
    EXPECT_FALSE(condition.Load(kUser));
    const stTableCondition& record = *condition.GetCondition();
    // -1 marks a limit that is off; the watch and invite permissions instead start as allowed.
    EXPECT_EQ(-1, record.nBreak);
    EXPECT_EQ(-1, record.nIp);
    EXPECT_EQ(-1, record.nDiffCoin);
    EXPECT_EQ(1, record.nCanWatch);
    EXPECT_EQ(1, record.nCanInvite);
}

TEST_F(TableConditionFile, FileHoldsTheEightValuesAndReadsBack)
{
    CTableCondition saved;
    saved.SetGameName("ddz");
    // 0x13 is 19 in the file and has three bits set, and three limits come back active below:
    // break, score and ip.
    saved.SetFlags(0x13);
    saved.m_nScore = -100;
    saved.m_nDiffScore = 500;  // switched off, kept
    saved.m_nNetSpeed = 3;
    saved.m_nBreak = 20;
    saved.m_nIpChoice = 1;
    saved.m_nGameCoin = 1000;
    saved.m_nDiffCoin = 2000;
    saved.GetCondition()->strPassword = "1234";
    ASSERT_TRUE(saved.Save(kUser));
    EXPECT_EQ(SettingsFile("<CONFIG><BASIC><friendset>19</friendset><score>-100</score><diffscore>500</diffscore>"
                           "<netspeed>3</netspeed><break>20</break><nip>1</nip><gamecoin>1000</gamecoin>"
                           "<diffcoin>2000</diffcoin></BASIC></CONFIG>"),
              ReadBytes(m_folder + "ddz.xml"));

    CTableCondition loaded;
    loaded.SetGameName("ddz");
    ASSERT_TRUE(loaded.Load(kUser));
    EXPECT_EQ(19, loaded.GetFlags());
    EXPECT_EQ(500, loaded.m_nDiffScore);
    const stTableCondition& record = *loaded.GetCondition();
    EXPECT_EQ(20, record.nBreak);
    EXPECT_EQ(-100, record.nScore);
    // The record holds 4 for the stored choice 1: the choice is translated for the record, not
    // copied.
    EXPECT_EQ(4, record.nIp);
    // The stored 500 survives in m_nDiffScore, but its flag is not set, so the record shows the
    // limit as off.
    EXPECT_EQ(-1, record.nDiffScore);
    EXPECT_EQ(-1, record.nNetSpeed);
    EXPECT_EQ(-1, record.nGameCoin);
    EXPECT_EQ("", record.strPassword);  // never in the file
}

TEST_F(TableConditionFile, ValuesAreReadByTheirRules)
{
    // Flags keep the low eight bits, so 300 gives 300 - 256 = 44. The second break wins with 15,
    // Break is not break, x reads 0, and values outside BASIC are ignored. The last three files,
    // empty, without a declaration and cut off, fail to load.
    struct Case
    {
        std::string file;
        bool loaded;
        int flags, breakValue;
    } cases[] = {
        {Basic("<friendset>300</friendset>"), true, 44, 0},
        {Basic("<friendset>1</friendset><break> 12%</break><break>15</break>"), true, 1, 15},
        {Basic("<Break>9</Break><friendset>x</friendset>"), true, 0, 0},
        {SettingsFile("<CONFIG><friendset>1</friendset></CONFIG>"), true, 0, 0},
        {"", false, 0, 0},
        {"<CONFIG><BASIC><friendset>1</friendset></BASIC></CONFIG>", false, 0, 0},
        {SettingsFile("<CONFIG><BASIC><friendset>1</friendset>"), false, 0, 0},
    };
    for (const Case& c : cases) {
        CTableCondition condition;
        EXPECT_EQ(c.loaded, LoadFrom(c.file, condition)) << c.file;
        EXPECT_EQ(c.flags, condition.GetFlags()) << c.file;
        EXPECT_EQ(c.breakValue, condition.m_nBreak) << c.file;
    }
}

TEST_F(TableConditionFile, GameKeyThatIsNoPlainFileNameTouchesNoFile)
{
    std::filesystem::create_directory(GetAppFolder() + kUser);
    // A break of 5 differs from the 7 set below, so reading this file by way of a key would be
    // noticed.
    WriteBytes(GetAppFolder() + "elsewhere.xml", Basic("<friendset>1</friendset><break>5</break>"));
    // The keys try parent folders with both slashes, a drive prefix, a subfolder and the two dot
    // names.
    for (const char* key : {"..\\elsewhere", "../elsewhere", "c:elsewhere", "sub\\ddz", "..", "."}) {
        CTableCondition condition;
        condition.SetGameName(key);
        condition.m_nBreak = 7;
        condition.SetFlags(1);
        EXPECT_FALSE(condition.Load(kUser)) << key;
        EXPECT_EQ(7, condition.m_nBreak) << key;  // the file outside was not read
        // Save must refuse as well; writing through the first key would put 7 in place of the 5
        // checked after the loop.
        EXPECT_FALSE(condition.Save(kUser)) << key;
    }
    EXPECT_EQ(Basic("<friendset>1</friendset><break>5</break>"), ReadBytes(GetAppFolder() + "elsewhere.xml"));
    EXPECT_TRUE(std::filesystem::is_empty(GetAppFolder() + kUser));
}

TEST_F(TableConditionFile, FailedSaveKeepsThePreviousFile)
{
    CTableCondition condition;
    condition.SetGameName("ddz");
    condition.m_nScore = 1;
    ASSERT_TRUE(condition.Save(kUser));
    std::string first = ReadBytes(m_folder + "ddz.xml");
    condition.m_nScore = 2;
    // Blocks the scratch name only after the first save, so there is a good file that the failing
    // save could damage.
    BlockSaving(m_folder + "ddz.xml");
    EXPECT_FALSE(condition.Save(kUser));
    EXPECT_EQ(first, ReadBytes(m_folder + "ddz.xml"));
}
