// Finding records and rooms in the game tree: the room to enter in a game,
// the text path of a room, the game a start block names. No Win32 here, so
// it is also built natively.
#pragma once

#include <cstdint>
#include <string>

#include "hall/tree/GameTree.h"

// The first room at or below the item, depth first in tree order, with
// fewer players than its capacity; null when none.
stRoomInfo* FindFreeRoom(const CGameTree& tree, TreeItem item);

// The names from the record up to its game, joined by " > " ("<game> >
// <room>" for a room right below its game); returns the game's name. Both
// are empty when no game lies above the record.
std::string GetNodePath(const CGameTree& tree, const stRoomInfo& record, std::string& path);

// The first record, by ascending id, with exactly this game key and more
// than ten free places; null when none. A start block's game opens it.
stRoomInfo* FindGameByKey(const CGameTree& tree, const std::string& gameKey);

// "进入上次的房间" on a game's item: the game's last room when the tree still
// has it (full or not), else the first room below the game with a free
// place; null for an item that is no game or a game without such a room.
stRoomInfo* PickRoomToEnter(const CGameTree& tree, TreeItem gameItem, int32_t lastRoomId);

// The game a start block asks to open once the tree is loaded: its game key
// without leading blanks when the block's mode is 1 (enter a game); empty
// otherwise.
std::string GameKeyToOpenAfterLoad(int32_t startMode, const std::string& gameKey);
