// The game tree's clicks and menu: a click expands an item, a selected
// item shows its page, a right click offers menu 156 and its commands act
// on the item it was on.
#include <windows.h>
#include <commctrl.h>

#include "hall/panels/DlgGameTree.h"
#include "hall/res/HallResource.h"
#include "hall/tree/GameListLoad.h"
#include "hall/tree/TreeClicks.h"
#include "hall/tree/TreeLookups.h"
#include "net/util/UserMessage.h"
#include "store/Setting.h"
#include "ui/controls/SkinMenu.h"

// RemoveMenu gets the numbers CommandsRemovedFor returns, so the tree code's constants and the
// resource's ids must stay equal; a mismatch stops the build here.
static_assert(ID_TREE_ENTER_GAME == kTreeEnterGame && ID_TREE_COLLAPSE == kTreeCollapse &&
                  ID_TREE_DOWNLOAD_LATEST == kTreeDownloadLatest && ID_TREE_HALL_UPGRADE == kTreeHallUpgrade &&
                  ID_TREE_ADD_FAVOURITE == kTreeAddFavourite && ID_TREE_REMOVE_GAME == kTreeRemoveGame &&
                  ID_TREE_ENTER_LAST_ROOM == kTreeEnterLastRoom,
              "the menu resource and the tree's commands agree");

namespace {

constexpr UINT kCaptionMainTitle = 102;

}  // namespace

// Works from the cursor's position at the time of the call, not from the click message, and yields
// null when the hit is on a part the caller left out of flags. OnTreeClick leaves out the button,
// so a click there is the control's own business.
HTREEITEM CDlgGameTree::ItemUnderCursor(UINT flags) const
{
    TVHITTESTINFO hit = {};
    ::GetCursorPos(&hit.pt);
    ::ScreenToClient(m_treeCtrl.m_hWnd, &hit.pt);
    const auto item = reinterpret_cast<HTREEITEM>(
        ::SendMessageA(m_treeCtrl.m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    return item && (hit.flags & flags) ? item : nullptr;
}

// TVE_EXPAND rather than a toggle: clicking an item that is already open leaves it open.
void CDlgGameTree::OnTreeClick()
{
    if (HTREEITEM item = ItemUnderCursor(TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON))
        m_treeCtrl.Expand(item, TVE_EXPAND);
}

void CDlgGameTree::OnSelectionChanged(const NMTREEVIEWA& change)
{
    const stRoomInfo* record = m_treeView.GetRecord(change.itemNew.hItem);
    if (record && record->szUrl[0] && m_pOwner)
        m_pOwner->ShowTreePage(record->szUrl);
}

// Returns the chosen command, or 0 when the menu is dismissed. A set m_menuChooser answers in
// place of the menu on screen and has to keep to the same convention.
UINT CDlgGameTree::ChooseFromMenu(HMENU menu, POINT at)
{
    if (m_menuChooser)
        return m_menuChooser(menu, at);
    return static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_hWnd, nullptr));
}

void CDlgGameTree::OnTreeRightClick()
{
    // Anywhere but on an item (its icon, label, button or the row's
    // indent) shows nothing and leaves the remembered item.
    const HTREEITEM item = ItemUnderCursor(TVHT_ONITEM | TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT);
    const TreeMenu kind = MenuForItem(m_tree, item);
    if (kind == TreeMenu::None)
        return;
    // Kept before the menu opens, because the command arrives later as a message that carries no
    // item; the handlers read m_hRemembered, not the selection.
    m_hRemembered = item;
    CSkinMenu menu;
    CSkinMenu* popup = nullptr;
    // The popup is found through a command it contains: the upgrade command for the root's popup,
    // the collapse command for the items' one.
    const UINT first = kind == TreeMenu::Root ? ID_TREE_HALL_UPGRADE : ID_TREE_COLLAPSE;
    if (!menu.LoadMenu(IDR_GAME_TREE_MENU) || !menu.FindItem(first, &popup) || !popup)
        return;
    if (kind == TreeMenu::Item)
        for (uint32_t command : CommandsRemovedFor(m_treeView.GetRecord(item)->nNodeType))
            popup->RemoveMenu(command, MF_BYCOMMAND);
    POINT cursor = {};
    ::GetCursorPos(&cursor);
    // Posted, not called, so the command runs after this handler has returned and its menu object
    // is gone.
    if (const UINT command = ChooseFromMenu(*popup, cursor))
        PostMessage(WM_COMMAND, command, 0);
}

// The tree's own commands return TRUE even when their handler finds nothing to do; the rest go to
// CDialog.
BOOL CDlgGameTree::OnCommand(UINT code, UINT id, HWND control)
{
    switch (id) {
    case ID_TREE_COLLAPSE:
        OnCollapseParent();
        return TRUE;
    case ID_TREE_ENTER_GAME:
        if (stRoomInfo* record = m_hRemembered ? EnterGameTarget(m_tree, m_hRemembered) : nullptr)
            OpenGame(record);
        return TRUE;
    case ID_TREE_DOWNLOAD_LATEST:
        OnDownloadLatest();
        return TRUE;
    case ID_TREE_HALL_UPGRADE:
        OnHallUpgradeCommand();
        return TRUE;
    case ID_TREE_ADD_FAVOURITE:
    case ID_TREE_REMOVE_GAME:
        OnChangeMyGames(id);
        return TRUE;
    case ID_TREE_ENTER_LAST_ROOM:
        OnEnterLastRoom();
        return TRUE;
    default:
        return CDialog::OnCommand(code, id, control);
    }
}

void CDlgGameTree::OnCollapseParent()
{
    const HTREEITEM parent = m_hRemembered ? m_treeCtrl.GetNextItem(m_hRemembered, TVGN_PARENT) : nullptr;
    if (!parent)
        return;
    // The parent of an item the user could click is open, so the toggle closes it. The selection
    // then moves to the parent instead of staying inside the closed branch.
    m_treeCtrl.Expand(parent, TVE_TOGGLE);
    m_treeCtrl.SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(parent));
}

void CDlgGameTree::OnHallUpgradeCommand()
{
    if (m_pOwner && !m_pOwner->OfferHallUpgrade())
        SkinMessageBoxId("没有需要更新的版本！", kCaptionMainTitle, m_hWnd, MB_OK, 0);
}

void CDlgGameTree::OnChangeMyGames(UINT command)
{
    const stRoomInfo* record = m_hRemembered ? m_treeView.GetRecord(m_hRemembered) : nullptr;
    if (!record || !m_pOwner)
        return;
    CSetting& setting = m_pOwner->GetTreeSetting();
    // Must precede ChangeMyGames, which is handed m_source.
    PrepareSource();
    const bool rebuilt = ChangeMyGames(m_tree, m_source, record, [&](const std::string& game) {
        return command == ID_TREE_ADD_FAVOURITE ? setting.AddFavouriteGame(game, true)
                                                : setting.RemoveGame(game, true);
    });
    // After a rebuild neither record nor the remembered item may be used again; OnTreeRebuilt
    // forgets the latter.
    if (rebuilt)
        OnTreeRebuilt();
}

void CDlgGameTree::OnEnterLastRoom()
{
    const stRoomInfo* game = m_hRemembered ? m_treeView.GetRecord(m_hRemembered) : nullptr;
    if (!game || game->nNodeType != NODE_GAME || !m_pOwner)
        return;
    // The number OpenGame stored with SetLastRoom when a room of this game was last opened.
    const int32_t lastRoom = m_pOwner->GetTreeSetting().GetLastRoom(game->szGameKey);
    if (stRoomInfo* room = PickRoomToEnter(m_tree, m_hRemembered, lastRoom))
        OpenGame(room);
}

void CDlgGameTree::OnTreeRebuilt()
{
    // The handle belonged to the old tree. The commands test it for null, so one still in the
    // queue does nothing.
    m_hRemembered = nullptr;
    m_bLoaded = TRUE;
}
