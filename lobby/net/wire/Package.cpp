/*
 * Builds and parses packages in one flat buffer whose own length word records how much content it
 * holds. Writers make room with Grow, put bytes at the cursor and raise the length word; readers
 * compare the cursor with that length, throw when too little is left, then advance. Both
 * directions share the one cursor. Numbers are stored least significant byte first, or reversed,
 * header words included, when the package was built with reverseByteOrder.
 */
#include "net/wire/Package.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "net/codec/ByteOrder.h"

namespace {

const char OVER_READ_NUMBER[] = "Over Read package of type class";
const char OVER_READ_STRING[] = "Over Read package of string";
const char OVER_READ_COUNT[] = "Over Read package of count";

const int LENGTH_SIZE = 4;
const int TYPE_OFFSET = 4;
const int CHECKSUM_OFFSET = 8;

// Throws for a count above maximum or one whose last entry would not even
// begin within the remaining bytes; counts of none pass.
void CheckCount(int32_t count, uint32_t entryBytes, int32_t maximum, uint32_t remaining)
{
    // The product is taken in 64 bits so that a large count cannot wrap past the test. With
    // 10-byte entries and 21 bytes left, a count of 3 passes (2 * 10 < 21); with 20 left it
    // throws.
    if (count > 0 && (count > maximum || (entryBytes > 0 && uint64_t(count - 1) * entryBytes >= remaining)))
        throw OVER_READ_COUNT;
}

}  // namespace

void ReverseBytes(uint8_t* first, uint8_t* last)
{
    std::reverse(first, last);
}

CPackage::CPackage(int32_t type, int32_t capacity, bool reverseByteOrder)
    : m_pBuffer(new uint8_t[std::max(capacity, int32_t(HEADER_SIZE))]()),
      m_pCursor(m_pBuffer),
      m_pHeader(m_pBuffer),
      m_bWantChecksum(true),
      m_nCapacity(std::max(capacity, int32_t(HEADER_SIZE))),
      m_bReverseByteOrder(reverseByteOrder),
      m_bOwnsBuffer(true)
{
    // The length word counts itself; the type is written like any int field
    // and the checksum byte is skipped over, zero.
    m_pCursor += LENGTH_SIZE;
    // The buffer starts zeroed, so the length goes 0, 4, 8, 9 in this constructor. The length word
    // must count itself before WriteInt, whose Grow reads it.
    AddLength(LENGTH_SIZE);
    WriteInt(type);
    ++m_pCursor;
    AddLength(1);
}

CPackage::CPackage(uint8_t* received)
    : m_pBuffer(received),
      m_pCursor(received + HEADER_SIZE),
      m_pHeader(received),
      m_bWantChecksum(false),
      m_nCapacity(0),
      m_bReverseByteOrder(false),
      m_bOwnsBuffer(false)
{
    const uint32_t length = GetLength();
    if (length < HEADER_SIZE) {
        // A length word that does not even cover the header would make the
        // writers put fields over the header and the length word: the
        // package becomes a bare header of its own, with what the caller's
        // bytes held of it.
        m_pBuffer = m_pHeader = new uint8_t[HEADER_SIZE]();
        // Copies four to eight bytes: the length word was read already, and nothing past the
        // announced length is touched. A length of 6 keeps the type's first two bytes and leaves
        // the rest zero.
        std::memcpy(m_pBuffer, received, std::max<uint32_t>(length, LENGTH_SIZE));
        StoreLittleEndian32(HEADER_SIZE, m_pHeader);
        m_pCursor = m_pBuffer + HEADER_SIZE;
        m_bOwnsBuffer = true;
    }
    // Capacity equals content, so the first field written makes Grow move to a buffer of the
    // package's own.
    m_nCapacity = static_cast<int32_t>(GetLength());
}

CPackage::~CPackage()
{
    if (m_bOwnsBuffer)
        delete[] m_pBuffer;
}

uint32_t CPackage::GetLength() const
{
    return HeaderWord(0);
}

void CPackage::AddLength(uint32_t count)
{
    StoreLittleEndian32(GetLength() + count, m_pHeader);
    if (m_bReverseByteOrder)
        ReverseBytes(m_pHeader, m_pHeader + LENGTH_SIZE);
}

int32_t CPackage::GetType() const
{
    return int32_t(HeaderWord(TYPE_OFFSET));
}

uint32_t CPackage::HeaderWord(int offset) const
{
    uint8_t bytes[4];
    std::memcpy(bytes, m_pHeader + offset, 4);
    if (m_bReverseByteOrder)
        ReverseBytes(bytes, bytes + 4);
    return LoadLittleEndian32(bytes);
}

void CPackage::Grow(uint32_t needed, uint32_t extra)
{
    uint32_t length = GetLength();
    if (length + needed <= uint32_t(m_nCapacity))
        return;
    // A step is half the capacity plus extra, in 64 bits against overflow: 1024 bytes and a
    // four-byte field give 1024 + 512 + 516 = 2052. Callers pass an extra no smaller than needed,
    // so one step is enough.
    int64_t grown = int64_t(m_nCapacity) + m_nCapacity / 2 + extra;
    if (grown > INT32_MAX)
        throw std::bad_alloc();
    int32_t capacity = int32_t(grown);
    uint8_t* buffer = new uint8_t[capacity]();
    std::memcpy(buffer, m_pBuffer, length);
    if (m_bOwnsBuffer)
        delete[] m_pBuffer;
    // A received buffer is never written into; its growth copies it.
    m_bOwnsBuffer = true;
    m_pBuffer = m_pHeader = buffer;
    // Writing goes on at the end of the content, wherever the cursor stood before.
    m_pCursor = buffer + length;
    m_nCapacity = capacity;
}

void CPackage::WriteNumber(uint32_t value, int size)
{
    Grow(size, 512 + size);
    for (int i = 0; i < size; ++i)
        m_pCursor[i] = uint8_t(value >> (8 * i));
    // 0x1234 as a short is stored 34 12, and 12 34 in a reversed package.
    if (m_bReverseByteOrder && size > 1)
        ReverseBytes(m_pCursor, m_pCursor + size);
    m_pCursor += size;
    AddLength(size);
}

CPackage& CPackage::WriteByte(uint8_t value)
{
    WriteNumber(value, 1);
    return *this;
}

CPackage& CPackage::WriteShort(int16_t value)
{
    WriteNumber(uint16_t(value), 2);
    return *this;
}

CPackage& CPackage::WriteInt(int32_t value)
{
    WriteNumber(uint32_t(value), 4);
    return *this;
}

CPackage& CPackage::WriteString(const char* text)
{
    uint32_t count = text ? uint32_t(std::strlen(text)) : 0;
    // The growth step is sized by the whole text, before the cut below.
    Grow(count + 2, count + 512);
    count = std::min<uint32_t>(count, MAX_STRING_WRITE);
    // Room for count and text was reserved above, so WriteNumber does not move the buffer and the
    // copy below fits. A null text goes out as a count of 0.
    WriteNumber(count, 2);
    if (count > 0)
        std::memcpy(m_pCursor, text, count);
    m_pCursor += count;
    AddLength(count);
    return *this;
}

CPackage& CPackage::WriteString(const std::string& text)
{
    return WriteString(text.c_str());
}

uint32_t CPackage::Remaining() const
{
    uint32_t position = GetPosition();
    uint32_t length = GetLength();
    return position < length ? length - position : 0;
}

uint32_t CPackage::ReadNumber(int size)
{
    // Checked before the cursor moves, so a failed number read leaves the cursor and the caller's
    // variable unchanged.
    if (Remaining() < uint32_t(size))
        throw OVER_READ_NUMBER;
    uint8_t bytes[4];
    std::memcpy(bytes, m_pCursor, size);
    if (m_bReverseByteOrder)
        ReverseBytes(bytes, bytes + size);
    uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= uint32_t(bytes[i]) << (8 * i);
    m_pCursor += size;
    return value;
}

CPackage& CPackage::ReadByte(uint8_t& value)
{
    value = uint8_t(ReadNumber(1));
    return *this;
}

CPackage& CPackage::ReadShort(int16_t& value)
{
    value = int16_t(uint16_t(ReadNumber(2)));
    return *this;
}

CPackage& CPackage::ReadInt(int32_t& value)
{
    value = int32_t(uint32_t(ReadNumber(4)));
    return *this;
}

CPackage& CPackage::ReadString(std::string& text)
{
    if (Remaining() < 2)
        throw OVER_READ_STRING;
    int16_t count;
    ReadShort(count);
    if (count < 0 || uint32_t(count) > Remaining())
        throw OVER_READ_STRING;
    const char* begin = reinterpret_cast<const char*>(m_pCursor);
    text.assign(begin, std::find(begin, begin + count, '\0'));
    m_pCursor += count;
    return *this;
}

void CPackage::SetChecksum()
{
    if (!m_bWantChecksum)
        return;
    m_bWantChecksum = false;
    uint8_t sum = 0;
    // The checksum byte is still zero while summed, so the XOR over the finished package comes out
    // 0. Fields written after this would not be covered.
    for (uint32_t i = 0, length = GetLength(); i < length; ++i)
        sum ^= m_pBuffer[i];
    m_pBuffer[CHECKSUM_OFFSET] = sum;
}

CPackage& CPackage::ReadCount(int32_t& count, uint32_t entryBytes, int32_t maximum)
{
    int32_t value = 0;
    ReadInt(value);
    // The caller's variable is set only once the count has passed; a throw leaves it alone.
    CheckCount(value, entryBytes, maximum, Remaining());
    count = value;
    return *this;
}

CPackage& CPackage::ReadCount(int16_t& count, uint32_t entryBytes)
{
    int16_t value = 0;
    ReadShort(value);
    CheckCount(value, entryBytes, INT32_MAX, Remaining());
    count = value;
    return *this;
}
