// The bytes of blank dBase tables and empty indexes, written byte by byte
// as the formats lay them out.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace fixture {

struct FieldSpec
{
    const char* name;
    char type;
    int length;
    int decimals;
};

inline void PutLe(std::string& bytes, size_t at, unsigned long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

inline long GetLe32(const std::string& bytes, size_t at)
{
    unsigned long v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<long>(static_cast<int>(v));
}

// A dBase III table with the fields and count blank records.
inline std::string TableBytes(const std::vector<FieldSpec>& fields, unsigned long count = 0)
{
    int recordLength = 1;
    for (const FieldSpec& f : fields)
        recordLength += f.length;
    const size_t headerLength = 32 + 32 * fields.size() + 1;
    std::string bytes(headerLength, '\0');
    bytes[0] = 0x03;
    bytes[1] = 126;
    bytes[2] = 12;
    bytes[3] = 14;
    PutLe(bytes, 4, count, 4);
    PutLe(bytes, 8, headerLength, 2);
    PutLe(bytes, 10, recordLength, 2);
    for (size_t i = 0; i < fields.size(); ++i)
    {
        const size_t at = 32 + 32 * i;
        std::snprintf(&bytes[at], 11, "%s", fields[i].name);
        bytes[at + 11] = fields[i].type;
        bytes[at + 16] = static_cast<char>(fields[i].length & 0xff);
        // Character fields wider than 255 bytes keep the high byte of their
        // length where other fields keep their decimals.
        bytes[at + 17] = static_cast<char>(fields[i].type == 'C' ? fields[i].length >> 8 : fields[i].decimals);
    }
    bytes[headerLength - 1] = 0x0D;
    bytes.append(count * recordLength, ' ');
    return bytes;
}

// An index with one empty root leaf.
inline std::string EmptyIndexBytes(int keyLength)
{
    std::string bytes(1024, '\0');
    PutLe(bytes, 0, 512, 4);
    PutLe(bytes, 4, 0xffffffff, 4);
    PutLe(bytes, 8, 1024, 4);
    bytes[12] = static_cast<char>(keyLength);
    PutLe(bytes, 512, 3, 2);
    PutLe(bytes, 516, 0xffffffff, 4);
    PutLe(bytes, 520, 0xffffffff, 4);
    return bytes;
}

}  // namespace fixture
