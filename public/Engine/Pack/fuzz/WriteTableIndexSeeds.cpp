// Writes the seeds of the table_index fuzz target into the folder named
// on the command line: a sound table and index grown by the engine itself,
// the same pair with each kind of index damage, and lists of keys.
//   WriteTableIndexSeeds public/Engine/Pack/fuzz/corpus/table_index
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DamagedIndex.h"
#include "Pack/Dbf.h"
#include "Pack/Idx.h"
#include "TableFiles.h"

namespace {

std::string Length(size_t size)
{
    return {static_cast<char>(size >> 8), static_cast<char>(size & 0xff)};
}

std::string Text(const std::string& text)
{
    return static_cast<char>(text.size()) + text;
}

// One of each step, with small arguments.
std::string Steps()
{
    return std::string{0, 1, 2, 5} + '\3' + Text("K04") + '\4' + Text("A00") + '\5' + '\7' + Text("K9") + '\6' +
           '\1' + Text("K0") + '\7' + '\2' + static_cast<char>(0xF0);
}

void Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// A table of the fields keyed on ID, grown by the engine itself with 80
// records, and its index; the files' bytes.
bool GrowTable(const char* name, const std::vector<fixture::FieldSpec>& fields, std::string& tableBytes,
               std::string& indexBytes)
{
    const std::string tableFile = std::string(name) + ".dbf", indexFile = std::string(name) + ".idx";
    fixture::WriteTable(tableFile, fields);
    fixture::WriteEmptyIndex(indexFile, 10);
    {
        DBF table(name, 1);
        IDX index(name, 1);
        table.SetOrderTo(&index, "ID");
        for (int n = 0; n < 80; ++n)
        {
            char key[8];
            std::snprintf(key, sizeof key, "K%03d", n * 37 % 80);
            if (!table.AppendBlank() || !table.Write("ID", key) || !table.Write("N", n * 1.5) || !table.IdxInsert())
                return false;
        }
    }
    tableBytes = fixture::ReadBytes(tableFile);
    indexBytes = fixture::ReadBytes(indexFile);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: WriteTableIndexSeeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    fixture::TempFolder folder;

    std::string tableBytes, indexBytes;
    if (!GrowTable("s", {{"ID", 'C', 10, 0}, {"N", 'N', 6, 1}}, tableBytes, indexBytes))
        return 1;
    auto pair = [](const std::string& table, const std::string& index) {
        return std::string(1, '\0') + Length(table.size()) + table + Length(index.size()) + index + Steps();
    };
    Write(out / "sound", pair(tableBytes, indexBytes));
    for (const fixture::IndexDamageKind& kind : fixture::IndexDamages())
        Write(out / kind.name, pair(tableBytes, fixture::Damaged(indexBytes, kind.damage)));
    // A character field wider than 255 bytes, as other dBase writers make.
    std::string wideTable, wideIndex;
    if (!GrowTable("w", {{"ID", 'C', 10, 0}, {"NOTE", 'C', 300, 0}, {"N", 'N', 6, 1}}, wideTable, wideIndex))
        return 1;
    Write(out / "wide-character-field", pair(wideTable, wideIndex));
    // A narrow character field with a stray byte where wide ones keep the
    // high byte of their length: the table fits its record only read narrow.
    std::string strayTable, strayIndex;
    if (!GrowTable("n", {{"ID", 'C', 10, 0}, {"NOTE", 'C', 20, 0}, {"N", 'N', 6, 1}}, strayTable, strayIndex))
        return 1;
    strayTable[32 * 2 + 17] = 1;
    Write(out / "stray-high-length-byte", pair(strayTable, strayIndex));

    std::string ascending = "\1\x09", equal = "\1\x04", mixed = "\1\x1e";
    for (int n = 0; n < 60; ++n)
    {
        ascending += Text("k" + std::to_string(100 + n));
        equal += Text(n % 3 ? "same" : "SAME");
        mixed += Text(std::to_string(n * 7919 % 1000) + std::string(n % 5, 'x'));
    }
    Write(out / "keys-ascending", ascending);
    Write(out / "keys-equal", equal);
    Write(out / "keys-mixed", mixed);
    return 0;
}
