// Loading the game tree after a login or a change of category: the online
// counts, the tree file when it is due, its parse and the passes that follow
// (expansion, counts, icons, texts, "我的游戏"). What needs the web, the
// system's XML reader or the panel's window comes through IGameListSource,
// so the order of the steps and their error terms hold wherever the tree
// is built. No Win32 here, so it is also built natively.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hall/tree/GameTree.h"
#include "hall/tree/TreeFileElement.h"
#include "hall/tree/TreeFileParser.h"

// Fetches of the tree file in a row before a load goes on without one.
constexpr int kTreeFileFetches = 8;

// What a load needs of the lobby around the tree.
class IGameListSource
{
public:
    virtual ~IGameListSource() = default;

    // The online-count list into the tree (CGameTree::SetOnlineCountList):
    // fetched from the web, or only the local copy.
    virtual bool DownloadGameList(bool localOnly) = 0;
    // TRUE when the local tree file is missing or out of date (NeedTreeFile).
    virtual bool TreeFileDue() = 0;
    // Fetches the tree file and stamps it; adds its own terms to the error
    // sum on failure (1 000 000 not XML, 10 000 000 not saved).
    virtual bool DownloadTreeFile(int32_t& errorSum, int32_t& secondCode) = 0;
    virtual void RegisterWebStartIfMissing() = 0;
    // False when the XML reader cannot be created.
    virtual bool CreateTreeDocument() = 0;
    // Loads the local tree file; false when it does not load.
    virtual bool LoadTreeDocument() = 0;
    // The loaded document's "gamelist" root; null without one.
    virtual const ITreeFileElement* TreeRoot() = 0;

    virtual stTreeSettings TreeSettings() = 0;
    // The settings' recent games oldest first, then the favourites.
    virtual std::vector<std::string> MyGamesList() = 0;

    virtual void HideWaitingHint() = 0;
    // The game icons of the records, and their fetch.
    virtual void AssignGameIcons() = 0;
    virtual void PrepareIconRecords() = 0;
    virtual void SyncScrollBars() = 0;
};

// One load into the emptied tree; reload rebuilds from the local files
// only (after a change of category or of the favourites). Both error values
// start at 0; a failure adds its term to the sum and returns false:
//        1  no online-count list, fetched or local (the load ends)
//       10  the tree file was due and eight fetches failed (the load goes on)
//      100  the XML reader could not be created (the load ends)
//   10 000  the tree file has no "gamelist" root (the load ends)
//  100 000  the root lacks its "text" or "id" (the load ends)
// A local tree file that does not load is fetched once more; when that or
// the second load fails, the load ends with the fetch's terms only.
bool LoadGameList(CGameTree& tree, IGameListSource& source, bool reload, int32_t& errorSum, int32_t& secondCode);

// The load after a login: up to five loads into the emptied tree, each one
// followed by the pause, until one succeeds. The attempts and their pauses
// share one bound: the pause says false once the step's time has run out,
// and no attempt follows. The error values are those of the last attempt.
constexpr int kGameListAttempts = 5;
bool LoadGameListWithRetry(CGameTree& tree, IGameListSource& source, int32_t& errorSum, int32_t& secondCode,
                           const std::function<bool()>& pause);

// The category tabs' choice: the same category again changes nothing
// (false); another one empties the tree and, when the user is logged in,
// rebuilds it from the local files (true).
bool SetCategory(CGameTree& tree, IGameListSource& source, int32_t category, bool loggedIn);

// "收藏到我的游戏" and "从我的收藏删除" on the item of a game or a room: the
// change of the settings' game lists for the record's game key (adding a
// favourite or removing the game) and, when the lists changed, a rebuild
// from the local files (true). Other records change nothing.
bool ChangeMyGames(CGameTree& tree, IGameListSource& source, const stRoomInfo* record,
                   const std::function<bool(const std::string&)>& change);

// The tree file's name: "schooltree.xml" when the lobby's registry value
// TYPE is 1, else "gametree.xml".
std::string TreeFileName(uint32_t hallType);

// Whether the tree file must be fetched: it is missing, its stamp differs
// from the tree code of the login reply, or the lobby runs in school mode.
bool NeedTreeFile(bool fileExists, const std::string& fileCode, const std::string& loginCode, bool schoolMode);

// The half-hourly refresh: the online-count list fetched again (a failure
// keeps the counts as they were), its counts put into the records and
// summed up again. Texts other than the count pass's stay.
void RefreshOnlineCounts(CGameTree& tree, IGameListSource& source);

// Counts the panel's minute timer: every 30th tick refreshes the online
// counts. The period is a constructor argument so tests can shorten it.
class CCountRefreshTicker
{
public:
    explicit CCountRefreshTicker(int ticksPerRefresh = 30) : m_period(ticksPerRefresh) {}

    // True on every period-th call.
    bool Tick();

private:
    int m_period;
    int m_ticks = 0;
};
