/*
 * Keeps resources as byte ranges inside pack files and finds them again through database rows.
 * Adding appends the bytes to a pack and then writes a row with the id, pack name, START and END;
 * loading reads the row first and then that range from the pack. Each object owns a list of the
 * packs it has registered, filled on first use, while the three table objects are static and
 * shared between instances.
 */
#include "Pack/Res.h"

#include <cstdio>
#include <cstring>

#include "Engine/ErrorBox.h"
#include "Pack/DataBase.h"
#include "Pack/PackTables.h"
#include "public/GbkText.h"
#include "public/PackPath.h"

#define RES_WHERE __FILE_NAME__, static_cast<long>(__LINE__)

// The constructor creates only the tables still null; the destructor deletes them and nulls the
// pointers, so a later constructor builds them afresh.
CPackFileDataBase* CRes::m_pFileDb = nullptr;
CPackResDataBase* CRes::m_pResDb = nullptr;
CPackResDataBase* CRes::m_pViduDezoDb = nullptr;

namespace {

// hallFolder must bring its own trailing backslash: "D:\Hall\" gives "D:\Hall\data\Pack.mdb".
void HallDatabasePath(const char* hallFolder, char* out, size_t size)
{
    std::snprintf(out, size, "%sdata\\Pack.mdb", hallFolder);
}

}  // namespace

CRes::CRes(const char* databasePath, const char* hallFolder)
{
    std::snprintf(m_szDataBase, sizeof m_szDataBase, "%s", databasePath ? databasePath : "");
    std::snprintf(m_szHallFolder, sizeof m_szHallFolder, "%s", hallFolder ? hallFolder : "");
    char hallDatabase[1024];
    HallDatabasePath(m_szHallFolder, hallDatabase, sizeof hallDatabase);
    AfxInitDataBase(m_szDataBase);
    AfxInitDataBase(hallDatabase);
    if (!m_pFileDb)
        m_pFileDb = new CPackFileDataBase(m_szDataBase);
    if (!m_pResDb)
        m_pResDb = new CPackResDataBase(m_szDataBase);
    if (!m_pViduDezoDb)
        m_pViduDezoDb = new CPackResDataBase(hallDatabase);
}

CRes::~CRes()
{
    engine::FreePacks(m_pOldest, m_pNewest);
    delete m_pFileDb;
    delete m_pResDb;
    delete m_pViduDezoDb;
    m_pFileDb = nullptr;
    m_pResDb = nullptr;
    m_pViduDezoDb = nullptr;
    char hallDatabase[1024];
    // Rebuilt from the same folder as in the constructor, so that the release names the same
    // database as the initialisation did.
    HallDatabasePath(m_szHallFolder, hallDatabase, sizeof hallDatabase);
    AfxReleaseDataBase(m_szDataBase);
    AfxReleaseDataBase(hallDatabase);
}

bool CRes::RegistPack(const char* name, const char* file)
{
    if (!name || !file || engine::FindPack(m_pNewest, name))
        return false;
    char path[1024];
    MakePackPath(file, m_szDataBase, m_szHallFolder, path);
    return engine::RegisterPack(m_pOldest, m_pNewest, name, path);
}

// An unknown name is registered with itself as the file, so callers need not call RegistPack
// first.
pack* CRes::SeekPack(const char* name)
{
    if (pack* found = engine::FindPack(m_pNewest, name))
        return found;
    return RegistPack(name, name) ? engine::FindPack(m_pNewest, name) : nullptr;
}

bool CRes::AddFileToPack(const char* file, const char* id, const char* packName, const char* extra)
{
    return engine::AddWholeFile(file, [&](unsigned char* data, long length) {
        return AddDataToPack(data, length, id, packName, extra);
    });
}

bool CRes::AddDataToPack(unsigned char* text, const char* id, const char* packName, const char* extra)
{
    return AddDataToPack(text, engine::TextLength(text), id, packName, extra);
}

bool CRes::AddDataToPack(unsigned char* data, long length, const char* id, const char* packName, const char*)
{
    stPackResInfo row;
    // Ids and names that the row cannot hold whole would name another one.
    if (!id || !*id || !packName || !*packName || std::strlen(id) >= sizeof row.ID ||
        std::strlen(packName) >= sizeof row.PACKNAME)
        return false;
    pack* target = SeekPack(packName);
    if (!target)
    {
        ErrorBox("Not found Pack!\n %s %ld", RES_WHERE);
        return false;
    }
    long start = 0;
    long end = 0;
    // The append comes before the row because it yields the start and end that the row records.
    if (!engine::AppendToPack(target, data, length, start, end))
        return false;
    std::strcpy(row.ID, id);
    std::strcpy(row.PACKNAME, packName);
    row.START = static_cast<int32_t>(start);
    row.END = static_cast<int32_t>(end);
    return m_pResDb && m_pResDb->AddRes(row);
}

int CRes::LoadData(unsigned char*& buffer, const char* id)
{
    if (!id || !*id)
        return 0;
    stPackResInfo row;
    // The hall's table is asked only when the game's table is absent or does not give the id.
    if (!(m_pResDb && m_pResDb->GetResInfo(id, row)) && !(m_pViduDezoDb && m_pViduDezoDb->GetResInfo(id, row)))
        return 0;
    TrimRight(row.PACKNAME);
    // START 100 with END 40 is refused here, before any pack is looked up; equal values pass.
    if (row.START < 0 || row.END < row.START)
    {
        ErrorBox("Bad resource range of %s!\n %s %ld", id, RES_WHERE);
        return 0;
    }
    pack* source = SeekPack(row.PACKNAME);
    if (!source)
    {
        ErrorBox("Not found Pack!\n %s %ld", RES_WHERE);
        return 0;
    }
    return engine::LoadFromPack(source, row.START, row.END, buffer, id);
}

bool CRes::ImageLoad(unsigned char*& buffer, const char* id)
{
    return LoadData(buffer, id) != 0;
}

// With the database at "C:\Game\a.mdb" the last backslash is at index 7, so 8 characters are kept
// and "x.bmp" gives "C:\Game\x.bmp". out must have room for 1024 bytes.
bool CRes::ID2Path(const char* name, char* out)
{
    const char* last = std::strrchr(m_szDataBase, '\\');
    if (!last || !name || !out)
        return false;
    const int folder = static_cast<int>(last - m_szDataBase) + 1;
    std::snprintf(out, 1024, "%.*s%s", folder, m_szDataBase, name);
    return true;
}
