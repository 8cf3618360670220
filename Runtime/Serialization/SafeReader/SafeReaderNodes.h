#pragma once
// The tests of stored nodes and names every safe-reader lookup makes, small
// enough to be inlined into each (the reader's header inlines the common
// scalar read, which makes them too).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace SafeReaderNodes
{
    [[gnu::always_inline]] inline const char* TextOf(const char* strings, uint32_t offset)
    {
        if (offset & kCommonStringOffsetBit)
            return kCommonStringTable + (offset & ~kCommonStringOffsetBit);
        return strings + offset;
    }

    // Field and type names are short: a byte loop, two bytes a step, beats a
    // library call, and inlined in every lookup beats a call of its own
    // (each field read makes two or three). The same address is the same
    // text (the reader's own names are the common table's copies, which
    // stored trees point at).
    [[gnu::always_inline]] inline bool SameText(const char* a, const char* b)
    {
        if (a == b)
            return true;
        for (;; a += 2, b += 2)
        {
            if (a[0] != b[0])
                return false;
            if (a[0] == '\0')
                return true;
            if (a[1] != b[1])
                return false;
            if (a[1] == '\0')
                return true;
        }
    }

    // Whether the size bytes (at least 4) at a and b are the same: two
    // overlapping words for a name's few bytes, inlined where the name is
    // compared.
    [[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t size)
    {
        if (size <= 8)
        {
            uint32_t a0, b0, a1, b1;
            memcpy(&a0, a, 4);
            memcpy(&b0, b, 4);
            memcpy(&a1, a + size - 4, 4);
            memcpy(&b1, b + size - 4, 4);
            return a0 == b0 && a1 == b1;
        }
        if (size <= 16)
        {
            uint64_t a0, b0, a1, b1;
            memcpy(&a0, a, 8);
            memcpy(&b0, b, 8);
            memcpy(&a1, a + size - 8, 8);
            memcpy(&b1, b + size - 8, 8);
            return a0 == b0 && a1 == b1;
        }
        return memcmp(a, b, size) == 0;
    }

    // Negative sizes other than -1 can only come from a damaged tree; they
    // are treated as variable so that nothing is added with them.
    inline bool HasFixedByteSize(const TypeTreeNode& node) { return node.m_ByteSize >= 0; }

    // Data of a size the node alone gives: padding inside it is counted.
    inline bool HasOwnFixedSize(const TypeTreeNode& node) { return HasFixedByteSize(node) && (node.m_MetaFlag & kMetaAnyChildAligned) == 0; }

    // Data of a fixed size with no padding inside it or after it.
    inline bool IsFixedWithoutAlignment(const TypeTreeNode& node)
    {
        return HasFixedByteSize(node) && (node.m_MetaFlag & (kMetaAlignBytes | kMetaAnyChildAligned)) == 0;
    }

    inline uint64_t AlignedEnd(const TypeTreeNode& node, uint64_t position)
    {
        return (node.m_MetaFlag & kMetaAlignBytes) ? (position + 3) & ~uint64_t(3) : position;
    }
}
