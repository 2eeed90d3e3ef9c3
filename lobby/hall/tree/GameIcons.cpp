/*
 * Settles which image index the tree's records show. AssignGameIcons first fixes the keys of local
 * games, then asks imageOf for each usable key and queues the names answered with 0. SetGameIcon
 * later writes an index into the records whose key matches.
 */
#include "hall/tree/GameIcons.h"

#include <algorithm>

#include "store/GameLists.h"

bool IsPlainIconName(const std::string& name)
{
    return name.find_first_of("\\/:") == std::string::npos && name.find("..") == std::string::npos;
}

void CIconFetchList::Queue(const std::string& name)
{
    std::string key = TrimGameKey(name);
    // Only A to Z change, whatever the locale, so "Chess" and "chess" end up as one entry.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    if (!key.empty() && std::find(m_names.begin(), m_names.end(), key) == m_names.end())
        m_names.push_back(key);
}

void AssignGameIcons(CGameTree& tree, int32_t regionId, const std::function<int32_t(const std::string&)>& imageOf,
                     CIconFetchList* fetches)
{
    for (const auto& entry : tree.Records()) {
        stRoomInfo& record = *entry.second;
        // The keys are replaced before they are read below, so the lookup uses the id: with region
        // 1005, record 0 gets the key "1005".
        if (record.nId == 0 && regionId > 1000)
            SetRoomText(record.szGameKey, std::to_string(regionId));
        if (record.nId != kRegionNodeId && tree.FindRegionItem(record.nId))
            SetRoomText(record.szGameKey, std::to_string(record.nId));
        const std::string name = record.szGameKey;
        // A record skipped here keeps the image it already had.
        if (name.empty() || record.nNodeType == NODE_AREA || record.nNodeType == NODE_GROUP || !IsPlainIconName(name))
            continue;
        record.nImage = imageOf(name);
        if (fetches && record.nImage == 0)
            fetches->Queue(name);
    }
}

void SetGameIcon(CGameTree& tree, const std::string& gameKey, int32_t image)
{
    for (const auto& entry : tree.Records()) {
        stRoomInfo& record = *entry.second;
        if (gameKey == record.szGameKey) {
            record.nImage = image;
            record.bOwnIcon = image != IMAGE_NOT_INSTALLED;
        }
    }
}
