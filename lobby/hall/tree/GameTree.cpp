/*
 * Holds the tree's records and online counts and keeps them in step with the view. The map owns
 * the records, so the pointers handed out last only until Clear.
 */
#include "hall/tree/GameTree.h"

stRoomInfo* CGameTree::InsertRecord(std::unique_ptr<stRoomInfo> record)
{
    // The id is read before the record is moved, so the record must not be null. For a taken id
    // emplace changes nothing, and the new record is destroyed on return.
    auto placed = m_records.emplace(record->nId, nullptr);
    if (placed.second)
        placed.first->second = std::move(record);
    return placed.first->second.get();
}

stRoomInfo* CGameTree::FindRecord(int32_t id) const
{
    auto found = m_records.find(id);
    return found == m_records.end() ? nullptr : found->second.get();
}

void CGameTree::Clear()
{
    m_view.DeleteAllItems();
    m_records.clear();
    m_onlineCounts.clear();
    m_totalOnline = 0;
    m_regionItems.clear();
}

void CGameTree::SetOnlineCount(int32_t id, int32_t count)
{
    if (stRoomInfo* record = FindRecord(id))
        record->nOnline = count;
}

void CGameTree::SetOnlineCountList(const std::map<int32_t, int32_t>& counts, int32_t total)
{
    // Entries are merged: {5: 10, 7: 3} updated with {7: 4} becomes {5: 10, 7: 4}, whereas the
    // total is replaced.
    for (const auto& entry : counts)
        m_onlineCounts[entry.first] = entry.second;
    m_totalOnline = total;
}

bool CGameTree::FindOnlineCount(int32_t id, int32_t& count) const
{
    auto found = m_onlineCounts.find(id);
    if (found == m_onlineCounts.end())
        return false;
    count = found->second;
    return true;
}

TreeItem CGameTree::FindRegionItem(int32_t id) const
{
    auto found = m_regionItems.find(id);
    return found == m_regionItems.end() ? nullptr : found->second;
}
