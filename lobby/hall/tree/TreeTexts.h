// The passes that write the game tree's counts, texts, images and
// expansion. The count pass adds the rooms' players up to every container;
// the text pass writes each item's text from its record; the online-count
// package's texts are the plainer "name (count)". No Win32 here, so it is
// also built natively.
#pragma once

#include <cstdint>

#include "hall/tree/GameTree.h"

// The count pass below the item (the first top-level item, the root, after
// a load): a room counts its players, a container the sum of its children
// that count, which its record keeps with the counted flag. Items that
// count nothing keep their texts; the count is then 0 for a container and
// -1 for any other leaf.
void ComputeCounts(CGameTree& tree, TreeItem item, int32_t& count);

// The text pass for the item and everything below it; null for every
// top-level item. Each item takes its record's image and a text from its
// record's name, players and counted flag.
void RefreshTexts(CGameTree& tree, TreeItem item = nullptr);

// After an online-count package: every item below the item (null for
// every top-level item) shows "name (count)" and its record's image;
// "我的游戏" counts the sum of its games.
void RefreshNodeTexts(CGameTree& tree, TreeItem item = nullptr);

// Expands the root and the groups and, under the region filter, the items
// of the region nodes; goes on only below what it expanded.
void ExpandItems(CGameTree& tree, TreeItem item);

// The online-count list's counts into their records, then the count pass
// from the root: the half-hourly refresh after its download.
void ApplyOnlineCounts(CGameTree& tree);
