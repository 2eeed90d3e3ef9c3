/*
 * Searches the game tree in two ways: down through the view's items for a room with a free place,
 * and through the records the tree keeps by id for parents and game keys. PickRoomToEnter joins
 * both, trying the last room's record before it walks the items. The pointers handed out are to
 * records the tree owns, so a caller must not free them.
 */
#include "hall/tree/TreeLookups.h"

stRoomInfo* FindFreeRoom(const CGameTree& tree, TreeItem item)
{
    const IGameTreeView& view = tree.View();
    stRoomInfo* record = view.GetRecord(item);
    if (record && record->nNodeType == NODE_ROOM && record->nOnline < record->nMaxPlayers)
        return record;
    for (TreeItem child = view.GetChild(item); child; child = view.GetNextSibling(child))
        if (stRoomInfo* room = FindFreeRoom(tree, child))
            return room;
    return nullptr;
}

std::string GetNodePath(const CGameTree& tree, const stRoomInfo& record, std::string& path)
{
    path = record.szName;
    const stRoomInfo* current = &record;
    // Every step goes to an older record, so the walk ends; the bound only
    // keeps that true whatever the records hold.
    for (size_t steps = 0; steps < tree.Records().size(); ++steps) {
        const stRoomInfo* parent = current->nParentId ? tree.FindRecord(current->nParentId) : nullptr;
        if (!parent || parent == current)
            break;
        path = std::string(parent->szName) + " > " + path;
        if (parent->nNodeType == NODE_GAME)
            return parent->szName;
        current = parent;
    }
    // No game was met on the way up, so the names joined so far are dropped rather than handed out
    // as half a path.
    path.clear();
    return std::string();
}

stRoomInfo* FindGameByKey(const CGameTree& tree, const std::string& gameKey)
{
    for (const auto& entry : tree.Records()) {
        stRoomInfo* record = entry.second.get();
        // Widened to 64 bits so that taking 10 from a very low capacity cannot overflow. With a
        // capacity of 100, 89 players pass and 90 do not.
        if (gameKey == record->szGameKey && int64_t{record->nOnline} < int64_t{record->nMaxPlayers} - 10)
            return record;
    }
    return nullptr;
}

stRoomInfo* PickRoomToEnter(const CGameTree& tree, TreeItem gameItem, int32_t lastRoomId)
{
    const stRoomInfo* game = tree.View().GetRecord(gameItem);
    if (!game || game->nNodeType != NODE_GAME)
        return nullptr;
    if (lastRoomId != 0)
        if (stRoomInfo* room = tree.FindRecord(lastRoomId))
            return room;
    return FindFreeRoom(tree, gameItem);
}

std::string GameKeyToOpenAfterLoad(int32_t startMode, const std::string& gameKey)
{
    if (startMode != 1)
        return std::string();
    const size_t start = gameKey.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : gameKey.substr(start);
}
