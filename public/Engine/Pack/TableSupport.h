// What the table classes share: running their statements through the
// database, reading columns into fixed-size record fields, and the
// message boxes of their checks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Pack/DataBase.h"

namespace engine::tables {

// The statement text goes into the object's command buffer (512 bytes).
bool Query(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params, RecordsetPtr& rows);
bool Command(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params = {});

enum class Check { Failed, Missing, Found };
// Runs a look-up query and tells whether it found a row.
Check Lookup(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params);
// The look-up's first row's column 0 as a number (with Found).
Check LookupId(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params, int32_t& id);

// Reads the query's first row into the record through fill(row, record);
// false, with the record as it was, when the query fails or finds nothing.
template <typename Record, typename Fill>
bool ReadFirstRow(CDataBase* database, char* commandBuffer, const char* text, const DbParams& params, Record& info,
                  Fill fill)
{
    RecordsetPtr rows;
    if (!Query(database, commandBuffer, text, params, rows) || database->GetRecordCount(rows) == 0)
        return false;
    Record read = info;
    fill(*rows, read);
    info = read;
    return true;
}

// A text column into a field of size bytes (cut to fit, zero-terminated).
void ReadText(const DbRowSet& rows, int column, char* field, size_t size);
int32_t ReadNumber(const DbRowSet& rows, int column);
bool ReadFlag(const DbRowSet& rows, int column);

// The explanation to store: the record's, or "无" when it is empty.
const char* ExplainOrNone(const char* explain);

// A box without owner window, with one OK button.
void Notify(const char* text, const char* caption);

}  // namespace engine::tables

#define READ_TEXT(rows, column, field) engine::tables::ReadText((rows), (column), (field), sizeof(field))
