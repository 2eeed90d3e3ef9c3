// The group "我的游戏" at the top of the game tree: a copy of the items of the
// user's recent and favourite games, the favourites last added first, then
// the recent games newest first. No Win32 here, so it is also built
// natively.
#pragma once

#include <string>
#include <vector>

#include "hall/tree/GameTree.h"

constexpr int32_t kMyGamesId = -4;

// Builds the group from the settings' game list (recent games oldest
// first, then the favourites). The first item in tree order of each game
// is copied with everything below it. With onlyMyGames (the category 255)
// nothing else stays under the root, and a tree without any of the games
// is cleared.
void BuildMyGames(CGameTree& tree, const std::vector<std::string>& games, bool onlyMyGames);
