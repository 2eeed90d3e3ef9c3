// A single-key B+-tree index file in the FoxPro .IDX layout: 512-byte nodes
// of fixed-length keys with 4-byte pointers, leaves chained both ways. A
// DBF table binds it with SetOrderTo and then moves in key order, seeks by
// key and inserts the keys of new records. Record numbers are stored from
// 1 and returned from 0, as DBF counts; -1 is "none".
#pragma once

#include <cstdio>

#include "Engine/EngineApi.h"
#include "Pack/DbfError.h"
#include "Pack/FileShare.h"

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
    // Inserts the entry into the tree below node: first a descent that
    // only reads, so a damaged tree is refused before anything is written,
    // then the changes from the leaf upwards.
    InsertResult Bp_Inst(long node, unsigned char* entry, unsigned char* spare);

private:
    friend class DBF;
    struct Path;

    enum class Descent { Found, Empty, Failed };
    Descent DescendToFirst(long& record);
    // From the loaded node down to a leaf, taking at each interior node
    // the child that pick (a position from 0) names; records the nodes
    // passed. False, and the walk ends, when a node is refused.
    template <class Pick>
    bool DescendLoaded(Pick&& pick, Path& path);
    // Loads a sibling of the loaded leaf; direction +1 right, -1 left.
    bool MoveToSibling(long offset, int direction);
    void EndWalk();
    bool MeasureFile();
    bool IsNodeOffset(long offset);
    long NodesInFile() const { return m_nFileSize / 512 - 1; }
    long DescentLimit() const;
    bool CanGrow(const Path& path);
    bool SiblingPointsBack(long sibling, long node, bool leaf);
    InsertResult PlaceEntry(long node, int position, unsigned char* entry, unsigned char* spare, bool isRoot);
    int InsertPosition(const unsigned char* key) const;
    bool InsertKeyText(long recordNumber, const char* key);
    bool InsertEntry(long recordNumber, const unsigned char* key);
    void BindTable(DBF* table, int keyField);
    void UnbindTable();
    int KeyField() const { return m_nKeyField; }
    int Capacity() const { return 500 / m_nEntryLen; }
    unsigned char* EntryAt(int position) { return m_Node.Entries + position * m_nEntryLen; }
    long PointerAt(int position) const;
    long CurrentRecord(int position);
    bool IsLeaf() const { return IsLeaf(m_Node); }
    static bool IsLeaf(const IDXNODE& node) { return (node.nAttribute & 0xff) >= 2; }
    bool WriteHeaderLong(long offset, long value);
    bool WriteLong(long offset, long value);

    std::FILE* m_pFile = nullptr;
    char m_szName[engine::kMaxTableFileName + 1] = {};
    long m_nFileSize = 0;  // measured, not the header's claim
    long m_nRoot = 0;
    long m_nFileEnd = 0;
    int m_nKeyLen = 0;
    long m_nNodeCount = 0;
    int m_nEntryLen = 0;
    IDXNODE m_Node = {};
    char m_szKey[32] = {};
    int m_nPos = 0;  // from 1 in the loaded node
    long m_nLoaded = -1;  // offset of the loaded node; -1 after a refused one
    long m_nSiblingSteps = 0;  // leaves passed in one direction, + right, - left
    DBF* m_pDbf = nullptr;
    int m_nKeyField = -1;
    DbfErrorFunc m_pfnError = DbfErrorReport;
};
