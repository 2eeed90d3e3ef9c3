/*
 * Keeps a person's equipment in a list that owns its entries and draws them in list order. Pieces
 * are accepted only for the owner's person id, so the owner must be set before anything is added.
 */
#include "GUI/MAP/Equipment/EquipList.h"

#include <algorithm>

#include "GUI/MAP/Equipment/PlayerEquip.h"

CEquipList::~CEquipList()
{
    DelAll();
}

bool CEquipList::AddEquip(CPlayerEquip* equip)
{
    // A refused piece is not taken over: the caller still has to destroy it.
    if (!equip || !m_pOwner || equip->GetPersonId() != m_pOwner->GetRoleType())
        return false;
    // Listing a piece twice would make DelAll destroy it twice.
    if (std::find(m_EquipList.begin(), m_EquipList.end(), equip) == m_EquipList.end())
        m_EquipList.push_back(equip);
    return true;
}

bool CEquipList::DelEquip(long part)
{
    if (!m_pOwner)
        return false;
    const long personId = m_pOwner->GetRoleType();
    auto found = std::find_if(m_EquipList.begin(), m_EquipList.end(), [&](const CPlayerEquip* equip) {
        return equip->GetPersonId() == personId && equip->GetPart() == part;
    });
    if (found == m_EquipList.end())
        return false;
    delete *found;
    m_EquipList.erase(found);
    return true;
}

void CEquipList::DelAll()
{
    for (CPlayerEquip* equip : m_EquipList)
        delete equip;
    m_EquipList.clear();
}

CPlayerEquip* CEquipList::GetEquip(long part)
{
    for (CPlayerEquip* equip : m_EquipList)
        if (equip->GetPart() == part)
            return equip;
    return nullptr;
}

void CEquipList::SortEquip(long order[6])
{
    std::list<CPlayerEquip*> sorted;
    for (int i = 0; i < 6; ++i)
        if (CPlayerEquip* equip = GetEquip(order[i]))
            sorted.push_back(equip);
    // An order that names only two of three listed parts yields two entries against three;
    // swapping would then lose a piece without destroying it, so the old order stays.
    if (sorted.size() == m_EquipList.size())
        m_EquipList.swap(sorted);
}

void CEquipList::Show(SURFACE* target, long x, long y, long group, long direction, long frame, bool alpha,
                      bool highlight)
{
    for (CPlayerEquip* equip : m_EquipList)
        equip->Show(target, x, y, group, direction, frame, alpha, highlight);
}
