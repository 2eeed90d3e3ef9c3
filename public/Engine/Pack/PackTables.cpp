/*
 * Reads and edits three tables of a game database through SQL statements whose values are bound to
 * question marks. Single rows are fetched by id with ReadOne, and adds and updates look an id up
 * before they write. Lists are walked in two stages: GetSourceNum or GetNumFromID runs the query,
 * fills m_pWalk and sets m_bWalkOpen, and the stepping methods then copy out rows. Running off the
 * end clears the flag, after which the stepping methods return false until a new query opens the
 * walk.
 */
#include "Pack/PackTables.h"

#include <cstdio>
#include <string>

#include "Pack/TableSupport.h"

using engine::DbParams;
using engine::DbValue;
using engine::tables::Check;
using namespace engine::tables;

namespace {

// Null counts as empty, so callers can test optional arguments without a separate null check.
bool Empty(const char* text)
{
    return !text || !text[0];
}

// An id too long for the field is cut and still ends with a zero: the 11 bytes of
// stPackResInfo::ID keep ten characters.
void CopyId(char* field, size_t size, const char* id)
{
    std::snprintf(field, size, "%s", id);
}

// Columns are taken by position from SELECT * queries, so the column order of FILETABLE must match
// these numbers; a column inserted in the middle would shift the later fields.
void FillFile(const engine::DbRowSet& rows, stPackFileInfo& info)
{
    READ_TEXT(rows, 0, info.ID);
    READ_TEXT(rows, 1, info.TYPE);
    READ_TEXT(rows, 2, info.PACKNAME);
    info.PACKED = ReadFlag(rows, 3);
    READ_TEXT(rows, 4, info.PATH);
    READ_TEXT(rows, 5, info.EXPLAIN);
}

// Depends on the column order of ANITABLE in the same way; SkipToNext also reads NUMBER as column
// 2, so the two must change together.
void FillAni(const engine::DbRowSet& rows, stPackAniInfo& info)
{
    READ_TEXT(rows, 0, info.ID);
    info.DELAY = ReadNumber(rows, 1);
    info.NUMBER = ReadNumber(rows, 2);
    info.X = ReadNumber(rows, 3);
    info.Y = ReadNumber(rows, 4);
    info.SX = ReadNumber(rows, 5);
    info.SY = ReadNumber(rows, 6);
    info.AUTOSTOP = ReadFlag(rows, 7);
    READ_TEXT(rows, 8, info.IMAGETYPE);
}

// Reads the first row of the id's query; the record's ID is the argument.
template <typename Record, typename Fill>
bool ReadOne(CDataBase* database, char* sql, const char* text, const char* id, Record& info, Fill fill)
{
    // A null id gives false before any query runs. CopyId comes after fill, so the record ends up
    // with the caller's spelling of the id; for RESTABLE, whose fill starts at column 1, it is the
    // step that sets ID.
    return id && ReadFirstRow(database, sql, text, {id}, info, [&](const engine::DbRowSet& row, Record& read) {
               fill(row, read);
               CopyId(read.ID, sizeof read.ID, id);
           });
}

}  // namespace

// --- resources --------------------------------------------------------

CPackResDataBase::CPackResDataBase(const char* fileName) : m_pDataBase(AfxGetDataBase(fileName)) {}

bool CPackResDataBase::GetResInfo(const char* id, stPackResInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [RESTABLE] WHERE [ID] = ?", id, info,
                   [](const engine::DbRowSet& rows, stPackResInfo& read) {
                       READ_TEXT(rows, 1, read.PACKNAME);
                       read.START = ReadNumber(rows, 2);
                       read.END = ReadNumber(rows, 3);
                   });
}

// The row is chosen by id alone and info.ID is not read, so this cannot rename a resource.
bool CPackResDataBase::SetResInfo(const char* id, const stPackResInfo& info)
{
    if (!m_pDataBase)
        return false;
    if (Empty(id) || Empty(info.PACKNAME))
    {
        Notify(Empty(id) ? "ID 不能为空" : "PACKNAME 不能为空", "添加资源");
        return false;
    }
    // An UPDATE that matches no row is no SQL error, so an unknown id is caught here first. Only
    // Missing stops the update; any other result goes on to Command.
    if (Lookup(m_pDataBase, m_szSQL, "SELECT [ID] FROM [RESTABLE] WHERE [ID] = ?", {id}) == Check::Missing)
        return false;
    return Command(m_pDataBase, m_szSQL, "UPDATE [RESTABLE] SET [PACKNAME] = ?, [START] = ?, [END] = ? WHERE [ID] = ?",
                   {info.PACKNAME, info.START, info.END, id});
}

bool CPackResDataBase::AddRes(const stPackResInfo& info)
{
    if (!m_pDataBase)
        return false;
    if (Empty(info.ID) || Empty(info.PACKNAME))
    {
        Notify(Empty(info.ID) ? "ID 不能为空" : "PACKNAME 不能为空", "添加资源");
        return false;
    }
    // A known id has its pack and range replaced instead of being refused, so adding the same
    // resource twice leaves one row with the later values.
    if (Lookup(m_pDataBase, m_szSQL, "SELECT [ID] FROM [RESTABLE] WHERE [ID] = ?", {info.ID}) == Check::Found)
        return SetResInfo(info.ID, info);
    return Command(m_pDataBase, m_szSQL, "INSERT INTO [RESTABLE] ([ID], [PACKNAME], [START], [END]) VALUES (?, ?, ?, ?)",
                   {info.ID, info.PACKNAME, info.START, info.END});
}

bool CPackResDataBase::DelRes(const char* id)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [RESTABLE] WHERE [ID] = ?", {id});
}

bool CPackResDataBase::DelAllRes()
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [RESTABLE]");
}

// --- files to pack ----------------------------------------------------

CPackFileDataBase::CPackFileDataBase(const char* fileName) : m_pDataBase(AfxGetDataBase(fileName)) {}

bool CPackFileDataBase::GetFileInfo(const char* id, stPackFileInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [FILETABLE] WHERE [ID] = ?", id, info, FillFile);
}

bool CPackFileDataBase::Validate(const char* id, const stPackFileInfo& info)
{
    // Reports the first empty field in this order: with both TYPE and PATH empty, only TYPE is
    // named. EXPLAIN is not checked, as it may be empty.
    const char* missing = Empty(id)              ? "ID 不能为空"
                          : Empty(info.TYPE)     ? "TYPE 不能为空"
                          : Empty(info.PACKNAME) ? "PACKNAME 不能为空"
                          : Empty(info.PATH)     ? "PATH 不能为空"
                                                 : nullptr;
    if (missing)
        Notify(missing, "添加打包文件");
    return !missing;
}

bool CPackFileDataBase::SetFileInfo(const char* id, const stPackFileInfo& info)
{
    if (!m_pDataBase || !Validate(id, info))
        return false;
    const char* check = "SELECT [ID] FROM [FILETABLE] WHERE [ID] = ?";
    // Differing ids mean a rename, and the new id must be free: with id "A1" and info.ID "B2", B2
    // is looked up and the A1 row then becomes B2. With equal ids the row must exist already.
    if (std::strcmp(info.ID, id) != 0)
    {
        if (Lookup(m_pDataBase, m_szSQL, check, {info.ID}) == Check::Found)
            return false;  // the new id is taken
    }
    else if (Lookup(m_pDataBase, m_szSQL, check, {id}) == Check::Missing)
        return false;
    // Values are bound in the order of the question marks: info.ID is the key to store, while the
    // last one, id, finds the row by its old key.
    return Command(m_pDataBase, m_szSQL,
                   "UPDATE [FILETABLE] SET [ID] = ?, [TYPE] = ?, [PACKNAME] = ?, [PACKED] = ?, [PATH] = ?, "
                   "[EXPLAIN] = ? WHERE [ID] = ?",
                   {info.ID, info.TYPE, info.PACKNAME, info.PACKED ? 1 : 0, info.PATH, ExplainOrNone(info.EXPLAIN), id});
}

bool CPackFileDataBase::AddFile(const stPackFileInfo& info)
{
    if (!m_pDataBase || !Validate(info.ID, info))
        return false;
    // Unlike AddRes and AddAni, a known id is refused here and its row left alone; changes go
    // through SetFileInfo.
    if (Lookup(m_pDataBase, m_szSQL, "SELECT [ID] FROM [FILETABLE] WHERE [ID] = ?", {info.ID}) == Check::Found)
        return false;
    return Command(m_pDataBase, m_szSQL,
                   "INSERT INTO [FILETABLE] ([ID], [TYPE], [PACKNAME], [PACKED], [PATH], [EXPLAIN]) "
                   "VALUES (?, ?, ?, ?, ?, ?)",
                   {info.ID, info.TYPE, info.PACKNAME, info.PACKED ? 1 : 0, info.PATH, ExplainOrNone(info.EXPLAIN)});
}

bool CPackFileDataBase::DelFile(const char* id)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [FILETABLE] WHERE [ID] = ?", {id});
}

bool CPackFileDataBase::DelAllFile()
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [FILETABLE]");
}

// Writes the flag as 1 or 0, the same values GetSourceNum compares with for its state filter.
bool CPackFileDataBase::EnablePacked(const char* id, bool packed)
{
    return Command(m_pDataBase, m_szSQL, "UPDATE [FILETABLE] SET [PACKED] = ? WHERE [ID] = ?", {packed ? 1 : 0, id});
}

long CPackFileDataBase::GetSourceNum(const char* pack, int state)
{
    // An unknown state returns before the query, so a walk opened earlier stays as it was.
    if (state < -1 || state > 1)
        return 0;
    std::string text = "SELECT * FROM [FILETABLE]";
    DbParams params;
    // The first condition is joined with WHERE and the second with AND. Pack "P" and state 0 give
    // "WHERE [PACKNAME] = ? AND [PACKED] = ?" with the values P and 0; a null pack and state 1
    // give "WHERE [PACKED] = ?" alone. Values must be added in the same order as their question
    // marks.
    const char* joiner = " WHERE ";
    if (pack)
    {
        text += joiner;
        text += "[PACKNAME] = ?";
        params.emplace_back(pack);
        joiner = " AND ";
    }
    if (state != -1)
    {
        text += joiner;
        text += "[PACKED] = ?";
        params.emplace_back(state);
    }
    if (!Query(m_pDataBase, m_szSQL, text.c_str(), params, m_pWalk))
        return 0;
    // A query without rows opens the walk too; GetSourceFirstFile then returns false on the
    // end-of-rows test.
    m_bWalkOpen = true;
    return m_pDataBase->GetRecordCount(m_pWalk);
}

bool CPackFileDataBase::GetSourceFirstFile(stPackFileInfo& info)
{
    // Goes back to the first row, so a walk can be restarted as long as GetSourceNum's result is
    // still open.
    if (!m_bWalkOpen || !m_pWalk || !m_pWalk->MoveFirst() || m_pWalk->IsEOF())
        return false;
    FillFile(*m_pWalk, info);
    return true;
}

bool CPackFileDataBase::GetSourceNextFile(stPackFileInfo& info)
{
    if (!m_bWalkOpen || !m_pWalk)
        return false;
    // Moves before it reads, so the first row comes from GetSourceFirstFile and this gives the
    // ones after it. Passing the last row closes the walk for both methods.
    if (!m_pWalk->MoveNext() || m_pWalk->IsEOF())
    {
        m_bWalkOpen = false;
        return false;
    }
    FillFile(*m_pWalk, info);
    return true;
}

// --- animations -------------------------------------------------------

CPackAniDataBase::CPackAniDataBase(const char* fileName) : m_pDataBase(AfxGetDataBase(fileName)) {}

bool CPackAniDataBase::GetAniInfo(const char* id, stPackAniInfo& info)
{
    return ReadOne(m_pDataBase, m_szSQL, "SELECT * FROM [ANITABLE] WHERE [ID] = ?", id, info, FillAni);
}

bool CPackAniDataBase::SetAniInfo(const char* id, const stPackAniInfo& info)
{
    if (!m_pDataBase)
        return false;
    if (Empty(id))
    {
        Notify("ID 不能为空", "添加动画资源");
        return false;
    }
    if (Lookup(m_pDataBase, m_szSQL, "SELECT [ID] FROM [ANITABLE] WHERE [ID] = ?", {id}) == Check::Missing)
        return false;
    // ID is not in the SET list, so the row keeps its key whatever info.ID holds.
    return Command(m_pDataBase, m_szSQL,
                   "UPDATE [ANITABLE] SET [DELAY] = ?, [NUMBER] = ?, [X] = ?, [Y] = ?, [SX] = ?, [SY] = ?, "
                   "[AUTOSTOP] = ?, [IMAGETYPE] = ? WHERE [ID] = ?",
                   {info.DELAY, info.NUMBER, info.X, info.Y, info.SX, info.SY, info.AUTOSTOP ? 1 : 0,
                    info.IMAGETYPE, id});
}

bool CPackAniDataBase::AddAni(const stPackAniInfo& info)
{
    if (!m_pDataBase)
        return false;
    if (Empty(info.ID))
    {
        Notify("ID 不能为空", "添加动画资源");
        return false;
    }
    // As in AddRes, a known id turns the insert into an update.
    if (Lookup(m_pDataBase, m_szSQL, "SELECT [ID] FROM [ANITABLE] WHERE [ID] = ?", {info.ID}) == Check::Found)
        return SetAniInfo(info.ID, info);
    return Command(m_pDataBase, m_szSQL,
                   "INSERT INTO [ANITABLE] ([ID], [DELAY], [NUMBER], [X], [Y], [SX], [SY], [AUTOSTOP], [IMAGETYPE]) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {info.ID, info.DELAY, info.NUMBER, info.X, info.Y, info.SX, info.SY, info.AUTOSTOP ? 1 : 0,
                    info.IMAGETYPE});
}

bool CPackAniDataBase::DelAni(const char* id)
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [ANITABLE] WHERE [ID] = ?", {id});
}

bool CPackAniDataBase::DelAllAni()
{
    return Command(m_pDataBase, m_szSQL, "DELETE FROM [ANITABLE]");
}

long CPackAniDataBase::GetNumFromID(const char* id)
{
    // A null id selects all rows, as an empty one does. That query has no question mark and so
    // takes an empty value list; its ORDER BY fixes the row sequence in which SkipToNext counts.
    const bool all = Empty(id);
    if (!Query(m_pDataBase, m_szSQL,
               all ? "SELECT * FROM [ANITABLE] ORDER BY [ID]" : "SELECT * FROM [ANITABLE] WHERE [ID] = ?",
               all ? DbParams{} : DbParams{id}, m_pWalk))
        return 0;
    m_bWalkOpen = true;
    return m_pDataBase->GetRecordCount(m_pWalk);
}

// More than a test: finding the end also closes the walk. It dereferences m_pWalk, so callers
// check the pointer first.
bool CPackAniDataBase::AtEnd()
{
    if (!m_pWalk->IsEOF())
        return false;
    m_bWalkOpen = false;
    return true;
}

bool CPackAniDataBase::GetFirstAniFromID(stPackAniInfo& info)
{
    if (!m_bWalkOpen || !m_pWalk || !m_pWalk->MoveFirst() || m_pWalk->IsEOF())
        return false;
    FillAni(*m_pWalk, info);
    return true;
}

bool CPackAniDataBase::GetNextAniFromID(stPackAniInfo& info)
{
    if (!m_bWalkOpen || !m_pWalk)
        return false;
    // When MoveNext fails, AtEnd is not evaluated, so the flag has to be cleared here as well.
    if (!m_pWalk->MoveNext() || AtEnd())
    {
        m_bWalkOpen = false;
        return false;
    }
    FillAni(*m_pWalk, info);
    return true;
}

bool CPackAniDataBase::GetOneAni(stPackAniInfo& info)
{
    // Reads the current row without moving, so repeated calls give the same animation; after
    // SkipToNext it gives the row landed on.
    if (!m_bWalkOpen || !m_pWalk || AtEnd())
        return false;
    FillAni(*m_pWalk, info);
    return true;
}

bool CPackAniDataBase::SkipToNext()
{
    if (!m_bWalkOpen || !m_pWalk || AtEnd())
        return false;
    // NUMBER is read once, before the cursor moves, because each step changes the current row.
    // From row 0 with NUMBER 3 the walk lands on row 3; zero or less stays put and returns true.
    const int32_t steps = ReadNumber(*m_pWalk, 2);
    for (int32_t i = 0; i < steps; ++i)
    {
        if (AtEnd())
            return false;
        // Running out of rows part way closes the walk: with rows 0 to 2 and NUMBER 3, the third
        // step ends here with false.
        if (!m_pWalk->MoveNext() || AtEnd())
        {
            m_bWalkOpen = false;
            return false;
        }
    }
    return true;
}
