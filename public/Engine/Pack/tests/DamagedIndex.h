// Damaged index files made from a sound one, as a crash or a bad copy
// leaves them: each kind breaks one rule of the layout in one place.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "TableBytes.h"

namespace fixture {

constexpr long kIndexNode = 512;

// The nodes of a sound index as a reader finds them: the root, the
// interior node above the first leaf, and the leaves along their chain.
struct IndexShape
{
    int keyLength = 0;
    long root = 0;
    long firstParent = -1;  // -1 when the root is a leaf
    std::vector<long> leaves;
};

inline bool IsIndexLeaf(const std::string& bytes, long node)
{
    return static_cast<unsigned char>(bytes[node]) >= 2;
}

// The child pointer of an interior node's entry (stored high byte first).
inline size_t ChildPointerAt(const IndexShape& shape, long node, int entry)
{
    return node + 12 + entry * (shape.keyLength + 4) + shape.keyLength;
}

inline void PutChildPointer(std::string& bytes, size_t at, long value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((static_cast<unsigned long>(value) >> (8 * (3 - i))) & 0xff);
}

inline IndexShape ShapeOf(const std::string& bytes)
{
    IndexShape shape;
    shape.keyLength = static_cast<signed char>(bytes[12]);
    shape.root = GetLe32(bytes, 0);
    long node = shape.root;
    while (!IsIndexLeaf(bytes, node))
    {
        shape.firstParent = node;
        const size_t at = ChildPointerAt(shape, node, 0);
        node = static_cast<long>(static_cast<unsigned char>(bytes[at]) << 24 |
                                 static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                 static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
    }
    for (; node != -1; node = GetLe32(bytes, node + 8))
        shape.leaves.push_back(node);
    return shape;
}

enum class IndexDamage
{
    OverfullFirstLeaf,       // a key count beyond the node's capacity
    OverfullLastLeaf,
    MisalignedChild,         // a child offset that is not a multiple of 512
    MisalignedSibling,
    SelfRootOf5000Nodes,     // the root its own first child, the header claiming 5,000 nodes
    SelfRootOf2GiB,          // the same, the header claiming 2 GiB
    LoopingLeafChain,        // the last leaf's right sibling is the first leaf
    SiblingIsInterior,       // the first leaf's right sibling is the root
};

struct IndexDamageKind
{
    IndexDamage damage;
    const char* name;
    bool lowKeyInsertRefused;  // an insert below every key meets the damage
};

inline const std::vector<IndexDamageKind>& IndexDamages()
{
    static const std::vector<IndexDamageKind> kinds = {
        {IndexDamage::OverfullFirstLeaf, "overfull-first-leaf", true},
        {IndexDamage::OverfullLastLeaf, "overfull-last-leaf", false},
        {IndexDamage::MisalignedChild, "misaligned-child", true},
        {IndexDamage::MisalignedSibling, "misaligned-sibling", false},
        {IndexDamage::SelfRootOf5000Nodes, "self-root-5000-nodes", true},
        {IndexDamage::SelfRootOf2GiB, "self-root-2gib", true},
        {IndexDamage::LoopingLeafChain, "looping-leaf-chain", false},
        {IndexDamage::SiblingIsInterior, "sibling-is-interior", false},
    };
    return kinds;
}

// A sound index of at least two levels and two leaves, damaged one way.
inline std::string Damaged(std::string bytes, IndexDamage damage)
{
    const IndexShape shape = ShapeOf(bytes);
    const long first = shape.leaves.front(), last = shape.leaves.back();
    switch (damage)
    {
    case IndexDamage::OverfullFirstLeaf:
        bytes[first + 2] = static_cast<char>(0x22);  // 546 keys
        bytes[first + 3] = 2;
        break;
    case IndexDamage::OverfullLastLeaf:
        bytes[last + 2] = static_cast<char>(0xff);
        bytes[last + 3] = 0x7f;
        break;
    case IndexDamage::MisalignedChild:
        PutChildPointer(bytes, ChildPointerAt(shape, shape.firstParent, 0), first + 100);
        break;
    case IndexDamage::MisalignedSibling:
        PutLe(bytes, first + 8, shape.leaves[1] + 12, 4);
        break;
    case IndexDamage::SelfRootOf5000Nodes:
    case IndexDamage::SelfRootOf2GiB:
        PutChildPointer(bytes, ChildPointerAt(shape, shape.root, 0), shape.root);
        PutLe(bytes, 8, damage == IndexDamage::SelfRootOf2GiB ? 0x7ffffe00 : 5000 * kIndexNode, 4);
        break;
    case IndexDamage::LoopingLeafChain:
        PutLe(bytes, last + 8, first, 4);
        PutLe(bytes, first + 4, last, 4);
        break;
    case IndexDamage::SiblingIsInterior:
        PutLe(bytes, first + 8, shape.root, 4);
        break;
    }
    return bytes;
}

}  // namespace fixture
