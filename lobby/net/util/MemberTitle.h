// The membership title shown with a user.
#pragma once

#include <ctime>
#include <string>

// "普通用户" unless the level is 1, 2 or 3 and the membership has no end
// (expiry -1) or ends after now; then the level's title from the program's
// string table (IDS_MEMBER_TITLE_BASE + level).
std::string GetMemberTitle(int level, std::time_t expiry);
