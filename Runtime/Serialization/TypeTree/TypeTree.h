#pragma once
// A type tree describes the serialized layout of one class: one node per
// field in transfer order, depth-first pre-order, each subtree contiguous.
// Names are offsets: with the top bit set into the common-string table, else
// into the tree's own buffer of NUL-terminated strings, each stored once.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTreeLinks.h"

const uint32_t kCommonStringOffsetBit = 0x80000000u;
const uint32_t kNoTypeTreeByteOffset = 0xFFFFFFFFu;
// Marks a byte offset counted from the script object rather than the native one.
const uint32_t kScriptByteOffsetBit = 0x80000000u;

// The same 24-byte layout in memory and in files.
struct TypeTreeNode
{
    int16_t m_Version;
    uint8_t m_Depth;
    uint8_t m_IsArray;
    uint32_t m_TypeNameOffset;
    uint32_t m_FieldNameOffset;
    int32_t m_ByteSize;        // -1: variable
    int32_t m_Index;           // -1: not counted
    uint32_t m_MetaFlag;       // TransferMetaFlags; bits the tree does not interpret are carried
};
static_assert(sizeof(TypeTreeNode) == 24, "type tree nodes are stored as they are in memory");

class TypeTreeIterator;

class TypeTree
{
public:
    explicit TypeTree(MemoryLabel label = kMemTypeTree);

    // Back to the single fresh root; byte offsets and strings are dropped.
    void Reset();

    // The offset under which a name is stored: a common text's table offset
    // with the top bit, else the first whole stored string equal to it,
    // else the text appended to the own buffer.
    uint32_t InternString(const char* text);
    // The text of an offset; the offset must be valid for this tree (stored
    // trees are checked when read).
    const char* GetString(uint32_t offset) const;

    TypeTreeIterator Root() const;
    MemoryLabel GetMemoryLabel() const { return m_Nodes.get_memory_label(); }
    // Indexed by node position: where the node's first child and next
    // sibling stand; null when there was no memory for the table.
    // With plans, also the read plan slots, indexed by node position: the
    // plan published for the node, or null.
    const TypeTreeNodeLinks* GetLinks(TypeTreeReadPlan* const** plans = nullptr) const
    {
        return m_Links.Get(m_Nodes.data(), m_Nodes.size(), GetMemoryLabel(), plans);
    }
    void PublishReadPlan(size_t node, const char* requestedType, const TypeTreeReadStep* steps, uint32_t stepCount) const
    {
        m_Links.PublishPlan(m_Nodes.data(), m_Nodes.size(), GetMemoryLabel(), node, requestedType, steps, stepCount);
    }

    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_StringBuffer;
    // Indexed by node position: the field's place in the object in memory
    // (script fields with the top bit), kNoTypeTreeByteOffset where unknown.
    // Only generated trees have them.
    dynamic_array<uint32_t> m_ByteOffsets;

private:
    TypeTreeLinks m_Links;
};

// A position in a tree; without a tree it is empty. Navigation works on the
// flat node array by depth arithmetic.
class TypeTreeIterator
{
public:
    TypeTreeIterator() : m_Tree(nullptr), m_NodeIndex(0) {}
    TypeTreeIterator(const TypeTree* tree, size_t nodeIndex) : m_Tree(tree), m_NodeIndex(nodeIndex) {}

    bool IsNull() const { return m_Tree == nullptr; }
    const TypeTree* GetTree() const { return m_Tree; }
    size_t GetNodeIndex() const { return m_NodeIndex; }
    bool operator==(const TypeTreeIterator& other) const { return m_Tree == other.m_Tree && (m_Tree == nullptr || m_NodeIndex == other.m_NodeIndex); }
    bool operator!=(const TypeTreeIterator& other) const { return !(*this == other); }

    // First child, next sibling, father, last sibling; empty when none.
    TypeTreeIterator Children() const;
    TypeTreeIterator Next() const;
    TypeTreeIterator Father() const;
    TypeTreeIterator Last() const;

    const TypeTreeNode& GetNode() const { return m_Tree->m_Nodes[m_NodeIndex]; }
    const char* Name() const { return m_Tree->GetString(GetNode().m_FieldNameOffset); }
    const char* Type() const { return m_Tree->GetString(GetNode().m_TypeNameOffset); }
    // kNoTypeTreeByteOffset when none is recorded for the node.
    uint32_t GetByteOffset() const;

    // Descends by field names joined by full stops; empty when a component
    // is missing.
    TypeTreeIterator FindChild(const char* path) const;

    // Layout equality: byte sizes, versions, names and types by text, the
    // alignment flag, and pairwise equal children of the same count. Index,
    // depth, the array flag and other meta flags are not compared.
    bool IsEqual(const TypeTreeIterator& other) const;

private:
    const TypeTree* m_Tree;
    size_t m_NodeIndex;
};
