#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Core/Strings/CommonStrings.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
// A tree of int nodes at the given depths.
void BuildTreeOfDepths(TypeTree& tree, const std::vector<int>& depths)
{
    std::vector<TypeTreeTestNode> rows;
    for (int depth : depths)
        rows.push_back({ depth, "int", "m_Field", 4 });
    BuildTestTypeTree(tree, rows);
}

// Every node's links name the nodes the depth walk finds.
void ExpectLinksFollowDepths(const TypeTree& tree)
{
    const TypeTreeNodeLinks* links = tree.GetLinks();
    ASSERT_NE(nullptr, links);
    for (size_t i = 0; i < tree.m_Nodes.size(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeIterator child = node.Children();
        const TypeTreeIterator next = node.Next();
        EXPECT_EQ(child.IsNull() ? 0u : child.GetNodeIndex(), links[i].firstChild) << "node " << i;
        EXPECT_EQ(next.IsNull() ? 0u : next.GetNodeIndex(), links[i].nextSibling) << "node " << i;
    }
}

TEST(TypeTreeLinks, FirstChildAndNextSiblingFollowTheDepths)
{
    const std::vector<int> trees[] = {
        { 0 },
        { 0, 1, 1, 1 },
        { 0, 1, 2, 2, 1, 2, 1 },
        // Back up two levels at once, and down again under a new father.
        { 0, 1, 2, 3, 1, 2, 3, 3 },
        // Damaged depths: a jump of two levels, a second root.
        { 0, 2, 1, 3, 1, 0, 1 },
    };
    for (const std::vector<int>& depths : trees)
    {
        TypeTree tree;
        BuildTreeOfDepths(tree, depths);
        ExpectLinksFollowDepths(tree);
    }
}

// A table worked out once must not outlive the nodes it describes: each case
// leaves a tree of the same length in the same buffer, or a grown one.
TEST(TypeTreeLinks, FollowTheTreeThroughResetAssignmentAndGrowth)
{
    TypeTree tree;
    BuildTreeOfDepths(tree, { 0, 1, 1, 1 });
    ASSERT_EQ(0u, tree.GetLinks()[1].firstChild);

    BuildTreeOfDepths(tree, { 0, 1, 2, 2 });
    EXPECT_EQ(2u, tree.GetLinks()[1].firstChild);
    ExpectLinksFollowDepths(tree);

    TypeTree other;
    BuildTreeOfDepths(other, { 0, 1, 1, 2 });
    other.GetLinks();
    tree = other;
    EXPECT_EQ(0u, tree.GetLinks()[1].firstChild);
    ExpectLinksFollowDepths(tree);
    ExpectLinksFollowDepths(other);

    TypeTreeNode last = tree.m_Nodes[1];
    tree.m_Nodes.push_back(last);
    EXPECT_EQ(4u, tree.GetLinks()[2].nextSibling);
    ExpectLinksFollowDepths(tree);
}

// Only a container in the common stored form of scalar arrays names its
// element; each other row breaks one part of that form.
TEST(TypeTreeLinks, MarkTheElementOfContainersInTheCommonScalarArrayForm)
{
    struct Row
    {
        const char* what;
        TypeTreeTestNode container, array, size, element;
        uint32_t expected;
    };
    const TypeTreeTestNode container = { 1, "vector", "values", -1 }, array = { 2, "Array", "Array", -1, 0, true }, size = { 3, "int", "size", 4 },
                           element = { 3, "float", "data", 4 };
    const Row rows[] = {
        { "common form", container, array, size, element, 5 },
        { "padded string array", { 1, "string", "text", -1, kMetaAnyChildAligned }, { 2, "Array", "Array", -1, kMetaAlignBytes, true }, size,
            { 3, "char", "data", 1 }, 5 },
        { "container of a fixed size", { 1, "vector", "values", 8 }, array, size, element, 0 },
        { "container stored as an array", { 1, "vector", "values", -1, 0, true }, array, size, element, 0 },
        { "array not an array", container, { 2, "Array", "Array", -1 }, size, element, 0 },
        { "array of a fixed size", container, { 2, "Array", "Array", 8, 0, true }, size, element, 0 },
        { "array named otherwise", container, { 2, "Array", "Items", -1, 0, true }, size, element, 0 },
        { "count of another type", container, array, { 3, "SInt16", "size", 4 }, element, 0 },
        { "count of another width", container, array, { 3, "int", "size", 8 }, element, 0 },
        { "count padded", container, array, { 3, "int", "size", 4, kMetaAlignBytes }, element, 0 },
        { "count named otherwise", container, array, { 3, "int", "count", 4 }, element, 0 },
        { "element of a variable size", container, array, size, { 3, "float", "data", -1 }, 0 },
        { "element padded", container, array, size, { 3, "float", "data", 4, kMetaAlignBytes }, 0 },
        { "element named otherwise", container, array, size, { 3, "float", "item", 4 }, 0 },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, { 1, "int", "before", 4 }, row.container, row.array, row.size, row.element });
        const TypeTreeNodeLinks* links = tree.GetLinks();
        ASSERT_NE(nullptr, links);
        EXPECT_EQ(row.expected, links[2].scalarElement);
        for (size_t node : { 0, 1, 3, 4, 5 })
            EXPECT_EQ(0u, links[node].scalarElement) << "node " << node;
    }
    // A further child after the array, and the same names stored as the
    // tree's own text.
    TypeTree tree;
    BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, container, array, size, element, { 2, "int", "extra", 4 } });
    EXPECT_EQ(0u, tree.GetLinks()[1].scalarElement);
    BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, container, array, size, element });
    UseOwnNameCopy(tree, 2, &TypeTreeNode::m_FieldNameOffset);
    EXPECT_EQ(0u, tree.GetLinks()[1].scalarElement);
}

// Only a non-array node whose first two children are an "int" of a size of
// its own and an "SInt64", by the common table's copies, names its first
// child as a reference's two words; each other row breaks one part of that
// form (the names are left to the reader).
TEST(TypeTreeLinks, MarkTheFirstWordOfReferencesInTheStoredForm)
{
    struct Row
    {
        const char* what;
        TypeTreeTestNode reference, file, path;
        uint32_t expected;
    };
    const TypeTreeTestNode reference = { 1, "PPtr<Object>", "m_Next", 12 }, file = { 2, "int", "m_FileID", 4 }, path = { 2, "SInt64", "m_PathID", 8 };
    const Row rows[] = {
        { "stored form", reference, file, path, 3 },
        { "reference of a variable size", { 1, "PPtr<Object>", "m_Next", -1 }, file, path, 3 },
        { "words of other names", reference, { 2, "int", "first", 4 }, { 2, "SInt64", "second", 8 }, 3 },
        { "padded first word", reference, { 2, "int", "m_FileID", 4, kMetaAlignBytes }, path, 3 },
        { "reference stored as an array", { 1, "PPtr<Object>", "m_Next", -1, 0, true }, file, path, 0 },
        { "first word of another type", reference, { 2, "SInt16", "m_FileID", 4 }, path, 0 },
        { "first word of a variable size", reference, { 2, "int", "m_FileID", -1 }, path, 0 },
        { "first word with padding inside", reference, { 2, "int", "m_FileID", 4, kMetaAnyChildAligned }, path, 0 },
        { "second word of another type", reference, file, { 2, "int", "m_PathID", 8 }, 0 },
        { "second word not a sibling", reference, file, { 3, "SInt64", "m_PathID", 8 }, 0 },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        TypeTree tree;
        BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, { 1, "int", "before", 4 }, row.reference, row.file, row.path });
        const TypeTreeNodeLinks* links = tree.GetLinks();
        ASSERT_NE(nullptr, links);
        EXPECT_EQ(row.expected, links[2].referenceFileID);
        for (size_t node : { 0, 1, 3, 4 })
            EXPECT_EQ(0u, links[node].referenceFileID) << "node " << node;
    }
    // A reference without its second word, and the first word's type stored
    // as the tree's own text.
    TypeTree tree;
    BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, reference, file });
    EXPECT_EQ(0u, tree.GetLinks()[1].referenceFileID);
    BuildTestTypeTree(tree, { { 0, "Holder", "Base", -1 }, reference, file, path });
    UseOwnNameCopy(tree, 2, &TypeTreeNode::m_TypeNameOffset);
    EXPECT_EQ(0u, tree.GetLinks()[1].referenceFileID);
}

// The marks take only the common table's copies of their names, whether or
// not the common-string index is built when the links are made (the index
// is taken down around the first tables made here), and never a tree's own
// copy at offset 0 of its strings, however the index stood.
TEST(TypeTreeLinks, MarksTakeTheCommonCopiesOfTheirNamesWithOrWithoutTheIndex)
{
    struct Row
    {
        const char* what;
        size_t ownCopy; // node whose name is copied first into the tree's own strings; 0 none
        uint32_t TypeTreeNode::*name;
        // Every name the marks look at then names that copy.
        bool allNamesOwn;
        uint32_t scalarElement, referenceFileID;
    };
    const Row rows[] = {
        { "common names", 0, nullptr, false, 4, 6 },
        { "own \"Array\" at offset 0", 2, &TypeTreeNode::m_FieldNameOffset, false, 0, 6 },
        { "own \"int\" at offset 0", 6, &TypeTreeNode::m_TypeNameOffset, false, 4, 0 },
        { "every name at own offset 0", 2, &TypeTreeNode::m_FieldNameOffset, true, 0, 0 },
    };
    for (bool indexBuilt : { false, true })
        for (const Row& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.what << (indexBuilt ? ", index built" : ", index not built"));
            TypeTree tree;
            BuildTestTypeTree(tree, { { 0, "Object", "Base", -1 }, { 1, "vector", "data", -1 }, { 2, "Array", "Array", -1, 0, true },
                { 3, "int", "size", 4 }, { 3, "float", "data", 4 }, { 1, "PPtr<Object>", "first", 12 }, { 2, "int", "first", 4 },
                { 2, "SInt64", "second", 8 } });
            ASSERT_TRUE(tree.m_StringBuffer.empty());
            if (row.ownCopy != 0)
            {
                UseOwnNameCopy(tree, row.ownCopy, row.name);
                ASSERT_EQ(0u, tree.m_Nodes[row.ownCopy].*row.name);
            }
            if (row.allNamesOwn)
                for (uint32_t* name : { &tree.m_Nodes[3].m_FieldNameOffset, &tree.m_Nodes[3].m_TypeNameOffset,
                         &tree.m_Nodes[4].m_FieldNameOffset, &tree.m_Nodes[6].m_TypeNameOffset, &tree.m_Nodes[7].m_TypeNameOffset })
                    *name = 0;
            if (!indexBuilt)
                CommonStringIndex::Cleanup();
            const TypeTreeNodeLinks* links = tree.GetLinks();
            CommonStringIndex::Build();
            ASSERT_NE(nullptr, links);
            EXPECT_EQ(row.scalarElement, links[1].scalarElement);
            EXPECT_EQ(row.referenceFileID, links[5].referenceFileID);
        }
}
}
