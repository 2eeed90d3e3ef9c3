// One dBase III table file, read and written in place: a record cursor that
// follows either record order or a bound IDX index, typed field access,
// linear search, appending, and byte-range locks for tables that several
// processes share.
#pragma once

#include <cstdio>

#include "Engine/EngineApi.h"
#include "Pack/DbfError.h"

class IDX;

struct DBFFIELD
{
    char szName[11];
    char cType;
    int nLength;
    int nDecimals;
    int nOffset;  // in the record; the deletion flag is byte 0
};

class ENGINE_API DBF
{
public:
    // Opens name (".dbf" is added when it holds no '.'); exclusive zero
    // shares the file with other processes.
    DBF(const char* name, int exclusive);
    ~DBF();
    DBF(const DBF&) = delete;
    DBF& operator=(const DBF&) = delete;

    long RecNo() const { return m_nRecNo; }
    bool Bof() const { return m_nRecNo < 0; }
    bool Eof();
    // Read again from the header: other processes may have appended.
    long RecCount();

    // The deleted-record filter of Locate.
    void DeleteOn() { m_bDeleted = true; }
    void DeleteOff() { m_bDeleted = false; }

    int FieldNo(const char* name) const;
    int FieldCount() const { return m_nFieldCount; }
    const DBFFIELD* Field(int index) const;

    // The raw field text of the current record; buffer holds the field
    // length + 1 bytes.
    bool Read(char* buffer, const char* field);
    bool Read(bool& value, const char* field);
    bool Read(unsigned char& value, const char* field);
    bool Read(int& value, const char* field);
    bool Read(long& value, const char* field);
    bool Read(float& value, const char* field);
    bool Read(double& value, const char* field);

    // Text for character and date fields, a number for numeric ones, a
    // bool for logical ones.
    bool Write(const char* field, const char* text);
    bool Write(const char* field, double value);
    bool Write(const char* field, bool value);

    // value right-aligned in the field's width with its decimals.
    void DToNF(double value, char* buffer, int fieldIndex) const;

    // Searches in record order from the current record, step records at a
    // time, for a field whose text begins with the value.
    bool Locate(const char* field, int step, const char* value);
    bool Locate(const char* field, int step, double value);
    bool Locate(const char* field, int step, bool value);

    bool GoTop();
    bool GoBottom();
    bool Skip(long n = 1);

    // Binds the index, keyed on field, for GoTop, GoBottom, Skip and Seek.
    bool SetOrderTo(IDX* index, const char* field);
    bool Seek(const char* key);
    // Adds the current record's key to the bound index.
    bool IdxInsert();

    bool AppendBlank();
    bool LockRecord();
    bool UnLockRecord();

    void SetErrorFunc(DbfErrorFunc report) { m_pfnError = report ? report : DbfErrorReport; }
    bool IsOpen() const { return m_pFields != nullptr; }

protected:
    void DbfFlush();

private:
    friend class IDX;

    bool ReadField(char* buffer, const char* field, int& index);
    bool BuildFieldText(int index, char* text, const char* value, bool pad);
    bool WriteText(int index, const char* text);
    bool LocateText(const char* field, int step, int index, const char* text);
    int FieldFor(const char* field, int kind, const char* missingFormat);
    template <typename T>
    bool ReadNumber(T& value, const char* field);
    long long RecordOffset(long record) const;
    // The bytes of a record; an exclusive table keeps the last one read.
    const char* LoadRecord(long record);
    void UnbindIndex() { m_pOrder = nullptr; }

    long m_nRecNo = 0;
    bool m_bDeleted = false;
    std::FILE* m_pFile = nullptr;
    long m_nRecCount = 0;
    int m_nHeaderLen = 0;
    int m_nRecordLen = 0;
    int m_nFieldCount = 0;
    IDX* m_pOrder = nullptr;
    DBFFIELD* m_pFields = nullptr;
    DbfErrorFunc m_pfnError = DbfErrorReport;
    bool m_bShared = false;
    char* m_pRecord = nullptr;
    long m_nCachedRecNo = -1;
};
