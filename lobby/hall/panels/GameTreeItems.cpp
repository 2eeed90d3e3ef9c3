// The game tree panel's tree: its control, the load that fills it after a
// login, the online counts the login connection sends, and the double click
// that opens a room.
#include <windows.h>
#include <commctrl.h>

#include "AfterQueuedInput.h"

#include "hall/login/HallConfigLoader.h"
#include "hall/panels/DlgGameTree.h"
#include "hall/panels/WebStartControl.h"
#include "hall/tree/TreeClicks.h"
#include "hall/tree/TreeTexts.h"
#include "store/Setting.h"
#include "net/http/StepBound.h"
#include "net/http/UrlDownload.h"
#include "net/util/FileUtil.h"
#include "store/GameRegistry.h"
#include "ui/controls/ToolTipCtrlEx.h"
#include "net/wire/CurrentUser.h"

namespace {

constexpr UINT_PTR kCountTimer = 10;
constexpr UINT_PTR kOneShotTimer = 1002;  // runs once: it ends itself

}  // namespace

void CDlgGameTree::CreateTreeControl()
{
    // The margin of 4 pixels matches OnSize: in a client area 200 wide the tree runs from 4 to
    // 196, which is the width - 8 used there.
    RECT client = GetClientRect();
    ::InflateRect(&client, -4, -4);
    m_treeCtrl.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS,
                      client, m_hWnd, kTreeControlId);
    m_treeCtrl.SetFont(GetFont(), FALSE);
    if (m_images.Create(GetAppFolder() + "Pic\\game.bmp"))
        m_images.AttachTo(m_treeCtrl);
    ::SetTimer(m_hWnd, kCountTimer, g_GameTreeTimings.countTimerMs, nullptr);
}

void CDlgGameTree::OnTimer(UINT_PTR id)
{
    if (id == kOneShotTimer) {
        ::KillTimer(m_hWnd, id);
        return;
    }
    // Below, Tick comes first in the condition, so ticks are counted even while the tree has no
    // records to refresh.
    if (id != kCountTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // Every 30th minute, once a load has said where the counts come from.
    if (m_countTicker.Tick() && !m_tree.Records().empty())
        RefreshOnlineCounts(m_tree, m_source);
}

void CDlgGameTree::OnSize(UINT type, int width, int height)
{
    CDialog::OnSize(type, width, height);
    // The first size messages can arrive before CreateTreeControl has made the tree's window.
    if (m_treeCtrl.m_hWnd)
        ::MoveWindow(m_treeCtrl.m_hWnd, 4, 4, width - 8, height - 8, TRUE);
}

// Runs the load on the calling thread, whatever its name says, and returns when the attempts are
// over. The outcome is not handled here: it is sent as a message, and m_bLoadingGameList stays
// TRUE until then.
void CDlgGameTree::LoadGameListThreadStart()
{
    m_bLoadingGameList = TRUE;
    ClearTree();
    PrepareSource();
    int32_t errorSum = 0, secondCode = 0;
    // A scoped limit on the whole load, not on one attempt: it stays in force until this method
    // returns, and the pauses between attempts go through the same class.
    const CStepBound step(g_GameTreeTimings.gameListLoadMs);
    const auto pause = [] { return CStepBound::Pause(g_GameTreeTimings.gameListPauseMs); };
    if (LoadGameListWithRetry(m_tree, m_source, errorSum, secondCode, pause))
        PostMessage(WM_GAMELIST_LOADED);
    else  // its box after what the user did while the list was loading
        PostAfterQueuedInput(m_hWnd, WM_GAMELIST_FAILED, static_cast<WPARAM>(errorSum),
                             static_cast<LPARAM>(secondCode));
    CToolTipCtrlEx* tips = m_pOwner ? m_pOwner->GetToolTips() : nullptr;
    // The flag outlives this call, so a second login does not add the same tip again.
    if (tips && !m_bTreeTipAdded) {
        tips->AddWindowTool(m_treeCtrl.m_hWnd, "右键更多操作");
        m_bTreeTipAdded = TRUE;
    }
    // The administrator bar is a client convenience only: room servers
    // check administrator packages themselves.
    m_admin.OnLogin(m_hWnd, QualifiesForAdministratorBar(GetAppFolder(), g_CurrentUser.nUserId));
}

// Gives the source its folders, web base, tree file and settings anew each time, because the owner
// or the bases may have changed since the last load. The preparer makes GetGameRegistry create and
// keep the versioned registry record of a game key.
void CDlgGameTree::PrepareSource()
{
    m_source.SetPlaces(m_hWnd, GetAppFolder(), WebBase(), m_strTreeFile);
    m_source.SetSetting(m_pOwner ? &m_pOwner->GetTreeSetting() : nullptr);
    m_source.SetRecordPreparer([this](const std::string& gameKey) { GetGameRegistry(gameKey, TRUE); });
}

void CDlgGameTree::ClearTree()
{
    // The remembered item belongs to the tree that is about to be emptied, and its handle would be
    // stale afterwards.
    m_hRemembered = nullptr;
    m_tree.Clear();
}

BOOL CDlgGameTree::SetCategory(int category)
{
    // Choosing the current category again changes nothing and keeps the remembered item.
    if (category == m_tree.Category())
        return FALSE;
    m_hRemembered = nullptr;
    PrepareSource();
    // The leading :: is needed: inside the class the plain name would find this method instead of
    // the free function that does the rebuilding.
    if (!::SetCategory(m_tree, m_source, category, m_pOwner && m_pOwner->IsLoggedIn()))
        return FALSE;
    OnTreeRebuilt();
    return TRUE;
}

void CDlgGameTree::AssignGameIcons()
{
    PrepareSource();
    m_source.AssignGameIcons();
    // The records have new image indexes now; the refresh brings the tree's items in line with
    // them.
    RefreshTexts(m_tree);
}

void CDlgGameTree::OnIconArrived(LPARAM name)
{
    // Takes ownership of the posted string at once, so it is freed on every way out.
    const std::unique_ptr<std::string> icon(reinterpret_cast<std::string*>(name));
    if (!icon)
        return;
    CGameRegistry* game = GetGameRegistry(*icon, TRUE);
    // Looked up once and shared: several records may carry the same game key, and all that match
    // get this index.
    const int32_t image = m_images.GetGameIconIndex(game->GetIconPath());
    // Only records whose key is exactly the (lower-case) name take it.
    for (const auto& entry : m_tree.Records())
        if (*icon == entry.second->szGameKey)
            entry.second->nImage = image;
    RefreshTexts(m_tree);
}

// Unlike the load at login this makes a single call and posts no message; OnTreeRebuilt runs
// directly afterwards, whatever the load returned.
void CDlgGameTree::ReloadGameList()
{
    ClearTree();
    PrepareSource();
    int32_t errorSum = 0, secondCode = 0;
    LoadGameList(m_tree, m_source, true, errorSum, secondCode);
    OnTreeRebuilt();
}

void CDlgGameTree::SetOnlineCount(int itemId, int count)
{
    // find, not operator[], so an unknown id adds no entry to the counts. The tree is told of the
    // count in either case.
    auto found = m_counts.byId.find(itemId);
    if (found != m_counts.byId.end())
        found->second.count = count;
    m_tree.SetOnlineCount(itemId, count);
}

void CDlgGameTree::RefreshNodeTexts(int)
{
    ::RefreshNodeTexts(m_tree);
}

LRESULT CDlgGameTree::OnNotify(NMHDR* header)
{
    // Notifications from other controls go to the base class; the codes below are read as the
    // tree's own.
    if (header->idFrom != kTreeControlId)
        return CDialog::OnNotify(header);
    switch (header->code) {
    case NM_DBLCLK:
        OnTreeDoubleClick();
        return 0;
    case NM_CLICK:
        OnTreeClick();
        return 0;
    case NM_RCLICK:
        OnTreeRightClick();
        return 0;
    case TVN_SELCHANGEDA:
        OnSelectionChanged(*reinterpret_cast<NMTREEVIEWA*>(header));
        return 0;
    default:
        return CDialog::OnNotify(header);
    }
}

void CDlgGameTree::OnTreeDoubleClick()
{
    // The hit test leaves out double clicks on the empty area below the items, which would
    // otherwise open whatever item happens to be selected.
    if (!ItemUnderCursor(TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT))
        return;
    // The double click's first click has selected the item under it.
    const HTREEITEM item = m_treeCtrl.GetNextItem(nullptr, TVGN_CARET);
    // Without an owner there are no settings to ask, and the choice counts as off.
    const bool dbclkEnter = m_pOwner && m_pOwner->GetTreeSetting().DbclkEnter != 0;
    // DoubleClickTarget decides from the item and the setting; a null result means there is
    // nothing to open.
    if (stRoomInfo* record = DoubleClickTarget(m_tree, item, dbclkEnter))
        OpenGame(record);
}
