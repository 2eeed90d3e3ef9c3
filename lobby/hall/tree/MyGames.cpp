/*
 * Finds the listed games in the finished tree, then copies their items into a new group placed
 * first below the root. Finding is complete before the group is inserted, so the group is never
 * searched or copied into itself. The copies point to the same records as the originals; only the
 * group gets a new record.
 */
#include "hall/tree/MyGames.h"

#include <map>

namespace {

const char kMyGamesName[] = "我的游戏";

// Fills the empty slots of the games met in tree order, descending only
// into what is neither a room nor a game.
void FindGameItems(const IGameTreeView& view, TreeItem item, std::map<std::string, TreeItem>& slots)
{
    const stRoomInfo* record = view.GetRecord(item);
    if (record) {
        auto slot = slots.find(record->szGameKey);
        // Only an empty slot is filled, so the first item in tree order wins. A node that is
        // neither room nor game can take the slot too; the search then goes on below it for other
        // keys.
        if (slot != slots.end() && !slot->second)
            slot->second = item;
        if (record->nNodeType == NODE_ROOM || record->nNodeType == NODE_GAME)
            return;
    }
    for (TreeItem child = view.GetChild(item); child; child = view.GetNextSibling(child))
        FindGameItems(view, child, slots);
}

void CopySubtree(IGameTreeView& view, TreeItem item, TreeItem below)
{
    stRoomInfo* record = view.GetRecord(item);
    TreeItem copy = view.InsertItem(below, view.GetText(item), record);
    // The view offers no way to read an image back, so it is taken from the record.
    if (record)
        view.SetImage(copy, record->nImage);
    for (TreeItem child = view.GetChild(item); child; child = view.GetNextSibling(child))
        CopySubtree(view, child, copy);
}

}  // namespace

void BuildMyGames(CGameTree& tree, const std::vector<std::string>& games, bool onlyMyGames)
{
    IGameTreeView& view = tree.View();
    const TreeItem root = view.GetRootItem();
    std::map<std::string, TreeItem> slots;
    for (const std::string& game : games)
        slots[game] = nullptr;
    // The group goes below the root, so the root itself is never copied
    // into it, whatever key a repeated id gave its record.
    if (root)
        for (TreeItem child = view.GetChild(root); child; child = view.GetNextSibling(child))
            FindGameItems(view, child, slots);

    // Follows the list, not the map's key order, because the list's order decides the order in the
    // group.
    std::vector<TreeItem> found;
    for (const std::string& game : games)
        if (TreeItem item = slots[game])
            found.push_back(item);
    if (found.empty()) {
        if (onlyMyGames)
            tree.Clear();
        return;
    }

    auto fresh = std::make_unique<stRoomInfo>();
    fresh->nId = kMyGamesId;
    fresh->nParentId = kMyGamesId;
    SetRoomText(fresh->szName, kMyGamesName);
    fresh->nImage = IMAGE_MY_GAMES;
    fresh->nNodeType = NODE_GROUP;
    stRoomInfo* record = tree.InsertRecord(std::move(fresh));
    TreeItem group = view.InsertItem(root, kMyGamesName, record, true);
    view.SetImage(group, IMAGE_MY_GAMES);
    // Each copy is appended, so walking backwards puts the last listed game on top: A, B, F1, F2
    // gives F2, F1, B, A.
    for (auto item = found.rbegin(); item != found.rend(); ++item)
        CopySubtree(view, *item, group);

    if (onlyMyGames) {
        // The group was inserted first, so everything else under the root follows it. This has to
        // wait until the copies are made, as the found items are among those deleted.
        while (TreeItem next = view.GetNextSibling(group))
            view.DeleteItem(next);
    }
    view.Expand(group);
}
