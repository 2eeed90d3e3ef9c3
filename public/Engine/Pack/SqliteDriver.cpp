// The SQLite driver. Texts are stored as the code page 936 bytes the engine
// uses; the tables declare their text columns NOCASE, as Access compares.
#include <sqlite3.h>

#include <cstring>

#include "Pack/DbDriver.h"
#include "Pack/FileShare.h"

namespace engine {

namespace {

using Handle = std::shared_ptr<sqlite3>;

// Returns a statement with its parameters bound and not yet stepped, which the caller must
// finalize, or null with nothing left to free.
sqlite3_stmt* Prepare(sqlite3* db, const char* text, const DbParams& params)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize(statement);
        return nullptr;
    }
    // SQLite reads an unbound marker as NULL, so a text with two markers and one parameter is
    // refused instead of run.
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(params.size()))
    {
        sqlite3_finalize(statement);
        return nullptr;
    }
    for (size_t i = 0; i < params.size(); ++i)
    {
        const int slot = static_cast<int>(i) + 1;
        // Slots count from 1, not 0. SQLITE_TRANSIENT makes SQLite copy the text, as a row set may
        // go on stepping after the caller's params are gone.
        const int bound = params[i].IsText()
                              ? sqlite3_bind_text(statement, slot, params[i].Text().data(),
                                                  static_cast<int>(params[i].Text().size()), SQLITE_TRANSIENT)
                              : sqlite3_bind_int(statement, slot, params[i].Number());
        if (bound != SQLITE_OK)
        {
            sqlite3_finalize(statement);
            return nullptr;
        }
    }
    return statement;
}

// Owns the statement and stands on the first row, or at the end, as soon as it is constructed.
class SqliteRowSet : public DbRowSet
{
public:
    SqliteRowSet(Handle db, sqlite3_stmt* statement) : m_db(std::move(db)), m_statement(statement) { Step(); }
    ~SqliteRowSet() override { sqlite3_finalize(m_statement); }

    bool MoveFirst() override
    {
        // A reset keeps the bindings and runs the query again, so the rows may differ from the
        // first pass if the table has changed since.
        sqlite3_reset(m_statement);
        return Step();
    }
    // The end test comes first because stepping a finished statement can start it over from the
    // first row.
    bool MoveNext() override { return !m_eof && Step(); }
    bool IsEOF() const override { return m_eof; }
    bool Failed() const { return m_failed; }

    bool GetInt(int column, int32_t& value) const override
    {
        value = 0;
        if (!HasColumn(column) || sqlite3_column_type(m_statement, column) == SQLITE_NULL)
            return false;
        value = sqlite3_column_int(m_statement, column);
        return true;
    }

    bool GetText(int column, char* text, size_t size) const override
    {
        if (size == 0)
            return false;
        text[0] = '\0';
        if (!HasColumn(column))
            return false;
        const unsigned char* value = sqlite3_column_text(m_statement, column);
        // A NULL column counts as read, with empty text; a null pointer for another type is a
        // failure.
        if (!value)
            return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
        // Asked after sqlite3_column_text, so the count is that of the text form. A 10-byte value
        // in a field of 8 keeps 7 bytes and the NUL.
        size_t length = static_cast<size_t>(sqlite3_column_bytes(m_statement, column));
        if (length >= size)
            length = size - 1;
        std::memcpy(text, value, length);
        text[length] = '\0';
        return true;
    }

private:
    // Reaching the end is a success, so a true result does not promise a row; callers must test
    // IsEOF. An error sets both m_eof and m_failed.
    bool Step()
    {
        const int result = sqlite3_step(m_statement);
        m_eof = result != SQLITE_ROW;
        m_failed = result != SQLITE_ROW && result != SQLITE_DONE;
        return !m_failed;
    }
    bool HasColumn(int column) const
    {
        return !m_eof && column >= 0 && column < sqlite3_column_count(m_statement);
    }

    Handle m_db;  // the connection outlives its row sets
    sqlite3_stmt* m_statement;
    bool m_eof = true;
    bool m_failed = false;
};

class SqliteConnection : public DbConnection
{
public:
    explicit SqliteConnection(Handle db) : m_db(std::move(db)) {}

    bool Execute(const char* text, const DbParams& params) override
    {
        sqlite3_stmt* statement = Prepare(m_db.get(), text, params);
        if (!statement)
            return false;
        int result;
        // Rows the statement yields are dropped; only stepping through to SQLITE_DONE counts as
        // success.
        while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        {
        }
        sqlite3_finalize(statement);
        return result == SQLITE_DONE;
    }

    std::shared_ptr<DbRowSet> Query(const char* text, const DbParams& params) override
    {
        sqlite3_stmt* statement = Prepare(m_db.get(), text, params);
        if (!statement)
            return nullptr;
        auto rows = std::make_shared<SqliteRowSet>(m_db, statement);
        // An empty result is a row set already at its end; null means that the statement could not
        // be prepared or its first step failed.
        return rows->Failed() ? nullptr : rows;
    }

private:
    Handle m_db;
};

}  // namespace

std::unique_ptr<DbConnection> OpenSqliteConnection(const char* fileName)
{
    // An existing file only, as the Access driver opens one.
    const std::string name = ToUtf8FileName(fileName);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    {
        // SQLite can hand back a handle even when opening fails, and it has to be closed too.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A file that is not a database fails here rather than at the first query.
    if (sqlite3_exec(db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
    {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return std::make_unique<SqliteConnection>(Handle(db, sqlite3_close_v2));
}

}  // namespace engine
