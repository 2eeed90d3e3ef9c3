/*
 * Translates the tree interface into messages to the Windows tree control. The record pointer
 * travels as the item's data, and the null item becomes TVI_ROOT or TVGN_ROOT, since the control
 * has no null parent. Texts go out through the ANSI messages as the bytes they are.
 */
#include "hall/tree/TreeCtrlView.h"

namespace {

// The control hands back the item data of both items, which are the record pointers, and the
// lParam of SortChildren, which is the address of the order function.
int CALLBACK CompareRecords(LPARAM first, LPARAM second, LPARAM order)
{
    return (*reinterpret_cast<const IGameTreeView::RecordOrder*>(order))(reinterpret_cast<const stRoomInfo*>(first),
                                                                        reinterpret_cast<const stRoomInfo*>(second));
}

}  // namespace

TreeItem CTreeCtrlView::InsertItem(TreeItem parent, const std::string& text, stRoomInfo* record, bool first)
{
    return m_tree.InsertItem(text, parent ? Handle(parent) : TVI_ROOT, reinterpret_cast<LPARAM>(record),
                             first ? TVI_FIRST : TVI_LAST);
}

void CTreeCtrlView::DeleteItem(TreeItem item)
{
    m_tree.SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(Handle(item)));
}

TreeItem CTreeCtrlView::GetChild(TreeItem item) const
{
    return item ? m_tree.GetNextItem(Handle(item), TVGN_CHILD) : m_tree.GetNextItem(nullptr, TVGN_ROOT);
}

TreeItem CTreeCtrlView::GetNextSibling(TreeItem item) const
{
    return m_tree.GetNextItem(Handle(item), TVGN_NEXT);
}

stRoomInfo* CTreeCtrlView::GetRecord(TreeItem item) const
{
    return reinterpret_cast<stRoomInfo*>(m_tree.GetItemData(Handle(item)));
}

void CTreeCtrlView::SetText(TreeItem item, const std::string& text)
{
    TVITEMA tv = {};
    // The mask limits the change to the text, so the item's image and record stay as they are.
    tv.mask = TVIF_TEXT;
    tv.hItem = Handle(item);
    // The structure's text pointer is not const because it also serves for reading; when setting,
    // the control only copies from it.
    tv.pszText = const_cast<char*>(text.c_str());
    m_tree.SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void CTreeCtrlView::SetImage(TreeItem item, int32_t image)
{
    TVITEMA tv = {};
    // Both images are set, or the item would change its picture when selected.
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = Handle(item);
    tv.iImage = image;
    tv.iSelectedImage = image;
    m_tree.SendMessage(TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
}

void CTreeCtrlView::SortChildren(TreeItem parent, const RecordOrder& order)
{
    TVSORTCB sort = {};
    sort.hParent = parent ? Handle(parent) : TVI_ROOT;
    sort.lpfnCompare = CompareRecords;
    // Passing the address of the caller's function is enough, because SendMessage returns only
    // after the sort is done.
    sort.lParam = reinterpret_cast<LPARAM>(&order);
    m_tree.SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}

void CTreeCtrlView::EnsureVisible(TreeItem item)
{
    if (item)
        m_tree.SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(Handle(item)));
}
