// Feeds a tree file to the parser under a plain and a region machine's
// settings, with an online count for every id it names, then runs every
// pass over the tree it builds.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "hall/tree/GameIcons.h"
#include "hall/tree/MemoryTreeView.h"
#include "hall/tree/MyGames.h"
#include "hall/tree/TinyTreeFile.h"
#include "hall/tree/TreeFileParser.h"
#include "hall/tree/TreeLookups.h"
#include "hall/tree/TreeTexts.h"
#include "net/util/DecimalText.h"
#include "net/xml/BoundedXmlDocument.h"

namespace {

void CollectIds(const TiXmlElement& element, std::map<int32_t, int32_t>& counts)
{
    if (const char* id = element.Attribute("id")) {
        const int32_t value = ReadDecimal(id);
        counts[value] = static_cast<int32_t>(static_cast<uint32_t>(value) % 200);
    }
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectIds(*child, counts);
}

void BuildAndWalk(const ITreeFileElement& root, const std::map<int32_t, int32_t>& counts, int32_t category,
                  const stTreeSettings& settings)
{
    CMemoryTreeView view;
    CGameTree tree(view);
    tree.SetCategoryValue(category);
    tree.SetOnlineCountList(counts, 1000);
    if (!ParseTreeFile(tree, settings, root))
        return;
    TreeItem top = view.GetRootItem();
    ExpandItems(tree, top);
    CIconFetchList fetches;
    AssignGameIcons(tree, settings.nRegionId + 1000,
                    [](const std::string& name) { return static_cast<int32_t>(name.size() % 8); }, &fetches);
    int32_t count = 0;
    ComputeCounts(tree, top, count);
    RefreshTexts(tree);
    std::vector<std::string> games;
    for (const auto& entry : tree.Records()) {
        std::string path;
        GetNodePath(tree, *entry.second, path);
        if (entry.second->szGameKey[0])
            games.push_back(entry.second->szGameKey);
    }
    if (!games.empty())
        FindGameByKey(tree, games.front());
    BuildMyGames(tree, games, category == kCategoryMyGames);
    if (TreeItem first = view.GetRootItem())
        FindFreeRoom(tree, first);
    RefreshNodeTexts(tree);
    ApplyOnlineCounts(tree);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CTinyTreeFile file;
    if (!file.Parse(text))
        return 0;
    auto root = file.Root();
    if (!root)
        return 0;
    CBoundedXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    std::map<int32_t, int32_t> counts;
    if (document.RootElement())
        CollectIds(*document.RootElement(), counts);

    stTreeSettings plain;
    plain.bNoShowFull = true;
    BuildAndWalk(*root, counts, kCategoryAll, plain);

    stTreeSettings region;
    region.nRegionId = 3;
    region.nShowServer = 1;
    region.strIntroBase = "http://intro.test/gameintro";
    region.strMainUrl = "http://main.test/";
    BuildAndWalk(*root, counts, kCategoryRegion, region);
    BuildAndWalk(*root, counts, kCategoryMyGames, plain);
    return 0;
}
