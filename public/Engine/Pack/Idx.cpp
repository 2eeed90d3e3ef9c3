#include "Pack/Idx.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Pack/Dbf.h"
#include "Pack/FileShare.h"

namespace {

constexpr long kNodeSize = 512;
constexpr int kMaxKeyLength = 31;      // what m_szKey holds
// No sound tree is deeper: even two children per node would need more
// than 2^31 records for it.
constexpr int kMaxDepth = 32;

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

// The nodes one descent passes, root first, with the child taken at each
// interior node. A descent goes no deeper than the tree can be and never
// through a node twice, so a damaged file cannot hold it.
struct IDX::Path
{
    long node[kMaxDepth];
    int child[kMaxDepth];
    short count[kMaxDepth];  // key counts, to foresee splits
    bool leaf[kMaxDepth];
    long right[kMaxDepth];
    int depth = 0;

    bool Holds(long offset) const
    {
        for (int i = 0; i < depth; ++i)
            if (node[i] == offset)
                return true;
        return false;
    }
    bool Enter(const IDXNODE& loaded, long offset, long limit)
    {
        if (depth >= limit || depth >= kMaxDepth || Holds(offset))
            return false;
        node[depth] = offset;
        child[depth] = -1;
        count[depth] = loaded.nKeyCount;
        leaf[depth] = IsLeaf(loaded);
        right[depth] = loaded.nRight;
        ++depth;
        return true;
    }
};

IDX::IDX(const char* name, int exclusive)
{
    char path[engine::kMaxTableFileName + 1];
    if (!engine::MakeTableFileName(name, ".idx", path) || !(m_pFile = engine::OpenTableFile(path, exclusive == 0)))
    {
        m_pfnError("Not found file %s!\n %s %ld", path, DBF_WHERE);
        return;
    }
    std::memcpy(m_szName, path, sizeof m_szName);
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
    MeasureFile();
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
    MeasureFile();
}

bool IDX::MeasureFile()
{
    if (std::fseek(m_pFile, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(m_pFile);
    m_nFileSize = size > 0 ? size : 0;
    return size >= 0;
}

// A place where a whole node can lie. Other processes may have grown the
// file since it was last measured.
bool IDX::IsNodeOffset(long offset)
{
    if (offset < kNodeSize || offset % kNodeSize != 0)
        return false;
    return offset <= m_nFileSize - kNodeSize || (MeasureFile() && offset <= m_nFileSize - kNodeSize);
}

long IDX::DescentLimit() const
{
    return std::min<long>({m_nNodeCount, NodesInFile(), kMaxDepth});
}

void IDX::EndWalk()
{
    m_nLoaded = -1;
    m_nPos = 0;
    m_nSiblingSteps = 0;
}

// Loads the node at offset into m_Node. A node that cannot be there, or
// that claims more keys than it holds, is refused: m_Node keeps what it
// had, but the walk ends, so nothing reads the refused node's entries.
bool IDX::BlockRead(long offset)
{
    if (!IsNodeOffset(offset))
    {
        EndWalk();
        return false;
    }
    if (std::fseek(m_pFile, offset, SEEK_SET) != 0)
    {
        m_pfnError("fseek error!\n%s %ld", DBF_WHERE);
        EndWalk();
        return false;
    }
    unsigned char bytes[kNodeSize];
    if (std::fread(bytes, 1, sizeof bytes, m_pFile) != sizeof bytes)
    {
        EndWalk();
        return false;
    }
    IDXNODE node;
    node.nAttribute = static_cast<short>(bytes[0] | (bytes[1] << 8));
    node.nKeyCount = static_cast<short>(bytes[2] | (bytes[3] << 8));
    node.nLeft = ReadLe32(bytes + 4);
    node.nRight = ReadLe32(bytes + 8);
    if (node.nKeyCount < 0 || node.nKeyCount > Capacity())
    {
        EndWalk();
        return false;
    }
    std::memcpy(node.Entries, bytes + 12, sizeof node.Entries);
    m_Node = node;
    m_nLoaded = offset;
    return true;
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
    if (std::fwrite(node, 1, sizeof node, m_pFile) != sizeof node || std::fflush(m_pFile) != 0)
        return false;
    m_nLoaded = offset;
    m_nFileSize = std::max(m_nFileSize, offset + kNodeSize);
    return true;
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

// Where a whole key goes in the loaded node: in front of the first entry
// not below it, else at the end. Equal keys thus go in front.
int IDX::InsertPosition(const unsigned char* key) const
{
    int position;
    BlockSearch(position, key, m_nKeyLen);
    if (position >= m_Node.nKeyCount || std::memcmp(m_Node.Entries + position * m_nEntryLen, key, m_nKeyLen) < 0)
        return m_Node.nKeyCount;
    return position;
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

template <class Pick>
bool IDX::DescendLoaded(Pick&& pick, Path& path)
{
    const long limit = DescentLimit();
    if (m_nLoaded < 0 || !path.Enter(m_Node, m_nLoaded, limit))
    {
        EndWalk();
        return false;
    }
    while (!IsLeaf())
    {
        if (m_Node.nKeyCount < 1)
        {
            EndWalk();
            return false;
        }
        const int child = pick();
        path.child[path.depth - 1] = child;
        if (!BlockRead(PointerAt(child)) || !path.Enter(m_Node, m_nLoaded, limit))
        {
            EndWalk();
            return false;
        }
    }
    return true;
}

IDX::Descent IDX::DescendToFirst(long& record)
{
    record = -1;
    m_nSiblingSteps = 0;
    Path path;
    if (!m_pFile || !BlockRead(m_nRoot) || !DescendLoaded([] { return 0; }, path))
        return Descent::Failed;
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
    Path path;
    if (!DescendLoaded([this] { return m_Node.nKeyCount - 1; }, path))
        return -1;
    m_nSiblingSteps = 0;
    while (m_Node.nRight != -1)
        if (!MoveToSibling(m_Node.nRight, 1))
            return -1;
    m_nSiblingSteps = 0;
    if (m_Node.nKeyCount < 1)
        return -1;
    return CurrentRecord(m_Node.nKeyCount);
}

// A sibling must be a leaf with keys, and a walk in one direction passes
// no more leaves than the file holds, so a looping chain ends too.
bool IDX::MoveToSibling(long offset, int direction)
{
    if ((m_nSiblingSteps > 0) != (direction > 0))
        m_nSiblingSteps = 0;
    const long steps = m_nSiblingSteps > 0 ? m_nSiblingSteps : -m_nSiblingSteps;
    if (steps >= NodesInFile() || !BlockRead(offset) || !IsLeaf() || m_Node.nKeyCount < 1)
    {
        EndWalk();
        return false;
    }
    m_nSiblingSteps += direction;
    return true;
}

long IDX::Skip()
{
    if (!m_pFile || m_nPos < 1 || m_nLoaded < 0)
        return -1;
    if (m_nPos < m_Node.nKeyCount)
        return CurrentRecord(m_nPos + 1);
    if (m_Node.nRight == -1)
        return -1;
    if (!MoveToSibling(m_Node.nRight, 1))
        return -1;
    return CurrentRecord(1);
}

long IDX::RevSkip()
{
    if (!m_pFile || m_nPos < 1 || m_nLoaded < 0)
        return -1;
    if (m_nPos > 1)
        return CurrentRecord(std::min<int>(m_nPos, m_Node.nKeyCount + 1) - 1);
    if (m_Node.nLeft == -1)
        return -1;
    if (!MoveToSibling(m_Node.nLeft, -1))
        return -1;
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
    // The first entry not below the key, else the last.
    auto firstNotBelow = [&] {
        int position = 0;
        while (position < m_Node.nKeyCount && std::memcmp(EntryAt(position), search, length) < 0)
            ++position;
        return position;
    };
    Flush();
    m_nSiblingSteps = 0;
    Path path;
    if (!BlockRead(m_nRoot) ||
        !DescendLoaded([&] { return std::min<int>(firstNotBelow(), m_Node.nKeyCount - 1); }, path))
        return -1;
    const int position = firstNotBelow();
    if (position == m_Node.nKeyCount || std::memcmp(EntryAt(position), search, length) != 0)
    {
        m_nPos = 0;  // the leaf stays loaded for GoBottom
        return -1;
    }
    return CurrentRecord(position + 1);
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
    const InsertResult result = Bp_Inst(m_nRoot, entry, spare);
    // Navigation starts again with GoTop or Seek.
    m_nPos = 0;
    m_nSiblingSteps = 0;
    return result != InsertResult::Failed;
}

// Whether the nodes of the path, and the places the insert writes to, are
// where a sound tree has them: the new nodes go to the header's end of
// file, behind every node of the path, and a node that splits tells its
// right sibling about the new node.
bool IDX::CanGrow(const Path& path)
{
    if (m_nFileEnd < 2 * kNodeSize || m_nFileEnd % kNodeSize != 0 ||
        (m_nFileEnd > m_nFileSize && !(MeasureFile() && m_nFileEnd <= m_nFileSize)))
        return false;
    bool splits = true;  // a node splits when it and every node below it are full
    for (int level = path.depth - 1; level >= 0; --level)
    {
        if (path.node[level] >= m_nFileEnd)
            return false;
        splits = splits && path.count[level] >= Capacity();
        const long right = path.right[level];
        if (splits && right != -1 &&
            (right >= m_nFileEnd || path.Holds(right) || !SiblingPointsBack(right, path.node[level], path.leaf[level])))
            return false;
    }
    return true;
}

// Whether the node at sibling is of the same kind and names node as its
// left sibling, as the right sibling of a sound node does.
bool IDX::SiblingPointsBack(long sibling, long node, bool leaf)
{
    unsigned char head[8];
    if (!IsNodeOffset(sibling) || std::fseek(m_pFile, sibling, SEEK_SET) != 0 ||
        std::fread(head, 1, sizeof head, m_pFile) != sizeof head)
        return false;
    return ((head[0] >= 2) == leaf) && ReadLe32(head + 4) == node;
}

IDX::InsertResult IDX::Bp_Inst(long node, unsigned char* entry, unsigned char* spare)
{
    unsigned char key[kMaxKeyLength];
    std::memcpy(key, entry, m_nKeyLen);
    Path path;
    if (!BlockRead(node) || !DescendLoaded([&] { return std::min<int>(InsertPosition(key), m_Node.nKeyCount - 1); }, path) ||
        !CanGrow(path))
    {
        m_pfnError("Damaged index %s!\n %s %ld", m_szName, DBF_WHERE);
        return InsertResult::Failed;
    }

    // From the leaf up: a key above every key of an interior node raises
    // its last key; a child that split leaves the left half's largest key
    // in spare and the new right node's entry in entry.
    InsertResult result = PlaceEntry(path.node[path.depth - 1], InsertPosition(key), entry, spare, path.depth == 1);
    for (int level = path.depth - 2; level >= 0 && result != InsertResult::Failed; --level)
    {
        const int child = path.child[level];
        // Only a split below or a key above the last one changes a node.
        if (result != InsertResult::Split && child != path.count[level] - 1)
            continue;
        if (!BlockRead(path.node[level]))
            return InsertResult::Failed;
        const bool raise = child == m_Node.nKeyCount - 1 && std::memcmp(EntryAt(child), key, m_nKeyLen) < 0;
        if (raise)
            std::memcpy(EntryAt(child), key, m_nKeyLen);
        if (result != InsertResult::Split)
        {
            if (raise && !BlockWrite(path.node[level]))
                return InsertResult::Failed;
            continue;
        }
        std::memcpy(EntryAt(child), spare, m_nKeyLen);
        result = PlaceEntry(path.node[level], child + 1, entry, spare, level == 0);
    }
    return result;
}

// Puts the entry at the position of the loaded node, which lies at node,
// and writes it; a full node splits first. The node the header names is
// the root, whatever its mark: a split of it must grow a new root, or the
// new right half would hang in no parent.
IDX::InsertResult IDX::PlaceEntry(long node, int position, unsigned char* entry, unsigned char* spare, bool isRoot)
{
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

    if (!isRoot)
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
