// The game tree's passes on a real tree control: items of the control carry
// their record as item data, their text colour through CTreeCtrlEx.
#pragma once

#include "hall/tree/GameTreeView.h"
#include "ui/controls/TreeCtrlEx.h"

// Adapts a tree control to the interface the game tree's passes work on. It keeps no items of its
// own: each call goes straight to the control, and a TreeItem is simply the control's HTREEITEM.
// The control is held by reference and must outlive the adapter.
class CTreeCtrlView : public IGameTreeView
{
public:
    explicit CTreeCtrlView(CTreeCtrlEx& tree) : m_tree(tree) {}

    TreeItem InsertItem(TreeItem parent, const std::string& text, stRoomInfo* record, bool first = false) override;
    void DeleteItem(TreeItem item) override;
    void DeleteAllItems() override { m_tree.DeleteAllItems(); }

    TreeItem GetChild(TreeItem item) const override;
    TreeItem GetNextSibling(TreeItem item) const override;
    stRoomInfo* GetRecord(TreeItem item) const override;
    std::string GetText(TreeItem item) const override { return m_tree.GetItemText(Handle(item)); }

    void SetText(TreeItem item, const std::string& text) override;
    void SetImage(TreeItem item, int32_t image) override;
    void SetColor(TreeItem item, uint32_t colour) override { m_tree.SetItemColor(Handle(item), colour); }
    void Expand(TreeItem item) override { m_tree.Expand(Handle(item), TVE_EXPAND); }
    void SortChildren(TreeItem parent, const RecordOrder& order) override;
    void EnsureVisible(TreeItem item) override;

    // A plain cast that leaves null as null; InsertItem, GetChild and SortChildren test for the
    // null item themselves before using it.
    static HTREEITEM Handle(TreeItem item) { return static_cast<HTREEITEM>(item); }

private:
    CTreeCtrlEx& m_tree;
};
