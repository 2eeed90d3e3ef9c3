/*
 * Holds the tree as nodes owned by their parent's list of unique_ptr, with m_root standing for the
 * invisible root. A TreeItem is a node's raw address, so it survives inserts and sorts, which move
 * only the owning pointers, and dies when the node or an ancestor is deleted. Calls that accept a
 * null item go through NodeOrRoot; DeleteItem and GetNextSibling need a real one.
 */
#include "hall/tree/MemoryTreeView.h"

#include <algorithm>

CMemoryTreeView::Node* CMemoryTreeView::NodeOrRoot(TreeItem item) const
{
    return item ? NodeOf(item) : &m_root;
}

TreeItem CMemoryTreeView::InsertItem(TreeItem parent, const std::string& text, stRoomInfo* record, bool first)
{
    Node* owner = NodeOrRoot(parent);
    auto node = std::make_unique<Node>();
    // Top-level nodes get &m_root as parent, not null, so DeleteItem and GetNextSibling can reach
    // the sibling list without a special case.
    node->parent = owner;
    node->text = text;
    node->record = record;
    Node* added = node.get();
    owner->children.insert(first ? owner->children.begin() : owner->children.end(), std::move(node));
    return added;
}

void CMemoryTreeView::DeleteItem(TreeItem item)
{
    auto& siblings = NodeOf(item)->parent->children;
    siblings.erase(std::find_if(siblings.begin(), siblings.end(),
                                [item](const std::unique_ptr<Node>& node) { return node.get() == item; }));
}

TreeItem CMemoryTreeView::GetChild(TreeItem item) const
{
    const Node* node = NodeOrRoot(item);
    return node->children.empty() ? nullptr : node->children.front().get();
}

TreeItem CMemoryTreeView::GetNextSibling(TreeItem item) const
{
    const auto& siblings = NodeOf(item)->parent->children;
    // Linear search by address. Writing the bound as i + 1 < size avoids wrapping below zero and
    // leaves the last sibling to the null return.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == item)
            return siblings[i + 1].get();
    return nullptr;
}

void CMemoryTreeView::SortChildren(TreeItem parent, const RecordOrder& order)
{
    auto& children = NodeOrRoot(parent)->children;
    // A stable sort: records that compare equal keep their present order. Deeper levels are not
    // touched.
    std::stable_sort(children.begin(), children.end(),
                     [&order](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                         return order(a->record, b->record) < 0;
                     });
}

namespace {

void AppendLines(const CMemoryTreeView::Node& node, int depth, std::vector<std::string>& lines)
{
    for (const auto& child : node.children) {
        lines.push_back(std::string(2 * depth, ' ') + child->text);
        AppendLines(*child, depth + 1, lines);
    }
}

const CMemoryTreeView::Node* FindNode(const CMemoryTreeView::Node& node, const std::string& text)
{
    // Depth first, a child before its own children and those before its next sibling, the same
    // order AppendLines writes.
    for (const auto& child : node.children) {
        if (child->text == text)
            return child.get();
        if (const auto* found = FindNode(*child, text))
            return found;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> CMemoryTreeView::Lines() const
{
    std::vector<std::string> lines;
    AppendLines(m_root, 0, lines);
    return lines;
}

TreeItem CMemoryTreeView::Find(const std::string& text) const
{
    return const_cast<Node*>(FindNode(m_root, text));
}
