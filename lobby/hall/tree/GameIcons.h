// The game icons of the tree's records: which icon each record shows, which
// icons are still to be fetched, and the records an arriving icon changes.
// The icons themselves (files and the tree image list) are the panel's; it
// answers here with image indexes. No Win32 here, so it is also built
// natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hall/tree/GameTree.h"

// An icon name stands for one file inside the icon folder: no backslash,
// slash or colon and no two dots in a row.
bool IsPlainIconName(const std::string& name);

// The icons to fetch: names trimmed of blanks and in lower case, each once.
class CIconFetchList
{
public:
    void Queue(const std::string& name);
    const std::vector<std::string>& Names() const { return m_names; }

private:
    std::vector<std::string> m_names;
};

// Gives every record with a game key the image of its icon (imageOf, 0 for
// an icon the machine does not have) and, with fetches, queues the missing
// ones. The key of the machine's region node and of the region node's
// children is their id first (the region id for record 0). Areas, groups and
// records without a plain icon name get no icon.
void AssignGameIcons(CGameTree& tree, int32_t regionId, const std::function<int32_t(const std::string&)>& imageOf,
                     CIconFetchList* fetches);

// Every record whose game key is exactly the key takes the image; its
// own-icon flag tells whether that is more than the not-installed picture.
void SetGameIcon(CGameTree& tree, const std::string& gameKey, int32_t image);
