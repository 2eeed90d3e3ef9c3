// Every string of the table is a copy of output already written: an entry
// is the previous code's string plus one byte, and those bytes lie side by
// side in the output. So an entry is kept as the offset and length of its
// first occurrence, and a code is decoded by copying it.
#include "Image/GifLzw.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace engine::image {

namespace {

constexpr unsigned kMaxCodeSize = 12;
constexpr unsigned kTableSize = 1u << kMaxCodeSize;

class BitReader
{
public:
    BitReader(const uint8_t* data, size_t size) : m_data(data), m_bits(static_cast<uint64_t>(size) * 8) {}

    // The next code of size bits, least significant bit first; false when
    // fewer bits are left.
    bool Read(unsigned size, unsigned& code)
    {
        if (m_bits - m_at < size)
            return false;
        uint64_t word;
        std::memcpy(&word, m_data + (m_at >> 3), sizeof word);
        code = static_cast<unsigned>(word >> (m_at & 7)) & ((1u << size) - 1);
        m_at += size;
        return true;
    }

private:
    const uint8_t* m_data;
    uint64_t m_bits;
    uint64_t m_at = 0;
};

// Copies a string of earlier output; short ones move as one 16-byte block
// (the output has slack for the bytes past the string).
inline void CopyString(uint8_t* out, size_t to, size_t from, size_t length)
{
    if (length <= kLzwOutputSlack)
    {
        uint8_t block[kLzwOutputSlack];
        std::memcpy(block, out + from, sizeof block);
        std::memcpy(out + to, block, sizeof block);
    }
    else
        std::memcpy(out + to, out + from, length);
}

}  // namespace

size_t MaxGifLzwOutput(size_t size, int minCodeSize)
{
    // The k-th code gives at most k indices, and never more than the
    // table's size.
    const uint64_t codes = static_cast<uint64_t>(size) * 8 / static_cast<unsigned>(std::max(minCodeSize + 1, 2));
    const uint64_t growing = std::min<uint64_t>(codes, kTableSize);
    const uint64_t most = growing * (growing + 1) / 2 + (codes - growing) * kTableSize;
    return static_cast<size_t>(std::min<uint64_t>(most, std::numeric_limits<size_t>::max()));
}

bool DecodeGifLzw(const uint8_t* data, size_t size, int minCodeSize, uint8_t* out, size_t total, size_t wanted)
{
    wanted = std::min(wanted, total);
    if (minCodeSize < 1 || minCodeSize > 8)
    {
        std::memset(out, 0, wanted);
        return false;
    }
    const unsigned clear = 1u << minCodeSize;
    const unsigned end = clear + 1;
    size_t offset[kTableSize];
    uint16_t length[kTableSize];
    for (unsigned c = 0; c < clear; ++c)
        length[c] = 1;

    BitReader bits(data, size);
    unsigned codeSize = minCodeSize + 1;
    unsigned next = clear + 2;
    size_t pos = 0;
    size_t prevPos = 0;     // where the previous code's string was written
    unsigned prevLength = 0;  // 0: the next code is a first code
    bool ok = true;
    unsigned code;
    while (bits.Read(codeSize, code))
    {
        if (code == clear)
        {
            codeSize = minCodeSize + 1;
            next = clear + 2;
            prevLength = 0;
            continue;
        }
        if (prevLength == 0)
        {
            if (code > clear || pos >= total)
            {
                ok = false;
                break;
            }
            if (pos == wanted)
                break;
            out[pos] = static_cast<uint8_t>(code);
            prevPos = pos++;
            prevLength = 1;
            continue;
        }
        if (code == end)
            break;

        size_t stringLength;
        if (code < next)  // a byte or an entry of the table
        {
            stringLength = length[code];
            if (stringLength > total - pos)
            {
                ok = false;
                break;
            }
            if (stringLength > wanted - pos)  // the wanted part ends inside this string
            {
                std::memmove(out + pos, code < clear ? out + pos : out + offset[code], wanted - pos);
                pos = wanted;
                break;
            }
            if (code < clear)
                out[pos] = static_cast<uint8_t>(code);
            else
                CopyString(out, pos, offset[code], stringLength);
        }
        else  // not in the table yet: the previous string and its first byte
        {
            stringLength = prevLength + 1;
            if (stringLength > total - pos)
            {
                ok = false;
                break;
            }
            if (stringLength > wanted - pos)
            {
                std::memmove(out + pos, out + prevPos, wanted - pos);
                pos = wanted;
                break;
            }
            CopyString(out, pos, prevPos, prevLength);
            out[pos + prevLength] = out[prevPos];
        }
        if (next < kTableSize)
        {
            // The previous string and the first byte of this one, which
            // follows it in the output.
            offset[next] = prevPos;
            length[next] = static_cast<uint16_t>(prevLength + 1);
            ++next;
            if (next == (1u << codeSize) && codeSize < kMaxCodeSize)
                ++codeSize;
        }
        prevPos = pos;
        prevLength = static_cast<unsigned>(stringLength);
        pos += stringLength;
    }
    // The indices the data did not reach (short copies may also have
    // written past the last string).
    std::memset(out + pos, 0, wanted - pos);
    return ok;
}

}  // namespace engine::image
