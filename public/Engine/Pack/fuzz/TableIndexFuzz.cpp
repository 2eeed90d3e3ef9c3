// A dBase table and its IDX index as files: opened, read, walked, sought
// and grown, damaged files included. Two kinds of input, told apart by the
// low bit of the first byte:
//  - files (bit 0 clear): [table length][table][index length][index]
//    [steps], lengths in two bytes, high byte first; the steps run against
//    the pair. Rule: every walk ends within the keys the index file can
//    hold;
//  - keys (bit 0 set): [key length][keys, each a length byte and bytes];
//    the keys go into a new table and an empty index. Rule: every insert
//    is taken, a walk gives them all once in key order, and each is found.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Engine/UserMessage.h"
#include "FuzzBytes.h"
#include "Pack/Dbf.h"
#include "Pack/Idx.h"
#include "../tests/TableBytes.h"

namespace {

// The pair's files, in a folder of their own; table names hold at most 43
// bytes, so a long temporary folder gives way to /tmp.
std::string g_table, g_index;

void Prepare()
{
    if (!g_table.empty())
        return;
    std::string folder = (std::filesystem::temp_directory_path() / "lumo-tif-XXXXXX").string();
    if (folder.size() + 6 > 43)
        folder = "/tmp/lumo-tif-XXXXXX";
    if (!mkdtemp(folder.data()))
        std::abort();
    g_table = folder + "/f.dbf";
    g_index = folder + "/f.idx";
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(g_table).parent_path(), ignored);
    });
    // The boxes go nowhere.
    engine::SetMessageBoxHandler([](void*, const char*, const char*, unsigned) { return engine::kAnswerOk; });
}

void WriteFile(const char* name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

long FileSize(const char* name)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(name, error);
    return error ? 0 : static_cast<long>(size);
}

// The most keys the index file can hold, one more for the first.
long KeyBound(const IDX& index)
{
    return FileSize(g_index.c_str()) / 512 * (500 / (index.KeyLength() + 4)) + 1;
}

// Walks from record to "none" with step.
template <class Step>
void Walk(const IDX& index, long record, Step&& step)
{
    const long bound = KeyBound(index);
    for (long steps = 0; record >= 0; record = step())
        FUZZ_CHECK(++steps <= bound);
}

void WalkBothWays(IDX& index)
{
    Walk(index, index.GoTop(), [&] { return index.Skip(); });
    Walk(index, index.GoBottom(), [&] { return index.RevSkip(); });
}

std::string KeyText(FuzzBytes& in)
{
    return in.Take(in.Upto(40));
}

void ReadEveryField(DBF& table)
{
    double number;
    for (int i = 0; i < table.FieldCount(); ++i)
    {
        std::vector<char> text(table.Field(i)->nLength + 1);
        table.Read(text.data(), table.Field(i)->szName);
        table.Read(number, table.Field(i)->szName);
    }
}

// Appends a record only while the table's count stays near its file, so
// a damaged count does not make a vast sparse file.
bool AppendKey(DBF& table, const std::string& key)
{
    const DBFFIELD* last = table.Field(table.FieldCount() - 1);
    const long recordLength = last ? last->nOffset + last->nLength : 1;
    if (!last || table.RecCount() * recordLength > FileSize(g_table.c_str()) + 4096)
        return false;
    return table.AppendBlank() && table.Write(table.Field(0)->szName, key.c_str()) && table.IdxInsert();
}

void RunFiles(FuzzBytes& in)
{
    WriteFile(g_table.c_str(), in.Take(in.Upto(65535)));
    WriteFile(g_index.c_str(), in.Take(in.Upto(65535)));
    DBF table(g_table.c_str(), 1);
    IDX index(g_index.c_str(), 1);
    if (!table.IsOpen() || !index.IsOpen())
        return;
    table.SetOrderTo(&index, table.Field(0)->szName);
    WalkBothWays(index);
    for (int steps = 0; !in.Empty() && steps < 64; ++steps)
    {
        switch (in.Byte() % 8)
        {
        case 0:
            table.GoTop();
            ReadEveryField(table);
            break;
        case 1:
            table.GoBottom();
            ReadEveryField(table);
            break;
        case 2:
            table.Skip(static_cast<int8_t>(in.Byte()));
            ReadEveryField(table);
            break;
        case 3:
            table.Seek(KeyText(in).c_str());
            Walk(index, index.Skip(), [&] { return index.Skip(); });
            break;
        case 4:
            AppendKey(table, KeyText(in));
            break;
        case 5:
            index.Insert(in.Byte(), KeyText(in).c_str());
            break;
        case 6:
            table.Locate(table.Field(0)->szName, static_cast<int8_t>(in.Byte()), KeyText(in).c_str());
            break;
        case 7:
            WalkBothWays(index);
            break;
        }
    }
    WalkBothWays(index);
}

void RunKeys(FuzzBytes& in)
{
    const int keyLength = 1 + static_cast<int>(in.Byte() % 31);
    WriteFile(g_table.c_str(), fixture::TableBytes({{"ID", 'C', keyLength, 0}}));
    WriteFile(g_index.c_str(), fixture::EmptyIndexBytes(keyLength));
    DBF table(g_table.c_str(), 1);
    IDX index(g_index.c_str(), 1);
    FUZZ_CHECK(table.IsOpen() && index.IsOpen() && table.SetOrderTo(&index, "ID"));

    // Printable keys, as a table stores them: cut to the key length and
    // padded with blanks.
    std::multiset<std::string> keys;
    while (!in.Empty() && keys.size() < 1000)
    {
        std::string key = in.Take(in.Upto(static_cast<size_t>(keyLength)));
        for (char& c : key)
            c = static_cast<char>(' ' + static_cast<unsigned char>(c) % 95);
        FUZZ_CHECK(AppendKey(table, key));
        key.resize(static_cast<size_t>(keyLength), ' ');
        keys.insert(key);
    }

    std::string previous;
    std::vector<bool> seen(keys.size());
    long count = 0;
    for (long record = index.GoTop(); record >= 0; record = index.Skip(), ++count)
    {
        FUZZ_CHECK(record < static_cast<long>(keys.size()) && !seen[record]);
        seen[record] = true;
        FUZZ_CHECK(previous <= index.Key());
        previous = index.Key();
    }
    FUZZ_CHECK(count == static_cast<long>(keys.size()));
    for (const std::string& key : keys)
        FUZZ_CHECK(index.Seek(key.c_str()) >= 0 && key == index.Key());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Prepare();
    FuzzBytes in(data, size);
    if (in.Byte() & 1)
        RunKeys(in);
    else
        RunFiles(in);
    return 0;
}
