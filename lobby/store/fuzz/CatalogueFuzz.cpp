// The catalogue readers (props, prop packages, owned props, level titles,
// figure rectangles) on any file. Rules: every record kept has the fields
// the reader demands, in range; the package form carries what was read;
// level rows are ordered by their bound and a score's title is the first
// row above it.
#include <string>

#include "FuzzBytes.h"
#include "ScratchFile.h"
#include "net/wire/Package.h"
#include "store/FigureInfo.h"
#include "store/LevelList.h"
#include "store/PropCatalogues.h"

namespace {

template <typename Record>
void CheckRecords(const std::vector<Record>& records, CPackage& (*write)(CPackage&, const std::vector<Record>&))
{
    for (const Record& record : records)
    {
        FUZZ_CHECK(record.CanPresent == 0 || record.CanPresent == 1);
        FUZZ_CHECK(record.StackCount >= 1 || record.StackCount == -1);
        FUZZ_CHECK(record.DestType >= 1 && record.DestType <= 3);
    }
    CPackage package(1000, 1024);
    write(package, records);
    std::vector<uint8_t> bytes(package.GetBuffer(), package.GetBuffer() + package.GetLength());
    CPackage received(bytes.data());
    int32_t count = -1;
    received.ReadInt(count);
    FUZZ_CHECK(count == static_cast<int32_t>(records.size()));
    if (!records.empty())
    {
        std::string code, name;
        received.ReadString(code).ReadString(name);
        FUZZ_CHECK(code == records[0].Code.substr(0, CPackage::MAX_STRING_WRITE));
        FUZZ_CHECK(name == records[0].Name.substr(0, CPackage::MAX_STRING_WRITE));
    }
}

// Loads one catalogue from the game's and the lobby's file and checks it.
template <typename List, typename Record>
void LoadCatalogue(std::vector<Record> List::*records, CPackage& (*write)(CPackage&, const std::vector<Record>&),
                   const std::string& gameFile, const std::string& lobbyFile)
{
    List list;
    list.Load(gameFile, lobbyFile);
    CheckRecords(list.*records, write);
}

void CheckLevels(const CLevelList& levels, int32_t score)
{
    const auto& rows = levels.Rows();
    for (size_t i = 1; i < rows.size(); ++i)
        FUZZ_CHECK(rows[i - 1].max_score <= rows[i].max_score);
    const std::string title = levels.GetTitle(score);
    if (rows.empty())
        return;
    size_t first = 0;
    while (first + 1 < rows.size() && rows[first].max_score <= score)
        ++first;
    FUZZ_CHECK(title == rows[first].name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFile scratch;
    FuzzBytes in(data, size);
    const uint8_t reader = in.Byte();
    const int32_t score = static_cast<int32_t>(in.Upto(65535)) - 1000;
    const std::string& path = scratch.Write(in.Rest());
    const std::string none = path + ".none";

    switch (reader % 5)
    {
    case 0:
        LoadCatalogue(&CPropList::m_arrProps, WritePropList, none, path);
        break;
    case 1:
        LoadCatalogue(&CPropPackageList::m_arrPackages, WritePropPackageList, path, none);
        break;
    case 2:
        // The lobby's file and the game's, both the same here.
        LoadCatalogue(&CStorePropList::m_arrProps, WriteStorePropList, path, path);
        break;
    case 3:
    {
        CLevelList levels;
        levels.Load(path);
        CheckLevels(levels, score);
        break;
    }
    default:
    {
        stFigureInfo figure;
        ReadFigureConfig(path, figure);
        CPackage package(1000, 1024);
        WriteFigureInfo(package, figure);
        break;
    }
    }
    return 0;
}
