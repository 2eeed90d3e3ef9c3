/*
 * Runs the statements of the table classes and turns the results into plain values. A statement is
 * first copied into the caller's command buffer and run from there; the look-ups build on Query
 * and sort its outcome into Failed, Missing or Found. The readers give an empty string, 0 or false
 * for a column they cannot read.
 */
#include "Pack/TableSupport.h"

#include <cstdio>
#include <cstring>

#include "Engine/UserMessage.h"

namespace engine::tables {

namespace {

constexpr size_t kCommandSize = 512;

// The buffer must have 512 bytes. A longer text is cut to 511 characters, and the cut text is what
// would run.
void Remember(char* commandBuffer, const char* text)
{
    std::snprintf(commandBuffer, kCommandSize, "%s", text);
}

}  // namespace

bool Query(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params, RecordsetPtr& rows)
{
    Remember(commandBuffer, text);
    return database && database->OpenSource(commandBuffer, params, rows);
}

bool Command(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params)
{
    Remember(commandBuffer, text);
    return database && database->ExecuteCommand(commandBuffer, params);
}

Check LookupId(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params, int32_t& id)
{
    RecordsetPtr rows;
    if (!Query(database, commandBuffer, text, params, rows))
        return Check::Failed;
    if (database->GetRecordCount(rows) == 0)
        return Check::Missing;
    // id is written only here, so the caller's value survives Failed and Missing.
    id = ReadNumber(*rows, 0);
    return Check::Found;
}

Check Lookup(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params)
{
    int32_t ignored;
    return LookupId(database, commandBuffer, text, params, ignored);
}

void ReadText(const DbRowSet& rows, int column, char* field, size_t size)
{
    if (!rows.GetText(column, field, size))
        field[0] = '\0';
}

int32_t ReadNumber(const DbRowSet& rows, int column)
{
    int32_t value = 0;
    rows.GetInt(column, value);  // an empty value reads as 0
    return value;
}

bool ReadFlag(const DbRowSet& rows, int column)
{
    unsigned char value = 0;
    rows.GetByte(column, value);
    return value != 0;
}

const char* ExplainOrNone(const char* explain)
{
    return explain[0] ? explain : "无";
}

void Notify(const char* text, const char* caption)
{
    ShowMessageBox(nullptr, text, caption, kBoxOk);
}

}  // namespace engine::tables
