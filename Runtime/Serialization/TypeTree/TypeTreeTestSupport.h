#pragma once
// Hand-built trees for tests: a root, then nodes appended in pre-order; and
// trees rendered as text.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Serialization/TypeTree/TypeTree.h"

struct TypeTreeTestNode
{
    int depth;
    const char* type;
    const char* name;
    int32_t byteSize;
    uint32_t metaFlag = 0;
    bool isArray = false;
    int16_t version = 1;
};

// The first row is the root (depth 0); nodes get their row number as index.
template<class Rows>
void BuildTestTypeTree(TypeTree& tree, const Rows& rows)
{
    tree.Reset();
    tree.m_Nodes.clear();
    int32_t index = 0;
    for (const TypeTreeTestNode& row : rows)
    {
        TypeTreeNode node;
        node.m_Version = row.version;
        node.m_Depth = uint8_t(row.depth);
        node.m_IsArray = row.isArray ? 1 : 0;
        node.m_TypeNameOffset = tree.InternString(row.type);
        node.m_FieldNameOffset = tree.InternString(row.name);
        node.m_ByteSize = row.byteSize;
        node.m_Index = index++;
        node.m_MetaFlag = row.metaFlag;
        tree.m_Nodes.push_back(node);
    }
}

inline void BuildTestTypeTree(TypeTree& tree, std::initializer_list<TypeTreeTestNode> rows)
{
    BuildTestTypeTree<std::initializer_list<TypeTreeTestNode> >(tree, rows);
}

// Points the node's type name (&TypeTreeNode::m_TypeNameOffset) or field
// name (&TypeTreeNode::m_FieldNameOffset) at a copy appended to the tree's
// own strings: the same text, but not the common copy.
inline void UseOwnNameCopy(TypeTree& tree, size_t node, uint32_t TypeTreeNode::*name)
{
    const std::string text = tree.GetString(tree.m_Nodes[node].*name);
    const size_t offset = tree.m_StringBuffer.size();
    tree.m_StringBuffer.resize_uninitialized(offset + text.size() + 1);
    memcpy(tree.m_StringBuffer.data() + offset, text.c_str(), text.size() + 1);
    tree.m_Nodes[node].*name = uint32_t(offset);
}

// Base { int m_Count; vector m_Values { Array { int size; float data } };
// Inner m_Inner { bool m_Flag (aligned); UInt8 m_Speed }; }
inline void BuildSampleTypeTree(TypeTree& tree)
{
    BuildTestTypeTree(tree, {
        {0, "MyClass", "Base", -1, kMetaAnyChildAligned},
        {1, "int", "m_Count", 4},
        {1, "vector", "m_Values", -1},
        {2, "Array", "Array", -1, 0x1, true},
        {3, "int", "size", 4},
        {3, "float", "data", 4},
        {1, "Inner", "m_Inner", -1, kMetaAnyChildAligned, false, 2},
        {2, "bool", "m_Flag", 1, kMetaAlignBytes},
        {2, "UInt8", "m_Speed", 1},
    });
}

// The names of the node's children, in order.
inline std::vector<std::string> TypeTreeChildNames(const TypeTreeIterator& parent)
{
    std::vector<std::string> names;
    for (TypeTreeIterator child = parent.Children(); !child.IsNull(); child = child.Next())
        names.push_back(child.Name());
    return names;
}

// The node's child of that name; a null iterator when there is none.
inline TypeTreeIterator FindTypeTreeChild(const TypeTreeIterator& parent, const char* name)
{
    TypeTreeIterator child = parent.Children();
    while (!child.IsNull() && std::string(child.Name()) != name)
        child = child.Next();
    return child;
}

// "type name size [vN] [0xMETA]" for the node at index, its children in
// braces; index ends at the node's last descendant.
inline std::string RenderTypeTreeNode(const TypeTree& tree, size_t& index)
{
    const TypeTreeIterator it(&tree, index);
    const TypeTreeNode& node = it.GetNode();
    std::string text = std::string(it.Type()) + " " + it.Name() + " " + std::to_string(node.m_ByteSize);
    if (node.m_Version != 1)
        text += " v" + std::to_string(node.m_Version);
    if (node.m_MetaFlag != 0)
    {
        char meta[16];
        snprintf(meta, sizeof(meta), " 0x%X", node.m_MetaFlag);
        text += meta;
    }
    const int depth = node.m_Depth;
    std::string children;
    while (index + 1 < tree.m_Nodes.size() && tree.m_Nodes[index + 1].m_Depth > depth)
    {
        ++index;
        children += (children.empty() ? "" : ",") + RenderTypeTreeNode(tree, index);
    }
    return children.empty() ? text : text + "{" + children + "}";
}

// The rendering of the node.
inline std::string RenderTypeTreeNode(const TypeTreeIterator& node)
{
    size_t index = node.GetNodeIndex();
    return RenderTypeTreeNode(*node.GetTree(), index);
}
