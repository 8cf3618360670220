/*
 * Checks both stored forms of a type tree by writing trees to bytes, damaging or hand-building
 * some of them, and reading them back. Reads go through ReadStoredTree, which starts at a position
 * other than 0 and checks where the position ends up. Accepted trees are compared with what was
 * written, and the tables of refused inputs also check that the tree is back to a single node. Log
 * captures tell refusals that report an invalid header from those that must stay silent.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeBytes.h"
#include "Runtime/Serialization/TypeTree/TypeTreeFormat.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
const char kHeaderInvalid[] = "Fatal error while reading file. Header is invalid!";

// Reads a tree stored after one leading byte; returns whether it was read and
// checks that the position moved exactly over the stored tree.
bool ReadStoredTree(TypeTree& tree, const dynamic_array<uint8_t>& stored, int32_t version, bool swap)
{
    dynamic_array<uint8_t> metadata;
    metadata.push_back(0xEE);
    for (uint8_t byte : stored)
        metadata.push_back(byte);
    size_t position = 1;
    const bool read = ReadTypeTree(tree, metadata.data(), metadata.size(), position, version, swap);
    // The stored tree is the last thing in the metadata, so success must end at its size, while a
    // failed read must leave the position at 1.
    EXPECT_EQ(read ? metadata.size() : size_t(1), position);
    return read;
}

void ExpectSameNodes(const TypeTree& expected, const TypeTree& actual, bool hasIndexAndMeta)
{
    // A differing count leaves this helper at once, because the loop would index past the shorter
    // array; the calling test still goes on.
    ASSERT_EQ(expected.m_Nodes.size(), actual.m_Nodes.size());
    for (size_t i = 0; i < expected.m_Nodes.size(); ++i)
    {
        // Iterators compare names by text, since the same name may stand at different offsets in
        // the two string buffers.
        const TypeTreeIterator a(&expected, i);
        const TypeTreeIterator b(&actual, i);
        EXPECT_STREQ(a.Type(), b.Type()) << i;
        EXPECT_STREQ(a.Name(), b.Name()) << i;
        EXPECT_EQ(a.GetNode().m_Depth, b.GetNode().m_Depth) << i;
        EXPECT_EQ(a.GetNode().m_IsArray, b.GetNode().m_IsArray) << i;
        EXPECT_EQ(a.GetNode().m_Version, b.GetNode().m_Version) << i;
        EXPECT_EQ(a.GetNode().m_ByteSize, b.GetNode().m_ByteSize) << i;
        // Without a stored index and meta flags, the reader has to fill in -1 and 0.
        EXPECT_EQ(hasIndexAndMeta ? a.GetNode().m_Index : -1, b.GetNode().m_Index) << i;
        EXPECT_EQ(hasIndexAndMeta ? a.GetNode().m_MetaFlag : 0u, b.GetNode().m_MetaFlag) << i;
    }
    EXPECT_TRUE(actual.m_ByteOffsets.empty());
}

TEST(TypeTreeFormat, EveryFormRoundTripsInBothByteOrders)
{
    TypeTree written;
    BuildSampleTypeTree(written);
    written.m_Nodes[6].m_Version = -2; // the version travels as 16 bits
    written.m_Nodes[8].m_MetaFlag = 0x80200001;
    // One recorded byte offset makes the emptiness check in ExpectSameNodes meaningful: it would
    // show up there if offsets were stored.
    written.m_ByteOffsets.push_back(0);
    // Versions 17, 12 and 10 take the blob form, the other five the node-by-node form, with 11
    // lying between two blob versions.
    const int32_t versions[] = {17, 12, 10, 11, 9, 5, 3, 2};
    for (int32_t version : versions)
    {
        for (bool swap : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "version " << version << (swap ? " swapped" : ""));
            dynamic_array<uint8_t> stored;
            WriteTypeTree(written, stored, version, swap);
            // A label other than the default kMemTypeTree shows that reading keeps the tree's own
            // label on its string buffer.
            TypeTree read(kMemSerialization);
            ASSERT_TRUE(ReadStoredTree(read, stored, version, swap));
            ExpectSameNodes(written, read, version != 3);
            // Version 3 loses the alignment flags, which equality compares.
            EXPECT_EQ(version != 3, written.Root().IsEqual(read.Root()));
            EXPECT_EQ(kMemSerialization, read.m_StringBuffer.get_memory_label());
        }
    }
}

TEST(TypeTreeFormat, BlobStoresNodesAsInMemoryAndSwapsOnlyMultiByteFields)
{
    TypeTree tree;
    BuildTestTypeTree(tree, {{0, "Thing", "Base", 4}, {1, "int", "m_Name", 4, 0x4000}});
    for (bool swap : {false, true})
    {
        dynamic_array<uint8_t> stored;
        WriteTypeTree(tree, stored, 17, swap);
        // Two counts take 8 bytes, two nodes 48, and "Thing" with its terminator 6, which makes
        // 62. The other names are in the common-string table and add nothing to the buffer.
        ASSERT_EQ(8u + 2 * 24 + 6, stored.size());
        const uint8_t countLittle[] = {2, 0, 0, 0};
        const uint8_t countBig[] = {0, 0, 0, 2};
        EXPECT_EQ(0, memcmp(swap ? countBig : countLittle, stored.data(), 4));
        // Second node: version, depth, array flag, type offset 222 | top bit.
        const uint8_t nodeLittle[] = {1, 0, 1, 0, 222, 0, 0, 0x80};
        // The version and the offset 0x800000DE are each reversed, while depth 1 and array flag 0
        // keep their places between them.
        const uint8_t nodeBig[] = {0, 1, 1, 0, 0x80, 0, 0, 222};
        EXPECT_EQ(0, memcmp(swap ? nodeBig : nodeLittle, stored.data() + 8 + 24, 8));
        // The strings start after the header and both nodes, at byte 56, and are the same in
        // either byte order.
        EXPECT_EQ(0, memcmp("Thing", stored.data() + 8 + 48, 6));
    }
}

TEST(TypeTreeFormat, NodeByNodeReadsSizedIntegerNamesAsTheCurrentOnes)
{
    // Version 9, root "Base" of two fields typed "SInt32" and "UInt32".
    dynamic_array<uint8_t> stored;
    TypeTreeOutput out = {stored, false};
    const char* types[] = {"Thing", "SInt32", "UInt32"};
    const char* names[] = {"Base", "m_A", "m_B"};
    for (int i = 0; i < 3; ++i)
    {
        out.WriteString(types[i]);
        out.WriteString(names[i]);
        out.Write(int32_t(i == 0 ? 8 : 4)); // byte size
        out.Write(int32_t(i));              // index
        out.Write(int32_t(0x100));          // array flag: only the low byte counts
        out.Write(int32_t(1));              // version
        out.Write(uint32_t(0));             // meta flags
        // The root announces two children and the fields none, so the next two nodes in the stream
        // become its children.
        out.Write(int32_t(i == 0 ? 2 : 0)); // children
    }
    TypeTree tree;
    ASSERT_TRUE(ReadStoredTree(tree, stored, 9, false));
    EXPECT_STREQ("int", tree.Root().Children().Type());
    EXPECT_STREQ("unsigned int", tree.Root().Children().Next().Type());
    // The replaced name is interned as a common string, so "SInt32" takes no room in the own
    // buffer.
    EXPECT_EQ(222u | kCommonStringOffsetBit, tree.m_Nodes[1].m_TypeNameOffset);
    EXPECT_EQ(0, tree.m_Nodes[1].m_IsArray);
    // With terminators these take 6, 4 and 4 bytes; "Base" comes from the common-string table.
    EXPECT_EQ(14u, tree.m_StringBuffer.size()); // "Thing", "m_A", "m_B"
}

// Patches of a stored blob: node i's field at its offset in the 24 bytes.
void PatchBlobWord(dynamic_array<uint8_t>& blob, size_t offset, uint32_t value)
{
    // The offset counts from the start of the blob, before ReadStoredTree puts its leading byte in
    // front.
    memcpy(blob.data() + offset, &value, sizeof(value));
}
// The 8 skips the node count and string size, so the name field of node 1 is at 8 + 24 + 8 = 40.
size_t NodeField(size_t node, size_t fieldOffset) { return 8 + 24 * node + fieldOffset; }
// These offsets follow the layout of TypeTreeNode, whose 16-bit version comes first; they must
// change together with it.
const size_t kDepthField = 2;
const size_t kArrayField = 3;
const size_t kTypeField = 4;
const size_t kNameField = 8;

TEST(TypeTreeFormat, BlobThatIsNotOneSoundTreeFailsTheEntry)
{
    struct Row
    {
        const char* fault;
        std::function<void(dynamic_array<uint8_t>&)> patch;
    };
    // The first four rows fail the size checks of ReadBlobTypeTree, the others the shape check
    // that follows. In the first, 24 times 0x0AAAAAAB is 2^32 + 8, which would shrink to 8 in 32
    // bits and pass as a small tree. The row without nodes is consistent in its sizes and is
    // refused only for having no root. The row at the buffer end takes the strings to start after
    // nine nodes, at 8 + 24 * 9 = 224, so its offset equals the string size, one past the last
    // byte.
    const Row rows[] = {
        {"node count whose 24-fold wraps 32 bits", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, 0, 0x0AAAAAAB); }},
        {"node count past the metadata", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, 0, 10); }},
        {"string size past the metadata", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, 4, 0xFFFFFFFF); }},
        {"truncated header", [](dynamic_array<uint8_t>& b) { b.resize_uninitialized(6); }},
        {"no nodes", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, 0, 0); PatchBlobWord(b, 4, 0); b.resize_uninitialized(8); }},
        {"own offset past the buffer", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, NodeField(1, kNameField), 100); }},
        {"own offset at the buffer end", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, NodeField(2, kTypeField), uint32_t(b.size() - NodeField(9, 0))); }},
        {"unterminated buffer", [](dynamic_array<uint8_t>& b) { b[b.size() - 1] = 'x'; }},
        {"table offset past the table", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, NodeField(1, kTypeField), 1058 | kCommonStringOffsetBit); }},
        {"first depth not 0", [](dynamic_array<uint8_t>& b) { b[NodeField(0, kDepthField)] = 1; }},
        {"second root", [](dynamic_array<uint8_t>& b) { b[NodeField(6, kDepthField)] = 0; }},
        {"step two deeper", [](dynamic_array<uint8_t>& b) { b[NodeField(2, kDepthField)] = 3; }},
        {"array without children", [](dynamic_array<uint8_t>& b) { b[NodeField(1, kArrayField)] = 1; }},
        {"array without element", [](dynamic_array<uint8_t>& b) { b[NodeField(7, kArrayField)] = 1; b[NodeField(8, kDepthField)] = 3; PatchBlobWord(b, NodeField(8, kNameField), 795 | kCommonStringOffsetBit); }},
        {"array whose first child is not size", [](dynamic_array<uint8_t>& b) { PatchBlobWord(b, NodeField(4, kNameField), 427 | kCommonStringOffsetBit); }},
    };
    TypeTree written;
    BuildSampleTypeTree(written);
    for (const Row& row : rows)
    {
        // Written afresh for each row, so one row's damage does not reach the next.
        dynamic_array<uint8_t> stored;
        WriteTypeTree(written, stored, 17, false);
        row.patch(stored);
        TypeTree tree;
        EXPECT_FALSE(ReadStoredTree(tree, stored, 17, false)) << row.fault;
        EXPECT_EQ(1u, tree.m_Nodes.size()) << row.fault;
        EXPECT_TRUE(tree.m_StringBuffer.empty()) << row.fault;
    }
}

// One node of the version 9 node-by-node form.
void WriteStoredNode(TypeTreeOutput& out, const char* type, const char* name, uint32_t childCount, uint8_t isArray = 0)
{
    // The order of these writes is the stored field order of version 9. A node's children must
    // follow it directly, and it is up to the caller to write as many as childCount says.
    out.WriteString(type);
    out.WriteString(name);
    out.Write(int32_t(-1));
    out.Write(int32_t(0));
    out.Write(int32_t(isArray));
    out.Write(int32_t(1));
    out.Write(uint32_t(0));
    out.Write(childCount);
}

// Nodes nested `depth` levels below the root, one child each.
dynamic_array<uint8_t> StoredChain(int depth)
{
    dynamic_array<uint8_t> stored;
    TypeTreeOutput out = {stored, false};
    // Both ends are included, so a depth of 50 gives 51 nodes, the last of them with no child.
    for (int level = 0; level <= depth; ++level)
        WriteStoredNode(out, "Node", "m_Next", level < depth ? 1 : 0);
    return stored;
}

// A root with `count` leaf children.
dynamic_array<uint8_t> StoredChildren(uint32_t count)
{
    dynamic_array<uint8_t> stored;
    TypeTreeOutput out = {stored, false};
    WriteStoredNode(out, "Node", "Base", count);
    for (uint32_t i = 0; i < count; ++i)
        WriteStoredNode(out, "int", "m_Value", 0);
    return stored;
}

TEST(TypeTreeFormat, NodeByNodeRefusesTooManyChildrenOrTooDeepNesting)
{
    struct Row
    {
        const char* shape;
        dynamic_array<uint8_t> stored;
        bool accepted;
    };
    // Both limits are inclusive: each pair holds the largest accepted shape and the first one
    // refused.
    const Row rows[] = {
        {"5000 children", StoredChildren(5000), true},
        {"5001 children", StoredChildren(5001), false},
        {"depth 50", StoredChain(50), true},
        {"depth 51", StoredChain(51), false},
    };
    for (const Row& row : rows)
    {
        // A capture of its own for each row ties the expected message to that row, and accepted
        // rows must log no error.
        LogCapture capture;
        TypeTree tree;
        EXPECT_EQ(row.accepted, ReadStoredTree(tree, row.stored, 9, false)) << row.shape;
        if (!row.accepted)
        {
            capture.ExpectMessage(kHeaderInvalid, kLogTypeError);
            EXPECT_EQ(1u, tree.m_Nodes.size());
        }
    }

    // The count is taken as unsigned: a negative one is far too many.
    LogCapture capture;
    dynamic_array<uint8_t> stored;
    // Swapping does not alter 0xFFFFFFFF, whose four bytes are equal. Read as a signed number it
    // would be -1 and slip under the limit of 5000.
    TypeTreeOutput out = {stored, true};
    WriteStoredNode(out, "Node", "Base", 0xFFFFFFFF);
    TypeTree tree;
    EXPECT_FALSE(ReadStoredTree(tree, stored, 9, true));
    capture.ExpectMessage(kHeaderInvalid, kLogTypeError);
}

TEST(TypeTreeFormat, NodeByNodeTruncationOrBrokenShapeFailsSilently)
{
    TypeTree written;
    BuildSampleTypeTree(written);
    dynamic_array<uint8_t> good;
    WriteTypeTree(written, good, 9, false);

    dynamic_array<uint8_t> unterminated;
    TypeTreeOutput unterminatedOut = {unterminated, false};
    // Four characters without a terminator make the very first string read fail.
    unterminatedOut.Append("Node", 4);

    dynamic_array<uint8_t> truncated = good;
    // The child count is the last word of a node, so one byte less leaves just three of its four
    // bytes.
    truncated.resize_uninitialized(good.size() - 1);

    dynamic_array<uint8_t> missingChild = good;
    // The six integers of a node take 24 bytes, so cutting 40 also reaches into the last node's
    // strings, though its father still counts that child.
    missingChild.resize_uninitialized(good.size() - 40);

    dynamic_array<uint8_t> arrayWithoutSize;
    TypeTreeOutput arrayOut = {arrayWithoutSize, false};
    // Nothing is cut off here: the nodes read completely, and the shape check refuses the array
    // because its first child is "data" and not "size".
    WriteStoredNode(arrayOut, "Node", "Base", 1);
    WriteStoredNode(arrayOut, "Array", "Array", 1, 1);
    WriteStoredNode(arrayOut, "float", "data", 0);

    const dynamic_array<uint8_t>* rows[] = {&unterminated, &truncated, &missingChild, &arrayWithoutSize};
    for (const dynamic_array<uint8_t>* stored : rows)
    {
        LogCapture capture; // any logged error fails the test
        TypeTree tree;
        EXPECT_FALSE(ReadStoredTree(tree, *stored, 9, false));
        // Children read before the failure must not remain in the tree.
        EXPECT_EQ(1u, tree.m_Nodes.size());
    }
}
}
