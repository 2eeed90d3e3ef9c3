// A chat group's members: user id to the record its list row points at,
// kept as one array sorted by id. A room's thousands of members arrive in
// the order of their ids, so each is appended; the array costs two words a
// member and no allocation each, where a tree would cost a node. No Win32
// here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

struct stRoomUser;

class CMemberIndex
{
public:
    using Entry = std::pair<uint32_t, const stRoomUser*>;

    // Adds the member, or points it at the new record.
    void Put(uint32_t userId, const stRoomUser* record)
    {
        if (m_entries.empty() || m_entries.back().first < userId) {
            m_entries.emplace_back(userId, record);
            return;
        }
        const size_t at = LowerBound(userId);
        if (at < m_entries.size() && m_entries[at].first == userId)
            m_entries[at].second = record;
        else
            m_entries.emplace(m_entries.begin() + static_cast<std::ptrdiff_t>(at), userId, record);
    }
    // The record the member points at; null for no member.
    const stRoomUser* Find(uint32_t userId) const
    {
        const size_t at = LowerBound(userId);
        return at < m_entries.size() && m_entries[at].first == userId ? m_entries[at].second : nullptr;
    }
    bool Contains(uint32_t userId) const { return Find(userId) != nullptr; }
    // False when the user is no member.
    bool Erase(uint32_t userId)
    {
        const size_t at = LowerBound(userId);
        if (at >= m_entries.size() || m_entries[at].first != userId)
            return false;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    void Clear() { m_entries.clear(); }
    void Reserve(size_t count) { m_entries.reserve(count); }
    size_t Size() const { return m_entries.size(); }
    // The record of the member at this place in the order of the ids.
    const stRoomUser* RecordAt(size_t place) const { return m_entries[place].second; }
    // In the order of the ids.
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    // The place of the member, or where it would go.
    size_t LowerBound(uint32_t userId) const
    {
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), userId,
                                         [](const Entry& entry, uint32_t id) { return entry.first < id; });
        return static_cast<size_t>(at - m_entries.begin());
    }

    std::vector<Entry> m_entries;
};
