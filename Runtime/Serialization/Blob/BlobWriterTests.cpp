/*
 * Checks the bytes BlobWriter lays out: null and present offsets, their width and byte order, the
 * place of targets, refused writes, and a whole graph read back. The Holder and Node graphs go
 * through their own Transfer functions, while two tests call the writer's element functions
 * directly to choose odd sizes. Expected positions follow from the structures' layout on the
 * running system. The graphs are joined from stack objects, which must stay in place until the
 * write ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Serialization/Blob/BlobWriter.h"
#include "Tests/Support/LogSink.h"

namespace
{
    struct Leaf
    {
        float weight = 0;
        uint8_t tag = 0;

        static const char* GetTypeString() { return "Leaf"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(weight, "weight");
            transfer.Transfer(tag, "tag");
        }
    };

    // Padding before each pointer and before id, as the running system lays
    // it out.
    struct Node
    {
        // With 8-byte alignment for the offset fields, the members start at 0, 8, 16, 20 and 32,
        // and the structure takes 40 bytes.
        uint8_t kind = 0;
        OffsetPtr<Leaf> leaf;
        uint16_t id = 0;
        Leaf inlineLeaf;
        OffsetPtr<Node> next;

        static const char* GetTypeString() { return "Node"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(kind, "kind");
            transfer.Transfer(leaf, "leaf");
            transfer.Transfer(id, "id");
            transfer.Transfer(inlineLeaf, "inlineLeaf");
            transfer.Transfer(next, "next");
        }
    };

    struct Holder
    {
        uint32_t value = 0;
        OffsetPtr<Leaf> leaf;

        static const char* GetTypeString() { return "Holder"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(value, "value");
            transfer.Transfer(leaf, "leaf");
        }
    };

    template<class T>
    T ReadAt(const dynamic_array<uint8_t>& blob, size_t position)
    {
        T value;
        // Copied rather than cast, since position need not be aligned for T.
        memcpy(&value, blob.data() + position, sizeof(T));
        return value;
    }

    dynamic_array<uint8_t> WriteRoot(Holder& root, uint32_t flags, int32_t target)
    {
        dynamic_array<uint8_t> blob;
        BlobWriter writer(blob, flags, target);
        writer.Transfer(root, "Base");
        return blob;
    }
}

TEST(BlobWriterTests, NullOffsetPtrWritesZeroAndReservesNothing)
{
    Holder root;
    root.value = 7;
    const dynamic_array<uint8_t> blob = WriteRoot(root, 0, kBlobTargetRunningSystem);
    // A reserved target would have made the blob longer than its root.
    ASSERT_EQ(sizeof(Holder), blob.size());
    EXPECT_EQ(7u, ReadAt<uint32_t>(blob, 0));
    EXPECT_EQ(0u, ReadAt<uint64_t>(blob, 8));
}

// The root (16 bytes) is followed by its leaf at the leaf's alignment; the
// field sits where the target's offset size aligns it.
TEST(BlobWriterTests, OffsetWidthAndByteOrderFollowTargetAndFlags)
{
    struct Case { int32_t target; uint32_t flags; size_t fieldPosition; bool wide; uint64_t stored; };
    // A wide field sits at 8 with its leaf at 16, so it stores 8; a narrow one moves up to 4 and
    // stores 12. The leaf starts at 16 either way, because the root's element keeps
    // sizeof(Holder).
    const Case cases[] = {
        { kBlobTargetRunningSystem, 0, 8, true, 8 },
        { 19, 0, 8, true, 8 },
        { 24, 0, 8, true, 8 },
        { 25, 0, 8, true, 8 },
        { 5, 0, 4, false, 12 },
        { kBlobTargetRunningSystem, kTransferSwapEndianess, 8, true, __builtin_bswap64(8) },
        { 5, kTransferSwapEndianess, 4, false, __builtin_bswap32(12) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "target " << c.target << " flags " << c.flags);
        Leaf leaf;
        leaf.weight = 2.5f;
        Holder root;
        // The distance set here joins two stack objects and only lets the writer find the leaf;
        // the blob gets a distance of its own.
        root.leaf.Reset(&leaf);
        const dynamic_array<uint8_t> blob = WriteRoot(root, c.flags, c.target);
        ASSERT_EQ(sizeof(Holder) + sizeof(Leaf), blob.size());
        if (c.wide)
            EXPECT_EQ(c.stored, ReadAt<uint64_t>(blob, c.fieldPosition));
        else
            EXPECT_EQ(uint32_t(c.stored), ReadAt<uint32_t>(blob, c.fieldPosition));
        // The float reads back unswapped in the swapped cases too, as the writer reverses offset
        // fields only.
        EXPECT_EQ(2.5f, ReadAt<float>(blob, sizeof(Holder)));
    }
}

TEST(BlobWriterTests, TargetPlaceIsTakenFromBlobSizeBeforeReserving)
{
    dynamic_array<uint8_t> blob;
    BlobWriter writer(blob, 0, kBlobTargetRunningSystem);
    // A size of 20 leaves the blob's end unaligned for the target. The first value takes bytes 0
    // to 7 and the offset field 8 to 15; the target starts at 24, so the stored distance is 24 - 8
    // = 16.
    writer.ReserveElement(20, nullptr, 16);
    uint64_t first = 0x1122334455667788ull;
    writer.TransferBasicData(first);
    writer.TransferOffsetPtr(true, 8);
    writer.ReserveElement(8, nullptr, 8);
    writer.PopElement();
    writer.PopElement();
    ASSERT_EQ(32u, blob.size());
    EXPECT_EQ(16u, ReadAt<uint64_t>(blob, 8));
    // Padding between the 20 bytes and the target is zero.
    EXPECT_EQ(0u, ReadAt<uint32_t>(blob, 20));
}

TEST(BlobWriterTests, FieldPastItsElementIsRefusedAndLogged)
{
    dynamic_array<uint8_t> blob;
    BlobWriter writer(blob, 0, kBlobTargetRunningSystem);
    writer.ReserveElement(4, nullptr, 16);
    uint64_t tooWide = ~uint64_t(0);
    LogCapture capture;
    // Eight bytes do not fit in four, and the write is refused whole: not even the half that would
    // fit reaches the blob.
    writer.TransferBasicData(tooWide);
    EXPECT_TRUE(capture.ExpectMessage("BlobWriter: a field was written past the end of its element; the element's size does not match its fields.", kLogTypeError));
    writer.PopElement();
    ASSERT_EQ(4u, blob.size());
    EXPECT_EQ(0u, ReadAt<uint32_t>(blob, 0));
}

// A chain of two nodes, the first with a leaf, written, copied out and read
// back in memory through its offsets.
TEST(BlobWriterTests, NestedGraphIsReadBackThroughItsOffsetsAfterCopyOut)
{
    Leaf leaf;
    leaf.weight = 0.75f;
    leaf.tag = 9;
    Node second;
    second.kind = 2;
    second.id = 0x2222;
    second.inlineLeaf.tag = 4;
    Node first;
    first.kind = 1;
    first.id = 0x1111;
    first.inlineLeaf.weight = -1.5f;
    first.leaf.Reset(&leaf);
    first.next.Reset(&second);

    const BlobBlock block = WriteBlob(first, 0, kBlobTargetRunningSystem, kMemTempAlloc);
    ASSERT_NE(nullptr, block.data);
    // Root, leaf at its alignment after it, second node at its alignment.
    const size_t leafStart = sizeof(Node);
    // Rounds up to the node's alignment: 40 + 8 = 48 is already a multiple of 8, so the second
    // node starts at 48 and the block ends at 88. The leaf comes first because its field is
    // transferred before next.
    const size_t secondStart = (leafStart + sizeof(Leaf) + alignof(Node) - 1) / alignof(Node) * alignof(Node);
    EXPECT_EQ(secondStart + sizeof(Node), block.size);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block.data) % 16);

    const Node& root = *static_cast<const Node*>(block.data);
    EXPECT_EQ(1, root.kind);
    EXPECT_EQ(0x1111, root.id);
    EXPECT_EQ(-1.5f, root.inlineLeaf.weight);
    ASSERT_FALSE(root.leaf.IsNull());
    // Comparing addresses shows that the pointer leads into the copied block and not to the stack
    // leaf, which holds the same values.
    EXPECT_EQ(static_cast<const char*>(block.data) + leafStart, reinterpret_cast<const char*>(root.leaf.Get()));
    EXPECT_EQ(0.75f, root.leaf->weight);
    EXPECT_EQ(9, root.leaf->tag);
    ASSERT_FALSE(root.next.IsNull());
    EXPECT_EQ(static_cast<const char*>(block.data) + secondStart, reinterpret_cast<const char*>(root.next.Get()));
    EXPECT_EQ(2, root.next->kind);
    EXPECT_EQ(0x2222, root.next->id);
    EXPECT_EQ(4, root.next->inlineLeaf.tag);
    EXPECT_TRUE(root.next->leaf.IsNull());
    EXPECT_TRUE(root.next->next.IsNull());
    FreeWithLabel(block.data, kMemTempAlloc);
}
