/*
 * Writes player counts, texts, images and expansion into the tree control by walking its items
 * recursively. ComputeCounts works bottom up and leaves a container's sum and counted flag in its
 * record; RefreshTexts reads both, so the count pass has to run before it. RefreshNodeTexts relies
 * on the counts the records already hold and adds up only the item of the user's games.
 * ApplyOnlineCounts puts new counts into the records and repeats the count pass from the root.
 */
#include "hall/tree/TreeTexts.h"

#include "hall/tree/MyGames.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// The format must take a string and then an int; a result over 255 bytes is cut to fit the buffer.
std::string FormatCount(const char* format, const char* name, int32_t count)
{
    char text[256];
    std::snprintf(text, sizeof text, format, name, count);
    return text;
}

// Container texts, the root's with the list's total.
const char kSumFormat[] = "%s(%d人) ";
// Rooms and counted items.
const char kCountFormat[] = "%s(%d人)   ";
const char kNotInstalledFormat[] = "%s(请双击安装)(%d人)   ";
const char kPackageFormat[] = "%s (%d)";

// Only the upper end needs a limit: both callers add no negative values, so the sum cannot fall
// below 0.
int32_t Saturate(int64_t sum)
{
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(sum);
}

template <typename Visit>
void ForItemAndBelow(IGameTreeView& view, TreeItem item, const Visit& visit)
{
    visit(item);
    for (TreeItem child = view.GetChild(item); child; child = view.GetNextSibling(child))
        ForItemAndBelow(view, child, visit);
}

// The item and its subtree, or every top-level item's for null.
template <typename Visit>
void ForTreeFrom(IGameTreeView& view, TreeItem item, const Visit& visit)
{
    if (item) {
        ForItemAndBelow(view, item, visit);
        return;
    }
    for (TreeItem top = view.GetRootItem(); top; top = view.GetNextSibling(top))
        ForItemAndBelow(view, top, visit);
}

}  // namespace

void ComputeCounts(CGameTree& tree, TreeItem item, int32_t& count)
{
    IGameTreeView& view = tree.View();
    stRoomInfo* record = view.GetRecord(item);
    const bool isRoot = item == view.GetRootItem();
    if (view.HasChildren(item) || isRoot) {
        count = 0;
        int64_t sum = 0;
        bool counted = false;
        for (TreeItem child = view.GetChild(item); child; child = view.GetNextSibling(child)) {
            int32_t childCount = 0;
            ComputeCounts(tree, child, childCount);
            // A leaf that counts nothing hands back -1 and is passed over, whereas the 0 of a
            // container without counted children still marks its parent as counted.
            if (childCount >= 0) {
                sum += childCount;
                counted = true;
            }
        }
        if (!counted)
            return;
        count = Saturate(sum);
        if (record) {
            record->nOnline = count;
            record->bCounted = 1;
            // The root's record keeps the sum of its children, but its text shows the list's
            // total, which may include rooms the tree does not hold: with 17 players in the tree's
            // rooms and 20 in the list it reads 20.
            view.SetText(item, FormatCount(kSumFormat, record->szName, isRoot ? tree.TotalOnline() : count));
        }
        return;
    }
    if (record && record->nNodeType == NODE_ROOM) {
        count = record->nOnline;
        view.SetText(item, FormatCount(kCountFormat, record->szName, count));
        return;
    }
    count = -1;
}

void RefreshTexts(CGameTree& tree, TreeItem item)
{
    IGameTreeView& view = tree.View();
    const TreeItem root = view.GetRootItem();
    ForTreeFrom(view, item, [&](TreeItem each) {
        const stRoomInfo* record = view.GetRecord(each);
        if (!record)
            return;
        view.SetImage(each, record->nImage);
        std::string text = record->szName;
        // Tested before the counted flag, so a game that is not installed shows the prompt even
        // when it has no rooms and was never counted.
        if (record->nNodeType == NODE_GAME && record->nImage == IMAGE_NOT_INSTALLED)
            text = FormatCount(kNotInstalledFormat, record->szName, record->nOnline);
        else if (record->bCounted || record->nNodeType == NODE_ROOM)
            text = each == root ? FormatCount(kSumFormat, record->szName, tree.TotalOnline())
                                : FormatCount(kCountFormat, record->szName, record->nOnline);
        view.SetText(each, text);
    });
}

void RefreshNodeTexts(CGameTree& tree, TreeItem item)
{
    IGameTreeView& view = tree.View();
    ForTreeFrom(view, item, [&](TreeItem each) {
        if (stRoomInfo* record = view.GetRecord(each)) {
            // "我的游戏" is built after the count pass and no package counts
            // it: it shows the sum of its games, which are counted.
            if (record->nId == kMyGamesId && record->nNodeType == NODE_GROUP) {
                int64_t sum = 0;
                // Only the direct children are added, since a game's record already holds the sum
                // of its rooms.
                for (TreeItem game = view.GetChild(each); game; game = view.GetNextSibling(game))
                    if (const stRoomInfo* counted = view.GetRecord(game))
                        sum += std::max<int32_t>(counted->nOnline, 0);
                record->nOnline = Saturate(sum);
            }
            view.SetText(each, FormatCount(kPackageFormat, record->szName, record->nOnline));
            view.SetImage(each, record->nImage);
        }
    });
}

void ExpandItems(CGameTree& tree, TreeItem item)
{
    IGameTreeView& view = tree.View();
    const stRoomInfo* record = view.GetRecord(item);
    bool expand = item == view.GetRootItem();
    if (record && record->nNodeType == NODE_GROUP)
        expand = true;
    if (record && tree.Category() == kCategoryRegion && tree.FindRegionItem(record->nId))
        expand = true;
    if (!expand)
        return;
    view.Expand(item);
    for (TreeItem child = view.GetChild(item); child; child = view.GetNextSibling(child))
        ExpandItems(tree, child);
}

void ApplyOnlineCounts(CGameTree& tree)
{
    // A room the list does not name keeps its former count: if the list holds only 1001 with 1
    // player, a game with the rooms 1001 and 1002 counts 1 plus the old 5 of 1002.
    for (const auto& entry : tree.OnlineCounts())
        tree.SetOnlineCount(entry.first, entry.second);
    if (TreeItem root = tree.View().GetRootItem()) {
        int32_t total = 0;
        ComputeCounts(tree, root, total);
    }
}
