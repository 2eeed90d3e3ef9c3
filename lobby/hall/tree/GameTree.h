// The game tree's data as the panel keeps it: one record per element of the
// tree file (the item map, which owns them), the online counts of the
// online-count list and their total, the items of the region nodes and the
// category filter, over the tree control that shows them. The passes over
// it (counts and texts, My Games, look-ups) and the parser are free
// functions beside it. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "hall/tree/GameTreeView.h"
#include "room/session/RoomInfo.h"

// The category filter's values with a meaning of their own.
constexpr int32_t kCategoryAll = 0;
constexpr int32_t kCategoryRegion = 5;     // local games of the machine's region
constexpr int32_t kCategoryMyGames = 255;  // only "我的游戏"

// The record id of the region node whose children are the local games.
constexpr int32_t kRegionNodeId = 1000;

class CGameTree
{
public:
    explicit CGameTree(IGameTreeView& view) : m_view(view) {}
    CGameTree(const CGameTree&) = delete;
    CGameTree& operator=(const CGameTree&) = delete;

    IGameTreeView& View() const { return m_view; }

    // Keeps the record unless one with its id is there already: the first
    // record of an id stays and the new one is dropped. Returns the kept
    // record.
    stRoomInfo* InsertRecord(std::unique_ptr<stRoomInfo> record);
    // Null for an id without record.
    stRoomInfo* FindRecord(int32_t id) const;
    // Ascending id.
    const std::map<int32_t, std::unique_ptr<stRoomInfo>>& Records() const { return m_records; }

    // Deletes every tree item, then the records, the online counts and the
    // region items.
    void Clear();

    // Stores the count in the record with that id; other ids are ignored.
    void SetOnlineCount(int32_t id, int32_t count);
    // An online-count list: a repeated id keeps its last count; ids missing
    // from it keep their earlier counts. The total counts every entry.
    void SetOnlineCountList(const std::map<int32_t, int32_t>& counts, int32_t total);
    const std::map<int32_t, int32_t>& OnlineCounts() const { return m_onlineCounts; }
    // The count list's entry of the id; false when the list has none.
    bool FindOnlineCount(int32_t id, int32_t& count) const;
    int32_t TotalOnline() const { return m_totalOnline; }

    // The items of the region node and of its direct children, by id.
    std::map<int32_t, TreeItem>& RegionItems() { return m_regionItems; }
    TreeItem FindRegionItem(int32_t id) const;

    int32_t Category() const { return m_category; }
    void SetCategoryValue(int32_t category) { m_category = category; }

private:
    IGameTreeView& m_view;
    std::map<int32_t, std::unique_ptr<stRoomInfo>> m_records;
    std::map<int32_t, int32_t> m_onlineCounts;
    int32_t m_totalOnline = 0;
    std::map<int32_t, TreeItem> m_regionItems;
    int32_t m_category = kCategoryAll;
};
