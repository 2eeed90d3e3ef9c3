// Loading a scene: its record from the map table, the grid from its map
// file, the picture, and the goods of the goods table; the grid that the
// persons' path finders walk.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Engine/ViewManagerSlot.h"
#include "GUI/MAP/Manager/MapManager.h"
#include "GUI/MAP/Objects/MapGoods.h"
#include "GUI/MAP/Persons/MapPlayer.h"
#include "GUI/MAP/View/Map.h"
#include "GUI/MAP/View/MapFile.h"
#include "Pack/WorldTables.h"

namespace {

constexpr size_t kPictureIdLength = 10;
// Larger grids are bad map data, as the path finder sees them, and so are
// grids larger than their map file.
constexpr int64_t kMaxCells = int64_t{1} << 30;

// The record keeps at most 31 bytes of NAME; the row was found by the name
// asked for, so a NAME that filled the field is that name.
const char* FullName(const stMapInfo& record, const char* asked)
{
    const size_t kept = strnlen(record.NAME, sizeof record.NAME);
    return kept == sizeof record.NAME - 1 && std::strlen(asked) > kept ? asked : record.NAME;
}

}  // namespace

bool QMap::LoadMap(const char* name)
{
    CMapDataBase* table = AfxGetMapManager()->GetMapDbb();
    stMapInfo record;
    if (!name || !table || !table->GetMapInfo(name, record))
        return false;

    m_nMapWidth = record.WIDTH;
    m_nMapHeight = record.HEIGHT;
    m_nId = record.ID;
    m_nUnitSize = record.UNITSIZE;
    std::snprintf(m_szPicInfo, sizeof m_szPicInfo, "%s", record.PICINFO);
    const char* fullName = FullName(record, name);
    SetName(fullName);

    const int columns = m_nUnitSize > 0 ? m_nMapWidth / m_nUnitSize : 0;
    const int rows = m_nUnitSize > 0 ? m_nMapHeight / m_nUnitSize : 0;
    const int64_t cells = int64_t{columns} * rows;
    m_nCellCount = columns > 0 && rows > 0 && cells <= kMaxCells ? static_cast<int32_t>(cells) : 0;
    // The file is read before the grid is made: a grid larger than the
    // file is bad map data, and gets no grid at all.
    std::vector<uint8_t> grid;
    const engine::MapFileResult read =
        engine::ReadMapFile(engine::MapFilePath(fullName), static_cast<size_t>(m_nCellCount), grid);
    if (read == engine::MapFileResult::Missing)
        grid.assign(static_cast<size_t>(m_nCellCount), 0);
    else if (read == engine::MapFileResult::BadData)
        m_nCellCount = 0;
    m_grid.swap(grid);
    const bool opened = read != engine::MapFileResult::Missing;
    RebindPathFinders();
    if (!opened || std::strlen(m_szPicInfo) != kPictureIdLength)
        return false;

    CVIEWMANAGE* view = AfxGetViewManager();
    if (!view)
        return false;
    view->DeleteSurface(m_pPicture);
    m_pPicture = view->CreateSurface(m_szPicInfo, SURFACE_STYLE_DIB, false, false);
    return true;
}

long QMap::GetAllGoodsNum()
{
    CGoodsDataBase* table = AfxGetMapManager()->m_pGoodsDbb;
    return table ? table->GetGoodsNumInMap(m_nId) : 0;
}

bool QMap::GetAllGoodsInfo(stGoodsInfo* goods)
{
    CGoodsDataBase* table = AfxGetMapManager()->m_pGoodsDbb;
    return table && table->GetGoodsInMap(m_nId, goods);
}

void QMap::LoadGoods()
{
    const long count = GetAllGoodsNum();
    if (count <= 0)
        return;
    std::unique_ptr<stGoodsInfo[]> records(new stGoodsInfo[static_cast<size_t>(count)]);
    if (!GetAllGoodsInfo(records.get()))
        return;
    for (long i = 0; i < count; ++i)
    {
        auto* goods = new CMapGoods;
        goods->Init(records[i].ID, records[i].NAME, this, &records[i]);
        if (!AddObject(goods))
            delete goods;
    }
}

void QMap::SetMapInfo(char* data, int size)
{
    std::vector<uint8_t> grid(static_cast<size_t>(m_nCellCount), 0);
    if (data && size > 0)
        std::copy_n(data, std::min<size_t>(static_cast<size_t>(size), grid.size()), grid.begin());
    m_grid.swap(grid);
    RebindPathFinders();
}

char* QMap::GetMapInfo()
{
    return m_grid.empty() ? nullptr : reinterpret_cast<char*>(m_grid.data());
}

void QMap::RebindPathFinders()
{
    for (CMapObject* object : m_ObjectList)
        if (auto* person = dynamic_cast<CMapPlayer*>(object))
            person->BindMapGrid();
}
