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
#include "TableBytes.h"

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

// A dBase III table with the fields and count blank records.
inline void WriteTable(const std::string& path, const std::vector<FieldSpec>& fields, unsigned long count = 0)
{
    std::ofstream(path, std::ios::binary) << TableBytes(fields, count);
}

// An index with one empty root leaf.
inline void WriteEmptyIndex(const std::string& path, int keyLength)
{
    std::ofstream(path, std::ios::binary) << EmptyIndexBytes(keyLength);
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
