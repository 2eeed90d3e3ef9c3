// Measures the table files on the same data in one run and prints the
// ratios:
//   IDX::Seek over 100,000 keys against a binary search over the same
//   sorted keys in memory,
//   DBF reading every field of every record in order against reading the
//   file's bytes.
// Build it optimised and without sanitizers (see CMakeLists.txt here).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "Pack/Dbf.h"
#include "Pack/Idx.h"

namespace {

constexpr int kKeys = 100000;
constexpr int kKeyLength = 10;

double Seconds(const std::function<void()>& work)
{
    double best = 1e30;
    for (int round = 0; round < 5; ++round)  // the best round: the others met interruptions
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

void PutLe(std::string& bytes, size_t at, unsigned long value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A table of ID (C10), NAME (C40), START and END (N10) with blank records.
void WriteTable(const char* path, unsigned long count)
{
    const char* names[] = {"ID", "NAME", "START", "END"};
    const char types[] = {'C', 'C', 'N', 'N'};
    const int lengths[] = {10, 40, 10, 10};
    std::string bytes(32 + 4 * 32 + 1, '\0');
    bytes[0] = 0x03;
    PutLe(bytes, 4, count, 4);
    PutLe(bytes, 8, bytes.size(), 2);
    PutLe(bytes, 10, 71, 2);
    for (int i = 0; i < 4; ++i)
    {
        std::snprintf(&bytes[32 + 32 * i], 11, "%s", names[i]);
        bytes[32 + 32 * i + 11] = types[i];
        bytes[32 + 32 * i + 16] = static_cast<char>(lengths[i]);
    }
    bytes.back() = 0x0D;
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteEmptyIndex(const char* path)
{
    std::string bytes(1024, '\0');
    PutLe(bytes, 0, 512, 4);
    PutLe(bytes, 4, 0xffffffff, 4);
    PutLe(bytes, 8, 1024, 4);
    bytes[12] = kKeyLength;
    PutLe(bytes, 512, 3, 2);
    PutLe(bytes, 516, 0xffffffff, 4);
    PutLe(bytes, 520, 0xffffffff, 4);
    std::ofstream(path, std::ios::binary) << bytes;
}

// The benchmark's working folder in the temp folder, made current while
// it runs. It goes on every way out, after the tables declared later have
// closed their files (Windows deletes no open file).
class WorkFolder
{
public:
    WorkFolder() : m_path(std::filesystem::temp_directory_path() / "lumo-table-bench")
    {
        std::filesystem::create_directories(m_path);
        std::filesystem::current_path(m_path);
    }
    ~WorkFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_path.parent_path(), ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

private:
    std::filesystem::path m_path;
};

}  // namespace

int main()
{
    const WorkFolder folder;
    WriteTable("bench.dbf", 0);
    WriteEmptyIndex("bench.idx");

    std::mt19937 random(3);
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i)
    {
        char key[kKeyLength + 1];
        std::snprintf(key, sizeof key, "K%09u", static_cast<unsigned>(random() % 1000000000u));
        keys.push_back(key);
    }
    {
        DBF table("bench", 1);
        IDX index("bench", 1);
        table.SetOrderTo(&index, "ID");
        for (int i = 0; i < kKeys; ++i)
            if (!table.AppendBlank() || !table.Write("ID", keys[i].c_str()) || !table.Write("NAME", "resource") ||
                !table.Write("START", i * 10.0) || !table.Write("END", i * 10.0 + 10) || !table.IdxInsert())
            {
                std::fprintf(stderr, "building the table failed at %d\n", i);
                return 1;
            }
    }

    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> probes;
    for (int i = 0; i < 20000; ++i)
        probes.push_back(keys[random() % kKeys]);

    DBF table("bench", 1);
    IDX index("bench", 1);
    table.SetOrderTo(&index, "ID");
    long found = 0;
    const double seek = Seconds([&] {
        for (const std::string& key : probes)
            found += index.Seek(key.c_str()) >= 0;
    });
    const double search = Seconds([&] {
        for (const std::string& key : probes)
            found += std::binary_search(sorted.begin(), sorted.end(), key);
    });
    std::printf("IDX::Seek over %d keys: %.0f ns per key; binary search in memory: %.0f ns; ratio %.1f\n", kKeys,
                seek / probes.size() * 1e9, search / probes.size() * 1e9, seek / search);

    const auto fileSize = std::filesystem::file_size("bench.dbf");
    const char* fields[] = {"ID", "NAME", "START", "END"};
    long checksum = 0;
    const double read = Seconds([&] {
        DBF plain("bench", 1);
        char text[64];
        for (bool more = plain.GoTop(); more; more = plain.Skip(1))
            for (const char* field : fields)
                if (plain.Read(text, field))
                    checksum += text[0];
    });
    const double bytes = Seconds([&] {
        std::FILE* file = std::fopen("bench.dbf", "rb");
        std::vector<char> block(1 << 16);
        size_t got;
        while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
            checksum += block[got - 1];
        std::fclose(file);
    });
    std::printf("DBF sequential read of %d records (%.1f MB): %.1f MB/s; the file's bytes: %.1f MB/s; ratio %.1f\n",
                kKeys, fileSize / 1e6, fileSize / read / 1e6, fileSize / bytes / 1e6, read / bytes);
    std::printf("(checks %ld %ld)\n", found, checksum);
    return 0;
}
