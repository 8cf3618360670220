#pragma once
// Each node's first child and next sibling in a type tree, worked out once
// from the depths and kept by the tree itself: the safe reader steps from
// stored field to stored field for every object it reads, and a table held
// by the tree goes when the tree goes. It is worked out again after Reset,
// after the tree is assigned, and when the node array has moved or changed
// length. Built on first use by whichever reader comes first; readers on
// other threads share the one published.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

struct TypeTreeNode;
struct TypeTreeLinkTable;

// Positions in the node array; 0 where there is none (the first node is
// nobody's child or sibling).
struct TypeTreeNodeLinks
{
    uint32_t firstChild;
    uint32_t nextSibling;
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
    const TypeTreeNodeLinks* Get(const TypeTreeNode* nodes, size_t count, MemoryLabel label) const;
    // Drops every table; the tree's owner calls it with no reader running.
    void Forget();

private:
    mutable TypeTreeLinkTable* m_Table;
};
