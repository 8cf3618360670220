#include <gtest/gtest.h>
#include <vector>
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
}
