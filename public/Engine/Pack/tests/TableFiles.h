// Test fixtures for the table files: a private working folder, blank
// dBase tables and empty indexes written byte by byte, the raw bytes of a
// file, and a recorder of the boxes the engine shows.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Engine/UserMessage.h"

namespace fixture {

// Runs the test in a fresh folder of its own (names stay short: tables
// take at most 43 bytes).
class TempFolder
{
public:
    TempFolder()
    {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / ("lumo-data-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
    ~TempFolder()
    {
        std::filesystem::current_path(m_previous);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
};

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

// A dBase III table with the fields and count blank records.
inline void WriteTable(const std::string& path, const std::vector<FieldSpec>& fields, unsigned long count = 0)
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
        bytes[at + 16] = static_cast<char>(fields[i].length);
        bytes[at + 17] = static_cast<char>(fields[i].decimals);
    }
    bytes[headerLength - 1] = 0x0D;
    bytes.append(count * recordLength, ' ');
    std::ofstream(path, std::ios::binary) << bytes;
}

// An index with one empty root leaf.
inline void WriteEmptyIndex(const std::string& path, int keyLength)
{
    std::string bytes(1024, '\0');
    PutLe(bytes, 0, 512, 4);
    PutLe(bytes, 4, 0xffffffff, 4);
    PutLe(bytes, 8, 1024, 4);
    bytes[12] = static_cast<char>(keyLength);
    PutLe(bytes, 512, 3, 2);
    PutLe(bytes, 516, 0xffffffff, 4);
    PutLe(bytes, 520, 0xffffffff, 4);
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline long GetLe32(const std::string& bytes, size_t at)
{
    unsigned long v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return static_cast<long>(static_cast<int>(v));
}

// Records the boxes instead of showing them.
class BoxRecorder
{
public:
    BoxRecorder() { m_previous = engine::SetMessageBoxHandler(&Record); Texts().clear(); Captions().clear(); }
    ~BoxRecorder() { engine::SetMessageBoxHandler(m_previous); }
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static std::vector<std::string>& Captions()
    {
        static std::vector<std::string> captions;
        return captions;
    }

private:
    static int Record(void*, const char* text, const char* caption, unsigned)
    {
        Texts().push_back(text);
        Captions().push_back(caption ? caption : "");
        return engine::kAnswerOk;
    }
    engine::MessageBoxHandler m_previous;
};

}  // namespace fixture
