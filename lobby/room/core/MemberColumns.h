// The member list of a chat-group panel: which columns it has, which are
// hidden, what it sorts by, and the texts of a member's row. Table rooms
// show the full statistics; chat rooms stop after the user id, and their
// voice groups add the microphone column. No Win32 here.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "room/users/RoomUser.h"

// What the columns depend on, read from the room.
struct stMemberListKind
{
    bool bTableRoom = false;      // room kind 0; chat rooms otherwise
    bool bVoiceGroup = false;
    bool bPracticeRoom = false;   // plays for practice coins
    bool bWealthRoom = false;     // the room record's wealth base above 0
    bool bHideIdentities = false; // others' ids show as 0, no level column
    int16_t nColumnFlags = 0;     // bits 1 level, 2 score, 4 coins, 8 wealth title
};

struct stMemberColumns
{
    std::string strColumns;       // as CUserListCtrl::SetColumns takes it
    std::set<int> setHidden;
    int nSortColumn = 3;          // sorted ascending by it after building
};

// Column flags for a list whose room gave none: score, coins and wealth in
// wealth and practice rooms, else level, score and coins.
int16_t DefaultColumnFlags(const stMemberListKind& kind);
stMemberColumns BuildMemberColumns(const stMemberListKind& kind);

// The column that shows a voice group member's microphone: the "状态"
// column of chat rooms, column 5 in table rooms.
int MicColumn(const stMemberListKind& kind);

// A header click that sorts by another column: the wealth title by the
// coins, the level title by the score; -1 for other columns.
int SortColumnForHeaderClick(int column);

// Row colour by membership level; false for levels without one.
bool MemberLevelColour(int32_t level, uint8_t& red, uint8_t& green, uint8_t& blue);

// "闲逛中…" and so on for states 1-5; empty for any other state.
std::string StateText(int32_t state);

// What a member's row shows besides the titles the room looks up.
struct stMemberTitles
{
    std::string strMember;  // membership title
    std::string strLevel;   // level title of the score
    std::string strWealth;  // wealth title of the coins
};

// How many cells a member's row has.
int MemberColumnCount(const stMemberListKind& kind);
// Which of the titles a column shows, so that one cell needs one look-up.
enum enMemberTitle
{
    TITLE_NONE,
    TITLE_MEMBER,
    TITLE_LEVEL,
    TITLE_WEALTH,
};
enMemberTitle MemberColumnTitle(const stMemberListKind& kind, int column);
// One cell of a member's row; empty past the row's last.
std::string MemberCellText(const stRoomUser& user, const stMemberListKind& kind, const stMemberTitles& titles,
                           uint32_t loginUserId, int column);
// The score and coin cells as numbers: the sort of a list whose texts are
// not made yet reads them so; false for every other column.
bool MemberCellNumber(const stRoomUser& user, int column, double& number);
// The texts of the row's cells, column by column.
std::vector<std::string> MemberRowTexts(const stRoomUser& user, const stMemberListKind& kind,
                                        const stMemberTitles& titles, uint32_t loginUserId);
// The id a list or tip shows: 0 for others' ids when the room hides them.
uint32_t ShownUserId(const stRoomUser& user, bool hideIdentities, uint32_t loginUserId);
