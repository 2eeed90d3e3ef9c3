/*
 * Describes the member list as numbered columns and makes the text of each cell. The column
 * strings, the hidden set, the title choice and the cell switches all rely on the same numbering,
 * so inserting or moving a column means changing them together. Columns 0 to 4 mean the same in
 * both room kinds; from 5 on, chat and table rooms differ. A whole row is made by asking for its
 * cells one after another, and the functions keep no state between calls.
 */
#include "room/core/MemberColumns.h"

namespace {

constexpr const char* kChatRoomColumns = "昵称, 80;身份,72;等级,60;经验, 60;游戏币, 60;用户名ID, 70";
constexpr const char* kVoiceColumn = ";状态, 70";
// The head stops before the title of column 4 and the tail starts with that column's width, so
// BuildMemberColumns can put the currency name between them.
constexpr const char* kTableColumnsHead = "昵称, 80;身份,72;等级,60;积分, 60;";
constexpr const char* kTableColumnsTail =
    ", 60;财富等级, 70;状态, 70;用户ID, 60;胜局, 60;负局, 60;平局, 60;胜率, 60;断线率, 60;总局数 , 60;桌号, 60;"
    "网速, 60";

// Chat rooms: the user id under "用户名ID", the microphone under "状态".
constexpr int kChatIdColumn = 5;
constexpr int kChatMicColumn = 6;
constexpr int kTableMicColumn = 5;
// Must equal the number of entries in the table room string: four in the head, the currency
// column, and eleven more in the tail.
constexpr int kTableColumnCount = 16;

std::string Percent(int64_t value)
{
    return std::to_string(value) + "%";
}

}  // namespace

int16_t DefaultColumnFlags(const stMemberListKind& kind)
{
    // 14 is 2 + 4 + 8, which shows columns 3, 4 and 5 and hides 2; 7 is 1 + 2 + 4, which shows 2,
    // 3 and 4 and hides 5.
    return (kind.bWealthRoom || kind.bPracticeRoom) ? 14 : 7;
}

stMemberColumns BuildMemberColumns(const stMemberListKind& kind)
{
    stMemberColumns columns;
    // Chat rooms ignore the column flags and hide nothing.
    if (!kind.bTableRoom) {
        columns.strColumns = kChatRoomColumns;
        if (kind.bVoiceGroup)
            columns.strColumns += kVoiceColumn;
    } else {
        columns.strColumns =
            std::string(kTableColumnsHead) + (kind.bPracticeRoom ? "练习币" : "游戏币") + kTableColumnsTail;
        // Columns 2 to 5 follow bits 0 to 3 of the flags.
        for (int bit = 0; bit < 4; ++bit) {
            // A clear bit hides its column: flags 7 lack bit 3, so column 2 + 3 = 5 is hidden.
            if (!(kind.nColumnFlags & (1 << bit)))
                columns.setHidden.insert(2 + bit);
        }
        if (kind.bHideIdentities)
            columns.setHidden.insert(2);
    }
    // Coins in wealth and practice rooms, otherwise the score. Both are columns that
    // MemberCellNumber can give as numbers.
    columns.nSortColumn = (kind.bWealthRoom || kind.bPracticeRoom) ? 4 : 3;
    return columns;
}

int MicColumn(const stMemberListKind& kind)
{
    return kind.bTableRoom ? kTableMicColumn : kChatMicColumn;
}

int SortColumnForHeaderClick(int column)
{
    switch (column) {
    case 5:
        return 4;
    case 2:
        return 3;
    default:
        return -1;
    }
}

bool MemberLevelColour(int32_t level, uint8_t& red, uint8_t& green, uint8_t& blue)
{
    // For other levels the three colour references are left as they were, so the result must be
    // checked before using them.
    switch (level) {
    case 1:
        red = 0, green = 76, blue = 219;
        return true;
    case 2:
        red = 228, green = 0, blue = 0;
        return true;
    case 3:
        red = 255, green = 0, blue = 0;
        return true;
    default:
        return false;
    }
}

std::string StateText(int32_t state)
{
    switch (state) {
    case USER_IDLE:
        return "闲逛中…";
    case USER_WATCHING:
        return "正在旁观";
    case USER_WAITING:
        return "等待玩家";
    case USER_READY:
        return "准备游戏";
    case USER_PLAYING:
        return "正在游戏";
    default:
        return std::string();
    }
}

uint32_t ShownUserId(const stRoomUser& user, bool hideIdentities, uint32_t loginUserId)
{
    // The logged-in user still sees the own id: with hiding on and login id 7, user 7 shows 7 and
    // user 9 shows 0.
    return hideIdentities && user.dwUserId != loginUserId ? 0 : user.dwUserId;
}

int MemberColumnCount(const stMemberListKind& kind)
{
    // Six cells in chat rooms, voice groups included: their microphone column 6 gets no text from
    // here.
    return kind.bTableRoom ? kTableColumnCount : kChatIdColumn + 1;
}

enMemberTitle MemberColumnTitle(const stMemberListKind& kind, int column)
{
    // Has to agree with the cases in MemberCellText that read from the titles; a title not named
    // here may not have been looked up.
    switch (column) {
    case 1:
        return TITLE_MEMBER;
    case 2:
        return TITLE_LEVEL;
    case 5:
        return kind.bTableRoom ? TITLE_WEALTH : TITLE_NONE;
    default:
        return TITLE_NONE;
    }
}

std::string MemberCellText(const stRoomUser& user, const stMemberListKind& kind, const stMemberTitles& titles,
                           uint32_t loginUserId, int column)
{
    switch (column) {
    case 0:
        return user.strNickName;
    case 1:
        return titles.strMember;
    case 2:
        return titles.strLevel;
    case 3:
        return std::to_string(user.nScore);
    case 4:
        return std::to_string(user.nGameCoin);
    default:
        break;
    }
    // Past this point the column number depends on the room kind: the id is column 5 in chat rooms
    // and column 7 in table rooms.
    const std::string shownId = std::to_string(ShownUserId(user, kind.bHideIdentities, loginUserId));
    if (!kind.bTableRoom)
        return column == kChatIdColumn ? shownId : std::string();
    switch (column) {
    case 5:
        return titles.strWealth;
    case 6:
        return StateText(user.nState);
    case 7:
        return shownId;
    case 8:
        return std::to_string(user.nWin);
    case 9:
        return std::to_string(user.nLose);
    case 10:
        return std::to_string(user.nDraw);
    case 11:
        return Percent(PercentOf(user.nWin, TotalGames(user)));
    case 12:
        return Percent(PercentOf(user.nBreak, TotalGames(user)));
    case 13:
        return std::to_string(TotalGames(user));
    case 14:
        // Tables count from 0 but are shown from 1, so table 0 reads "1". A negative table or an
        // idle user leaves the cell empty.
        return user.nTable >= 0 && user.nState != USER_IDLE ? std::to_string(user.nTable + 1) : std::string();
    case 15:
        return std::to_string(user.nNetSpeed);
    default:
        return std::string();
    }
}

bool MemberCellNumber(const stRoomUser& user, int column, double& number)
{
    switch (column) {
    case 3:
        number = user.nScore;
        return true;
    case 4:
        number = user.nGameCoin;
        return true;
    default:
        return false;
    }
}

std::vector<std::string> MemberRowTexts(const stRoomUser& user, const stMemberListKind& kind,
                                        const stMemberTitles& titles, uint32_t loginUserId)
{
    const int count = MemberColumnCount(kind);
    std::vector<std::string> cells;
    cells.reserve(static_cast<size_t>(count));
    for (int column = 0; column < count; ++column)
        cells.push_back(MemberCellText(user, kind, titles, loginUserId, column));
    return cells;
}
