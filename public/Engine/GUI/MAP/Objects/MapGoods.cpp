/*
 * Turns a goods record into a placed, animated map object. Init sets the map before SetInfo runs,
 * because SetInfo scales the record's cells by the map's unit size.
 */
#include "GUI/MAP/Objects/MapGoods.h"

#include <cstring>

#include "GUI/MAP/Objects/MapSprite.h"
#include "Pack/WorldTables.h"

CMapGoods::CMapGoods()
{
    m_eType = MAP_OBJECT_GOODS;
}

bool CMapGoods::Init(long id, const char* name, QMap* map, void* info)
{
    CMapObject::Init(id, name, map, nullptr);
    if (info)
        SetInfo(static_cast<const stGoodsInfo*>(info));
    return true;
}

void CMapGoods::SetInfo(const stGoodsInfo* info)
{
    // In the goods table TRUEX/TRUEY name the picture's cell and DRAWX/DRAWY
    // the standing cell.
    m_ptDraw = {info->TRUEX, info->TRUEY};
    m_ptNow = {info->DRAWX, info->DRAWY};
    const int unit = UnitSize();
    // With a unit of 32, TRUEX 3 and WIDTH 2 give left 96 and right 160.
    m_rcArea.left = m_ptDraw.x * unit;
    m_rcArea.top = m_ptDraw.y * unit;
    m_rcArea.right = m_rcArea.left + info->WIDTH * unit;
    m_rcArea.bottom = m_rcArea.top + info->HEIGHT * unit;

    // Replaces the id that was passed to Init.
    m_dwId = static_cast<unsigned long>(info->ID);
    std::memcpy(m_szPicInfo, info->PICINFO, sizeof m_szPicInfo);
    // Ends the text even when the record fills the whole field.
    m_szPicInfo[sizeof m_szPicInfo - 1] = 0;
    std::memcpy(m_szShadowInfo, info->SHADOWINFO, sizeof m_szShadowInfo);
    m_szShadowInfo[sizeof m_szShadowInfo - 1] = 0;
    m_nPicNum = info->PICNUM;
    m_nGoodsType = info->TYPE;
    m_nPicStyle = info->USEALPHA;

    if (!m_pSprite)
        m_pSprite = new CMapSprite;
    m_pSprite->LoadImageA(m_szPicInfo, m_nPicNum, m_nPicStyle);
    m_pSprite->SetDelay(100);
    m_pSprite->Play(true);

    // The cell is already set, so nothing shifts; the call brings the sprite to the area's corner.
    MoveTo(m_ptNow.x, m_ptNow.y);
}
