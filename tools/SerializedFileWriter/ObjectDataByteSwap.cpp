/*
 * Walks the type tree and the data in step, reversing bytes where they lie. SwapNode and SwapArray
 * call each other and share one SwapCursor, whose position moves past each value swapped. The
 * first false ends the walk, and the entry point also demands that the cursor stop exactly at the
 * end.
 */
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace
{
struct SwapCursor
{
    uint8_t* data;
    size_t size;
    size_t position;

    size_t Remaining() const { return size - position; }
};

bool SwapNode(const TypeTreeIterator& node, SwapCursor& cursor);

bool SwapArray(const TypeTreeIterator& node, SwapCursor& cursor)
{
    if (cursor.Remaining() < sizeof(uint32_t))
        return false;
    uint8_t* countBytes = cursor.data + cursor.position;
    uint32_t count;
    // The count is read before its bytes are reversed, while it is still in little-endian order
    // and usable as the loop bound.
    memcpy(&count, countBytes, sizeof(count));
    std::reverse(countBytes, countBytes + sizeof(count));
    cursor.position += sizeof(count);
    if (count == 0)
        return true;
    const TypeTreeIterator size = node.Children();
    const TypeTreeIterator element = size.IsNull() ? TypeTreeIterator() : size.Next();
    // Every stored element takes at least one byte, which bounds the loop.
    if (element.IsNull() || count > cursor.Remaining())
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!SwapNode(element, cursor))
            return false;
    return true;
}

bool SwapNode(const TypeTreeIterator& node, SwapCursor& cursor)
{
    const TypeTreeNode& data = node.GetNode();
    const TypeTreeIterator child = node.Children();
    if (data.m_IsArray)
    {
        if (!SwapArray(node, cursor))
            return false;
    }
    else if (child.IsNull())
    {
        // A negative size has to be ruled out before the cast, which would turn it into a huge
        // size_t.
        if (data.m_ByteSize < 0 || size_t(data.m_ByteSize) > cursor.Remaining())
            return false;
        uint8_t* value = cursor.data + cursor.position;
        std::reverse(value, value + data.m_ByteSize);
        cursor.position += size_t(data.m_ByteSize);
    }
    else
    {
        for (TypeTreeIterator field = child; !field.IsNull(); field = field.Next())
            if (!SwapNode(field, cursor))
                return false;
    }
    // Alignment counts from the object's first byte: position 5 moves to 8. With a size of 6 it is
    // clamped to 7, so the check below fails.
    if (data.m_MetaFlag & kMetaAlignBytes)
        cursor.position = std::min(cursor.size + 1, (cursor.position + 3) & ~size_t(3));
    return cursor.position <= cursor.size;
}
}

bool SwapObjectDataToBigEndian(const TypeTree& tree, uint8_t* data, size_t size)
{
    SwapCursor cursor = { data, size, 0 };
    return SwapNode(tree.Root(), cursor) && cursor.position == size;
}
