#include "Pack/Idx.h"

#include <cstdint>
#include <cstring>

#include "Pack/Dbf.h"
#include "Pack/FileShare.h"

namespace {

constexpr long kNodeSize = 512;
constexpr int kMaxKeyLength = 31;      // what m_szKey holds

long ReadLe32(const unsigned char* bytes)
{
    return static_cast<long>(static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                                  (static_cast<uint32_t>(bytes[3]) << 24)));
}

void WriteLe32(unsigned char* bytes, long value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    bytes[0] = static_cast<unsigned char>(v);
    bytes[1] = static_cast<unsigned char>(v >> 8);
    bytes[2] = static_cast<unsigned char>(v >> 16);
    bytes[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

IDX::IDX(const char* name, int exclusive)
{
    char path[engine::kMaxTableFileName + 1];
    if (!engine::MakeTableFileName(name, ".idx", path) || !(m_pFile = engine::OpenTableFile(path, exclusive == 0)))
    {
        m_pfnError("Not found file %s!\n %s %ld", path, DBF_WHERE);
        return;
    }
    unsigned char header[13];
    const bool read = std::fread(header, 1, sizeof header, m_pFile) == sizeof header;
    const int keyLength = read ? static_cast<signed char>(header[12]) : 0;
    // Keys longer than the key buffer would overrun it.
    if (keyLength < 1 || keyLength > kMaxKeyLength)
    {
        m_pfnError("Bad key length in %s!\n %s %ld", path, DBF_WHERE);
        std::fclose(m_pFile);
        m_pFile = nullptr;
        return;
    }
    m_nRoot = ReadLe32(header);
    m_nFileEnd = ReadLe32(header + 8);
    m_nKeyLen = keyLength;
    m_nEntryLen = keyLength + 4;
    m_nNodeCount = m_nFileEnd / kNodeSize - 1;
    long record;
    if (DescendToFirst(record) == Descent::Failed)
        m_pfnError("Go top error during IDX opening!\n%s %ld", DBF_WHERE);
}

IDX::~IDX()
{
    if (m_pDbf)
        m_pDbf->UnbindIndex();
    if (m_pFile)
        std::fclose(m_pFile);
}

void IDX::BindTable(DBF* table, int keyField)
{
    if (m_pDbf && m_pDbf != table)
        m_pDbf->UnbindIndex();
    m_pDbf = table;
    m_nKeyField = keyField;
}

void IDX::UnbindTable()
{
    m_pDbf = nullptr;
    m_nKeyField = -1;
}

void IDX::Flush()
{
    unsigned char header[12];
    if (!m_pFile || std::fseek(m_pFile, 0, SEEK_SET) != 0 || std::fread(header, 1, sizeof header, m_pFile) != 12)
        return;
    m_nRoot = ReadLe32(header);
    m_nFileEnd = ReadLe32(header + 8);
    m_nNodeCount = m_nFileEnd / kNodeSize - 1;
}

bool IDX::BlockRead(long offset)
{
    if (std::fseek(m_pFile, offset, SEEK_SET) != 0)
    {
        m_pfnError("fseek error!\n%s %ld", DBF_WHERE);
        return false;
    }
    unsigned char node[kNodeSize];
    if (std::fread(node, 1, sizeof node, m_pFile) != sizeof node)
        return false;
    m_Node.nAttribute = static_cast<short>(node[0] | (node[1] << 8));
    m_Node.nKeyCount = static_cast<short>(node[2] | (node[3] << 8));
    m_Node.nLeft = ReadLe32(node + 4);
    m_Node.nRight = ReadLe32(node + 8);
    std::memcpy(m_Node.Entries, node + 12, sizeof m_Node.Entries);
    // A damaged count would lead the entry walks out of the node.
    return m_Node.nKeyCount >= 0 && m_Node.nKeyCount <= Capacity();
}

bool IDX::BlockWrite(long offset)
{
    if (std::fseek(m_pFile, offset, SEEK_SET) != 0)
    {
        m_pfnError("fseek error!\n%s %ld", DBF_WHERE);
        return false;
    }
    unsigned char node[kNodeSize];
    node[0] = static_cast<unsigned char>(m_Node.nAttribute);
    node[1] = static_cast<unsigned char>(m_Node.nAttribute >> 8);
    node[2] = static_cast<unsigned char>(m_Node.nKeyCount);
    node[3] = static_cast<unsigned char>(m_Node.nKeyCount >> 8);
    WriteLe32(node + 4, m_Node.nLeft);
    WriteLe32(node + 8, m_Node.nRight);
    std::memcpy(node + 12, m_Node.Entries, sizeof m_Node.Entries);
    return std::fwrite(node, 1, sizeof node, m_pFile) == sizeof node && std::fflush(m_pFile) == 0;
}

bool IDX::WriteLong(long offset, long value)
{
    unsigned char bytes[4];
    WriteLe32(bytes, value);
    if (std::fseek(m_pFile, offset, SEEK_SET) != 0)
    {
        m_pfnError("fseek error!\n%s %ld", DBF_WHERE);
        return false;
    }
    return std::fwrite(bytes, 1, 4, m_pFile) == 4 && std::fflush(m_pFile) == 0;
}

bool IDX::WriteHeaderLong(long offset, long value)
{
    return WriteLong(offset, value);
}

void IDX::BlockWriteRecno(long pointer, unsigned char* entry) const
{
    unsigned char* p = entry + m_nKeyLen;
    const uint32_t v = static_cast<uint32_t>(pointer);
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

long IDX::PointerAt(int position) const
{
    const unsigned char* p = m_Node.Entries + position * m_nEntryLen + m_nKeyLen;
    return static_cast<long>(static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) |
                                                  (p[2] << 8) | p[3]));
}

// Position (from 0) of the first entry whose first length bytes are not
// below key. When every key is below: the end and true when the node has
// room, the last entry and false when it is full.
bool IDX::BlockSearch(int& position, const unsigned char* key, int length) const
{
    for (position = 0; position < m_Node.nKeyCount; ++position)
        if (std::memcmp(m_Node.Entries + position * m_nEntryLen, key, length) >= 0)
            return true;
    if (m_Node.nKeyCount < Capacity())
        return true;
    position = m_Node.nKeyCount - 1;
    return false;
}

void IDX::BlockInsert(int position, const unsigned char* entry)
{
    unsigned char* at = EntryAt(position);
    std::memmove(at + m_nEntryLen, at, (m_Node.nKeyCount - position) * m_nEntryLen);
    std::memcpy(at, entry, m_nEntryLen);
    ++m_Node.nKeyCount;
}

// The record at a position (from 1) of the loaded leaf, from 0, and the
// current key with it.
long IDX::CurrentRecord(int position)
{
    m_nPos = position;
    std::memcpy(m_szKey, EntryAt(position - 1), m_nKeyLen);
    m_szKey[m_nKeyLen] = '\0';
    const long record = PointerAt(position - 1);
    return record > 0 ? record - 1 : 0;
}

IDX::Descent IDX::DescendToFirst(long& record)
{
    record = -1;
    if (!m_pFile || !BlockRead(m_nRoot))
        return Descent::Failed;
    for (long depth = 1; !IsLeaf(); ++depth)
    {
        if (m_Node.nKeyCount < 1 || depth > m_nNodeCount || !BlockRead(PointerAt(0)))
            return Descent::Failed;
    }
    if (m_Node.nKeyCount < 1)
    {
        m_nPos = 0;
        m_szKey[0] = '\0';
        return Descent::Empty;  // an empty index has no first record
    }
    record = CurrentRecord(1);
    return Descent::Found;
}

long IDX::GoTop()
{
    long record;
    DescendToFirst(record);
    return record;
}

long IDX::GoBottom()
{
    if (!m_pFile)
        return -1;
    for (long depth = 1; !IsLeaf(); ++depth)
        if (m_Node.nKeyCount < 1 || depth > m_nNodeCount || !BlockRead(PointerAt(m_Node.nKeyCount - 1)))
            return -1;
    for (long steps = 0; m_Node.nRight != -1 && steps <= m_nNodeCount; ++steps)
        if (!BlockRead(m_Node.nRight))
            return -1;
    if (m_Node.nKeyCount < 1)
        return -1;
    return CurrentRecord(m_Node.nKeyCount);
}

long IDX::Skip()
{
    if (!m_pFile || m_nPos < 1)
        return -1;
    if (m_nPos < m_Node.nKeyCount)
        return CurrentRecord(m_nPos + 1);
    if (m_Node.nRight == -1)
        return -1;
    const long here = m_Node.nRight;
    IDXNODE current = m_Node;
    if (!BlockRead(here) || m_Node.nKeyCount < 1)
    {
        m_Node = current;
        return -1;
    }
    return CurrentRecord(1);
}

long IDX::RevSkip()
{
    if (!m_pFile || m_nPos < 1)
        return -1;
    if (m_nPos > 1)
        return CurrentRecord(m_nPos - 1);
    if (m_Node.nLeft == -1)
        return -1;
    IDXNODE current = m_Node;
    if (!BlockRead(m_Node.nLeft) || m_Node.nKeyCount < 1)
    {
        m_Node = current;
        return -1;
    }
    return CurrentRecord(m_Node.nKeyCount);
}

long IDX::Seek(const char* key)
{
    if (!m_pFile || !key)
        return -1;
    int length = static_cast<int>(std::strlen(key));
    if (length > m_nKeyLen)
    {
        // Beyond the key length only blanks can match.
        for (int i = m_nKeyLen; i < length; ++i)
            if (key[i] != ' ')
                return -1;
        length = m_nKeyLen;
    }
    const unsigned char* search = reinterpret_cast<const unsigned char*>(key);
    Flush();
    if (!BlockRead(m_nRoot))
        return -1;
    for (long depth = 1;; ++depth)
    {
        int position = 0;
        while (position < m_Node.nKeyCount && std::memcmp(EntryAt(position), search, length) < 0)
            ++position;
        const bool none = position == m_Node.nKeyCount;
        if (IsLeaf())
        {
            if (none || std::memcmp(EntryAt(position), search, length) != 0)
                return -1;
            return CurrentRecord(position + 1);
        }
        if (m_Node.nKeyCount < 1 || depth + 1 > m_nNodeCount)
            return -1;
        if (!BlockRead(PointerAt(none ? m_Node.nKeyCount - 1 : position)))
            return -1;
    }
}

bool IDX::Insert(long recordNumber, const char* value)
{
    if (!m_pFile || !m_pDbf || !value)
        return false;
    const DBFFIELD* field = m_pDbf->Field(m_nKeyField);
    if (!field)
        return false;
    char key[kMaxKeyLength + 1];
    switch (field->cType)
    {
    case 'C':
        break;
    case 'D':
        if (std::strlen(value) != 8)
        {
            m_pfnError("Data field value error :%s!/n %s %ld", value, DBF_WHERE);
            return false;
        }
        break;
    case 'L':
        if (std::strlen(value) != 1)
        {
            m_pfnError("Logic field value error:%s!/n %s %ld", value, DBF_WHERE);
            return false;
        }
        if (*value == 'T' || *value == 't')
            value = "T";
        else if (*value == 'F' || *value == 'f')
            value = "F";
        else
        {
            m_pfnError("Logic field value error!/n %s %ld", DBF_WHERE);
            return false;
        }
        break;
    default:
        return false;
    }
    std::snprintf(key, sizeof key, "%-*.*s", m_nKeyLen, m_nKeyLen, value);
    return InsertEntry(recordNumber, reinterpret_cast<const unsigned char*>(key));
}

bool IDX::Insert(long recordNumber, double value)
{
    if (!m_pFile || !m_pDbf)
        return false;
    const DBFFIELD* field = m_pDbf->Field(m_nKeyField);
    if (!field || (field->cType != 'N' && field->cType != 'F') || field->nLength > m_nKeyLen)
        return false;
    char text[256];
    m_pDbf->DToNF(value, text, m_nKeyField);
    return InsertKeyText(recordNumber, text);
}

bool IDX::InsertKeyText(long recordNumber, const char* text)
{
    char key[kMaxKeyLength + 1];
    std::snprintf(key, sizeof key, "%-*.*s", m_nKeyLen, m_nKeyLen, text);
    return InsertEntry(recordNumber, reinterpret_cast<const unsigned char*>(key));
}

bool IDX::InsertEntry(long recordNumber, const unsigned char* key)
{
    unsigned char entry[kMaxKeyLength + 4];
    unsigned char spare[kMaxKeyLength + 4];
    std::memcpy(entry, key, m_nKeyLen);
    BlockWriteRecno(recordNumber, entry);
    Flush();  // another process may have grown the tree
    return Bp_Inst(m_nRoot, entry, spare) != InsertResult::Failed;
}

IDX::InsertResult IDX::Bp_Inst(long node, unsigned char* entry, unsigned char* spare, long depth)
{
    if (depth > m_nNodeCount || !BlockRead(node))
        return InsertResult::Failed;
    int position;
    BlockSearch(position, entry, m_nKeyLen);
    const bool beyondAll = position >= m_Node.nKeyCount ||
                           std::memcmp(EntryAt(position), entry, m_nKeyLen) < 0;

    if (!IsLeaf())
    {
        if (m_Node.nKeyCount < 1)
            return InsertResult::Failed;
        int child = position;
        if (beyondAll)
        {
            // The last child takes the key, so its largest key rises.
            child = m_Node.nKeyCount - 1;
            std::memcpy(EntryAt(child), entry, m_nKeyLen);
            if (!BlockWrite(node))
                return InsertResult::Failed;
        }
        const InsertResult result = Bp_Inst(PointerAt(child), entry, spare, depth + 1);
        if (result != InsertResult::Split)
            return result;
        if (!BlockRead(node))
            return InsertResult::Failed;
        // The split child keeps its offset with the left half's largest
        // key; its new right sibling comes right after it.
        std::memcpy(EntryAt(child), spare, m_nKeyLen);
        position = child + 1;
    }
    else if (beyondAll)
        position = m_Node.nKeyCount;

    if (m_Node.nKeyCount < Capacity())
    {
        BlockInsert(position, entry);
        return BlockWrite(node) ? InsertResult::Done : InsertResult::Failed;
    }

    // Split: the last half moves to a new node at the end of the file.
    const IDXNODE old = m_Node;
    const int count = old.nKeyCount;
    const int half = count / 2;
    const int keep = count - half;
    const bool wasRoot = (old.nAttribute & 1) != 0;
    const bool leaf = (old.nAttribute & 0xff) >= 2;
    const long newNode = m_nFileEnd;

    IDXNODE left = old;
    left.nAttribute = static_cast<short>(leaf ? 2 : 0);
    left.nKeyCount = static_cast<short>(keep);
    left.nRight = newNode;
    std::memset(left.Entries + keep * m_nEntryLen, 0, sizeof left.Entries - keep * m_nEntryLen);

    IDXNODE right = {};
    right.nAttribute = static_cast<short>(leaf ? 2 : 0);
    right.nKeyCount = static_cast<short>(half);
    right.nLeft = node;
    right.nRight = old.nRight;
    std::memcpy(right.Entries, old.Entries + keep * m_nEntryLen, half * m_nEntryLen);

    if (old.nRight != -1 && !WriteLong(old.nRight + 4, newNode))
        return InsertResult::Failed;

    if (position <= keep)
    {
        m_Node = left;
        BlockInsert(position, entry);
        left = m_Node;
    }
    else
    {
        m_Node = right;
        BlockInsert(position - keep, entry);
        right = m_Node;
    }

    std::memcpy(spare, left.Entries + (left.nKeyCount - 1) * m_nEntryLen, m_nKeyLen);
    BlockWriteRecno(node, spare);
    std::memcpy(entry, right.Entries + (right.nKeyCount - 1) * m_nEntryLen, m_nKeyLen);
    BlockWriteRecno(newNode, entry);

    m_Node = left;
    if (!BlockWrite(node))
        return InsertResult::Failed;
    m_Node = right;
    if (!BlockWrite(newNode) || !WriteHeaderLong(8, m_nFileEnd += kNodeSize))
        return InsertResult::Failed;
    m_nNodeCount = m_nFileEnd / kNodeSize - 1;

    if (!wasRoot)
        return InsertResult::Split;

    IDXNODE root = {};
    root.nAttribute = 1;
    root.nKeyCount = 2;
    root.nLeft = -1;
    root.nRight = -1;
    std::memcpy(root.Entries, spare, m_nEntryLen);
    std::memcpy(root.Entries + m_nEntryLen, entry, m_nEntryLen);
    const long rootNode = m_nFileEnd;
    m_Node = root;
    if (!BlockWrite(rootNode) || !WriteHeaderLong(0, rootNode) || !WriteHeaderLong(8, m_nFileEnd += kNodeSize))
        return InsertResult::Failed;
    m_nRoot = rootNode;
    m_nNodeCount = m_nFileEnd / kNodeSize - 1;
    return InsertResult::Done;
}
