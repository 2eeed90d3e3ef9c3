// What the database layer needs of a database engine: a connection that
// runs text commands and queries with bound parameters, and forward row
// sets read by column position. The engine's own driver reaches Access
// files through ADO; a second one keeps the same tables in SQLite files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/EngineApi.h"

namespace engine {

// One parameter of a statement: a 32-bit number or a text.
class DbValue
{
public:
    DbValue(int32_t number) : m_isText(false), m_number(number) {}
    DbValue(const char* text) : m_isText(true), m_number(0), m_text(text ? text : "") {}
    bool IsText() const { return m_isText; }
    int32_t Number() const { return m_number; }
    const std::string& Text() const { return m_text; }

private:
    bool m_isText;
    int32_t m_number;
    std::string m_text;
};

using DbParams = std::vector<DbValue>;

// A forward, read-only row set standing on one row or at its end.
class ENGINE_API DbRowSet
{
public:
    virtual ~DbRowSet() = default;
    virtual bool MoveFirst() = 0;
    virtual bool MoveNext() = 0;
    virtual bool IsEOF() const = 0;
    // Column values of the current row by position; false when there is
    // no such value. Texts are cut to fit size bytes with their zero.
    virtual bool GetInt(int column, int32_t& value) const = 0;
    virtual bool GetText(int column, char* text, size_t size) const = 0;
    bool GetByte(int column, unsigned char& value) const
    {
        int32_t number = 0;
        const bool ok = GetInt(column, number);
        value = static_cast<unsigned char>(number);
        return ok;
    }
};

class DbConnection
{
public:
    virtual ~DbConnection() = default;
    virtual bool Execute(const char* text, const DbParams& params) = 0;
    virtual std::shared_ptr<DbRowSet> Query(const char* text, const DbParams& params) = 0;
};

enum class DbDriver { Ado, Sqlite };

// Opens a database file; null when it cannot. connectionString is what
// the ADO driver hands to its provider.
std::unique_ptr<DbConnection> OpenAdoConnection(const char* connectionString);
std::unique_ptr<DbConnection> OpenSqliteConnection(const char* fileName);

// The driver CDataBase connects through: ADO on Windows by default, SQLite
// where there is no ADO (and in tests).
void SetDatabaseDriver(DbDriver driver);
DbDriver GetDatabaseDriver();

}  // namespace engine
