/*
 * Decides from an item's record, its node type and its kind what a click acts on; nothing here
 * changes the tree.
 */
#include "hall/tree/TreeClicks.h"

#include "hall/tree/TreeLookups.h"

TreeMenu MenuForItem(const CGameTree& tree, TreeItem item)
{
    // Must come before the root test: in an empty tree the root item is null as well, and a click
    // on nothing would get the root's menu.
    if (!item)
        return TreeMenu::None;
    if (item == tree.View().GetRootItem())
        return TreeMenu::Root;
    return tree.View().GetRecord(item) ? TreeMenu::Item : TreeMenu::None;
}

std::vector<uint32_t> CommandsRemovedFor(int16_t nodeType)
{
    switch (nodeType) {
    case NODE_ROOM:
        return {kTreeDownloadLatest};
    case NODE_GAME:
        return {kTreeEnterGame};
    default:
        return {kTreeEnterGame, kTreeDownloadLatest};
    }
}

stRoomInfo* DoubleClickTarget(const CGameTree& tree, TreeItem item, bool dbclkEnter)
{
    stRoomInfo* record = item ? tree.View().GetRecord(item) : nullptr;
    if (!record)
        return nullptr;
    const bool game = record->nNodeType == NODE_GAME;
    // Tested before the kind check below, which lets only kind 0 and rooms through.
    if (game && (record->nKind == GAME_INSTALLED || record->nKind == GAME_PARTNER))
        return record;
    // Rooms open whatever their kind (a chat room is kind 1).
    if (record->nKind != 0 && record->nNodeType != NODE_ROOM)
        return nullptr;
    // Without a free room the game's own record is opened.
    if (game && record->szGameKey[0] && dbclkEnter)
        if (stRoomInfo* room = FindFreeRoom(tree, item))
            return room;
    return record;
}

stRoomInfo* EnterGameTarget(const CGameTree& tree, TreeItem item)
{
    const IGameTreeView& view = tree.View();
    stRoomInfo* record = item ? view.GetRecord(item) : nullptr;
    // Looks one level down only, and does not fall back to the item's own record when there is no
    // child.
    if (record && (record->nNodeType == 1 || record->nNodeType == 2)) {
        const TreeItem child = view.GetChild(item);
        record = child ? view.GetRecord(child) : nullptr;
    }
    return record;
}
