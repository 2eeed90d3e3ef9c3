// Feeds a tree file to the parser under a plain and a region machine's
// settings, with an online count for every id it names but the multiples
// of five, then runs every pass over the tree it builds.
// Rules: a record only for an element with an id and a text, one per id,
// and an item at most for each such element, pointing at its id's kept
// record; a room only with an entry of the count list, holding its count;
// node types the parser knows; every text field ends inside its width;
// and a game key, which becomes folders, files and registry keys, is
// empty or a plain component name, through every pass.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "hall/tree/GameIcons.h"
#include "hall/tree/MemoryTreeView.h"
#include "hall/tree/MyGames.h"
#include "hall/tree/TinyTreeFile.h"
#include "hall/tree/TreeFileParser.h"
#include "hall/tree/TreeLookups.h"
#include "hall/tree/TreeTexts.h"
#include "FuzzBytes.h"
#include "net/util/DecimalText.h"
#include "net/xml/BoundedXmlDocument.h"
#include "store/ComponentRules.h"

namespace {

// What the file names: a count for every id but the multiples of five,
// whose rooms the parse drops, and the ids of the elements with an id and
// a text, which the parser may make records of.
struct stNamed
{
    std::map<int32_t, int32_t> counts;
    std::set<int32_t> ids;
    size_t elements = 0;  // with an id and a text
};

void CollectIds(const TiXmlElement& element, stNamed& named)
{
    if (const char* id = element.Attribute("id")) {
        const int32_t value = ReadDecimal(id);
        if (value % 5 != 0)
            named.counts[value] = static_cast<int32_t>(static_cast<uint32_t>(value) % 200);
        const char* text = element.Attribute("text");
        if (*id && text && *text) {
            named.ids.insert(value);
            ++named.elements;
        }
    }
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        CollectIds(*child, named);
}

template <size_t N>
bool EndsInside(const char (&field)[N])
{
    return std::memchr(field, '\0', N) != nullptr;
}

bool IsKnownNodeType(int16_t type)
{
    for (const int16_t known : {NODE_PLAIN, NODE_PAGE, NODE_ROOM, NODE_AREA, NODE_GAME, NODE_GROUP})
        if (type == known)
            return true;
    return false;
}

void CheckRecords(const CGameTree& tree)
{
    for (const auto& [id, record] : tree.Records()) {
        FUZZ_CHECK(record && record->nId == id);
        FUZZ_CHECK(EndsInside(record->szHost) && EndsInside(record->szName) && EndsInside(record->szGameKey) &&
                   EndsInside(record->szUrl) && EndsInside(record->szNewUserUrl));
        FUZZ_CHECK(!record->szGameKey[0] || IsPlainComponentName(record->szGameKey));
    }
}

// Every item in tree order.
std::vector<TreeItem> Items(const IGameTreeView& view)
{
    std::vector<TreeItem> items;
    std::vector<TreeItem> next;
    for (TreeItem item = view.GetRootItem(); item; item = view.GetNextSibling(item))
        next.push_back(item);
    while (!next.empty()) {
        const TreeItem item = next.back();
        next.pop_back();
        items.push_back(item);
        for (TreeItem child = view.GetChild(item); child; child = view.GetNextSibling(child))
            next.push_back(child);
    }
    return items;
}

// What the parse alone made, before any pass changes it.
void CheckParse(const CGameTree& tree, const stNamed& named)
{
    CheckRecords(tree);
    for (const auto& [id, record] : tree.Records()) {
        FUZZ_CHECK(named.ids.count(id) == 1);
        FUZZ_CHECK(IsKnownNodeType(record->nNodeType));
        int32_t count = 0;
        if (record->nNodeType == NODE_ROOM)
            FUZZ_CHECK(tree.FindOnlineCount(id, count) && record->nOnline == count);
    }
    const std::vector<TreeItem> items = Items(tree.View());
    FUZZ_CHECK(items.size() <= named.elements);
    for (const TreeItem item : items) {
        const stRoomInfo* record = tree.View().GetRecord(item);
        FUZZ_CHECK(record && tree.FindRecord(record->nId) == record);
    }
}

// What every pass keeps.
void CheckPasses(const CGameTree& tree)
{
    CheckRecords(tree);
    for (const TreeItem item : Items(tree.View())) {
        const stRoomInfo* record = tree.View().GetRecord(item);
        FUZZ_CHECK(!record || tree.FindRecord(record->nId) == record);
    }
}

void BuildAndWalk(const ITreeFileElement& root, const stNamed& named, int32_t category,
                  const stTreeSettings& settings)
{
    CMemoryTreeView view;
    CGameTree tree(view);
    tree.SetCategoryValue(category);
    tree.SetOnlineCountList(named.counts, 1000);
    const bool parsed = ParseTreeFile(tree, settings, root);
    CheckParse(tree, named);
    if (!parsed) {
        FUZZ_CHECK(tree.Records().empty() && !view.GetRootItem());
        return;
    }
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
    CheckPasses(tree);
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
    stNamed named;
    if (document.RootElement())
        CollectIds(*document.RootElement(), named);

    stTreeSettings plain;
    plain.bNoShowFull = true;
    BuildAndWalk(*root, named, kCategoryAll, plain);

    stTreeSettings region;
    region.nRegionId = 3;
    region.nShowServer = 1;
    region.strIntroBase = "http://intro.test/gameintro";
    region.strMainUrl = "http://main.test/";
    BuildAndWalk(*root, named, kCategoryRegion, region);
    BuildAndWalk(*root, named, kCategoryMyGames, plain);
    return 0;
}
