// The engine's resource store: pack files indexed by RESTABLE in the game
// database, with the hall's data\Pack.mdb as the second place to look.
// Pack names starting with '*' lie in the hall folder, the others beside
// the game database.
#pragma once

#include "Engine/EngineApi.h"
#include "Pack/PackFile.h"

class CPackFileDataBase;
class CPackResDataBase;

class ENGINE_API CRes
{
public:
    CRes(const char* databasePath, const char* hallFolder);
    ~CRes();
    CRes(const CRes&) = delete;
    CRes& operator=(const CRes&) = delete;

    bool RegistPack(const char* name, const char* file);
    bool AddFileToPack(const char* file, const char* id, const char* packName, const char* extra);
    bool AddDataToPack(unsigned char* data, long length, const char* id, const char* packName, const char* extra);
    bool AddDataToPack(unsigned char* text, const char* id, const char* packName, const char* extra);
    // Bytes of the resource with a NUL behind them, in a buffer the caller
    // frees with delete[] or hands to the next call; the count includes
    // the NUL, 0 when the resource cannot be loaded.
    int LoadData(unsigned char*& buffer, const char* id);
    bool ImageLoad(unsigned char*& buffer, const char* id);
    // The game database's folder with its backslash, then name.
    bool ID2Path(const char* name, char* out);

    static CPackFileDataBase* m_pFileDb;
    static CPackResDataBase* m_pResDb;
    static CPackResDataBase* m_pViduDezoDb;

private:
    pack* SeekPack(const char* name);

    pack* m_pOldest = nullptr;
    pack* m_pNewest = nullptr;
    char m_szDataBase[256] = {};
    char m_szHallFolder[256] = {};
};
