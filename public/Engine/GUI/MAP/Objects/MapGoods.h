// A map object built from a goods record of the game database.
#pragma once

#include "GUI/MAP/Objects/MapObject.h"

struct stGoodsInfo;

class ENGINE_API CMapGoods : public CMapObject
{
public:
    CMapGoods();

    // With a record (stGoodsInfo), also SetInfo.
    bool Init(long id, const char* name, QMap* map, void* info) override;
    // Cells, area, ids and picture from the record; the animation plays in
    // a loop, 100 ms a frame. Frames that fail to load are left out.
    void SetInfo(const stGoodsInfo* info);

    // Type 1 is drawn only while it overlaps the player's person.
    int GetGoodsType() const { return m_nGoodsType; }

private:
    int32_t m_nGoodsType = 0;
};
