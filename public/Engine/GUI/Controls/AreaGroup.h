// What a menu and a check group share: their item widgets, owned, in
// order and keyed by insertion number, moved together and passed the
// group's state. The items are widgets of their own in the group's chain;
// the group only keeps them in step.
#pragma once

#include <utility>
#include <vector>

#include "GUI/Frame/Area.h"
#include "GUI/Frame/AreaChain.h"

template <class Item>
class QAreaGroup : public QArea
{
public:
    QAreaGroup() = default;
    ~QAreaGroup() override { DeleteAll(); }

    // The group's rectangle to (x, y); the first item's top-left corner
    // too, the others keeping their offsets to it.
    void Move(int x, int y) override
    {
        QArea::Move(x, y);
        if (m_ItemList.empty())
            return;
        const RECT first = m_ItemList.front().second->m_rcArea;
        for (auto& entry : m_ItemList)
        {
            const RECT& item = entry.second->m_rcArea;
            entry.second->Move(x + item.left - first.left, y + item.top - first.top);
        }
    }

    int GetCount() const { return static_cast<int>(m_ItemList.size()); }
    // Destroys every item.
    void DeleteAll()
    {
        std::vector<std::pair<int, Item*>> items;
        items.swap(m_ItemList);
        for (auto& entry : items)
            delete entry.second;
    }

protected:
    // Appends the item under the key; one whose key is taken is destroyed.
    void Append(int key, Item* item)
    {
        for (auto& entry : m_ItemList)
            if (entry.first == key)
            {
                delete item;
                return;
            }
        m_ItemList.emplace_back(key, item);
    }
    Item* At(unsigned index) const { return index < m_ItemList.size() ? m_ItemList[index].second : nullptr; }
    int IndexOf(const QArea* item) const
    {
        for (size_t i = 0; i < m_ItemList.size(); ++i)
            if (m_ItemList[i].second == item)
                return static_cast<int>(i);
        return -1;
    }

    // The state to the group and its items: 1 puts the group into the
    // chain before its items, 4 takes it out after them. False when the
    // group has no chain (nothing done).
    bool SetGroupState(unsigned long state, QAreaChain* chain)
    {
        if (chain)
            m_pAreaChain = chain;
        else if (!m_pAreaChain)
            return false;
        m_dwState = static_cast<uint32_t>(state);
        if (state == AREA_SHOW)
            m_pAreaChain->Add(this);
        if (state >= AREA_SHOW && state <= AREA_DELETE)
            for (auto& entry : m_ItemList)
                entry.second->SetState(state, m_pAreaChain);
        if (state == AREA_DELETE)
            m_pAreaChain->Delete(this);
        return true;
    }

    std::vector<std::pair<int, Item*>> m_ItemList;
};
