// The game tree panel's tree: its control, the load that fills it after a
// login, the online counts the login connection sends, and the double click
// that opens a room.
#include <windows.h>
#include <commctrl.h>

#include "hall/login/HallConfigLoader.h"
#include "hall/panels/DlgGameTree.h"
#include "hall/panels/WebStartControl.h"
#include "hall/tree/TreeTexts.h"
#include "net/util/FileUtil.h"
#include "net/wire/CurrentUser.h"

namespace {

constexpr UINT IDC_GAME_TREE_CTRL = 1147;
constexpr UINT_PTR kCountTimer = 10;

}  // namespace

void CDlgGameTree::CreateTreeControl()
{
    RECT client = GetClientRect();
    ::InflateRect(&client, -4, -4);
    m_treeCtrl.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                          TVS_SHOWSELALWAYS,
                      client, m_hWnd, IDC_GAME_TREE_CTRL);
    m_treeCtrl.SetFont(GetFont(), FALSE);
    if (m_images.Create(GetAppFolder() + "Pic\\game.bmp"))
        m_images.AttachTo(m_treeCtrl);
    ::SetTimer(m_hWnd, kCountTimer, g_GameTreeTimings.countTimerMs, nullptr);
}

void CDlgGameTree::OnTimer(UINT_PTR id)
{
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
    if (m_treeCtrl.m_hWnd)
        ::MoveWindow(m_treeCtrl.m_hWnd, 4, 4, width - 8, height - 8, TRUE);
}

void CDlgGameTree::LoadGameListThreadStart()
{
    m_bLoadingGameList = TRUE;
    m_tree.Clear();
    const std::string webBase = m_pConfig ? m_pConfig->GetValues().webBase : std::string();
    m_source.SetPlaces(m_hWnd, GetAppFolder(), webBase, m_strTreeFile);
    m_source.SetSetting(m_pOwner ? &m_pOwner->GetTreeSetting() : nullptr);
    int32_t errorSum = 0, secondCode = 0;
    if (LoadGameList(m_tree, m_source, false, errorSum, secondCode))
        PostMessage(WM_GAMELIST_LOADED);
    else
        PostMessage(WM_GAMELIST_FAILED, static_cast<WPARAM>(errorSum), static_cast<LPARAM>(secondCode));
    // The administrator bar is a client convenience only: room servers
    // check administrator packages themselves.
    m_admin.OnLogin(m_hWnd, QualifiesForAdministratorBar(GetAppFolder(), g_CurrentUser.nUserId));
}

void CDlgGameTree::SetOnlineCount(int itemId, int count)
{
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
    if (header->idFrom == IDC_GAME_TREE_CTRL && header->code == NM_DBLCLK) {
        OnTreeDoubleClick();
        return 0;
    }
    return CDialog::OnNotify(header);
}

void CDlgGameTree::OnTreeDoubleClick()
{
    TVHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_treeCtrl.m_hWnd, &hit.pt);
    if (!m_treeCtrl.SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)))
        return;
    // The double click's first click has selected the item under it.
    const HTREEITEM item = m_treeCtrl.GetNextItem(nullptr, TVGN_CARET);
    stRoomInfo* record = item ? m_treeView.GetRecord(item) : nullptr;
    // Games ask for their install or upgrade first; only rooms open here.
    if (record && record->nNodeType == NODE_ROOM && m_pOwner)
        m_pOwner->OpenRoom(record, nullptr);
}
