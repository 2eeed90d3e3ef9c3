// The pack index tables of a game database: where each resource's bytes
// lie (RESTABLE), the source files to be packed (FILETABLE) and the
// animations (ANITABLE). Column 0, ID, is a text key the caller supplies.
#pragma once

#include <cstdint>
#include <cstring>

#include "Engine/EngineApi.h"
#include "Pack/DataBase.h"

struct stPackResInfo
{
    char ID[11];
    char PACKNAME[257];
    int32_t START;
    int32_t END;
    stPackResInfo() { std::memset(this, 0, sizeof *this); }
};

struct stPackFileInfo
{
    char ID[11];
    char TYPE[4];
    char PACKNAME[13];
    bool PACKED;
    char PATH[129];
    char EXPLAIN[41];
    stPackFileInfo() { std::memset(this, 0, sizeof *this); }
};

struct stPackAniInfo
{
    char ID[12];
    int32_t DELAY;
    int32_t NUMBER;
    int32_t X;
    int32_t Y;
    int32_t SX;
    int32_t SY;
    bool AUTOSTOP;
    char IMAGETYPE[7];
    stPackAniInfo() { std::memset(this, 0, sizeof *this); }
};

class ENGINE_API CPackResDataBase
{
public:
    explicit CPackResDataBase(const char* fileName);
    virtual ~CPackResDataBase() = default;

    bool GetResInfo(const char* id, stPackResInfo& info);
    bool SetResInfo(const char* id, const stPackResInfo& info);
    bool AddRes(const stPackResInfo& info);
    bool DelRes(const char* id);
    bool DelAllRes();

private:
    char m_szSQL[512] = {};
    CDataBase* m_pDataBase;
};

class ENGINE_API CPackFileDataBase
{
public:
    explicit CPackFileDataBase(const char* fileName);
    virtual ~CPackFileDataBase() = default;

    bool GetFileInfo(const char* id, stPackFileInfo& info);
    bool SetFileInfo(const char* id, const stPackFileInfo& info);
    bool AddFile(const stPackFileInfo& info);
    bool DelFile(const char* id);
    bool DelAllFile();
    bool EnablePacked(const char* id, bool packed);
    // state 1 packed, 0 not packed, -1 either; pack null for every pack.
    long GetSourceNum(const char* pack, int state);
    bool GetSourceFirstFile(stPackFileInfo& info);
    bool GetSourceNextFile(stPackFileInfo& info);

private:
    bool Validate(const char* id, const stPackFileInfo& info);

    char m_szSQL[512] = {};
    CDataBase* m_pDataBase;
    RecordsetPtr m_pWalk;
    bool m_bWalkOpen = false;
};

class ENGINE_API CPackAniDataBase
{
public:
    explicit CPackAniDataBase(const char* fileName);
    virtual ~CPackAniDataBase() = default;

    bool GetAniInfo(const char* id, stPackAniInfo& info);
    bool SetAniInfo(const char* id, const stPackAniInfo& info);
    bool AddAni(const stPackAniInfo& info);
    bool DelAni(const char* id);
    bool DelAllAni();
    // The rows of the id, or every animation in id order for an empty id.
    long GetNumFromID(const char* id);
    bool GetFirstAniFromID(stPackAniInfo& info);
    bool GetNextAniFromID(stPackAniInfo& info);
    bool GetOneAni(stPackAniInfo& info);
    // Steps as many rows ahead as the current row's NUMBER.
    bool SkipToNext();

private:
    bool AtEnd();

    char m_szSQL[512] = {};
    CDataBase* m_pDataBase;
    RecordsetPtr m_pWalk;
    bool m_bWalkOpen = false;
};
