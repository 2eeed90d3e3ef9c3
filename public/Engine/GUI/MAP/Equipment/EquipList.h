// A person's equipment layers in drawing order (the first at the back).
#pragma once

#include <list>

#include "Engine/EngineApi.h"
#include "Engine/Surface.h"

class CPlayerEquip;

// What the list needs of the person wearing it: the person id that its
// equipment must be built for. Persons implement it.
class ENGINE_API CEquipWearer
{
public:
    virtual ~CEquipWearer() = default;
    virtual long GetRoleType() = 0;
};

class ENGINE_API CEquipList
{
public:
    CEquipList() = default;
    virtual ~CEquipList();
    CEquipList(const CEquipList&) = delete;
    CEquipList& operator=(const CEquipList&) = delete;

    // Each layer's Show with the same arguments, in list order.
    virtual void Show(SURFACE* target, long x, long y, long group, long direction, long frame, bool alpha,
                      bool highlight);

    void SetOwner(CEquipWearer* owner) { m_pOwner = owner; }
    CEquipWearer* GetOwner() const { return m_pOwner; }

    // Takes the equipment over; false when it is built for another person
    // id than the owner's (or there is no owner). Already listed: true.
    bool AddEquip(CPlayerEquip* equip);
    // Destroys the owner's equipment of the part; false when there is none.
    bool DelEquip(long part);
    void DelAll();
    CPlayerEquip* GetEquip(long part);
    // Puts the layers in the order of the six parts, unless the order
    // leaves out a part that is listed.
    void SortEquip(long order[6]);

    std::list<CPlayerEquip*>& GetEquipList() { return m_EquipList; }

private:
    CEquipWearer* m_pOwner = nullptr;
    std::list<CPlayerEquip*> m_EquipList;  // owned
};
