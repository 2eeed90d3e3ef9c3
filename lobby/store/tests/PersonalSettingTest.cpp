// <user id>\PersonalSetting.xml: defaults for a new user, the file the lobby
// writes, the reading rules, one user's data never reaching another's file,
// and saves that must not lose the previous file.
#include "SettingsTestSupport.h"

#include "net/wire/CurrentUser.h"
#include "store/Setting.h"

namespace {

// Runs CSetting against real files under the test program's folder. Each test starts with the
// folders of two user ids removed, then loads or saves through CSetting and compares either its
// fields or the exact bytes on disk. LoadFrom puts chosen bytes in place before loading, and
// ListsOf turns the game lists into one vector that can be compared. The current user's id is set
// to the number that kUser spells, because list changes made with a true second argument save for
// the current user and the tests then look in kUser's folder.
class PersonalSetting : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        // Owned removes the folder at once, so leftovers of an aborted run cannot make a new user
        // look known, and registers it for removal in TearDown.
        Owned(kUser);
        Owned(kOtherUser);
        // Must stay the number form of kUser, or the saves made by AddRecentGame("ddz", true) land
        // in a folder the test does not look at.
        g_CurrentUser.nUserId = 90001;
    }

    static std::string FileOf(const std::string& user)
    {
        return GetAppFolder() + user + "\\PersonalSetting.xml";
    }

    // Puts the bytes into the user's file and loads it.
    bool LoadFrom(const std::string& bytes, CSetting& setting, const std::string& user = kUser)
    {
        // An existing folder is no error here, so one test can call LoadFrom several times for the
        // same user.
        std::filesystem::create_directory(GetAppFolder() + user);
        WriteBytes(FileOf(user), bytes);
        return setting.LoadPersonalSetting(user);
    }

    static constexpr const char* kUser = "90001";
    static constexpr const char* kOtherUser = "90002";
};

// The vector holds the recent games first and the favourites after them, each in the order they
// were added.
std::vector<std::string> ListsOf(const CSetting& setting)
{
    std::vector<std::string> games;
    setting.GetGameLists(games);
    return games;
}

using Games = std::vector<std::string>;

} // namespace

TEST_F(PersonalSetting, NewUserGetsTheDefaultsAndAFileAfterTheFirstChange)
{
    CSetting setting;
    // False only says that no file was read; the object is still usable and holds the defaults
    // checked below.
    EXPECT_FALSE(setting.LoadPersonalSetting(kUser));
    // 0x0172 is 370 and 0x0174 is 372, the decimal numbers the written file shows in the next
    // test.
    EXPECT_EQ(0x0172, setting.UserDefineBossKey);
    EXPECT_EQ(0x0174, setting.UserDefineShowTopKey);
    EXPECT_EQ(0, setting.MicActiveType);
    EXPECT_EQ(0, setting.DbclkEnter);
    EXPECT_EQ(0, setting.NoShowFull);
    EXPECT_EQ(0, setting.ShowServer);
    EXPECT_TRUE(ListsOf(setting).empty());
    // Loading must not create even the folder, so the save below has to make it itself.
    EXPECT_FALSE(std::filesystem::exists(GetAppFolder() + kUser));

    EXPECT_TRUE(setting.AddRecentGame("ddz", true));  // saves for the current user
    EXPECT_TRUE(std::filesystem::exists(FileOf(kUser)));
}

TEST_F(PersonalSetting, WrittenFileHasTheFiveSectionsInOrder)
{
    CSetting setting;
    setting.LoadPersonalSetting(kUser);
    // The false argument leaves the saving to the explicit call below, so the file is written once
    // with all the changes.
    setting.AddFavouriteGame("升级", false);
    setting.AddRecentGame("ddz", false);
    setting.AddRecentGame("xq", false);
    setting.SetLastRoom("ddz", 12);
    // Written as 1: the file holds this switch as 0 or 1 and not the number assigned.
    setting.DbclkEnter = 5;
    setting.fontclr = 16711680;
    setting.canwatch = 0;
    ASSERT_TRUE(setting.SavePersonalSetting(kUser));
    // The comparison is byte for byte, so element order, the missing white space and the closing
    // CRLF all count. Fields the test did not set appear with their defaults, such as caninvite 1
    // and fontsize 180.
    EXPECT_EQ(SettingsFile("<CONFIG><BASIC><UserDefineBossKey>370</UserDefineBossKey><MicActiveType>0</MicActiveType>"
                           "<UserDefineShowTopKey>372</UserDefineShowTopKey><caninvite>1</caninvite>"
                           "<canwatch>0</canwatch><fontclr>16711680</fontclr><fontsize>180</fontsize></BASIC>"
                           "<FavourityGames><Game>升级</Game></FavourityGames>"
                           "<RecentGames><Game>ddz</Game><Game>xq</Game></RecentGames>"
                           "<TreeSetting><DbclkEnter>1</DbclkEnter><NoShowFull>0</NoShowFull>"
                           "<ShowServer>0</ShowServer></TreeSetting>"
                           "<LastRoom><Game Name=\"ddz\" Room=\"12\"/></LastRoom></CONFIG>"),
              ReadBytes(FileOf(kUser)));
}

TEST_F(PersonalSetting, FileFromAnotherProgramLoadsIntactAndIsRewrittenInOrder)
{
    CSetting setting;
    ASSERT_TRUE(LoadFrom(SettingsFixture("PersonalSetting.xml"), setting));
    EXPECT_EQ(1649, setting.UserDefineBossKey);
    EXPECT_EQ(1, setting.MicActiveType);
    EXPECT_EQ(628, setting.UserDefineShowTopKey);
    EXPECT_EQ(0, setting.canwatch);
    // The watch and invite values of the file must also reach the table condition record that
    // CSetting hands out, not only its own fields.
    EXPECT_EQ(0, setting.GetTableCondition()->nCanWatch);
    EXPECT_EQ(1, setting.GetTableCondition()->nCanInvite);
    EXPECT_EQ(16711680u, setting.fontclr);
    EXPECT_EQ(240, setting.fontsize);
    EXPECT_EQ(2, setting.ShowServer);
    EXPECT_EQ(1, setting.DbclkEnter);
    // 斗地主 is a favourite, whichever section came first.
    EXPECT_EQ((Games{"中国象棋", "斗地主", "升级"}), ListsOf(setting));
    EXPECT_EQ(1203, setting.GetLastRoom("中国象棋"));
    EXPECT_EQ(77, setting.GetLastRoom("升级"));

    ASSERT_TRUE(setting.SavePersonalSetting(kUser));
    std::string file = ReadBytes(FileOf(kUser));
    // Only the offsets of the section tags are compared, so the order is checked without tying the
    // test to the values in between.
    size_t basic = file.find("<BASIC>"), favourites = file.find("<FavourityGames>"),
           recent = file.find("<RecentGames>"), tree = file.find("<TreeSetting>"), rooms = file.find("<LastRoom>");
    EXPECT_TRUE(basic < favourites && favourites < recent && recent < tree && tree < rooms) << file;
    // A second object can know the lists only from the rewritten file, which shows that the save
    // carried them over.
    CSetting again;
    ASSERT_TRUE(again.LoadPersonalSetting(kUser));
    EXPECT_EQ(ListsOf(setting), ListsOf(again));
    EXPECT_EQ(77, again.GetLastRoom("升级"));
}

TEST_F(PersonalSetting, ValuesAreReadByTheirRules)
{
    // The member pointer lets one table cover different fields. ShowServer 3 is out of range and
    // reads 0, while the switches turn any of the tried non-zero values, 5 and -2, into 1. Numbers
    // stop at the first other character, so 240pt gives 240 and big gives 0 rather than the
    // default 180. The last of repeated elements wins, names are case-sensitive, a hot key of 0 is
    // kept, and a hot key outside BASIC is ignored.
    struct Case
    {
        std::string file;
        int32_t CSetting::*field;
        int32_t expected;
    } cases[] = {
        {SettingsFile("<CONFIG><TreeSetting><ShowServer>3</ShowServer></TreeSetting></CONFIG>"), &CSetting::ShowServer, 0},
        {SettingsFile("<CONFIG><TreeSetting><ShowServer>1</ShowServer></TreeSetting></CONFIG>"), &CSetting::ShowServer, 1},
        {SettingsFile("<CONFIG><TreeSetting><DbclkEnter>5</DbclkEnter></TreeSetting></CONFIG>"), &CSetting::DbclkEnter, 1},
        {SettingsFile("<CONFIG><TreeSetting><NoShowFull>-2</NoShowFull></TreeSetting></CONFIG>"), &CSetting::NoShowFull, 1},
        {Basic("<fontsize>240pt</fontsize>"), &CSetting::fontsize, 240},
        {Basic("<fontsize>big</fontsize>"), &CSetting::fontsize, 0},
        {Basic("<MicActiveType>1</MicActiveType><MicActiveType>2</MicActiveType>"), &CSetting::MicActiveType, 2},
        {Basic("<micactivetype>1</micactivetype>"), &CSetting::MicActiveType, 0},
        {Basic("<UserDefineBossKey>0</UserDefineBossKey>"), &CSetting::UserDefineBossKey, 0},
        {SettingsFile("<CONFIG><UserDefineBossKey>9</UserDefineBossKey></CONFIG>"), &CSetting::UserDefineBossKey, 0x0172},
    };
    for (const Case& c : cases) {
        CSetting setting;
        // Load succeeds in every row: an unusable value or unknown element does not make the file
        // a bad one.
        ASSERT_TRUE(LoadFrom(c.file, setting)) << c.file;
        EXPECT_EQ(c.expected, setting.*c.field) << c.file;
    }
}

TEST_F(PersonalSetting, ReservedChatColoursReadAsBlack)
{
    // Each listed number must come back as 0; the check after the loop shows that another colour,
    // 16711680, passes unchanged.
    for (uint32_t reserved : {10917u, 139u, 2124031u, 255u, 6008319u, 55295u, 9221330u}) {
        CSetting setting;
        ASSERT_TRUE(LoadFrom(Basic("<fontclr>" + std::to_string(reserved) + "</fontclr>"), setting));
        EXPECT_EQ(0u, setting.fontclr) << reserved;
    }
    CSetting setting;
    ASSERT_TRUE(LoadFrom(Basic("<fontclr>16711680</fontclr>"), setting));
    EXPECT_EQ(16711680u, setting.fontclr);
}

TEST_F(PersonalSetting, GameListsKeepTheirRulesWhileLoading)
{
    std::string games;
    // Seven games are two more than the recent list holds, so loading has to push out the oldest,
    // g1 and g2.
    for (const char* game : {"g1", "g2", "g3", "g4", "g5", "g6", "g7"})
        games += std::string("<Game>") + game + "</Game>";
    CSetting setting;
    ASSERT_TRUE(LoadFrom(SettingsFile("<CONFIG><RecentGames>" + games + "<Other>x</Other><Game> </Game></RecentGames>"
                                      "<FavourityGames><Game>f</Game><Game>f</Game></FavourityGames>"
                                      "<LastRoom><Game Name=\"a\"/><Game Room=\"5\"/><Game Name=\"b\" Room=\"6\"/>"
                                      "<Room Name=\"c\" Room=\"7\"/></LastRoom></CONFIG>"),
                         setting));
    // The Other element and the blank name add nothing, and the favourite given twice appears
    // once.
    EXPECT_EQ((Games{"g3", "g4", "g5", "g6", "g7", "f"}), ListsOf(setting));
    // 0 is the answer for a game without a stored room. An entry needs both attributes and the
    // element name Game, so only b is remembered.
    EXPECT_EQ(0, setting.GetLastRoom("a"));
    EXPECT_EQ(6, setting.GetLastRoom("b"));
    EXPECT_EQ(0, setting.GetLastRoom("c"));
}

TEST_F(PersonalSetting, BrokenFilesLeaveTheDefaultsWithoutCrashing)
{
    // In turn: an empty file, one cut off inside an element, a root without the declaration line,
    // and bytes that are no XML.
    const char* files[] = {
        "",
        "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<CONFIG><BASIC><UserDefineBossKey>1",
        "<CONFIG><BASIC><UserDefineBossKey>1</UserDefineBossKey></BASIC></CONFIG>",
        "\x01\x02garbage",
    };
    for (const char* bytes : files) {
        CSetting setting;
        // Set away from the defaults first, so the checks prove that a failed load resets the
        // fields instead of leaving them alone.
        setting.UserDefineBossKey = 1;
        setting.MicActiveType = 1;
        EXPECT_FALSE(LoadFrom(bytes, setting)) << bytes;
        EXPECT_EQ(0x0172, setting.UserDefineBossKey);
        EXPECT_EQ(0, setting.MicActiveType);
    }
}

TEST_F(PersonalSetting, AnotherUsersDataNeverReachesTheNextUsersFile)
{
    CSetting setting;
    // The same object is used for both users on purpose: the first load fills lists, rooms, colour
    // and canwatch 0, which the second load has to clear.
    ASSERT_TRUE(LoadFrom(SettingsFixture("PersonalSetting.xml"), setting, kUser));
    // The next user's file sets only the hot key.
    ASSERT_TRUE(LoadFrom(Basic("<UserDefineBossKey>1</UserDefineBossKey>"), setting, kOtherUser));
    EXPECT_TRUE(ListsOf(setting).empty());
    EXPECT_EQ(0, setting.GetLastRoom("中国象棋"));
    // The first user's file had canwatch 0 and fontsize 240, so 1 and 180 can only be restored
    // defaults.
    EXPECT_EQ(1, setting.canwatch);
    EXPECT_EQ(0u, setting.fontclr);
    EXPECT_EQ(180, setting.fontsize);
    // Loading the same user again adds nothing twice and loses nothing.
    setting.AddFavouriteGame("mine", false);
    ASSERT_TRUE(setting.SavePersonalSetting(kOtherUser));
    // The list already holds "mine" in memory; a load that added to it without clearing would have
    // to cope with the game a second time.
    ASSERT_TRUE(setting.LoadPersonalSetting(kOtherUser));
    EXPECT_EQ((Games{"mine"}), ListsOf(setting));
}

TEST_F(PersonalSetting, RemovingAnUnknownGameWritesNoFile)
{
    CSetting setting;
    setting.LoadPersonalSetting(kUser);
    // True asks for a save, but a call that changes nothing returns false and must not write,
    // which the missing file confirms.
    EXPECT_FALSE(setting.RemoveGame("none", true));
    EXPECT_FALSE(setting.AddFavouriteGame(" ", true));
    EXPECT_FALSE(std::filesystem::exists(FileOf(kUser)));
    EXPECT_TRUE(setting.AddFavouriteGame("ddz", true));
    // Refused because ddz is already a favourite; a game stands in one of the two lists, and the
    // favourites win.
    EXPECT_FALSE(setting.AddRecentGame("ddz", true));
    EXPECT_TRUE(setting.RemoveGame("ddz", true));
    // Reading with a new object proves that RemoveGame saved as well; otherwise the file would
    // still list ddz.
    CSetting again;
    ASSERT_TRUE(again.LoadPersonalSetting(kUser));
    EXPECT_TRUE(ListsOf(again).empty());
}

TEST_F(PersonalSetting, FailedSaveKeepsThePreviousFile)
{
    CSetting setting;
    setting.LoadPersonalSetting(kUser);
    setting.AddRecentGame("first", false);
    ASSERT_TRUE(setting.SavePersonalSetting(kUser));
    std::string first = ReadBytes(FileOf(kUser));
    setting.AddRecentGame("second", false);
    // From here a directory occupies the scratch name beside the file, so the save fails before
    // the real file is replaced.
    BlockSaving(FileOf(kUser));
    EXPECT_FALSE(setting.SavePersonalSetting(kUser));
    EXPECT_EQ(first, ReadBytes(FileOf(kUser)));
    std::filesystem::remove_all(FileOf(kUser) + ".saving");
}
