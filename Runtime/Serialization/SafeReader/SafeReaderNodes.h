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

    // Whether the first and the last Word of the size bytes at a and b are
    // the same: for size up to twice a Word, the two overlap or meet and so
    // cover every byte.
    template<class Word>
    [[gnu::always_inline]] inline bool SameEnds(const char* a, const char* b, size_t size)
    {
        Word a0, b0, a1, b1;
        memcpy(&a0, a, sizeof(Word));
        memcpy(&b0, b, sizeof(Word));
        memcpy(&a1, a + size - sizeof(Word), sizeof(Word));
        memcpy(&b1, b + size - sizeof(Word), sizeof(Word));
        return a0 == b0 && a1 == b1;
    }

    // Whether the size bytes (at least 4) at a and b are the same: two
    // overlapping words for a name's few bytes, inlined where the name is
    // compared.
    [[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t size)
    {
        if (size <= 8)
            return SameEnds<uint32_t>(a, b, size);
        if (size <= 16)
            return SameEnds<uint64_t>(a, b, size);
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
