#include "Pack/Dbf.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <thread>
#include <type_traits>
#include <vector>

#include "Engine/ErrorBox.h"
#include "Pack/FileShare.h"
#include "Pack/Idx.h"

namespace {

constexpr long long kLockBase = 1LL << 30;  // lock bytes lie beyond any table's data
constexpr unsigned char kDescriptorEnd = 0x0D;
constexpr int kDescriptorSize = 32;

unsigned ReadLe16(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

unsigned long ReadLe32(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned long>(bytes[3]) << 24);
}

// Positions the file at a record; a place beyond what fseek takes (2 GiB
// where long has 32 bits) is refused rather than wrapped onto the header.
bool SeekTable(std::FILE* file, long long offset)
{
    return offset >= 0 && offset <= std::numeric_limits<long>::max() &&
           std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0;
}

// Applies the value type of a Write or Locate overload to a field type.
enum class ValueKind { Text, Number, Logic };

bool Accepts(ValueKind kind, char type)
{
    switch (kind)
    {
    case ValueKind::Text: return type == 'C' || type == 'D';
    case ValueKind::Number: return type == 'N' || type == 'F';
    case ValueKind::Logic: return type == 'L';
    }
    return false;
}

// A zeroed buffer for a field's text and its end (one byte for no field).
std::vector<char> FieldBuffer(const DBFFIELD* field)
{
    return std::vector<char>(field ? field->nLength + 1 : 1, '\0');
}

// Lays out the fields of count descriptors of 32 bytes each; true when
// every field has a length and all fit a record of recordLength bytes
// (fill it exactly, with exact set).
// Read wide, a character field's length is byte 16 + 256 x byte 17, as the
// tools that write fields wider than 255 bytes keep it; read narrow, every
// length is byte 16 alone and byte 17 holds the decimals.
bool LayOutFields(const unsigned char* descriptors, int count, bool wideCharacters, int recordLength, bool exact,
                  DBFFIELD* fields)
{
    int offset = 1;
    for (int i = 0; i < count; ++i)
    {
        const unsigned char* descriptor = descriptors + i * kDescriptorSize;
        DBFFIELD& field = fields[i];
        std::memcpy(field.szName, descriptor, 10);
        field.szName[10] = '\0';
        field.cType = static_cast<char>(descriptor[11]);
        if (wideCharacters && field.cType == 'C')
        {
            field.nLength = descriptor[16] | (descriptor[17] << 8);
            field.nDecimals = 0;
        }
        else
        {
            field.nLength = descriptor[16];
            field.nDecimals = descriptor[17];
        }
        field.nOffset = offset;
        offset += field.nLength;
        if (field.nLength == 0 || offset > recordLength)
            return false;
    }
    return !exact || offset == recordLength;
}

// Whether a character field keeps a byte after its length's low byte, so
// that the wide and narrow readings of the fields differ.
bool ReadingsDiffer(const unsigned char* descriptors, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const unsigned char* descriptor = descriptors + i * kDescriptorSize;
        if (descriptor[11] == 'C' && descriptor[17] != 0)
            return true;
    }
    return false;
}

}  // namespace

void DbfErrorReport(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ErrorBox("%s", text);
}

DBF::DBF(const char* name, int exclusive) : m_bShared(exclusive == 0)
{
    char path[engine::kMaxTableFileName + 1];
    if (!engine::MakeTableFileName(name, ".dbf", path) || !(m_pFile = engine::OpenTableFile(path, exclusive == 0)))
    {
        m_pfnError("Not found file %s.\n %s %ld", path, DBF_WHERE);
        return;
    }

    unsigned char header[32];
    if (std::fread(header, 1, sizeof header, m_pFile) != sizeof header)
    {
        m_pfnError("Damaged table header %s.\n %s %ld", path, DBF_WHERE);
        return;
    }
    m_nRecCount = static_cast<long>(ReadLe32(header + 4) & 0x7fffffff);
    m_nHeaderLen = static_cast<int>(ReadLe16(header + 8));
    m_nRecordLen = static_cast<int>(ReadLe16(header + 10));
    const int descriptors = m_nHeaderLen / 32 - 1;
    if (descriptors < 1 || m_nRecordLen < 2)
    {
        m_pfnError("Damaged table header %s.\n %s %ld", path, DBF_WHERE);
        return;
    }

    // The descriptors are read once; the fields are laid out from these bytes.
    std::vector<unsigned char> descriptorBytes;
    int count = 0;
    for (; count < descriptors; ++count)
    {
        unsigned char descriptor[kDescriptorSize];
        if (std::fread(descriptor, 1, sizeof descriptor, m_pFile) != sizeof descriptor)
            break;
        if (descriptor[0] == kDescriptorEnd)
            break;
        descriptorBytes.insert(descriptorBytes.end(), descriptor, descriptor + sizeof descriptor);
    }
    DBFFIELD* fields = count ? new (std::nothrow) DBFFIELD[count] : nullptr;
    if (count && !fields)
    {
        m_pfnError("No enough memory to create Field struct array!\n %s %ld", DBF_WHERE);
        return;
    }
    // Fields that pass the record's end would read and write the next
    // record. A record longer than its fields is padded: the tail is left
    // as it is, on reading and on writing. Some writers leave a stray byte
    // after a narrow character field's length where others keep the high
    // byte of a wide one: where the two readings differ, one of them must
    // fill the record exactly (the wide one first), as other dBase readers
    // take it; with a tail either could be the table's read wrong.
    const bool differ = count > 0 && ReadingsDiffer(descriptorBytes.data(), count);
    if (count == 0 ||
        (!LayOutFields(descriptorBytes.data(), count, true, m_nRecordLen, differ, fields) &&
         !LayOutFields(descriptorBytes.data(), count, false, m_nRecordLen, true, fields)))
    {
        delete[] fields;
        m_pfnError("Damaged table header %s.\n %s %ld", path, DBF_WHERE);
        return;
    }
    m_pRecord = new (std::nothrow) char[m_nRecordLen];
    if (!m_pRecord)
    {
        delete[] fields;
        m_pfnError("No enough memory to create Field struct array!\n %s %ld", DBF_WHERE);
        return;
    }
    m_pFields = fields;
    m_nFieldCount = count;
}

DBF::~DBF()
{
    if (m_pOrder)
        m_pOrder->UnbindTable();
    delete[] m_pFields;
    delete[] m_pRecord;
    if (m_pFile)
        std::fclose(m_pFile);
}

long DBF::RecCount()
{
    unsigned char count[4];
    if (m_pFile && std::fseek(m_pFile, 4, SEEK_SET) == 0 && std::fread(count, 1, 4, m_pFile) == 4)
        m_nRecCount = static_cast<long>(ReadLe32(count) & 0x7fffffff);
    return m_nRecCount;
}

bool DBF::Eof()
{
    return m_nRecNo >= RecCount();
}

int DBF::FieldNo(const char* name) const
{
    if (!m_pFields || !name)
        return -1;
    for (int i = 0; i < m_nFieldCount; ++i)
        if (std::strcmp(m_pFields[i].szName, name) == 0)
            return i;
    return -1;
}

const DBFFIELD* DBF::Field(int index) const
{
    return m_pFields && index >= 0 && index < m_nFieldCount ? &m_pFields[index] : nullptr;
}

long long DBF::RecordOffset(long record) const
{
    return m_nHeaderLen + static_cast<long long>(record) * m_nRecordLen;
}

bool DBF::ReadField(char* buffer, const char* field, int& index)
{
    if (!m_pFields)
        return false;
    // The cursor may stand on a record that another process appended.
    if (m_nRecCount == 0 || m_nRecNo < 0 || m_nRecNo >= m_nRecCount)
        RecCount();
    if (m_nRecCount == 0 || m_nRecNo < 0 || m_nRecNo >= m_nRecCount)
    {
        m_pfnError("No record!\n %s %ld", DBF_WHERE);
        return false;
    }
    index = FieldNo(field);
    if (index < 0)
    {
        m_pfnError("Not found field %s.\n %s %ld", field ? field : "", DBF_WHERE);
        return false;
    }
    const DBFFIELD& f = m_pFields[index];
    const char* record = LoadRecord(m_nRecNo);
    if (!record)
        return false;
    std::memcpy(buffer, record + f.nOffset, f.nLength);
    buffer[f.nLength] = '\0';
    // The text ends after a line feed, as a text line would.
    if (char* feed = static_cast<char*>(std::memchr(buffer, '\n', f.nLength)))
        feed[1] = '\0';
    return true;
}

const char* DBF::LoadRecord(long record)
{
    if (!m_bShared && m_nCachedRecNo == record)
        return m_pRecord;
    m_nCachedRecNo = -1;
    if (!SeekTable(m_pFile, RecordOffset(record)) ||
        std::fread(m_pRecord, 1, m_nRecordLen, m_pFile) != static_cast<size_t>(m_nRecordLen))
        return nullptr;
    // Shared tables read afresh each time: other processes write them.
    if (!m_bShared)
        m_nCachedRecNo = record;
    return m_pRecord;
}

bool DBF::Read(char* buffer, const char* field)
{
    int index;
    if (ReadField(buffer, field, index))
        return true;
    if (buffer)
        buffer[0] = '\0';
    return false;
}

bool DBF::Read(bool& value, const char* field)
{
    std::vector<char> text = FieldBuffer(Field(FieldNo(field)));
    int index;
    const bool ok = ReadField(text.data(), field, index);
    value = ok && text[0] == 'T';
    return ok;
}

template <typename T>
bool DBF::ReadNumber(T& value, const char* field)
{
    std::vector<char> text = FieldBuffer(Field(FieldNo(field)));
    int index;
    const bool ok = ReadField(text.data(), field, index);
    if constexpr (std::is_floating_point_v<T>)
        value = ok ? static_cast<T>(std::strtod(text.data(), nullptr)) : 0;
    else
        value = ok ? static_cast<T>(std::strtol(text.data(), nullptr, 10)) : 0;  // a byte keeps the low 8 bits
    return ok;
}

bool DBF::Read(unsigned char& value, const char* field) { return ReadNumber(value, field); }
bool DBF::Read(int& value, const char* field) { return ReadNumber(value, field); }
bool DBF::Read(long& value, const char* field) { return ReadNumber(value, field); }
bool DBF::Read(float& value, const char* field) { return ReadNumber(value, field); }
bool DBF::Read(double& value, const char* field) { return ReadNumber(value, field); }

void DBF::DToNF(double value, char* buffer, int fieldIndex) const
{
    const DBFFIELD* field = Field(fieldIndex);
    if (!field)
    {
        buffer[0] = '\0';
        return;
    }
    const int needed = std::snprintf(nullptr, 0, "%*.*lf", field->nLength, field->nDecimals, value);
    std::vector<char> text(std::max(needed, 0) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%*.*lf", field->nLength, field->nDecimals, value);
    if (needed > field->nLength)
        text[field->nLength] = '\0';
    std::strcpy(buffer, text.data());
}

// The text a field stores for a value (pad) or the text a search compares
// (character and date values are only cut). text holds the field length + 1
// bytes.
bool DBF::BuildFieldText(int index, char* text, const char* value, bool pad)
{
    const DBFFIELD& f = m_pFields[index];
    size_t length = std::strlen(value);
    if (length > static_cast<size_t>(f.nLength))
        length = f.nLength;
    std::memcpy(text, value, length);
    if (pad)
    {
        std::memset(text + length, ' ', f.nLength - length);
        length = f.nLength;
    }
    text[length] = '\0';
    return true;
}

// The field a value of this kind goes to, or -1 after reporting why not.
// Write and Locate word a missing field differently.
int DBF::FieldFor(const char* field, int kind, const char* missingFormat)
{
    const int index = FieldNo(field);
    if (index < 0)
    {
        m_pfnError(missingFormat, field ? field : "", DBF_WHERE);
        return -1;
    }
    if (!Accepts(static_cast<ValueKind>(kind), m_pFields[index].cType))
    {
        m_pfnError("Type error,not Number field!/n %s %ld", field, static_cast<long>(__LINE__));
        return -1;
    }
    return index;
}

namespace {

constexpr const char* kWriteMissing = "Not found field %s\n %s %ld";
constexpr const char* kLocateMissing = "Not found field %s.\n %s %ld";

}  // namespace

bool DBF::WriteText(int index, const char* text)
{
    if (m_nRecCount == 0 || m_nRecNo < 0 || m_nRecNo >= m_nRecCount)
        RecCount();
    if (m_nRecCount == 0 || m_nRecNo < 0 || m_nRecNo >= m_nRecCount)
    {
        m_pfnError("No record!\n %s %ld", DBF_WHERE);
        return false;
    }
    const DBFFIELD& f = m_pFields[index];
    if (!SeekTable(m_pFile, RecordOffset(m_nRecNo) + f.nOffset) ||
        std::fwrite(text, 1, f.nLength, m_pFile) != static_cast<size_t>(f.nLength))
    {
        m_nCachedRecNo = -1;
        return false;
    }
    if (m_nCachedRecNo == m_nRecNo)
        std::memcpy(m_pRecord + f.nOffset, text, f.nLength);
    DbfFlush();
    return true;
}

bool DBF::Write(const char* field, const char* text)
{
    const int index = m_pFields ? FieldFor(field, static_cast<int>(ValueKind::Text), kWriteMissing) : -1;
    if (index < 0)
        return false;
    std::vector<char> stored = FieldBuffer(Field(index));
    BuildFieldText(index, stored.data(), text ? text : "", true);
    return WriteText(index, stored.data());
}

bool DBF::Write(const char* field, double value)
{
    const int index = m_pFields ? FieldFor(field, static_cast<int>(ValueKind::Number), kWriteMissing) : -1;
    if (index < 0)
        return false;
    std::vector<char> stored = FieldBuffer(Field(index));
    DToNF(value, stored.data(), index);
    return WriteText(index, stored.data());
}

bool DBF::Write(const char* field, bool value)
{
    const int index = m_pFields ? FieldFor(field, static_cast<int>(ValueKind::Logic), kWriteMissing) : -1;
    if (index < 0)
        return false;
    std::vector<char> stored = FieldBuffer(Field(index));
    BuildFieldText(index, stored.data(), value ? "T" : "F", true);
    return WriteText(index, stored.data());
}

bool DBF::Locate(const char* field, int step, const char* value)
{
    if (!m_pFields || m_nRecCount == 0)
        return false;
    const int index = FieldFor(field, static_cast<int>(ValueKind::Text), kLocateMissing);
    if (index < 0)
        return false;
    std::vector<char> text = FieldBuffer(Field(index));
    BuildFieldText(index, text.data(), value ? value : "", false);
    return LocateText(field, step, index, text.data());
}

bool DBF::Locate(const char* field, int step, double value)
{
    if (!m_pFields || m_nRecCount == 0)
        return false;
    const int index = FieldFor(field, static_cast<int>(ValueKind::Number), kLocateMissing);
    if (index < 0)
        return false;
    std::vector<char> text = FieldBuffer(Field(index));
    DToNF(value, text.data(), index);
    return LocateText(field, step, index, text.data());
}

bool DBF::Locate(const char* field, int step, bool value)
{
    if (!m_pFields || m_nRecCount == 0)
        return false;
    const int index = FieldFor(field, static_cast<int>(ValueKind::Logic), kLocateMissing);
    if (index < 0)
        return false;
    return LocateText(field, step, index, value ? "T" : "F");
}

bool DBF::LocateText(const char*, int step, int index, const char* text)
{
    const DBFFIELD& f = m_pFields[index];
    const size_t searchLength = std::strlen(text);
    const long count = RecCount();
    for (;;)
    {
        if (m_nRecNo >= count)
        {
            GoBottom();
            return false;
        }
        if (m_nRecNo < 0)
        {
            GoTop();
            return false;
        }
        const char* record = LoadRecord(m_nRecNo);
        if (!record)
            return false;
        // The filter skips records whose deletion flag is set.
        const bool skipped = m_bDeleted && record[0] == '*';
        if (!skipped && std::memcmp(record + f.nOffset, text, searchLength) == 0)
            return true;
        if (step == 0)
            return false;  // a step of 0 tests the current record once
        m_nRecNo += step;
    }
}

bool DBF::GoTop()
{
    if (!m_pFields)
        return false;
    if (!m_pOrder)
    {
        m_nRecNo = 0;
        return true;
    }
    const long record = m_pOrder->GoTop();
    if (record < 0)
        return false;
    m_nRecNo = record;
    return true;
}

bool DBF::GoBottom()
{
    if (!m_pFields)
        return false;
    if (!m_pOrder)
    {
        m_nRecNo = RecCount() - 1;
        return true;
    }
    const long record = m_pOrder->GoBottom();
    if (record >= 0)
        m_nRecNo = record;
    return true;
}

bool DBF::Skip(long n)
{
    if (!m_pFields)
        return false;
    if (n == 0)
        return true;
    if (!m_pOrder)
    {
        const long target = m_nRecNo + n;
        if (target < 0 || target >= RecCount())
            return false;
        m_nRecNo = target;
        return true;
    }
    for (long i = 0; i < (n > 0 ? n : -n); ++i)
    {
        const long record = n > 0 ? m_pOrder->Skip() : m_pOrder->RevSkip();
        if (record < 0)
            return false;
        m_nRecNo = record;
    }
    return true;
}

bool DBF::SetOrderTo(IDX* index, const char* field)
{
    if (!index || !m_pFields)
        return false;
    if (m_pOrder && m_pOrder != index)
        m_pOrder->UnbindTable();
    m_pOrder = index;
    index->BindTable(this, -1);
    const int key = FieldNo(field);
    if (key < 0)
    {
        m_pfnError("Not found field %s\n %s %ld", field ? field : "", DBF_WHERE);
        return false;
    }
    index->BindTable(this, key);
    return true;
}

bool DBF::Seek(const char* key)
{
    if (!m_pOrder || !key)
        return false;
    const long record = m_pOrder->Seek(key);
    if (record < 0)
    {
        GoBottom();
        return false;
    }
    m_nRecNo = record;
    return true;
}

bool DBF::IdxInsert()
{
    if (!m_pOrder || !m_pFields)
        return false;
    const DBFFIELD* key = Field(m_pOrder->KeyField());
    if (!key)
        return false;
    std::vector<char> text = FieldBuffer(key);
    if (!Read(text.data(), key->szName))
        return false;
    // A numeric field's text already has the form of its key.
    if (key->cType == 'N' || key->cType == 'F')
        return m_pOrder->InsertKeyText(m_nRecNo + 1, text.data());
    return m_pOrder->Insert(m_nRecNo + 1, text.data());
}

bool DBF::AppendBlank()
{
    if (!m_pFields)
        return false;
    while (!engine::LockFileByte(m_pFile, kLockBase))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    m_nCachedRecNo = -1;
    const long count = RecCount();
    const std::vector<char> blanks(m_nRecordLen, ' ');
    const unsigned long newCount = static_cast<unsigned long>(count) + 1;
    const unsigned char header[4] = {static_cast<unsigned char>(newCount), static_cast<unsigned char>(newCount >> 8),
                                     static_cast<unsigned char>(newCount >> 16),
                                     static_cast<unsigned char>(newCount >> 24)};
    const bool written =
        SeekTable(m_pFile, RecordOffset(count)) &&
        std::fwrite(blanks.data(), 1, blanks.size(), m_pFile) == blanks.size() &&
        std::fseek(m_pFile, 4, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, m_pFile) == sizeof header;
    // Flushed before the lock goes, so the next appender reads our count.
    DbfFlush();
    engine::UnlockFileByte(m_pFile, kLockBase);
    if (!written)
        return false;
    m_nRecNo = count;
    m_nRecCount = count + 1;
    return true;
}

bool DBF::LockRecord()
{
    return m_pFields && engine::LockFileByte(m_pFile, kLockBase + RecordOffset(m_nRecNo));
}

bool DBF::UnLockRecord()
{
    return m_pFields && engine::UnlockFileByte(m_pFile, kLockBase + RecordOffset(m_nRecNo));
}

void DBF::DbfFlush()
{
    if (m_pFile)
        std::fflush(m_pFile);
}
