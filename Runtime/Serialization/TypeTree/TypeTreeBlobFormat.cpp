/*
 * Reads and writes a tree as a node count, a string size, the raw nodes and the raw string buffer,
 * swapping the nodes' multi-byte fields when the byte order differs. Reading checks sizes only, so
 * offsets and depths still need the shape check that ReadTypeTree makes.
 */
#include <cstring>
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeForms.h"

namespace
{
// Depth and the array flag are single bytes and stay as they are.
void SwapNode(TypeTreeNode& node)
{
    SwapEndianBytes(node.m_Version);
    SwapEndianBytes(node.m_TypeNameOffset);
    SwapEndianBytes(node.m_FieldNameOffset);
    SwapEndianBytes(node.m_ByteSize);
    SwapEndianBytes(node.m_Index);
    SwapEndianBytes(node.m_MetaFlag);
}
}

bool ReadBlobTypeTree(TypeTree& tree, TypeTreeInput& input)
{
    uint32_t nodeCount = 0;
    uint32_t stringSize = 0;
    if (!input.Read(nodeCount) || !input.Read(stringSize))
        return false;
    // 64-bit arithmetic: 24 x N must not wrap past the metadata's end.
    const uint64_t nodeBytes = uint64_t(nodeCount) * sizeof(TypeTreeNode);
    if (nodeBytes + stringSize > input.Remaining())
        return false;

    tree.m_Nodes.resize_uninitialized(nodeCount, true);
    tree.m_StringBuffer.resize_uninitialized(stringSize, true);
    // A size that differs means the resize fell short, and the copies below would overrun the
    // buffer.
    if (tree.m_Nodes.size() != nodeCount || tree.m_StringBuffer.size() != stringSize)
        return false;
    // ReadBytes does no bounds check and relies on the size test above.
    input.ReadBytes(tree.m_Nodes.data(), size_t(nodeBytes));
    input.ReadBytes(tree.m_StringBuffer.data(), stringSize);
    if (input.swapBytes)
    {
        for (TypeTreeNode& node : tree.m_Nodes)
            SwapNode(node);
    }
    return true;
}

void WriteBlobTypeTree(const TypeTree& tree, TypeTreeOutput& output)
{
    output.Write(uint32_t(tree.m_Nodes.size()));
    output.Write(uint32_t(tree.m_StringBuffer.size()));
    // Taken by value, so swapping leaves the caller's tree as it was.
    for (TypeTreeNode node : tree.m_Nodes)
    {
        if (output.swapBytes)
            SwapNode(node);
        output.Append(&node, sizeof(node));
    }
    output.Append(tree.m_StringBuffer.data(), tree.m_StringBuffer.size());
}
