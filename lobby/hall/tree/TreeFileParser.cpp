/*
 * Turns the elements of a tree file into records and visible items. ParseTreeFile makes the root
 * and starts ParseGameList, which works out each child's values and hands it to ParseRoom or
 * ParseNode; ParseNode calls ParseGameList again for the level below. Being hidden withholds only
 * the item: the record is inserted first. RegionItems is filled during the walk, so a region's
 * node has to come before the games that hang below it.
 */
#include "hall/tree/TreeFileParser.h"

#include "net/util/DecimalText.h"
#include "store/ComponentRules.h"

namespace {

// The text the region node takes on a machine with a region.
const char kLocalGamesName[] = "本地游戏";

// The element's attribute as a number when present and not empty, else the
// inherited value.
int32_t Inherit(const ITreeFileElement& element, const char* name, int32_t inherited)
{
    const std::string value = element.Attribute(name);
    // Only an empty value inherits: type="0" below a parent of kind 1 gives 0, not 1.
    return value.empty() ? inherited : ReadDecimal(value);
}

int32_t ReadNumber(const ITreeFileElement& element, const char* name)
{
    return ReadDecimal(element.Attribute(name));
}

// RGB(R, G, B) from the low byte of each.
uint32_t ReadColour(const ITreeFileElement& element)
{
    const auto channel = [&element](const char* name) {
        // Keeps the low byte, so 300 becomes 44 and cannot spill into the next channel.
        return static_cast<uint32_t>(ReadNumber(element, name)) & 0xFF;
    };
    // R 255, G 128, B 0 gives 0x000080FF, the order SetColor expects.
    return channel("R") | channel("G") << 8 | channel("B") << 16;
}

// Everything a child element says of itself, with what it inherits.
struct stChildValues
{
    int32_t nId = 0;
    std::string strName;
    std::string strUrl;
    std::string strGameKey;
    uint32_t colour = 0;
    stTreeInherited inherited;
};

bool IsHidden(const CGameTree& tree, const stTreeSettings& settings, const stTreeInherited& values)
{
    const int32_t filter = tree.Category();
    const int32_t catalog = values.nCatalog;
    bool hidden = false;
    // Catalog 0 belongs to no single category and passes this test under each of them; isp 0 does
    // the same in the next one.
    if (filter != kCategoryAll && filter != kCategoryMyGames && catalog != 0 && catalog != filter)
        hidden = true;
    if (settings.nShowServer != 0 && values.nIsp != 0 && values.nIsp != settings.nShowServer)
        hidden = true;
    if (filter == kCategoryRegion) {
        if (catalog != kCategoryRegion)
            hidden = true;
    } else if (settings.nRegionId == 0) {
        if (catalog == kCategoryRegion)
            hidden = true;
    } else if ((filter == kCategoryAll || filter == 2) && catalog == kCategoryRegion) {
        // Clears whatever the tests above decided: on a machine with a region, its games show
        // under these two categories even when the catalog or the isp did not match.
        hidden = false;
    }
    return hidden;
}

TreeItem InsertShown(CGameTree& tree, TreeItem parent, stRoomInfo& record, uint32_t colour)
{
    TreeItem item = tree.View().InsertItem(parent, record.szName, &record);
    // 0 means no colour, so a file that names black leaves the item in the control's default.
    if (colour != 0)
        tree.View().SetColor(item, colour);
    return item;
}

void ParseRoom(CGameTree& tree, const stTreeSettings& settings, const ITreeFileElement& room,
               int32_t parentId, TreeItem parentItem, const stChildValues& values, bool hidden,
               int32_t inheritedRegion)
{
    int32_t online = 0;
    // A room without an online count is dropped entirely, with neither record nor item, so the
    // counts must be in the tree before the file is parsed.
    if (!tree.FindOnlineCount(values.nId, online))
        return;

    auto fresh = std::make_unique<stRoomInfo>();
    fresh->nId = values.nId;
    SetRoomText(fresh->szHost, room.Attribute("ip"));
    SetRoomText(fresh->szName, values.strName);
    fresh->nPort = ReadNumber(room, "port");
    fresh->nMaxPlayers = values.inherited.nMaxPlayers;
    fresh->nOnline = online;
    fresh->nNodeType = NODE_ROOM;
    fresh->nParentId = parentId;
    SetRoomText(fresh->szGameKey, values.strGameKey);
    if (!values.strUrl.empty())
        SetRoomText(fresh->szUrl, values.strUrl);
    fresh->strDownloadUrl = room.Attribute("downloadurl");
    SetRoomText(fresh->szNewUserUrl, room.Attribute("newuserurl"));
    fresh->nNewUserCx = ReadNumber(room, "newuserurl_cx");
    fresh->nNewUserCy = ReadNumber(room, "newuserurl_cy");
    fresh->nBaseMoney = ReadNumber(room, "basemoney");
    fresh->nColumnFlags = ReadColumnFlags(room.Attribute("colcfg"));
    fresh->nKind = values.inherited.nKind;
    stRoomInfo* record = tree.InsertRecord(std::move(fresh));

    // Goes by the region of the enclosing list, not by a regionid on the room itself.
    if (tree.Category() == kCategoryRegion && inheritedRegion > 0)
        hidden = false;
    // Full means at most two places left: of 100 places, 98 online is left out and 97 is shown.
    // The 64-bit sum cannot overflow. The record stays in the tree either way.
    if (settings.bNoShowFull && int64_t{record->nMaxPlayers} <= int64_t{record->nOnline} + 2)
        return;
    if (!hidden)
        InsertShown(tree, parentItem, *record, values.colour);
}

void ParseNode(CGameTree& tree, const stTreeSettings& settings, const ITreeFileElement& node,
               int32_t parentId, TreeItem parentItem, const stChildValues& values, bool hidden)
{
    const std::string element = node.Name();
    auto fresh = std::make_unique<stRoomInfo>();
    fresh->nId = values.nId;
    fresh->nParentId = parentId;
    fresh->nNodeType = NODE_PLAIN;
    fresh->nKind = values.inherited.nKind;
    SetRoomText(fresh->szName, values.strName);
    stRoomInfo* record = tree.InsertRecord(std::move(fresh));

    // The address is already resolved, so it is empty only when element, parent and settings all
    // give none. The element names below override the page type.
    if (!values.strUrl.empty()) {
        SetRoomText(record->szUrl, values.strUrl);
        record->nNodeType = NODE_PAGE;
    }
    record->strDownloadUrl = node.Attribute("downloadurl");
    if (element == "grouptype") {
        record->nImage = IMAGE_GROUP;
        record->nNodeType = NODE_GROUP;
    } else if (element == "gamearea") {
        record->nImage = IMAGE_AREA;
        record->nNodeType = NODE_AREA;
    } else if (element == "gametype") {
        record->nNodeType = NODE_GAME;
    }
    // An img attribute overrides the image chosen by the element's name.
    const std::string image = node.Attribute("img");
    if (!image.empty())
        record->nImage = ReadDecimal(image);
    if (!values.strGameKey.empty())
        SetRoomText(record->szGameKey, values.strGameKey);

    const int32_t region = settings.nRegionId;
    const int32_t filter = tree.Category();
    if (region != 0) {
        // Returning here also skips everything below the node, as its children are parsed only at
        // the end. The same holds for the return further down.
        if (record->nImage == 10)
            return;
        // Done before InsertShown, which takes the item's text from the record's name.
        if (record->nId == kRegionNodeId)
            SetRoomText(record->szName, kLocalGamesName);
        if (record->nParentId == kRegionNodeId && region > 0 && filter != kCategoryRegion)
            return;
    }

    // Games of a region hang below their region's item.
    const int32_t own = values.inherited.nRegion;
    TreeItem placeBelow = parentItem;
    int32_t regionKey = 0;
    // Under the region category the node looks for the item of its own region. Otherwise only the
    // machine's region counts: with region 5, a game with regionid 5 goes below the region node's
    // item, while one with regionid 7 stays below its parent.
    if (filter == kCategoryRegion && own > 0)
        regionKey = own;
    else if (region != 0 && own > 0 && own == region)
        regionKey = kRegionNodeId;
    if (regionKey != 0) {
        if (TreeItem regionItem = tree.FindRegionItem(regionKey)) {
            hidden = false;
            // Only games move; another node of the region is made visible but keeps its place.
            if (record->nNodeType == NODE_GAME)
                placeBelow = regionItem;
        }
    }
    // Shows the node even when no item for its region has been entered yet.
    if (filter == kCategoryRegion && own > 0)
        hidden = false;

    TreeItem item = nullptr;
    if (filter == kCategoryRegion && record->nId == kRegionNodeId)
        item = tree.View().GetRootItem();  // the first top-level item stands for it
    else if (!hidden)
        item = InsertShown(tree, placeBelow, *record, values.colour);

    // Enters the region node and its direct children by id, which is what a later node's regionid
    // is matched against.
    if (item && (record->nId == kRegionNodeId || record->nParentId == kRegionNodeId))
        tree.RegionItems()[record->nId] = item;

    // The children of a hidden node are still parsed and judged by their own values; those shown
    // hang below the nearest item above.
    ParseGameList(tree, settings, node, item ? item : parentItem, values.inherited);
}

}  // namespace

std::string ResolveTreeUrl(const std::string& own, const std::string& parent, const stTreeSettings& settings)
{
    std::string url = own.empty() ? parent : own;
    // With a region, "/a.htm" becomes the intro base followed by "/df/a.htm"; without one, the
    // base followed by "/a.htm". Other addresses stay as they are.
    if (!url.empty() && url[0] == '/') {
        if (settings.nRegionId != 0)
            url = "/df" + url;
        url = settings.strIntroBase + url;
    }
    if (url.empty())
        url = settings.strMainUrl;
    return url;
}

void ParseGameList(CGameTree& tree, const stTreeSettings& settings, const ITreeFileElement& element,
                   TreeItem parentItem, const stTreeInherited& inherited)
{
    const int32_t parentId = ReadNumber(element, "id");
    // The address and the key are read from the parent element itself, so they reach one level
    // down. Kind, catalog, isp, places and region are handed on from level to level.
    const std::string parentUrl = element.Attribute("url");
    const std::string parentKey = element.Attribute("name");

    element.ForEachChild([&](const ITreeFileElement& child) {
        stChildValues values;
        const std::string id = child.Attribute("id");
        values.strName = child.Attribute("text");
        // A child without id or text is skipped together with everything below it.
        if (id.empty() || values.strName.empty())
            return;
        values.nId = ReadDecimal(id);
        values.inherited.nKind = Inherit(child, "type", inherited.nKind);
        values.inherited.nCatalog = Inherit(child, "catalog", inherited.nCatalog);
        values.inherited.nIsp = Inherit(child, "isp", inherited.nIsp);
        values.inherited.nMaxPlayers = Inherit(child, "max_players", inherited.nMaxPlayers);
        values.inherited.nRegion = Inherit(child, "regionid", inherited.nRegion);
        values.strUrl = ResolveTreeUrl(child.Attribute("url"), parentUrl, settings);
        values.colour = ReadColour(child);

        // The game key becomes folders, files, addresses and registry keys.
        const std::string ownKey = child.Attribute("name");
        values.strGameKey = ownKey.empty() ? parentKey : ownKey;
        // An inherited key is checked like an own one. An empty key is allowed; a refused one
        // drops the child and its subtree.
        if (!values.strGameKey.empty() && !IsPlainComponentName(values.strGameKey))
            return;

        const bool hidden = IsHidden(tree, settings, values.inherited);
        if (child.Name() == "game")
            ParseRoom(tree, settings, child, parentId, parentItem, values, hidden, inherited.nRegion);
        else
            ParseNode(tree, settings, child, parentId, parentItem, values, hidden);
    });
}

bool ParseTreeFile(CGameTree& tree, const stTreeSettings& settings, const ITreeFileElement& root)
{
    const std::string text = root.Attribute("text");
    const std::string id = root.Attribute("id");
    // Checked before anything is inserted, so a refused file leaves the tree as it was.
    if (text.empty() || id.empty())
        return false;

    auto fresh = std::make_unique<stRoomInfo>();
    fresh->nId = ReadDecimal(id);
    // The root is its own parent.
    fresh->nParentId = fresh->nId;
    SetRoomText(fresh->szName, settings.strRegionName.empty() ? text : settings.strRegionName);
    SetRoomText(fresh->szUrl, settings.strMainUrl);
    stRoomInfo* record = tree.InsertRecord(std::move(fresh));
    TreeItem rootItem = tree.View().InsertItem(nullptr, text, record);

    // The entries point to items of an earlier parse, so they must go before the walk looks up or
    // enters any region.
    tree.RegionItems().clear();
    ParseGameList(tree, settings, root, rootItem, stTreeInherited());
    return true;
}
