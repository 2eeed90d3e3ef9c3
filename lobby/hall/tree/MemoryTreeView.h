// A tree of the game tree's items in memory, for the passes where no tree
// control exists: the native build and the tests, which read it back as
// indented lines.
#pragma once

#include <memory>
#include <vector>

#include "hall/tree/GameTreeView.h"

class CMemoryTreeView : public IGameTreeView
{
public:
    struct Node
    {
        Node* parent = nullptr;
        std::string text;
        stRoomInfo* record = nullptr;
        int32_t image = 0;
        uint32_t colour = 0;
        bool expanded = false;
        std::vector<std::unique_ptr<Node>> children;
    };

    TreeItem InsertItem(TreeItem parent, const std::string& text, stRoomInfo* record,
                        bool first = false) override;
    void DeleteItem(TreeItem item) override;
    void DeleteAllItems() override { m_root.children.clear(); }

    TreeItem GetChild(TreeItem item) const override;
    TreeItem GetNextSibling(TreeItem item) const override;
    stRoomInfo* GetRecord(TreeItem item) const override { return NodeOf(item)->record; }
    std::string GetText(TreeItem item) const override { return NodeOf(item)->text; }

    void SetText(TreeItem item, const std::string& text) override { NodeOf(item)->text = text; }
    void SetImage(TreeItem item, int32_t image) override { NodeOf(item)->image = image; }
    void SetColor(TreeItem item, uint32_t colour) override { NodeOf(item)->colour = colour; }
    void Expand(TreeItem item) override { NodeOf(item)->expanded = true; }
    void SortChildren(TreeItem parent, const RecordOrder& order) override;
    void EnsureVisible(TreeItem) override {}

    static Node* NodeOf(TreeItem item) { return static_cast<Node*>(item); }
    // Every item in tree order, one line each: two blanks per level, then
    // the text.
    std::vector<std::string> Lines() const;
    // The first item in tree order with exactly this text; null when none.
    TreeItem Find(const std::string& text) const;

private:
    Node* NodeOrRoot(TreeItem item) const;

    mutable Node m_root;
};
