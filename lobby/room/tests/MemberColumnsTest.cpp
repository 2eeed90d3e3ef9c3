// The member list's columns, hidden columns, sort column and row texts.
#include <gtest/gtest.h>

#include <set>

#include "room/core/MemberColumns.h"

namespace {

// A table room with the given column flags and every other setting at its default.
stMemberListKind TableRoom(int16_t flags)
{
    stMemberListKind kind;
    kind.bTableRoom = true;
    kind.nColumnFlags = flags;
    return kind;
}

TEST(MemberColumns, ChatRoomsShowEveryColumnAndVoiceGroupsAState)
{
    // A default kind is a chat room. Its columns count from 0, so sort column 3 is the fourth
    // title, 经验.
    stMemberListKind kind;
    stMemberColumns columns = BuildMemberColumns(kind);
    EXPECT_EQ("昵称, 80;身份,72;等级,60;经验, 60;游戏币, 60;用户名ID, 70", columns.strColumns);
    EXPECT_TRUE(columns.setHidden.empty());
    EXPECT_EQ(3, columns.nSortColumn);
    // A voice group appends one state column. Hidden identities hide no column here, while in a
    // table room they do.
    kind.bVoiceGroup = true;
    kind.bHideIdentities = true;
    columns = BuildMemberColumns(kind);
    EXPECT_EQ("昵称, 80;身份,72;等级,60;经验, 60;游戏币, 60;用户名ID, 70;状态, 70", columns.strColumns);
    EXPECT_TRUE(columns.setHidden.empty());
    // The state column follows columns 0 to 5 and so has index 6; a table room answers 5.
    EXPECT_EQ(6, MicColumn(kind));
    EXPECT_EQ(5, MicColumn(TableRoom(7)));
}

TEST(MemberColumns, TableRoomsHideColumnsByFlags)
{
    // A set flag shows a column: 1 is the level in column 2, 8 the wealth in column 5, and 2 and 4
    // cover columns 3 and 4. So 7 = 1 + 2 + 4 leaves column 5 hidden, and 14 = 2 + 4 + 8 leaves
    // column 2 hidden.
    struct Case
    {
        bool practice, wealth, hide;
        std::set<int> hidden;
        int sort;
        int16_t defaults;
    } cases[] = {
        {false, false, false, {5}, 3, 7},        // plain rooms: level, score, coins
        {false, true, false, {2}, 4, 14},        // wealth rooms: score, coins, wealth
        {true, false, false, {2}, 4, 14},        // practice rooms like wealth rooms
        {false, false, true, {2, 5}, 3, 7},      // hidden ids hide the level too
    };
    for (const Case& c : cases) {
        stMemberListKind kind = TableRoom(0);
        kind.bPracticeRoom = c.practice;
        kind.bWealthRoom = c.wealth;
        kind.bHideIdentities = c.hide;
        // The defaults depend on the room's other settings, so the flags are filled in last.
        kind.nColumnFlags = DefaultColumnFlags(kind);
        EXPECT_EQ(c.defaults, kind.nColumnFlags);
        const stMemberColumns columns = BuildMemberColumns(kind);
        EXPECT_EQ(c.hidden, columns.setHidden);
        EXPECT_EQ(c.sort, columns.nSortColumn);
        // Practice rooms give the coin column a different title.
        EXPECT_NE(std::string::npos, columns.strColumns.find(c.practice ? ";练习币, 60;" : ";游戏币, 60;"));
    }
    // 0x10 contains none of the four column flags, so all four columns are hidden.
    EXPECT_EQ((std::set<int>{2, 3, 4, 5}), BuildMemberColumns(TableRoom(0x10)).setHidden);
}

TEST(MemberColumns, HeaderClicksOnTitlesSortByTheirNumbers)
{
    // A click on the wealth title in column 5 sorts by the coins in column 4, and one on the level
    // title in column 2 by the score in column 3. Column 3 is no such title and gives -1.
    EXPECT_EQ(4, SortColumnForHeaderClick(5));
    EXPECT_EQ(3, SortColumnForHeaderClick(2));
    EXPECT_EQ(-1, SortColumnForHeaderClick(3));
}

// The user whose row the tests below expect. Three wins and one loss give the 75% cell, and table
// 4 is shown as 5 because tables count from 0.
stRoomUser Player()
{
    stRoomUser user;
    user.dwUserId = 1234;
    user.SetNickName("小明");
    user.nScore = 88;
    user.nGameCoin = 500;
    user.nWin = 3;
    user.nLose = 1;
    user.nTable = 4;
    user.nState = USER_PLAYING;
    user.nNetSpeed = 120;
    return user;
}

const stMemberTitles kTitles = {"普通用户", "新手", "小康"};

TEST(MemberColumns, TableRoomRowsFillEveryColumn)
{
    // The last argument is the viewer's own user id. Flags 7 hide the wealth column, yet its text
    // is still filled in, so a cell's index does not shift with the hidden columns.
    const std::vector<std::string> row = MemberRowTexts(Player(), TableRoom(7), kTitles, 7);
    EXPECT_EQ((std::vector<std::string>{"小明", "普通用户", "新手", "88", "500", "小康", "正在游戏", "1234", "3", "1",
                                        "0", "75%", "0%", "4", "5", "120"}),
              row);
}

TEST(MemberColumns, ChatRoomRowsStopAtTheUserId)
{
    stMemberListKind kind;
    kind.bHideIdentities = true;
    // The viewer is user 7, so the id of user 1234 is replaced by 0.
    EXPECT_EQ((std::vector<std::string>{"小明", "普通用户", "新手", "88", "500", "0"}),
              MemberRowTexts(Player(), kind, kTitles, 7));
    EXPECT_EQ("1234", MemberRowTexts(Player(), kind, kTitles, 1234)[5]);  // the own id stays
}

TEST(MemberColumns, OneCellIsTheRowsCellAndNeedsOneTitle)
{
    stMemberListKind chat;
    chat.bHideIdentities = true;
    for (const stMemberListKind& kind : {TableRoom(7), chat}) {
        const std::vector<std::string> row = MemberRowTexts(Player(), kind, kTitles, 7);
        // The row is indexed by column below, so a wrong size has to stop the test here.
        ASSERT_EQ(static_cast<size_t>(MemberColumnCount(kind)), row.size());
        // Runs one past the last column, where the cell text must be empty.
        for (int column = 0; column <= MemberColumnCount(kind); ++column) {
            const std::string expected = column < MemberColumnCount(kind) ? row[column] : std::string();
            EXPECT_EQ(expected, MemberCellText(Player(), kind, kTitles, 7, column)) << kind.bTableRoom << column;
        }
        // A cell is made with only its own title looked up.
        for (int column = 0; column < MemberColumnCount(kind); ++column) {
            // Only the title that the column asks for is filled in. Were a cell to use another
            // one, its text would be blank there and differ from the full row. A column with
            // TITLE_NONE must manage without any title.
            stMemberTitles only;
            switch (MemberColumnTitle(kind, column)) {
            case TITLE_MEMBER: only.strMember = kTitles.strMember; break;
            case TITLE_LEVEL: only.strLevel = kTitles.strLevel; break;
            case TITLE_WEALTH: only.strWealth = kTitles.strWealth; break;
            case TITLE_NONE: break;
            }
            EXPECT_EQ(row[column], MemberCellText(Player(), kind, only, 7, column)) << kind.bTableRoom << column;
        }
    }
}

TEST(MemberColumns, ANumberASortReadsIsTheNumberTheCellShows)
{
    stRoomUser player = Player();
    // A negative amount checks that the sign survives in both the number and the text.
    player.nGameCoin = -20;
    std::set<int> numbered;
    for (int column = 0; column < MemberColumnCount(TableRoom(7)); ++column) {
        double number = 0;
        // Columns that offer no number are skipped; the set compared at the end makes sure that
        // exactly the expected ones were not.
        if (!MemberCellNumber(player, column, number))
            continue;
        numbered.insert(column);
        // The cast drops the decimals: to_string of the double would give -20.000000, not -20.
        const std::string shown = std::to_string(static_cast<long long>(number));
        EXPECT_EQ(MemberCellText(player, TableRoom(7), kTitles, 7, column), shown) << column;
    }
    EXPECT_EQ((std::set<int>{3, 4}), numbered);  // the score and the coins
}

TEST(MemberColumns, StateAndTableCells)
{
    // The shown table is the stored one plus 1, so 0 becomes 1, and -1 leaves the cell empty. The
    // unknown states 0 and 9 have no state text but still show their table.
    struct Case
    {
        int32_t state;
        int16_t table;
        const char* stateText;
        const char* tableText;
    } cases[] = {
        {USER_IDLE, 4, "闲逛中…", ""},  // idle users show no table
        {USER_WATCHING, 0, "正在旁观", "1"},
        {USER_WAITING, 2, "等待玩家", "3"},
        {USER_READY, 2, "准备游戏", "3"},
        {USER_PLAYING, -1, "正在游戏", ""},
        {0, 2, "", "3"},
        {9, 2, "", "3"},
    };
    for (const Case& c : cases) {
        stRoomUser user = Player();
        user.nState = c.state;
        user.nTable = c.table;
        const std::vector<std::string> row = MemberRowTexts(user, TableRoom(7), kTitles, 7);
        // In a table room's row, cell 6 is the state and cell 14 the table.
        EXPECT_EQ(c.stateText, row[6]) << c.state;
        EXPECT_EQ(c.tableText, row[14]) << c.state;
    }
}

TEST(MemberColumns, LevelColours)
{
    // The channels start at 1, a value none of the expected colours contains, so a channel left
    // unset would be noticed.
    uint8_t r = 1, g = 1, b = 1;
    EXPECT_FALSE(MemberLevelColour(0, r, g, b));
    ASSERT_TRUE(MemberLevelColour(1, r, g, b));
    EXPECT_EQ(std::make_tuple(0, 76, 219), std::make_tuple(int(r), int(g), int(b)));
    ASSERT_TRUE(MemberLevelColour(3, r, g, b));
    EXPECT_EQ(std::make_tuple(255, 0, 0), std::make_tuple(int(r), int(g), int(b)));
    // Levels 0 and 4, on either side of the coloured ones, report false, and the caller gets no
    // colour.
    EXPECT_FALSE(MemberLevelColour(4, r, g, b));
}

}  // namespace
