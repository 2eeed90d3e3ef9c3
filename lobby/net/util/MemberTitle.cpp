/*
 * Picks the title shown with a user: a fixed text for non-members, otherwise a string resource
 * chosen by level.
 */
#include "net/util/MemberTitle.h"

#include <windows.h>

#include "net/util/LobbyText.h"
#include "net/util/NetResource.h"

std::string GetMemberTitle(int level, std::time_t expiry)
{
    bool member = level >= 1 && level <= 3 && (expiry == -1 || expiry > std::time(nullptr));
    if (!member)
        return "普通用户";
    const wchar_t* title = nullptr;  // points into the resource; not terminated
    // A buffer size of 0 makes LoadStringW hand out a pointer instead of copying.
    int length = LoadStringW(GetModuleHandleW(nullptr), IDS_MEMBER_TITLE_BASE + level,
                             reinterpret_cast<wchar_t*>(&title), 0);
    return length > 0 ? LobbyFromWide(title, length) : std::string();
}
