/*
 * Keeps a tree as a flat array of nodes in depth-first pre-order and finds children, siblings and
 * fathers by comparing depths. Names are interned to 32-bit offsets whose top bit selects the
 * common-string table or the tree's own buffer, and GetString turns them back into text. An
 * iterator is a tree pointer and an index, so it must not outlive its tree or a change that moves
 * nodes. Navigation that finds nothing gives an empty iterator, which the navigation calls accept
 * but GetNode, Name and Type do not.
 */
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include <cstring>
#include "Runtime/Core/Strings/CommonStrings.h"

namespace
{
TypeTreeNode MakeRootNode()
{
    TypeTreeNode root;
    root.m_Version = 1;
    root.m_Depth = 0;
    root.m_IsArray = 0;
    // Without the top bit, 0 means the start of the own buffer, which is empty in a fresh tree, so
    // the root's names must be interned before they are read.
    root.m_TypeNameOffset = 0;
    root.m_FieldNameOffset = 0;
    root.m_ByteSize = -1;
    root.m_Index = -1;
    root.m_MetaFlag = 0;
    return root;
}
}

TypeTree::TypeTree(MemoryLabel label)
    : m_Nodes(label), m_StringBuffer(label), m_ByteOffsets(label)
{
    m_Nodes.push_back(MakeRootNode());
}

void TypeTree::Reset()
{
    m_Nodes.clear();
    m_StringBuffer.clear();
    m_ByteOffsets.clear();
    m_Links.Forget();
    m_Nodes.push_back(MakeRootNode());
}

uint32_t TypeTree::InternString(const char* text)
{
    if (const char* common = CommonStringIndex::Find(text))
        return uint32_t(common - kCommonStringTable) | kCommonStringOffsetBit;

    const size_t length = strlen(text);
    const size_t bufferSize = m_StringBuffer.size();
    // Steps from string to string, so only whole strings match. With "Thing" at 0 and "m_A" at 6,
    // "m_A" gives 6, while a tail such as "hing" is appended at 10.
    for (size_t offset = 0; offset < bufferSize;)
    {
        const char* stored = m_StringBuffer.data() + offset;
        const size_t storedLength = strnlen(stored, bufferSize - offset);
        if (storedLength == length && memcmp(stored, text, length) == 0)
            return uint32_t(offset);
        offset += storedLength + 1;
    }
    m_StringBuffer.resize_uninitialized(bufferSize + length + 1);
    memcpy(m_StringBuffer.data() + bufferSize, text, length + 1);
    return uint32_t(bufferSize);
}

const char* TypeTree::GetString(uint32_t offset) const
{
    if (offset & kCommonStringOffsetBit)
        return kCommonStringTable + (offset & ~kCommonStringOffsetBit);
    return m_StringBuffer.data() + offset;
}

TypeTreeIterator TypeTree::Root() const
{
    return TypeTreeIterator(this, 0);
}

TypeTreeIterator TypeTreeIterator::Children() const
{
    if (m_Tree == nullptr)
        return TypeTreeIterator();
    const size_t next = m_NodeIndex + 1;
    if (next < m_Tree->m_Nodes.size() && m_Tree->m_Nodes[next].m_Depth == GetNode().m_Depth + 1)
        return TypeTreeIterator(m_Tree, next);
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Next() const
{
    if (m_Tree == nullptr)
        return TypeTreeIterator();
    const uint8_t depth = GetNode().m_Depth;
    const size_t count = m_Tree->m_Nodes.size();
    // Deeper nodes belong to this node's subtree and are skipped. With depths 0, 1, 2, 2, 1, going
    // from index 1 passes 2 and 3 and returns 4; a shallower node ends the father's subtree.
    for (size_t i = m_NodeIndex + 1; i < count; ++i)
    {
        const uint8_t other = m_Tree->m_Nodes[i].m_Depth;
        if (other == depth)
            return TypeTreeIterator(m_Tree, i);
        if (other < depth)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Father() const
{
    if (m_Tree == nullptr)
        return TypeTreeIterator();
    const uint8_t depth = GetNode().m_Depth;
    if (depth == 0)
        return TypeTreeIterator();
    for (size_t i = m_NodeIndex; i-- > 0;)
    {
        // In pre-order the nearest earlier node one level up is the father.
        if (m_Tree->m_Nodes[i].m_Depth == depth - 1)
            return TypeTreeIterator(m_Tree, i);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Last() const
{
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = Next(); !next.IsNull(); next = next.Next())
        last = next;
    return last;
}

uint32_t TypeTreeIterator::GetByteOffset() const
{
    if (m_Tree == nullptr || m_NodeIndex >= m_Tree->m_ByteOffsets.size())
        return kNoTypeTreeByteOffset;
    return m_Tree->m_ByteOffsets[m_NodeIndex];
}

TypeTreeIterator TypeTreeIterator::FindChild(const char* path) const
{
    TypeTreeIterator current = *this;
    while (!current.IsNull())
    {
        const char* stop = strchr(path, '.');
        const size_t length = stop != nullptr ? size_t(stop - path) : strlen(path);
        TypeTreeIterator child = current.Children();
        while (!child.IsNull())
        {
            const char* name = child.Name();
            // The terminator test keeps "m_Pos" from matching a child named "m_Position".
            if (strncmp(name, path, length) == 0 && name[length] == '\0')
                break;
            child = child.Next();
        }
        if (stop == nullptr)
            return child;
        // A missing component leaves this empty, which ends the loop.
        current = child;
        path = stop + 1;
    }
    return TypeTreeIterator();
}

bool TypeTreeIterator::IsEqual(const TypeTreeIterator& other) const
{
    // Both iterators must point at a node, since GetNode does not test for an empty one.
    const TypeTreeNode& a = GetNode();
    const TypeTreeNode& b = other.GetNode();
    if (a.m_ByteSize != b.m_ByteSize || a.m_Version != b.m_Version
        || ((a.m_MetaFlag ^ b.m_MetaFlag) & kMetaAlignBytes) != 0
        || strcmp(Name(), other.Name()) != 0 || strcmp(Type(), other.Type()) != 0)
        return false;

    TypeTreeIterator childA = Children();
    TypeTreeIterator childB = other.Children();
    for (; !childA.IsNull() && !childB.IsNull(); childA = childA.Next(), childB = childB.Next())
    {
        if (!childA.IsEqual(childB))
            return false;
    }
    return childA.IsNull() && childB.IsNull();
}
