// What the game tree's passes need of a tree control: items that carry a
// text, an image, a text colour and a pointer to their record. The panel
// gives its tree control through an adapter; the portable tests and the
// native build use the in-memory tree of MemoryTreeView.h. A null item
// stands for the control's invisible root: inserting below it makes a
// top-level item, its child is the first top-level item.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct stRoomInfo;

using TreeItem = void*;

class IGameTreeView
{
public:
    // Orders two records: negative, zero or positive like strcmp.
    using RecordOrder = std::function<int(const stRoomInfo*, const stRoomInfo*)>;

    virtual ~IGameTreeView() = default;

    // A new item below the parent, after its last child or, with first,
    // before its first one. Its image is 0 and it has no colour.
    virtual TreeItem InsertItem(TreeItem parent, const std::string& text, stRoomInfo* record,
                                bool first = false) = 0;
    // Deletes the item with everything below it.
    virtual void DeleteItem(TreeItem item) = 0;
    virtual void DeleteAllItems() = 0;

    virtual TreeItem GetChild(TreeItem item) const = 0;
    virtual TreeItem GetNextSibling(TreeItem item) const = 0;
    virtual stRoomInfo* GetRecord(TreeItem item) const = 0;
    virtual std::string GetText(TreeItem item) const = 0;

    virtual void SetText(TreeItem item, const std::string& text) = 0;
    // The normal and the selected image.
    virtual void SetImage(TreeItem item, int32_t image) = 0;
    // 0x00BBGGRR.
    virtual void SetColor(TreeItem item, uint32_t colour) = 0;
    virtual void Expand(TreeItem item) = 0;
    virtual void SortChildren(TreeItem parent, const RecordOrder& order) = 0;
    virtual void EnsureVisible(TreeItem item) = 0;

    bool HasChildren(TreeItem item) const { return GetChild(item) != nullptr; }
    // The first top-level item, null in an empty tree.
    TreeItem GetRootItem() const { return GetChild(nullptr); }
};
