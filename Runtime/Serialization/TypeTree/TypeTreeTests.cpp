/*
 * Checks the type tree's starting state, its string interning and reset, and the iterator's
 * navigation, path lookup, byte offsets and layout comparison. Most tests build the nine-node
 * sample tree and name its nodes by pre-order index: 1 is m_Count, 2 m_Values, 3 Array, 4 size, 5
 * data, 6 m_Inner, 7 m_Flag and 8 m_Speed. A change to the sample's order or depths therefore
 * changes the numbers expected here.
 */
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
// Stores a text again at the buffer's end, as another writer may have.
uint32_t AppendDuplicateString(TypeTree& tree, const char* text)
{
    // Skips InternString on purpose, since that would return the offset of the copy already
    // stored.
    const uint32_t offset = uint32_t(tree.m_StringBuffer.size());
    for (const char* c = text;; ++c)
    {
        // The terminator is pushed before the test, so the copy ends as a whole string.
        tree.m_StringBuffer.push_back(*c);
        if (*c == '\0')
            return offset;
    }
}

TEST(TypeTree, NewTreeHoldsOneFreshRootUnderItsLabel)
{
    TypeTree tree(kMemSerialization);
    ASSERT_EQ(1u, tree.m_Nodes.size());
    const TypeTreeNode& root = tree.m_Nodes[0];
    EXPECT_EQ(1, root.m_Version);
    EXPECT_EQ(0, root.m_Depth);
    EXPECT_EQ(0, root.m_IsArray);
    // Without the common bit, offset 0 points into the tree's own strings, so a fresh root has no
    // valid name until one is interned.
    EXPECT_EQ(0u, root.m_TypeNameOffset);
    EXPECT_EQ(0u, root.m_FieldNameOffset);
    EXPECT_EQ(-1, root.m_ByteSize);
    EXPECT_EQ(-1, root.m_Index);
    EXPECT_EQ(0u, root.m_MetaFlag);
    EXPECT_EQ(kMemSerialization, tree.GetMemoryLabel());
    EXPECT_EQ(kMemSerialization, tree.m_StringBuffer.get_memory_label());
    EXPECT_EQ(kMemSerialization, tree.m_ByteOffsets.get_memory_label());
    EXPECT_EQ(kMemTypeTree, TypeTree().GetMemoryLabel());
}

// Expects a common text to come back as its table offset with kCommonStringOffsetBit set and to
// leave the buffer alone. Other texts get plain buffer offsets, each advancing by length plus
// terminator: "m_Speed" takes 0 to 7, "m_Speedy" 8 to 16, "m_Spee" 17 to 23, which gives the final
// size of 24.
TEST(TypeTree, InternsCommonTextsByTableOffsetAndOthersOnceInItsBuffer)
{
    TypeTree tree;
    EXPECT_EQ(222u | kCommonStringOffsetBit, tree.InternString("int"));
    EXPECT_EQ(427u | kCommonStringOffsetBit, tree.InternString("m_Name"));
    EXPECT_EQ(1057u | kCommonStringOffsetBit, tree.InternString(""));
    EXPECT_EQ(795u | kCommonStringOffsetBit, tree.InternString(kCommonStringTable + 795));
    EXPECT_TRUE(tree.m_StringBuffer.empty());

    EXPECT_EQ(0u, tree.InternString("m_Speed"));
    EXPECT_EQ(0u, tree.InternString("m_Speed"));
    EXPECT_EQ(8u, tree.InternString("m_Speedy"));
    // A prefix of a stored string is no match of a whole string.
    EXPECT_EQ(17u, tree.InternString("m_Spee"));
    EXPECT_EQ(24u, tree.m_StringBuffer.size());
    EXPECT_STREQ("m_Speedy", tree.GetString(8));
    EXPECT_STREQ("int", tree.GetString(222u | kCommonStringOffsetBit));
}

TEST(TypeTree, ResetDropsNodesStringsAndOffsets)
{
    TypeTree tree;
    BuildSampleTypeTree(tree);
    // The sample builder records no byte offsets, so one is added to give Reset something to drop.
    tree.m_ByteOffsets.push_back(0);
    tree.Reset();
    EXPECT_EQ(1u, tree.m_Nodes.size());
    // The sample's root has index 0, so -1 shows that the remaining node is a fresh root and not
    // the old one.
    EXPECT_EQ(-1, tree.m_Nodes[0].m_Index);
    EXPECT_TRUE(tree.m_StringBuffer.empty());
    EXPECT_TRUE(tree.m_ByteOffsets.empty());
}

TEST(TypeTreeIterator, NavigatesByDepth)
{
    TypeTree tree;
    BuildSampleTypeTree(tree);
    const TypeTreeIterator root = tree.Root();
    EXPECT_TRUE(TypeTreeIterator().IsNull());
    EXPECT_TRUE(TypeTreeIterator().Children().IsNull());

    const TypeTreeIterator count = root.Children();
    EXPECT_STREQ("m_Count", count.Name());
    EXPECT_STREQ("int", count.Type());
    EXPECT_TRUE(count.Children().IsNull());
    const TypeTreeIterator values = count.Next();
    const TypeTreeIterator inner = values.Next();
    // Next passes over nodes 3 to 5, which are deeper than m_Values, and stops at the next node of
    // depth 1.
    EXPECT_EQ(6u, inner.GetNodeIndex());
    EXPECT_TRUE(inner.Next().IsNull());
    // Last means the last sibling, not the last node of the tree, which is 8.
    EXPECT_EQ(inner, count.Last());
    EXPECT_EQ(inner, inner.Last());
    EXPECT_TRUE(root.Next().IsNull());
    EXPECT_TRUE(root.Father().IsNull());

    // The element node's next sibling ends where the subtree is shallower.
    const TypeTreeIterator data = values.Children().Children().Next();
    EXPECT_STREQ("data", data.Name());
    EXPECT_TRUE(data.Next().IsNull());
    EXPECT_EQ(values, data.Father().Father());
    EXPECT_EQ(root, inner.Children().Next().Father().Father());
}

TEST(TypeTreeIterator, FindsChildrenByDottedPath)
{
    TypeTree tree;
    BuildSampleTypeTree(tree);
    const TypeTreeIterator root = tree.Root();
    struct Row { const char* path; int expectedIndex; };
    // An expected index of -1 means no match. "m_Coun" shows that a path part must match a whole
    // name, and the last row that a path cannot go on below a leaf.
    const Row rows[] = {
        {"m_Count", 1}, {"m_Inner.m_Speed", 8}, {"m_Values.Array.data", 5},
        {"m_Inner.m_Missing", -1}, {"m_Missing.m_Speed", -1}, {"m_Coun", -1}, {"m_Inner.m_Speed.x", -1},
    };
    for (const Row& row : rows)
    {
        const TypeTreeIterator found = root.FindChild(row.path);
        if (row.expectedIndex < 0)
            EXPECT_TRUE(found.IsNull()) << row.path;
        else
            EXPECT_EQ(size_t(row.expectedIndex), found.GetNodeIndex()) << row.path;
    }
}

TEST(TypeTreeIterator, ByteOffsetIsUnknownBeyondTheRecordedOnes)
{
    TypeTree tree;
    BuildSampleTypeTree(tree);
    // Only nodes 0 and 1 get an entry. Node 2 lies past the end of the list and must read as
    // unknown, as must a null iterator.
    tree.m_ByteOffsets.push_back(kNoTypeTreeByteOffset);
    tree.m_ByteOffsets.push_back(8);
    EXPECT_EQ(8u, TypeTreeIterator(&tree, 1).GetByteOffset());
    EXPECT_EQ(kNoTypeTreeByteOffset, TypeTreeIterator(&tree, 2).GetByteOffset());
    EXPECT_EQ(kNoTypeTreeByteOffset, TypeTreeIterator().GetByteOffset());
}

// Changes one thing in the second of two identical sample trees and compares the roots. Names,
// byte sizes, versions, the alignment flag and the shape of the tree count; indices, the other two
// meta flags tried, the array flag and the place a name is stored do not.
TEST(TypeTreeIterator, IsEqualComparesLayoutOnly)
{
    struct Row
    {
        const char* change;
        std::function<void(TypeTree&)> apply;
        bool equal;
    };
    // "child moved up" keeps all nine nodes but makes m_Speed a sibling of m_Inner, so only the
    // depths tell the trees apart.
    const Row rows[] = {
        {"none", [](TypeTree&) {}, true},
        {"index", [](TypeTree& t) { t.m_Nodes[5].m_Index = 42; }, true},
        {"meta flag 0x1", [](TypeTree& t) { t.m_Nodes[1].m_MetaFlag |= 0x1; }, true},
        {"meta flag 0x8000", [](TypeTree& t) { t.m_Nodes[2].m_MetaFlag |= kMetaAnyChildAligned; }, true},
        {"array flag", [](TypeTree& t) { t.m_Nodes[3].m_IsArray = 0; }, true},
        {"name stored twice", [](TypeTree& t) { t.m_Nodes[6].m_TypeNameOffset = AppendDuplicateString(t, "Inner"); }, true},
        {"alignment", [](TypeTree& t) { t.m_Nodes[8].m_MetaFlag |= kMetaAlignBytes; }, false},
        {"byte size", [](TypeTree& t) { t.m_Nodes[5].m_ByteSize = 8; }, false},
        {"version", [](TypeTree& t) { t.m_Nodes[6].m_Version = 3; }, false},
        {"field name", [](TypeTree& t) { t.m_Nodes[1].m_FieldNameOffset = t.InternString("m_Other"); }, false},
        {"type name", [](TypeTree& t) { t.m_Nodes[5].m_TypeNameOffset = t.InternString("int"); }, false},
        {"root name", [](TypeTree& t) { t.m_Nodes[0].m_TypeNameOffset = t.InternString("Other"); }, false},
        {"missing last child", [](TypeTree& t) { t.m_Nodes.pop_back(); }, false},
        {"child moved up", [](TypeTree& t) { t.m_Nodes[8].m_Depth = 1; }, false},
    };
    for (const Row& row : rows)
    {
        TypeTree a;
        TypeTree b;
        BuildSampleTypeTree(a);
        BuildSampleTypeTree(b);
        row.apply(b);
        EXPECT_EQ(row.equal, a.Root().IsEqual(b.Root())) << row.change;
        // Compared from both sides, because a walk led by the shorter tree could miss an extra
        // child in the other.
        EXPECT_EQ(row.equal, b.Root().IsEqual(a.Root())) << row.change;
    }
}
}
