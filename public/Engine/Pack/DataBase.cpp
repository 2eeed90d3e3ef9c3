/*
 * Connects a database object to one file through the driver chosen at that moment, and runs its
 * commands and queries over that connection. A process-wide list owns the objects that
 * AfxInitDataBase makes and is searched by file name, so callers naming the same file get the same
 * object. Initialise a file before looking it up; a pointer from the lookup is valid only until
 * that database is released. The list and the driver choice are plain shared state without a lock.
 */
#include "Pack/DataBase.h"

#include <cstdio>
#include <cstring>
#include <list>

namespace {

// With its ending zero the longest name fills m_szFileName's 1024 bytes exactly, so a stored name
// is never cut and still compares equal in later lookups.
constexpr size_t kMaxName = 1023;

// Owns its databases; at unload only the nodes go (clients release first).
std::list<CDataBase*>& OpenDatabases()
{
    static std::list<CDataBase*> databases;
    return databases;
}

bool FitsName(const char* name)
{
    return name && std::strlen(name) <= kMaxName;
}

#if defined(_WIN32)
engine::DbDriver g_driver = engine::DbDriver::Ado;
#else
engine::DbDriver g_driver = engine::DbDriver::Sqlite;
#endif

}  // namespace

namespace engine {

// Takes effect at the next ConnectAccess; connections already open keep the driver they were made
// with.
void SetDatabaseDriver(DbDriver driver)
{
    g_driver = driver;
}

DbDriver GetDatabaseDriver()
{
    return g_driver;
}

#if !defined(_WIN32)
std::unique_ptr<DbConnection> OpenAdoConnection(const char*)
{
    return nullptr;  // ADO exists on Windows only
}
#endif

}  // namespace engine

bool CDataBase::ConnectAccess(const char* fileName)
{
    if (!FitsName(fileName) || std::strpbrk(fileName, ";\""))
        return false;
    // The fixed text takes 47 characters, so the longest name needs 47 + 1023 + 1 = 1071 bytes and
    // fits.
    char connection[1100];
    std::snprintf(connection, sizeof connection, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"%s\"", fileName);
    m_pConnection.reset();
    std::unique_ptr<engine::DbConnection> opened = engine::GetDatabaseDriver() == engine::DbDriver::Ado
                                                       ? engine::OpenAdoConnection(connection)
                                                       : engine::OpenSqliteConnection(fileName);
    if (!opened)
        return false;
    m_pConnection = std::move(opened);
    // The name is stored only after a successful open, since this is what makes the object
    // findable by that name.
    std::snprintf(m_szFileName, sizeof m_szFileName, "%s", fileName);
    m_bConnected = true;
    return true;
}

bool CDataBase::ExecuteCommand(const char* text, const engine::DbParams& params)
{
    return m_pConnection && text && m_pConnection->Execute(text, params);
}

bool CDataBase::OpenSource(const char* text, RecordsetPtr& rows)
{
    return OpenSource(text, {}, rows);
}

bool CDataBase::OpenSource(const char* text, const engine::DbParams& params, RecordsetPtr& rows)
{
    if (!m_pConnection || !text)
        return false;
    RecordsetPtr result = m_pConnection->Query(text, params);
    if (!result)
        return false;
    // The caller's rows are replaced only on success; a failed query leaves the previous row set
    // in place.
    rows = std::move(result);
    return true;
}

int32_t CDataBase::GetRecordCount(const RecordsetPtr& rows)
{
    if (!rows || !rows->MoveFirst())
        return 0;
    int32_t count = 0;
    while (!rows->IsEOF())
    {
        ++count;
        // A failed step makes the whole count 0 rather than a partial number. A null row set, or
        // one that cannot move to a first row, counts 0 as well.
        if (!rows->MoveNext())
            return 0;
    }
    return rows->MoveFirst() ? count : 0;
}

CDataBase* AfxGetDataBase(const char* fileName)
{
    if (!FitsName(fileName))
        return nullptr;
    for (CDataBase* database : OpenDatabases())
        if (std::strcmp(database->GetFilename(), fileName) == 0)
            return database;
    return nullptr;
}

bool AfxInitDataBase(const char* fileName)
{
    if (!FitsName(fileName))
        return false;
    if (CDataBase* existing = AfxGetDataBase(fileName))
        return existing->IsConnected() || existing->ConnectAccess(fileName);
    // A failed connection stays in the list, nameless, until a release of all.
    CDataBase* database = new CDataBase;
    OpenDatabases().push_back(database);
    return database->ConnectAccess(fileName);
}

void AfxReleaseDataBase(const char* fileName)
{
    std::list<CDataBase*>& databases = OpenDatabases();
    if (!fileName)
    {
        // The list holds bare pointers, so clearing it alone would free the nodes but leave the
        // objects and their connections alive.
        for (CDataBase* database : databases)
            delete database;
        databases.clear();
        return;
    }
    if (!FitsName(fileName))
        return;
    for (auto it = databases.begin(); it != databases.end(); ++it)
        if (std::strcmp((*it)->GetFilename(), fileName) == 0)
        {
            delete *it;
            databases.erase(it);
            // Only the first match goes. The loop must end here, because erase has invalidated the
            // iterator it would advance.
            return;
        }
}
