// One connection to one game database file, and the engine-wide list of
// open databases that table objects share by file name.
#pragma once

#include <cstdint>
#include <memory>

#include "Engine/EngineApi.h"
#include "Pack/DbDriver.h"

// A query's row set, shared by reference.
using RecordsetPtr = std::shared_ptr<engine::DbRowSet>;

class ENGINE_API CDataBase
{
public:
    CDataBase() = default;
    virtual ~CDataBase() = default;
    CDataBase(const CDataBase&) = default;
    CDataBase& operator=(const CDataBase&) = default;

    // Opens the file: "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=..."
    // through ADO, or the same file through the SQLite driver. A name that
    // holds ';' or '"' would change the connection string and is refused.
    bool ConnectAccess(const char* fileName);
    bool ExecuteCommand(const char* text, const engine::DbParams& params = {});
    bool OpenSource(const char* text, RecordsetPtr& rows);
    bool OpenSource(const char* text, const engine::DbParams& params, RecordsetPtr& rows);
    // Counts the rows by walking them, then stands on the first row again.
    int32_t GetRecordCount(const RecordsetPtr& rows);
    bool IsConnected() const { return m_bConnected; }
    const char* GetFilename() const { return m_szFileName; }

private:
    std::shared_ptr<engine::DbConnection> m_pConnection;
    bool m_bConnected = false;
    char m_szFileName[1024] = {};
};

// Exported under their plain names, as game clients look them up.
extern "C" {
// The database of the file, opening it on first use; true when it is open.
ENGINE_API bool AfxInitDataBase(const char* fileName);
// The open database of exactly this file name, or null.
ENGINE_API CDataBase* AfxGetDataBase(const char* fileName);
// Closes the database of the file name, or every database for null.
ENGINE_API void AfxReleaseDataBase(const char* fileName);
}
