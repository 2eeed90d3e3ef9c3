/*
 * Reads and writes the map, item, event and person tables, turning rows into fixed-size records
 * and back. Reads go through a Fill function that takes columns by position; writes go through
 * parameter lists whose order must match the markers in the SQL text. Changes to a row look it up
 * first, and adding a map, item or person that is already there becomes a change of it. The list
 * reads come in two steps: a counting call prepares state in the object, and the reading call
 * relies on it.
 */
#include "Pack/WorldTables.h"

#include <cstdio>
#include <string>

#include "Pack/TableSupport.h"

using engine::DbParams;
using engine::DbValue;
using engine::tables::Check;
using namespace engine::tables;

namespace {

// The positions are those of SELECT *, so the table's columns must stay in this order; a column
// inserted in the middle would shift the fields behind it.
void FillMap(const engine::DbRowSet& rows, stMapInfo& info)
{
    info.ID = ReadNumber(rows, 0);
    READ_TEXT(rows, 1, info.NAME);
    READ_TEXT(rows, 2, info.EXPLAIN);
    info.WIDTH = ReadNumber(rows, 3);
    info.HEIGHT = ReadNumber(rows, 4);
    info.UNITSIZE = ReadNumber(rows, 5);
    info.GOODSNUM = ReadNumber(rows, 6);
    READ_TEXT(rows, 7, info.PICINFO);
}

void FillGoods(const engine::DbRowSet& rows, stGoodsInfo& info)
{
    info.ID = ReadNumber(rows, 0);
    info.MAPID = ReadNumber(rows, 1);
    READ_TEXT(rows, 2, info.NAME);
    READ_TEXT(rows, 3, info.EXPLAIN);
    info.WIDTH = ReadNumber(rows, 4);
    info.HEIGHT = ReadNumber(rows, 5);
    info.DRAWX = ReadNumber(rows, 6);
    info.DRAWY = ReadNumber(rows, 7);
    info.TRUEX = ReadNumber(rows, 8);
    info.TRUEY = ReadNumber(rows, 9);
    READ_TEXT(rows, 10, info.PICINFO);
    // The shadow text sits at column 11, between the picture text and the picture count;
    // GoodsColumns puts it at the same place for the INSERT.
    READ_TEXT(rows, 11, info.SHADOWINFO);
    info.PICNUM = ReadNumber(rows, 12);
    info.TYPE = ReadNumber(rows, 13);
    info.USEALPHA = ReadNumber(rows, 14);
}

void FillEvent(const engine::DbRowSet& rows, stEventInfo& info)
{
    info.ID = ReadNumber(rows, 0);
    info.SCENEID = ReadNumber(rows, 1);
    info.EVENTTYPE = ReadNumber(rows, 2);
    info.FILEPOS = ReadNumber(rows, 3);
    READ_TEXT(rows, 4, info.EXPLAIN);
}

// Columns 9 to 12 hold the picture texts and 13 to 16 their counts, both in the order stand, walk,
// run, attack. PersonColumns lists the same fields from column 1 on.
void FillPerson(const engine::DbRowSet& rows, stPersonInfo& info)
{
    info.ID = ReadNumber(rows, 0);
    READ_TEXT(rows, 1, info.NAME);
    READ_TEXT(rows, 2, info.EXPLAIN);
    info.WIDTH = ReadNumber(rows, 3);
    info.HEIGHT = ReadNumber(rows, 4);
    info.DRAWXOFFSET = ReadNumber(rows, 5);
    info.DRAWYOFFSET = ReadNumber(rows, 6);
    info.TYPE = ReadNumber(rows, 7);
    info.STATE = ReadNumber(rows, 8);
    READ_TEXT(rows, 9, info.STANDPIC);
    READ_TEXT(rows, 10, info.WALKPIC);
    READ_TEXT(rows, 11, info.RUNPIC);
    READ_TEXT(rows, 12, info.ATTACKPIC);
    info.STANDPICNUM = ReadNumber(rows, 13);
    info.WALKPICNUM = ReadNumber(rows, 14);
    info.RUNPICNUM = ReadNumber(rows, 15);
    info.ATTACKPICNUM = ReadNumber(rows, 16);
}

// Reads the first row of a query into the record; the id comes from the
// argument (byId) or from column 0.
template <typename Record, typename Fill>
bool ReadOne(CDataBase* database, char* sql, const char* text, const DbValue& key, Record& info, Fill fill,
             bool byId)
{
    return ReadFirstRow(database, sql, text, {key}, info, [&](const engine::DbRowSet& row, Record& read) {
        fill(row, read);
        // The callers that pass true have an integer key. A look-up by name leaves the ID that
        // fill took from column 0.
        if (byId)
            read.ID = key.Number();
    });
}

// The format must hold one conversion that fits the key: %s for a text, %d for a number. The
// caller picks it, as only the kind of argument is chosen here. The result is cut to 255 bytes.
std::string Format(const char* format, const DbValue& key)
{
    char text[256];
    if (key.IsText())
        std::snprintf(text, sizeof text, format, key.Text().c_str());
    else
        std::snprintf(text, sizeof text, format, key.Number());
    return text;
}

// The look-up of the row a change is for; a row it does not find is named
// in a box with the caption.
bool RowToChangeExists(CDataBase* database, char* sql, const std::string& text, const DbValue& key,
                       const std::string& missing, const char* caption)
{
    // Only Missing brings up the box; a query that fails returns false without one.
    const Check found = Lookup(database, sql, text.c_str(), {key});
    if (found == Check::Missing)
        Notify(missing.c_str(), caption);
    return found == Check::Found;
}

// Seven values in the order of the markers in both the UPDATE and the INSERT. ID is left out,
// since neither statement sets it. An empty explanation is stored as "无".
DbParams MapColumns(const stMapInfo& info)
{
    return {info.NAME, ExplainOrNone(info.EXPLAIN), info.WIDTH, info.HEIGHT, info.UNITSIZE, info.GOODSNUM,
            info.PICINFO};
}

// Gives 13 values without the shadow text and 14 with it, matching the UPDATE and the INSERT in
// turn.
DbParams GoodsColumns(const stGoodsInfo& info, bool withShadow)
{
    DbParams columns = {info.MAPID, info.NAME,  ExplainOrNone(info.EXPLAIN), info.WIDTH, info.HEIGHT,
                        info.DRAWX, info.DRAWY, info.TRUEX, info.TRUEY, info.PICINFO};
    // Must be added before the loop, because SHADOWINFO stands between PICINFO and PICNUM in the
    // INSERT.
    if (withShadow)
        columns.emplace_back(info.SHADOWINFO);
    for (int32_t value : {info.PICNUM, info.TYPE, info.USEALPHA})
        columns.emplace_back(value);
    return columns;
}

DbParams PersonColumns(const stPersonInfo& info)
{
    return {info.NAME,     ExplainOrNone(info.EXPLAIN), info.WIDTH,    info.HEIGHT,      info.DRAWXOFFSET,
            info.DRAWYOFFSET, info.TYPE,  info.STATE,   info.STANDPIC, info.WALKPIC,     info.RUNPIC,
            info.ATTACKPIC, info.STANDPICNUM, info.WALKPICNUM, info.RUNPICNUM, info.ATTACKPICNUM};
}

// Puts the key last, where the WHERE marker stands in the text: the seven map values and the key
// fill the eight markers of the UPDATE. params is a copy, so the caller's list stays as it was.
DbParams With(DbParams params, const DbValue& key)
{
    params.push_back(key);
    return params;
}

}  // namespace

// --- maps -------------------------------------------------------------

CMapDataBase::CMapDataBase(const char* fileName) : m_pDataBase(AfxGetDataBase(fileName)) {}

bool CMapDataBase::GetMapInfo(int id, stMapInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [MAPTABLE] WHERE [ID] = ?", id, info, FillMap, true);
}

// Names are not kept unique by the look-up itself: if several maps share one, the first row
// returned is used.
bool CMapDataBase::GetMapInfo(const char* name, stMapInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [MAPTABLE] WHERE [NAME] = ?", name, info, FillMap, false);
}

// Stops at the first empty field, so one call shows one box at most. The caption goes with the
// name box only; the picture box has an empty one.
bool CMapDataBase::Validate(const stMapInfo& info, const char* caption)
{
    if (!info.NAME[0])
    {
        Notify("名字不能为空", caption);
        return false;
    }
    if (!info.PICINFO[0])
    {
        Notify("图片信息不能为空", "");
        return false;
    }
    return true;
}

// condition becomes part of the SQL text and must hold exactly one marker; the key itself is bound
// as a parameter. With a name as key, the UPDATE changes each row of that name.
bool CMapDataBase::Change(const char* condition, const DbValue& key, const stMapInfo& info)
{
    if (!m_pDataBase || !Validate(info, "修改物品"))
        return false;
    // One clause serves the look-up and the UPDATE, so the row tested is chosen by the same rule
    // as the row changed.
    const std::string where = std::string(" WHERE ") + condition;
    if (!RowToChangeExists(m_pDataBase, m_szSQL, "SELECT [ID] FROM [MAPTABLE]" + where, key,
                           Format(key.IsText() ? "没有这个地图 NAME = %s" : "没有这个地图 id = %d", key),
                           "CMapDataBase::SetMapInfo() Error"))
        return false;
    return Command(m_pDataBase, m_szSQL,
                   ("UPDATE [MAPTABLE] SET [NAME] = ?, [EXPLAIN] = ?, [WIDTH] = ?, [HEIGHT] = ?, [UNITSIZE] = ?, "
                    "[GOODSNUM] = ?, [PICINFO] = ?" + where).c_str(),
                   With(MapColumns(info), key));
}

bool CMapDataBase::SetMapInfo(int id, const stMapInfo& info)
{
    return Change("[ID] = ?", id, info);
}

// name selects the row while info.NAME is what gets stored, so passing a different name in info
// renames the map.
bool CMapDataBase::SetMapInfo(const char* name, const stMapInfo& info)
{
    return Change("[NAME] = ?", name, info);
}

bool CMapDataBase::AddMap(const stMapInfo& info)
{
    if (!m_pDataBase || !Validate(info, "增加物品"))
        return false;
    // The name decides whether the map is already there. If so, SetMapInfo takes over and goes
    // through validation and look-up again; any other outcome goes on to the INSERT.
    if (Lookup(m_pDataBase, m_szSQL, "SELECT [ID] FROM [MAPTABLE] WHERE [NAME] = ?", {info.NAME}) == Check::Found)
        return SetMapInfo(info.NAME, info);
    return Command(m_pDataBase, m_szSQL,
                   "INSERT INTO [MAPTABLE] ([NAME], [EXPLAIN], [WIDTH], [HEIGHT], [UNITSIZE], [GOODSNUM], [PICINFO]) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)",
                   MapColumns(info));
}

// Touches MAPTABLE only; the items of the map are removed by CGoodsDataBase::DelGoodsInMap.
bool CMapDataBase::DelMap(int id)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [MAPTABLE] WHERE [ID] = ?", {id});
}

bool CMapDataBase::DelMap(const char* name)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [MAPTABLE] WHERE [NAME] = ?", {name});
}

bool CMapDataBase::DelAllMap()
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [MAPTABLE]");
}

// --- items ------------------------------------------------------------

CGoodsDataBase::CGoodsDataBase(const char* fileName) : m_pDataBase(AfxGetDataBase(fileName)) {}

bool CGoodsDataBase::GetGoodsInfo(int id, stGoodsInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [GOODSTABLE] WHERE [ID] = ?", id, info, FillGoods, true);
}

// The name, picture and shadow texts are required, and they are tested before the database is
// asked for the row.
bool CGoodsDataBase::SetGoodsInfo(int id, const stGoodsInfo& info)
{
    if (!m_pDataBase)
        return false;
    // With both texts empty the box speaks of the name, as the inner choice looks at NAME first.
    if (!info.NAME[0] || !info.PICINFO[0])
    {
        Notify(info.NAME[0] ? "图片信息不能为空" : "名字不能为空", "修改物品");
        return false;
    }
    if (!info.SHADOWINFO[0])
    {
        Notify("影子图片信息不能为空 随便填写也可以", "");
        return false;
    }
    if (!RowToChangeExists(m_pDataBase, m_szSQL, "SELECT [ID] FROM [GOODSTABLE] WHERE [ID] = ?", id,
                           Format("没有这个物品 id = %d", id), "CGoodsDataBase::SetGoodsInfo() Error"))
        return false;
    // SHADOWINFO is not among the columns set, hence withShadow is false: 13 values and the id
    // fill the 14 markers, and the stored shadow text stays.
    return Command(m_pDataBase, m_szSQL,
                   "UPDATE [GOODSTABLE] SET [MAPID] = ?, [NAME] = ?, [EXPLAIN] = ?, [WIDTH] = ?, [HEIGHT] = ?, "
                   "[DRAWX] = ?, [DRAWY] = ?, [TRUEX] = ?, [TRUEY] = ?, [PICINFO] = ?, [PICNUM] = ?, [TYPE] = ?, "
                   "[USEALPHA] = ? WHERE [ID] = ?",
                   With(GoodsColumns(info, false), id));
}

bool CGoodsDataBase::AddGoods(const stGoodsInfo& info)
{
    if (!m_pDataBase)
        return false;
    // Picks the message for the first empty field in the order name, picture, shadow, or null when
    // the three are filled in.
    const char* missing = !info.NAME[0] ? "名字不能为空" : !info.PICINFO[0] ? "图片信息不能为空"
                          : !info.SHADOWINFO[0]                        ? "影子图片信息不能为空 随便填写也可以"
                                                                       : nullptr;
    if (missing)
    {
        // The caption is given only when the name is the missing field; for the other two it is
        // empty.
        Notify(missing, info.NAME[0] ? "" : "增加物品");
        return false;
    }
    int32_t id = 0;
    // An item is known by name and map together, so the same name on maps 1 and 2 makes two rows.
    // When the pair is found, the row's own id leads to the change, not info.ID.
    if (LookupId(m_pDataBase, m_szSQL, "SELECT [ID] FROM [GOODSTABLE] WHERE [NAME] = ? AND [MAPID] = ?",
                 {info.NAME, info.MAPID}, id) == Check::Found)
        return SetGoodsInfo(id, info);
    return Command(m_pDataBase, m_szSQL,
                   "INSERT INTO [GOODSTABLE] ([MAPID], [NAME], [EXPLAIN], [WIDTH], [HEIGHT], [DRAWX], [DRAWY], "
                   "[TRUEX], [TRUEY], [PICINFO], [SHADOWINFO], [PICNUM], [TYPE], [USEALPHA]) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   GoodsColumns(info, true));
}

bool CGoodsDataBase::DelGoods(int id)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [GOODSTABLE] WHERE [ID] = ?", {id});
}

// Not limited to one map: items of this name go from every map that has them.
bool CGoodsDataBase::DelGoods(const char* name)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [GOODSTABLE] WHERE [NAME] = ?", {name});
}

bool CGoodsDataBase::DelAllGoods()
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [GOODSTABLE]");
}

// Call this before GetGoodsInMap and size the array by the result. The map id and the count are
// remembered as a pair, which the fill uses as its limit. A failed query returns 0 and leaves the
// earlier pair in place.
long CGoodsDataBase::GetGoodsNumInMap(int mapId)
{
    RecordsetPtr rows;
    if (!Query(m_pDataBase, m_szSQL, "SELECT [ID] FROM [GOODSTABLE] WHERE [MAPID] = ?", {mapId}, rows))
        return 0;
    m_nCountedMap = mapId;
    m_nCounted = m_pDataBase->GetRecordCount(rows);
    return m_nCounted;
}

// Runs a query of its own, so the rows may no longer match the earlier count. The box comes up
// only when that query fails; an empty result returns false without one.
bool CGoodsDataBase::GetGoodsInMap(int mapId, stGoodsInfo* goods)
{
    if (!m_pDataBase)
        return false;
    RecordsetPtr rows;
    if (!Query(m_pDataBase, m_szSQL, "SELECT * FROM [GOODSTABLE] WHERE [MAPID] = ?", {mapId}, rows))
    {
        Notify("这个地图没有物体", "");
        return false;
    }
    if (m_pDataBase->GetRecordCount(rows) == 0)
        return false;
    // The caller's array holds what the last count of this map gave.
    const long room = m_nCountedMap == mapId ? m_nCounted : 0;
    // If 3 rows were counted and 5 are there now, 3 are filled; if 2 are left, the walk ends after
    // 2. If the last count was for another map, room is 0 and nothing is written to the array.
    long filled = 0;
    for (rows->MoveFirst(); !rows->IsEOF() && filled < room; rows->MoveNext(), ++filled)
        FillGoods(*rows, goods[filled]);
    return true;
}

bool CGoodsDataBase::DelGoodsInMap(int mapId)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [GOODSTABLE] WHERE [MAPID] = ?", {mapId});
}

// --- events -----------------------------------------------------------

CEventDataBase::CEventDataBase(const char* fileName) : m_pDataBase(AfxGetDataBase(fileName)) {}

bool CEventDataBase::GetEventInfo(int id, stEventInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [EVENTTABLE] WHERE [ID] = ?", id, info, FillEvent, true);
}

// Needs no test of m_pDataBase: without a database the look-up gives Failed, and the call returns
// false before the UPDATE.
bool CEventDataBase::SetEventInfo(int id, const stEventInfo& info)
{
    if (!RowToChangeExists(m_pDataBase, m_szSQL, "SELECT [ID] FROM [EVENTTABLE] WHERE [ID] = ?", id,
                           Format("没有这个事件 id = %d", id), "CEventDataBase::SetEventInfo() Error"))
        return false;
    // The id comes last because the WHERE marker is the fifth and last in the text.
    return Command(m_pDataBase, m_szSQL,
                   "UPDATE [EVENTTABLE] SET [SCENEID] = ?, [EVENTTYPE] = ?, [FILEPOS] = ?, [EXPLAIN] = ? WHERE [ID] = ?",
                   {info.SCENEID, info.EVENTTYPE, info.FILEPOS, ExplainOrNone(info.EXPLAIN), id});
}

// Events have no name to look up, so each successful call adds a new row, even for equal contents.
bool CEventDataBase::AddEvent(const stEventInfo& info)
{
    return Command(m_pDataBase, m_szSQL,
                   "INSERT INTO [EVENTTABLE] ([SCENEID], [EVENTTYPE], [FILEPOS], [EXPLAIN]) VALUES (?, ?, ?, ?)",
                   {info.SCENEID, info.EVENTTYPE, info.FILEPOS, ExplainOrNone(info.EXPLAIN)});
}

bool CEventDataBase::DelEvent(int id)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [EVENTTABLE] WHERE [ID] = ?", {id});
}

bool CEventDataBase::DelAllEvent()
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [EVENTTABLE]");
}

// Opens the walk that GetEventInScene reads, so it must be called first, and the caller's array
// must have room for at least the count returned.
long CEventDataBase::GetEventNumInScene(long scene)
{
    if (!Query(m_pDataBase, m_szSQL, "SELECT * FROM [EVENTTABLE] WHERE [SCENEID] = ?",
               {static_cast<int32_t>(scene)}, m_pWalk))
        return 0;
    m_bWalkOpen = 1;
    m_nWalkCount = m_pDataBase->GetRecordCount(m_pWalk);
    return m_nWalkCount;
}

// Takes no scene because it reads the row set left by the last count. It goes on from where that
// walk stands, without moving to the first row, so once the rows are used up a further call
// returns false until a new count is made.
bool CEventDataBase::GetEventInScene(stEventInfo* events)
{
    if (!m_bWalkOpen || !m_pWalk || m_pWalk->IsEOF())
        return false;
    // Rows deleted since the count end the fill early.
    for (int32_t i = 0; i < m_nWalkCount && !m_pWalk->IsEOF(); ++i, m_pWalk->MoveNext())
        FillEvent(*m_pWalk, events[i]);
    return true;
}

bool CEventDataBase::DelEventInScene(long scene)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [EVENTTABLE] WHERE [SCENEID] = ?",
                   {static_cast<int32_t>(scene)});
}

// --- persons ----------------------------------------------------------

CPersonDataBase::CPersonDataBase(const char* fileName) : m_pDataBase(AfxGetDataBase(fileName)) {}

bool CPersonDataBase::GetPersonInfo(int id, stPersonInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [PERSONTABLE] WHERE [ID] = ?", id, info, FillPerson, true);
}

bool CPersonDataBase::GetPersonInfo(const char* name, stPersonInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [PERSONTABLE] WHERE [NAME] = ?", name, info, FillPerson,
                   false);
}

// Only the name is required; picture texts may be empty. Unlike the map version, a person who is
// not found gives false without a box.
bool CPersonDataBase::Change(const char* condition, const DbValue& key, const stPersonInfo& info)
{
    if (!m_pDataBase)
        return false;
    if (!info.NAME[0])
    {
        Notify("名字不能为空", "修改人物");
        return false;
    }
    const std::string where = std::string(" WHERE ") + condition;
    if (Lookup(m_pDataBase, m_szSQL, ("SELECT [ID] FROM [PERSONTABLE]" + where).c_str(), {key}) != Check::Found)
        return false;
    // The 16 person values fill the SET markers and the key fills the seventeenth, in the WHERE
    // clause.
    return Command(m_pDataBase, m_szSQL,
                   ("UPDATE [PERSONTABLE] SET [NAME] = ?, [EXPLAIN] = ?, [WIDTH] = ?, [HEIGHT] = ?, "
                    "[DRAWXOFFSET] = ?, [DRAWYOFFSET] = ?, [TYPE] = ?, [STATE] = ?, [STANDPIC] = ?, [WALKPIC] = ?, "
                    "[RUNPIC] = ?, [ATTACKPIC] = ?, [STANDPICNUM] = ?, [WALKPICNUM] = ?, [RUNPICNUM] = ?, "
                    "[ATTACKPICNUM] = ?" + where).c_str(),
                   With(PersonColumns(info), key));
}

bool CPersonDataBase::SetPersonInfo(int id, const stPersonInfo& info)
{
    return Change("[ID] = ?", id, info);
}

// As with maps, name selects the row and info.NAME is stored, so the two may differ to rename a
// person.
bool CPersonDataBase::SetPersonInfo(const char* name, const stPersonInfo& info)
{
    return Change("[NAME] = ?", name, info);
}

bool CPersonDataBase::AddPerson(const stPersonInfo& info)
{
    if (!m_pDataBase)
        return false;
    if (!info.NAME[0])
    {
        Notify("名字不能为空", "增加人物");
        return false;
    }
    // A person already stored under this name is overwritten with the new values instead of being
    // added twice.
    if (Lookup(m_pDataBase, m_szSQL, "SELECT [ID] FROM [PERSONTABLE] WHERE [NAME] = ?", {info.NAME}) ==
        Check::Found)
        return SetPersonInfo(info.NAME, info);
    return Command(m_pDataBase, m_szSQL,
                   "INSERT INTO [PERSONTABLE] ([NAME], [EXPLAIN], [WIDTH], [HEIGHT], [DRAWXOFFSET], [DRAWYOFFSET], "
                   "[TYPE], [STATE], [STANDPIC], [WALKPIC], [RUNPIC], [ATTACKPIC], [STANDPICNUM], [WALKPICNUM], "
                   "[RUNPICNUM], [ATTACKPICNUM]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   PersonColumns(info));
}

bool CPersonDataBase::DelPerson(int id)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [PERSONTABLE] WHERE [ID] = ?", {id});
}

// Removes each person of this name, whereas the id version aims at one ID value.
bool CPersonDataBase::DelPerson(const char* name)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [PERSONTABLE] WHERE [NAME] = ?", {name});
}

bool CPersonDataBase::DelAllPerson()
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [PERSONTABLE]");
}

// Opens the walk for GetAllFirstPerson and GetAllNextPerson, so it has to come before them. A new
// call runs the query again and so picks up rows added in between.
long CPersonDataBase::GetAllNum()
{
    if (!Query(m_pDataBase, m_szSQL, "SELECT * FROM [PERSONTABLE]", {}, m_pWalk))
        return 0;
    return m_pDataBase->GetRecordCount(m_pWalk);
}

bool CPersonDataBase::GetAllFirstPerson(stPersonInfo& info)
{
    // MoveFirst also allows a walk to be started over without another GetAllNum.
    if (!m_pWalk || m_pDataBase->GetRecordCount(m_pWalk) == 0 || !m_pWalk->MoveFirst())
        return false;
    FillPerson(*m_pWalk, info);
    return true;
}

// Moves on before it reads, so GetAllFirstPerson must have delivered the first row. With three
// persons, the first call and two of these succeed and the next one returns false.
bool CPersonDataBase::GetAllNextPerson(stPersonInfo& info)
{
    // IsEOF is tested again after the move because MoveNext may succeed by stepping onto the end,
    // where there is no row to read.
    if (!m_pWalk || m_pWalk->IsEOF() || !m_pWalk->MoveNext() || m_pWalk->IsEOF())
        return false;
    FillPerson(*m_pWalk, info);
    return true;
}
