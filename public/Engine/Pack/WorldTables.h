// The world tables of a game database: maps, the items placed on them,
// events of scenes and persons. Rows are read into fixed-layout records
// by column position; the database numbers every row's ID itself.
#pragma once

#include <cstdint>
#include <cstring>

#include "Engine/EngineApi.h"
#include "Pack/DataBase.h"

// Gives a game typed access to its map, goods, event and person rows through plain records and one
// table class for each kind. A caller fills or receives a record, and the class moves it to or
// from a database that it only points to. The records hold nothing but int32_t and char arrays, so
// their constructors may clear them with memset; a std::string member or a virtual function would
// break that. Lists depend on the order of calls: count before filling an array, first person
// before the next.
struct stMapInfo
{
    int32_t ID;
    char NAME[32];
    char EXPLAIN[100];
    int32_t WIDTH;
    int32_t HEIGHT;
    int32_t UNITSIZE;
    int32_t GOODSNUM;
    char PICINFO[32];
    stMapInfo() { std::memset(this, 0, sizeof *this); }
};

struct stGoodsInfo
{
    int32_t ID;
    int32_t MAPID;
    // The terminator counts towards the size: 31 characters fit here and 99 in EXPLAIN.
    char NAME[32];
    char EXPLAIN[100];
    int32_t WIDTH;
    int32_t HEIGHT;
    int32_t DRAWX;
    int32_t DRAWY;
    int32_t TRUEX;
    int32_t TRUEY;
    char PICINFO[32];
    char SHADOWINFO[32];
    int32_t PICNUM;
    int32_t TYPE;
    int32_t USEALPHA;
    stGoodsInfo() { std::memset(this, 0, sizeof *this); }
};

struct stEventInfo
{
    int32_t ID;
    int32_t SCENEID;
    int32_t EVENTTYPE;
    int32_t FILEPOS;
    char EXPLAIN[100];
    stEventInfo() { std::memset(this, 0, sizeof *this); }
};

struct stPersonInfo
{
    int32_t ID;
    char NAME[32];
    char EXPLAIN[100];
    int32_t WIDTH;
    int32_t HEIGHT;
    int32_t DRAWXOFFSET;
    int32_t DRAWYOFFSET;
    int32_t TYPE;
    int32_t STATE;
    char STANDPIC[32];
    char WALKPIC[32];
    char RUNPIC[32];
    char ATTACKPIC[32];
    int32_t STANDPICNUM;
    int32_t WALKPICNUM;
    int32_t RUNPICNUM;
    int32_t ATTACKPICNUM;
    stPersonInfo() { std::memset(this, 0, sizeof *this); }
};

// Each table object takes the open database of its file name when it is
// built (AfxInitDataBase comes first); without one every operation fails.
class ENGINE_API CMapDataBase
{
public:
    // A constructor returns nothing and no member tells whether the database was found, so a
    // missing one shows only as false from later calls.
    explicit CMapDataBase(const char* fileName);
    virtual ~CMapDataBase() = default;

    bool GetMapInfo(int id, stMapInfo& info);
    bool GetMapInfo(const char* name, stMapInfo& info);
    bool SetMapInfo(int id, const stMapInfo& info);
    bool SetMapInfo(const char* name, const stMapInfo& info);
    bool AddMap(const stMapInfo& info);
    bool DelMap(int id);
    bool DelMap(const char* name);
    bool DelAllMap();

private:
    bool Validate(const stMapInfo& info, const char* caption);
    // The key travels apart from the condition text, so a name containing quotes need not be
    // written into the statement.
    bool Change(const char* condition, const engine::DbValue& key, const stMapInfo& info);

    char m_szSQL[512] = {};
    // Not owned: the defaulted destructor leaves the database open, and it has to outlive this
    // object's use.
    CDataBase* m_pDataBase;
};

class ENGINE_API CGoodsDataBase
{
public:
    explicit CGoodsDataBase(const char* fileName);
    virtual ~CGoodsDataBase() = default;

    bool GetGoodsInfo(int id, stGoodsInfo& info);
    bool SetGoodsInfo(int id, const stGoodsInfo& info);
    bool AddGoods(const stGoodsInfo& info);
    bool DelGoods(int id);
    bool DelGoods(const char* name);
    bool DelAllGoods();
    // Call this before GetGoodsInMap and size the array by the result: for a count of 5, room for
    // 5 records.
    long GetGoodsNumInMap(int mapId);
    // Fills at most the count that GetGoodsNumInMap gave for the map.
    bool GetGoodsInMap(int mapId, stGoodsInfo* goods);
    bool DelGoodsInMap(int mapId);

private:
    CDataBase* m_pDataBase;
    char m_szSQL[512] = {};
    // Belongs with m_nCounted, which says nothing about other maps. An empty map counts 0, hence
    // the -1 for no count.
    int m_nCountedMap = 0;
    long m_nCounted = -1;  // none counted yet
};

class ENGINE_API CEventDataBase
{
public:
    explicit CEventDataBase(const char* fileName);
    virtual ~CEventDataBase() = default;

    bool GetEventInfo(int id, stEventInfo& info);
    bool SetEventInfo(int id, const stEventInfo& info);
    bool AddEvent(const stEventInfo& info);
    bool DelEvent(int id);
    bool DelAllEvent();
    long GetEventNumInScene(long scene);
    // Takes neither a scene nor an array size, so the scene has to come from state kept by an
    // earlier call, and the caller must have made the array large enough.
    bool GetEventInScene(stEventInfo* events);
    bool DelEventInScene(long scene);

private:
    CDataBase* m_pDataBase;
    RecordsetPtr m_pWalk;
    int32_t m_bWalkOpen = 0;
    int32_t m_nWalkCount = 0;
    char m_szSQL[512] = {};
};

class ENGINE_API CPersonDataBase
{
public:
    explicit CPersonDataBase(const char* fileName);
    virtual ~CPersonDataBase() = default;

    bool GetPersonInfo(int id, stPersonInfo& info);
    bool GetPersonInfo(const char* name, stPersonInfo& info);
    bool SetPersonInfo(int id, const stPersonInfo& info);
    bool SetPersonInfo(const char* name, const stPersonInfo& info);
    bool AddPerson(const stPersonInfo& info);
    bool DelPerson(int id);
    bool DelPerson(const char* name);
    bool DelAllPerson();
    long GetAllNum();
    bool GetAllFirstPerson(stPersonInfo& info);
    bool GetAllNextPerson(stPersonInfo& info);

private:
    bool Change(const char* condition, const engine::DbValue& key, const stPersonInfo& info);

    char m_szSQL[512] = {};
    CDataBase* m_pDataBase;
    // One recordset per object means one walk at a time; two loops over the persons need two
    // objects.
    RecordsetPtr m_pWalk;
};
