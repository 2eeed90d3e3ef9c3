/*
 * Builds the game tree in a fixed order: online counts, tree file, parse, then the finishing
 * passes over the filled tree. LoadGameList does one such load and does not empty the tree itself,
 * so its callers here call Clear first. The login path repeats whole loads, while a change of
 * category or favourites runs a single reload that takes the counts from the local copy. The
 * periodic refresh bypasses all this and only updates counts in the existing records.
 */
#include "hall/tree/GameListLoad.h"

#include "hall/tree/MyGames.h"
#include "hall/tree/TreeTexts.h"

namespace {

// Terms of the error sum that a load adds itself.
constexpr int32_t kNoCounts = 1;
// The terms sit in different decimal places, so one sum can show several failures: eight fetches
// that each add 1 000 000, followed by this 10, give 8 000 010.
constexpr int32_t kTreeFetchesFailed = 10;
constexpr int32_t kNoXmlReader = 100;
constexpr int32_t kNoRoot = 10000;
constexpr int32_t kRootFields = 100000;

// The local games first, then the others by ascending id.
int CompareRegionFirst(const stRoomInfo* a, const stRoomInfo* b, int32_t region)
{
    const int32_t left = a ? a->nId : 0;
    const int32_t right = b ? b->nId : 0;
    if (left == right)
        return 0;
    // Equal ids were handled above, so at most one side is the region here. With region 1005, the
    // ids 1003, 1005, 1001 sort as 1005, 1001, 1003.
    if (left == region)
        return -1;
    if (right == region)
        return 1;
    return left < right ? -1 : 1;
}

void FinishTree(CGameTree& tree, IGameListSource& source, const stTreeSettings& settings)
{
    IGameTreeView& view = tree.View();
    TreeItem root = view.GetRootItem();
    ExpandItems(tree, root);
    source.HideWaitingHint();
    int32_t count = 0;
    // The counts are summed before RefreshTexts, so texts that show a count use the new sums.
    ComputeCounts(tree, root, count);
    source.AssignGameIcons();
    RefreshTexts(tree);
    if (tree.Category() == kCategoryRegion && settings.nRegionId >= 1) {
        const int32_t region = settings.nRegionId;
        view.SortChildren(root, [region](const stRoomInfo* a, const stRoomInfo* b) {
            return CompareRegionFirst(a, b, region);
        });
    }
    BuildMyGames(tree, source.MyGamesList(), tree.Category() == kCategoryMyGames);
    view.InsertItem(nullptr, std::string(), nullptr);  // a blank last line
    // The root is asked for again because the tree has gained items since the first call.
    view.EnsureVisible(view.GetRootItem());
    source.SyncScrollBars();
}

}  // namespace

bool LoadGameList(CGameTree& tree, IGameListSource& source, bool reload, int32_t& errorSum, int32_t& secondCode)
{
    errorSum = 0;
    secondCode = 0;
    // A login load tries the web first and uses the local copy only if that fails. A reload goes
    // straight to the local copy.
    const bool counts = reload ? source.DownloadGameList(true)
                               : source.DownloadGameList(false) || source.DownloadGameList(true);
    if (!counts) {
        errorSum += kNoCounts;
        return false;
    }

    if (!reload && source.TreeFileDue()) {
        bool fetched = false;
        // The loop stops at the first success. Each failed attempt may add its own terms to the
        // sum, so a load that succeeds in the end can still leave a nonzero error sum.
        for (int attempt = 0; attempt < kTreeFileFetches && !fetched; ++attempt)
            fetched = source.DownloadTreeFile(errorSum, secondCode);
        if (!fetched)
            errorSum += kTreeFetchesFailed;
        source.RegisterWebStartIfMissing();
    }

    if (!source.CreateTreeDocument()) {
        errorSum += kNoXmlReader;
        return false;
    }
    // The extra fetch happens only when the local file does not load, and the file must then load
    // again. This holds for a reload too, which can therefore still reach the web.
    if (!source.LoadTreeDocument() && !(source.DownloadTreeFile(errorSum, secondCode) && source.LoadTreeDocument()))
        return false;

    const ITreeFileElement* root = source.TreeRoot();
    if (!root) {
        errorSum += kNoRoot;
        return false;
    }
    const stTreeSettings settings = source.TreeSettings();
    if (!ParseTreeFile(tree, settings, *root)) {
        // FinishTree, which normally hides the hint, is not reached on this path.
        source.HideWaitingHint();
        errorSum += kRootFields;
        return false;
    }

    FinishTree(tree, source, settings);
    if (!reload)
        source.PrepareIconRecords();
    return true;
}

bool LoadGameListWithRetry(CGameTree& tree, IGameListSource& source, int32_t& errorSum, int32_t& secondCode,
                           const std::function<bool()>& pause)
{
    for (int attempt = 0; attempt < kGameListAttempts; ++attempt) {
        // Clear also drops the online counts, so it has to come before the load that fills them
        // again.
        tree.Clear();
        const bool loaded = LoadGameList(tree, source, false, errorSum, secondCode);
        // The pause runs after a successful load and after the last attempt as well. Success is
        // tested first, so a load that finished just as the time ran out still counts.
        const bool timeLeft = !pause || pause();
        if (loaded)
            return true;
        if (!timeLeft)
            break;
    }
    return false;
}

bool SetCategory(CGameTree& tree, IGameListSource& source, int32_t category, bool loggedIn)
{
    if (category == tree.Category())
        return false;
    // The category is set before the load because FinishTree reads it to choose the sorting and
    // the My Games view. Clear leaves it alone.
    tree.SetCategoryValue(category);
    tree.Clear();
    if (!loggedIn)
        return false;
    int32_t errorSum = 0;
    int32_t secondCode = 0;
    // The result is not passed on: true tells the caller that a rebuild was run, not that it
    // succeeded.
    LoadGameList(tree, source, true, errorSum, secondCode);
    return true;
}

bool ChangeMyGames(CGameTree& tree, IGameListSource& source, const stRoomInfo* record,
                   const std::function<bool(const std::string&)>& change)
{
    if (!record || (record->nNodeType != NODE_GAME && record->nNodeType != NODE_ROOM))
        return false;
    if (!change(record->szGameKey))
        return false;
    // The tree owns its records, so a record taken from it is gone after this call. Its key must
    // be used before, as the change above does.
    tree.Clear();
    int32_t errorSum = 0;
    int32_t secondCode = 0;
    LoadGameList(tree, source, true, errorSum, secondCode);
    return true;
}

void RefreshOnlineCounts(CGameTree& tree, IGameListSource& source)
{
    source.DownloadGameList(false);
    ApplyOnlineCounts(tree);
}

std::string TreeFileName(uint32_t hallType)
{
    return hallType == 1 ? "schooltree.xml" : "gametree.xml";
}

bool NeedTreeFile(bool fileExists, const std::string& fileCode, const std::string& loginCode, bool schoolMode)
{
    return !fileExists || fileCode != loginCode || schoolMode;
}

bool CCountRefreshTicker::Tick()
{
    // With a period of 30, calls 1 to 29 return false, call 30 returns true and restarts the
    // count, and the next true comes at call 60.
    if (++m_ticks < m_period)
        return false;
    m_ticks = 0;
    return true;
}
