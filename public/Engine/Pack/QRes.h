// The resource store over a dBase table: pack files as CRes keeps them,
// indexed by a table of ID, PACKNAME, START and END ordered by an IDX
// index on ID. Pack names are file paths as they stand.
#pragma once

#include "Engine/EngineApi.h"
#include "Pack/PackFile.h"

class DBF;
class IDX;

class ENGINE_API QRES
{
public:
    QRES(const char* tableFile, const char* indexFile);
    ~QRES();
    QRES(const QRES&) = delete;
    QRES& operator=(const QRES&) = delete;

    bool RegistPack(const char* name, const char* path);
    bool AddFileToPack(const char* file, const char* id, const char* packName, const char* extra);
    bool AddDataToPack(unsigned char* data, long length, const char* id, const char* packName, const char* extra);
    bool AddDataToPack(unsigned char* text, const char* id, const char* packName, const char* extra);
    // Bytes of the resource with a NUL behind them, in a buffer the caller
    // frees with delete[] or hands to the next call; the count includes
    // the NUL, 0 when the resource cannot be loaded.
    int LoadData(unsigned char*& buffer, const char* id);
    bool ImageLoad(unsigned char*& buffer, const char* id);

private:
    pack* SeekPack(const char* name);
    // The id as the index holds it: padded with blanks to the key length.
    bool KeyOf(const char* id, char* key) const;

    pack* m_pOldest = nullptr;
    pack* m_pNewest = nullptr;
    DBF* m_pDbf = nullptr;
    IDX* m_pIdx = nullptr;
};
