// The one message format of every connection the lobby holds: a 9-byte header
// (total length, type, checksum) followed by fields written back to back.
#pragma once

#include <cstdint>
#include <string>

// Reverses the bytes [first, last) in place.
void ReverseBytes(uint8_t* first, uint8_t* last);

// Builds an outgoing package, or reads a received one. Writers and readers
// return the package so that a whole field list is one chained expression.
// Readers throw a C string (const char*) when the package holds too few bytes:
// "Over Read package of type class" for numbers, "Over Read package of string"
// for strings; handlers catch it and drop the package.
class CPackage
{
public:
    enum
    {
        HEADER_SIZE = 9,
        MAX_STRING_WRITE = 512,  // a writer sends at most this many bytes of text
    };

    // A new package for sending: total length 9, the type at offset 4, the
    // checksum byte 0. The senders of the lobby pass a capacity of 1024.
    CPackage(int32_t type, int32_t capacity, bool reverseByteOrder = false);
    // A package over a received buffer that holds at least the total length
    // its header gives. The caller keeps ownership of the buffer. A length
    // below the header's 9 bytes is taken as a bare header (length 9).
    explicit CPackage(uint8_t* received);
    ~CPackage();

    CPackage(const CPackage&) = delete;
    CPackage& operator=(const CPackage&) = delete;

    uint32_t GetLength() const;
    void AddLength(uint32_t count);
    int32_t GetType() const;
    int32_t GetCapacity() const { return m_nCapacity; }
    // The package's bytes, GetLength() of them.
    const uint8_t* GetBuffer() const { return m_pBuffer; }
    // Offset of the next byte to write or read.
    uint32_t GetPosition() const { return static_cast<uint32_t>(m_pCursor - m_pBuffer); }

    CPackage& WriteByte(uint8_t value);
    CPackage& WriteShort(int16_t value);
    CPackage& WriteInt(int32_t value);
    // Writes the int16 byte count and the text without terminator; a text
    // longer than 512 bytes is cut to its first 512 (the protocol's limit).
    CPackage& WriteString(const char* text);
    CPackage& WriteString(const std::string& text);

    CPackage& ReadByte(uint8_t& value);
    CPackage& ReadShort(int16_t& value);
    CPackage& ReadInt(int32_t& value);
    // Reads a counted text; the destination ends at the text's first zero
    // byte, while the cursor passes the whole count.
    CPackage& ReadString(std::string& text);
    // Reads the count of the entries that follow, each at least entryBytes
    // long. A count above maximum, or one whose last entry would not even
    // begin within the rest of the package, throws like a read past the
    // end, before anything is built from it; a list cut inside its last
    // entry passes, and its reader keeps what it read before the cut. A
    // count below zero passes: readers take it as none. With entryBytes 0
    // the entries may be missing altogether and only maximum bounds it.
    CPackage& ReadCount(int32_t& count, uint32_t entryBytes, int32_t maximum = INT32_MAX);
    CPackage& ReadCount(int16_t& count, uint32_t entryBytes);

    // Stores the XOR of all bytes in the checksum byte, once: a second call,
    // or a call on a received package, leaves the byte as it is. Senders call
    // it right before the buffer goes to the socket.
    void SetChecksum();

private:
    void WriteNumber(uint32_t value, int size);
    uint32_t ReadNumber(int size);
    // Makes room for `needed` more bytes by one growth step of `extra` bytes.
    void Grow(uint32_t needed, uint32_t extra);
    uint32_t Remaining() const;
    uint32_t HeaderWord(int offset) const;

    uint8_t* m_pBuffer;
    uint8_t* m_pCursor;
    uint8_t* m_pHeader;
    bool m_bWantChecksum;
    int32_t m_nCapacity;
    bool m_bReverseByteOrder;
    bool m_bOwnsBuffer;
};
