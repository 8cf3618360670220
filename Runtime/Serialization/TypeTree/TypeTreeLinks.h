#pragma once
// Each node's first child and next sibling in a type tree, worked out once
// from the depths and kept by the tree itself: the safe reader steps from
// stored field to stored field for every object it reads, and a table held
// by the tree goes when the tree goes. It is worked out again after Reset,
// after the tree is assigned, and when the node array has moved or changed
// length. Built on first use by whichever reader comes first; readers on
// other threads share the one published.
//
// Beside the links, each node has a slot for the read plan of the type read
// from it: which of the node's children each lookup of one read of that
// type found. The plans go with the links, so a plan is never used with a
// tree other than the one it was made from.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

struct TypeTreeNode;
struct TypeTreeReadPlan;

// Positions in the node array; 0 where there is none (the first node is
// nobody's child or sibling).
struct TypeTreeNodeLinks
{
    uint32_t firstChild;
    uint32_t nextSibling;
    // For a variable-size node that is not itself an array, and whose only
    // child is an "Array" stored in the common form of scalar arrays, its
    // element: the
    // array takes no size of its own, its first child is the "int" "size"
    // of 4 bytes and the one after it "data" of a fixed size, neither
    // followed by padding, every name at the common table's offsets. 0 for
    // every other node.
    uint32_t scalarElement;
    // For a node that is not an array, whose first child is an "int" of a
    // size of its own and whose next child is an "SInt64", both types at the
    // common table's offsets: that first child. This is the stored form of a
    // reference's two words, whose names the reader still compares itself
    // (they are not common strings). 0 for every other node.
    uint32_t referenceFileID;
};

// One lookup among a node's children: the child found by the name asked
// (kNoPlannedChild when none had that very name: absent, or found by a
// former name), and its data's distance from its father's when every
// sibling before it takes a size of its own without padding
// (kNoPlannedOffset otherwise).
const uint32_t kNoPlannedChild = 0;
const uint64_t kNoPlannedOffset = UINT64_MAX;
struct TypeTreeReadStep
{
    uint32_t child;
    uint64_t offset;
};

// The lookups one read of requestedType made among a node's children, in
// order; the steps follow the header in the same allocation. Never changed
// once published.
struct TypeTreeReadPlan
{
    const char* requestedType;
    uint32_t stepCount;

    const TypeTreeReadStep* Steps() const { return reinterpret_cast<const TypeTreeReadStep*>(this + 1); }
};

// One allocation: this header, then count plan slots, then count links.
struct TypeTreeLinkTable
{
    const TypeTreeNode* nodes;
    size_t count;
    MemoryLabel label;
    // A table replaced because the nodes changed: a reader that loaded it
    // just before may still be checking it, so it is freed with the tree.
    TypeTreeLinkTable* replaced;

    TypeTreeReadPlan** Plans() { return reinterpret_cast<TypeTreeReadPlan**>(this + 1); }
    TypeTreeNodeLinks* Links() { return reinterpret_cast<TypeTreeNodeLinks*>(Plans() + count); }
    bool Describes(const TypeTreeNode* nodes_, size_t count_) const { return nodes == nodes_ && count == count_; }
};

class TypeTreeLinks
{
public:
    TypeTreeLinks() : m_Table(nullptr) {}
    // A copy works out its own table when first asked.
    TypeTreeLinks(const TypeTreeLinks&) : m_Table(nullptr) {}
    TypeTreeLinks& operator=(const TypeTreeLinks&)
    {
        Forget();
        return *this;
    }
    ~TypeTreeLinks() { Forget(); }

    // The links of nodes[0, count), indexed as the nodes; null when the
    // table could not be allocated.
    // With plans, also the plan slots, indexed as the nodes (each null until
    // a plan is published; null as the links are).
    // The table already made for these nodes is found inline: every object
    // the safe reader reads asks for it once.
    const TypeTreeNodeLinks* Get(const TypeTreeNode* nodes, size_t count, MemoryLabel label, TypeTreeReadPlan* const** plans = nullptr) const
    {
        TypeTreeLinkTable* table = __atomic_load_n(&m_Table, __ATOMIC_ACQUIRE);
        if (table == nullptr || !table->Describes(nodes, count))
            table = Table(nodes, count, label);
        if (plans != nullptr)
            *plans = table != nullptr ? table->Plans() : nullptr;
        return table != nullptr ? table->Links() : nullptr;
    }
    // Publishes a copy of steps as the plan of node, unless the node has
    // one already (or there is no memory for it).
    void PublishPlan(const TypeTreeNode* nodes, size_t count, MemoryLabel label, size_t node, const char* requestedType,
        const TypeTreeReadStep* steps, uint32_t stepCount) const;
    // Drops every table; the tree's owner calls it with no reader running.
    void Forget();

private:
    TypeTreeLinkTable* Table(const TypeTreeNode* nodes, size_t count, MemoryLabel label) const;

    mutable TypeTreeLinkTable* m_Table;
};
