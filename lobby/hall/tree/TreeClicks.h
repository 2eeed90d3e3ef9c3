// What the game tree's clicks and menu act on: which menu a right click
// shows and which of its commands an item keeps, the record a double click
// or "进入游戏" opens. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <vector>

#include "hall/tree/GameTree.h"

// The commands of the tree's menu (menu 156).
constexpr uint32_t kTreeEnterGame = 32773;       // "进入游戏"
constexpr uint32_t kTreeCollapse = 32774;        // "收缩列表"
constexpr uint32_t kTreeDownloadLatest = 32775;  // "下载最新版本"
constexpr uint32_t kTreeHallUpgrade = 32777;     // "下载最新大厅版本"
constexpr uint32_t kTreeAddFavourite = 32784;    // "收藏到我的游戏"
constexpr uint32_t kTreeRemoveGame = 32785;      // "从我的收藏删除"
constexpr uint32_t kTreeEnterLastRoom = 32786;   // "进入上次的房间"

enum class TreeMenu
{
    None,  // no menu
    Root,  // the hall's menu: "下载最新大厅版本"
    Item,  // the item's menu, less what its node type does not offer
};

// The menu of a right click on the item (null: no item under the cursor).
TreeMenu MenuForItem(const CGameTree& tree, TreeItem item);

// The commands the item's menu loses: a room cannot be downloaded, a game
// is not entered from here, other nodes offer neither.
std::vector<uint32_t> CommandsRemovedFor(int16_t nodeType);

// The record a double click on the item opens, or null. Installed and
// partner games start at once; other kinds open only as rooms; with
// dbclkEnter a game opens its first room with a free place instead.
stRoomInfo* DoubleClickTarget(const CGameTree& tree, TreeItem item, bool dbclkEnter);

// The record "进入游戏" opens: the item's own, or for a page or a node of
// type 2 its first child's; null when there is none.
stRoomInfo* EnterGameTarget(const CGameTree& tree, TreeItem item);
