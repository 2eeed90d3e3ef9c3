// A game tree in memory built from the text of a tree file, for the tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hall/tree/GameTree.h"
#include "hall/tree/MemoryTreeView.h"
#include "hall/tree/TinyTreeFile.h"
#include "hall/tree/TreeFileParser.h"

struct TestTree
{
    CMemoryTreeView view;
    CGameTree tree{view};
    stTreeSettings settings;

    // Parses the tree file with the online counts; false when the text is
    // not a tree file.
    bool Build(const std::string& file, const std::map<int32_t, int32_t>& counts = {})
    {
        int32_t total = 0;
        for (const auto& entry : counts)
            total += entry.second;
        tree.SetOnlineCountList(counts, total);
        CTinyTreeFile document;
        if (!document.Parse(file))
            return false;
        auto root = document.Root();
        return root && ParseTreeFile(tree, settings, *root);
    }

    std::vector<std::string> Lines() const { return view.Lines(); }
    CMemoryTreeView::Node* Node(const std::string& text) const
    {
        return CMemoryTreeView::NodeOf(view.Find(text));
    }
};
