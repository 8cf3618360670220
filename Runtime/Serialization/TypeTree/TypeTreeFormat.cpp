/*
 * Picks the stored form by format version and runs the result of either reader through the same
 * shape check, so a caller gets either a well-formed tree or a freshly reset one.
 */
#include "Runtime/Serialization/TypeTree/TypeTreeFormat.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeForms.h"

bool IsBlobTypeTreeFormat(int32_t formatVersion)
{
    // Version 11 falls between the blob versions and uses the node-by-node form.
    return formatVersion == 10 || formatVersion >= 12;
}

bool ReadTypeTree(TypeTree& tree, const uint8_t* metadata, size_t metadataSize, size_t& position, int32_t formatVersion, bool swapBytes)
{
    // The forms append every node, the root included.
    tree.Reset();
    tree.m_Nodes.clear();
    if (position > metadataSize)
        return false;
    // The input advances its own copy of the position, so the caller's stays put when the read
    // fails.
    TypeTreeInput input = { metadata, metadataSize, position, swapBytes };
    const bool read = IsBlobTypeTreeFormat(formatVersion) ? ReadBlobTypeTree(tree, input) : ReadNodeByNodeTypeTree(tree, input, formatVersion);
    if (!read || !IsWellFormedTypeTree(tree))
    {
        tree.Reset();
        return false;
    }
    position = input.position;
    return true;
}

void WriteTypeTree(const TypeTree& tree, dynamic_array<uint8_t>& output, int32_t formatVersion, bool swapBytes)
{
    TypeTreeOutput out = { output, swapBytes };
    if (IsBlobTypeTreeFormat(formatVersion))
        WriteBlobTypeTree(tree, out);
    else
        WriteNodeByNodeTypeTree(tree, out, formatVersion);
}
