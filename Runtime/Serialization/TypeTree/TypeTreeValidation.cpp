#include <cstring>
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeFormat.h"

namespace
{
bool IsValidStringOffset(const TypeTree& tree, uint32_t offset)
{
    if (offset & kCommonStringOffsetBit)
        return (offset & ~kCommonStringOffsetBit) < kCommonStringTableSize;
    const size_t size = tree.m_StringBuffer.size();
    return offset < size && memchr(tree.m_StringBuffer.data() + offset, 0, size - offset) != nullptr;
}

// The count is one leaf "size" node right after the array node, the element
// node follows it; checking just these two keeps the whole test linear.
bool HasSizeAndElementChildren(const TypeTree& tree, size_t arrayIndex)
{
    const size_t sizeIndex = arrayIndex + 1;
    const size_t elementIndex = arrayIndex + 2;
    if (elementIndex >= tree.m_Nodes.size())
        return false;
    const int childDepth = tree.m_Nodes[arrayIndex].m_Depth + 1;
    const TypeTreeNode& size = tree.m_Nodes[sizeIndex];
    return size.m_Depth == childDepth && tree.m_Nodes[elementIndex].m_Depth == childDepth
        && strcmp(tree.GetString(size.m_FieldNameOffset), "size") == 0;
}
}

bool IsWellFormedTypeTree(const TypeTree& tree)
{
    const size_t count = tree.m_Nodes.size();
    if (count == 0 || tree.m_Nodes[0].m_Depth != 0)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        const TypeTreeNode& node = tree.m_Nodes[i];
        if (!IsValidStringOffset(tree, node.m_TypeNameOffset) || !IsValidStringOffset(tree, node.m_FieldNameOffset))
            return false;
        if (i != 0 && (node.m_Depth == 0 || node.m_Depth > tree.m_Nodes[i - 1].m_Depth + 1))
            return false;
    }
    // Names are checked above, so the array test may read them.
    for (size_t i = 0; i < count; ++i)
    {
        if (tree.m_Nodes[i].m_IsArray != 0 && !HasSizeAndElementChildren(tree, i))
            return false;
    }
    return true;
}
