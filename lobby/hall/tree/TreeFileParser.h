// Turns a tree file into the game tree: one record per element and, for
// every element the visibility rules let through, one item of the tree
// control whose record it is.
//
// Visibility: the category filter hides elements of other categories; the
// user's server choice hides other providers' elements; a machine without a
// region hides the region category (5), one with a region shows it under
// the filters 0 and 2. Under the filter 5 the games with a region value
// hang below their region's item. A hidden element's children are read all
// the same and, when a rule lets them through, hang below the hidden
// element's own parent item. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <string>

#include "hall/tree/GameTree.h"
#include "hall/tree/TreeFileElement.h"

// What the parse takes from the machine, the user and the configuration.
struct stTreeSettings
{
    int32_t nRegionId = 0;     // the machine's region, 0 without one
    int32_t nShowServer = 0;   // the user's provider choice, 0 for all
    bool bNoShowFull = false;  // the user hides full rooms
    std::string strIntroBase;  // game introductions, a web address ending in "/gameintro"
    std::string strMainUrl;    // the region's main page
    std::string strRegionName; // the region's name, shown on the root
};

// The values a child takes from its parent unless it has its own.
struct stTreeInherited
{
    int32_t nKind = 0;
    int32_t nCatalog = 0;
    int32_t nIsp = 0;
    int32_t nMaxPlayers = 0;
    int32_t nRegion = 0;
};

// The page of an element: its own "url", else its parent's. A path that
// starts with "/" goes below the introduction base, behind "/df" on a
// machine with a region; no page at all means the region's main page.
std::string ResolveTreeUrl(const std::string& own, const std::string& parent, const stTreeSettings& settings);

// Parses the children of the element below the parent item.
void ParseGameList(CGameTree& tree, const stTreeSettings& settings, const ITreeFileElement& element,
                   TreeItem parentItem, const stTreeInherited& inherited);

// The root's part of a load: the root record and its top-level item, then
// the whole file below it. False when the root lacks its "id" or "text".
bool ParseTreeFile(CGameTree& tree, const stTreeSettings& settings, const ITreeFileElement& root);
