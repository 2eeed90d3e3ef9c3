// A single-key B+-tree index file in the FoxPro .IDX layout: 512-byte nodes
// of fixed-length keys with 4-byte pointers, leaves chained both ways. A
// DBF table binds it with SetOrderTo and then moves in key order, seeks by
// key and inserts the keys of new records. Record numbers are stored from
// 1 and returned from 0, as DBF counts; -1 is "none".
#pragma once

#include <cstdio>

#include "Engine/EngineApi.h"
#include "Pack/DbfError.h"

class DBF;

struct IDXNODE
{
    short nAttribute;  // 0 interior, 1 root, 2 leaf, 3 root leaf
    short nKeyCount;
    long nLeft;        // sibling offsets, -1 when none
    long nRight;
    unsigned char Entries[500];
};

class ENGINE_API IDX
{
public:
    // Opens name (".idx" is added when it holds no '.'); exclusive zero
    // shares the file with other processes. Positions on the first key.
    IDX(const char* name, int exclusive);
    ~IDX();
    IDX(const IDX&) = delete;
    IDX& operator=(const IDX&) = delete;

    long GoTop();
    long GoBottom();
    long Skip();
    long RevSkip();
    // The first key that begins with key (a prefix search).
    long Seek(const char* key);
    // recordNumber counts from 1; the value's type follows the bound
    // table's key field: text for character, date and logical keys.
    bool Insert(long recordNumber, const char* value);
    bool Insert(long recordNumber, double value);
    // Reads the header again, to see changes by other processes.
    void Flush();

    bool IsOpen() const { return m_pFile != nullptr; }
    int KeyLength() const { return m_nKeyLen; }
    const char* Key() const { return m_szKey; }
    void SetErrorFunc(DbfErrorFunc report) { m_pfnError = report ? report : DbfErrorReport; }

protected:
    bool BlockRead(long offset);
    bool BlockWrite(long offset);
    void BlockWriteRecno(long pointer, unsigned char* entry) const;
    bool BlockSearch(int& position, const unsigned char* key, int length) const;
    void BlockInsert(int position, const unsigned char* entry);

    enum class InsertResult { Done, Split, Failed };
    // depth bounds the descent, so a damaged file cannot loop.
    InsertResult Bp_Inst(long node, unsigned char* entry, unsigned char* spare, long depth = 1);

private:
    friend class DBF;

    enum class Descent { Found, Empty, Failed };
    Descent DescendToFirst(long& record);
    bool InsertKeyText(long recordNumber, const char* key);
    bool InsertEntry(long recordNumber, const unsigned char* key);
    void BindTable(DBF* table, int keyField);
    void UnbindTable();
    int KeyField() const { return m_nKeyField; }
    int Capacity() const { return 500 / m_nEntryLen; }
    unsigned char* EntryAt(int position) { return m_Node.Entries + position * m_nEntryLen; }
    long PointerAt(int position) const;
    long CurrentRecord(int position);
    bool IsLeaf() const { return (m_Node.nAttribute & 0xff) >= 2; }
    bool WriteHeaderLong(long offset, long value);
    bool WriteLong(long offset, long value);

    std::FILE* m_pFile = nullptr;
    long m_nRoot = 0;
    long m_nFileEnd = 0;
    int m_nKeyLen = 0;
    long m_nNodeCount = 0;
    int m_nEntryLen = 0;
    IDXNODE m_Node = {};
    char m_szKey[32] = {};
    int m_nPos = 0;  // from 1 in the loaded node
    DBF* m_pDbf = nullptr;
    int m_nKeyField = -1;
    DbfErrorFunc m_pfnError = DbfErrorReport;
};
