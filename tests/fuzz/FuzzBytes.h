// Takes a fuzz input apart: small numbers that steer a target and the
// pieces of data it reads, so one input drives a whole walk of a reader.
// Every take past the end gives zero or an empty piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

class FuzzBytes
{
public:
    FuzzBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Empty() const { return m_at >= m_size; }
    size_t Left() const { return m_size - m_at; }

    uint8_t Byte() { return Empty() ? 0 : m_data[m_at++]; }

    // A number in [0, limit].
    size_t Upto(size_t limit)
    {
        size_t value = Byte();
        if (limit > 255)
            value = value << 8 | Byte();
        return limit == 0 ? 0 : value % (limit + 1);
    }

    // At most count bytes.
    std::string Take(size_t count)
    {
        if (count > Left())
            count = Left();
        std::string piece(reinterpret_cast<const char*>(m_data + m_at), count);
        m_at += count;
        return piece;
    }

    std::string Rest() { return Take(Left()); }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// A broken rule of a reader's output: reported like a sanitizer finding, so
// the fuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                           \
    do                                                                                  \
    {                                                                                   \
        if (!(condition))                                                               \
        {                                                                               \
            std::fprintf(stderr, "%s:%d: rule broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                               \
        }                                                                               \
    } while (0)
