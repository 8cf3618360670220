/*
 * Reads and writes a type tree as nested node records: two strings, the numeric words the format
 * version has, a child count, then the children in the same form. Reader and writer share the two
 * version predicates, so both agree on which words are present. Reading appends nodes in pre-order
 * with their depth; the writer gets the child counts back by walking siblings.
 */
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeForms.h"

namespace
{
const uint32_t kMaxStoredChildCount = 5000;
// Also bounds the recursion and keeps the depth within the uint8_t it is stored in; the root is
// depth 0, so depth 50 is still accepted.
const int kMaxStoredDepth = 50;

// Version 2 has a skipped word after the byte size; version 3 has neither
// index nor meta flags.
bool HasSkippedWord(int32_t formatVersion) { return formatVersion == 2; }
bool HasIndexAndMetaFlags(int32_t formatVersion) { return formatVersion != 3; }

// Older files spell the 32-bit integers by their sized names.
const char* CurrentTypeName(const char* storedName)
{
    if (strcmp(storedName, "SInt32") == 0)
        return "int";
    if (strcmp(storedName, "UInt32") == 0)
        return "unsigned int";
    return storedName;
}

class NodeByNodeReader
{
public:
    NodeByNodeReader(TypeTree& tree, TypeTreeInput& input, int32_t formatVersion)
        : m_Tree(tree), m_Input(input), m_FormatVersion(formatVersion) {}

    // Appends the node and, recursively, its children.
    bool ReadNode(int depth)
    {
        if (depth > kMaxStoredDepth)
            return RefuseHeader();
        const char* typeName = m_Input.ReadString();
        const char* fieldName = typeName != nullptr ? m_Input.ReadString() : nullptr;
        if (fieldName == nullptr)
            return false;

        TypeTreeNode node;
        node.m_Depth = uint8_t(depth);
        // The type is renamed before it is interned, so a stored "SInt32" is held, and later
        // written, as "int".
        node.m_TypeNameOffset = m_Tree.InternString(CurrentTypeName(typeName));
        node.m_FieldNameOffset = m_Tree.InternString(fieldName);
        // Version 3 stores neither of these two, so its nodes keep the values set here.
        node.m_Index = -1;
        node.m_MetaFlag = 0;
        uint32_t skipped = 0;
        int32_t isArray = 0;
        int32_t version = 0;
        uint32_t childCount = 0;
        // The operands run in stream order and stop at the first failed read; reordering them
        // would misread every later word.
        if (!m_Input.Read(node.m_ByteSize)
            || (HasSkippedWord(m_FormatVersion) && !m_Input.Read(skipped))
            || (HasIndexAndMetaFlags(m_FormatVersion) && !m_Input.Read(node.m_Index))
            || !m_Input.Read(isArray)
            || !m_Input.Read(version)
            || (HasIndexAndMetaFlags(m_FormatVersion) && !m_Input.Read(node.m_MetaFlag))
            || !m_Input.Read(childCount))
            return false;
        node.m_IsArray = uint8_t(isArray & 0xFF);
        node.m_Version = int16_t(version);
        // The node goes in before its children to keep pre-order. A failure further down returns
        // false but leaves the nodes appended so far.
        m_Tree.m_Nodes.push_back(node);

        if (childCount > kMaxStoredChildCount)
            return RefuseHeader();
        for (uint32_t i = 0; i < childCount; ++i)
        {
            if (!ReadNode(depth + 1))
                return false;
        }
        return true;
    }

private:
    static bool RefuseHeader()
    {
        ErrorString("Fatal error while reading file. Header is invalid!");
        return false;
    }

    TypeTree& m_Tree;
    TypeTreeInput& m_Input;
    int32_t m_FormatVersion;
};

void WriteNode(const TypeTreeIterator& it, TypeTreeOutput& output, int32_t formatVersion)
{
    const TypeTreeNode& node = it.GetNode();
    output.WriteString(it.Type());
    output.WriteString(it.Name());
    output.Write(node.m_ByteSize);
    if (HasSkippedWord(formatVersion))
        output.Write(uint32_t(0));
    if (HasIndexAndMetaFlags(formatVersion))
        output.Write(node.m_Index);
    output.Write(int32_t(node.m_IsArray));
    output.Write(int32_t(node.m_Version));
    if (HasIndexAndMetaFlags(formatVersion))
        output.Write(node.m_MetaFlag);

    // The count precedes the children in the stream, so the siblings are walked once to count and
    // again to write.
    int32_t childCount = 0;
    for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
        ++childCount;
    output.Write(childCount);
    for (TypeTreeIterator child = it.Children(); !child.IsNull(); child = child.Next())
        WriteNode(child, output, formatVersion);
}
}

// Appends without clearing m_Nodes, so the stored root becomes node 0 only if the list is empty on
// entry.
bool ReadNodeByNodeTypeTree(TypeTree& tree, TypeTreeInput& input, int32_t formatVersion)
{
    return NodeByNodeReader(tree, input, formatVersion).ReadNode(0);
}

void WriteNodeByNodeTypeTree(const TypeTree& tree, TypeTreeOutput& output, int32_t formatVersion)
{
    WriteNode(tree.Root(), output, formatVersion);
}
