/*
 * Checks the intrusive list with nodes that carry a letter, so an expected order can be written as
 * a string such as "ABC". Several tests start from a fixture list of three linked nodes and a
 * spare, change it and read it back from the front. A parameterised test edits the list while a
 * removal-safe iterator walks it from the back; others cover swapping, clearing, destruction and
 * nodes held as members.
 */
#include "Runtime/Core/Containers/IntrusiveList.h"
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace
{
struct Item : IntrusiveListNode
{
    explicit Item(char n) : name(n) {}
    char name;
};

typedef IntrusiveList<Item> ItemList;

std::string Forward(ItemList& list)
{
    std::string names;
    for (Item& item : list)
        names += item.name;
    return names;
}

// A list whose forward order is A, B, C (C was linked first).
struct IntrusiveListFixture : ::testing::Test
{
    IntrusiveListFixture() : a('A'), b('B'), c('C'), d('D')
    {
        list.push_front(c);
        list.push_front(b);
        list.push_front(a);
    }
    Item* Find(char name) { return name == 'A' ? &a : name == 'B' ? &b : name == 'C' ? &c : &d; }

    // The nodes are declared before the list, so the list is destroyed first, while they still
    // exist.
    Item a, b, c, d;
    ItemList list;
};

struct SafeIterationCase
{
    const char* description;
    // During the visit of each element of the first string, the action of
    // the same position in the second: a letter to remove, or '+' to link D.
    const char* visitedWith;
    const char* actions;
    const char* expectedVisits;
    const char* expectedForward;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace.
void PrintTo(const SafeIterationCase& c, std::ostream* out) { *out << c.description; }

class IntrusiveListSafeIteration : public IntrusiveListFixture, public ::testing::WithParamInterface<SafeIterationCase> {};

TEST_P(IntrusiveListSafeIteration, VisitsOldestFirstAndToleratesChanges)
{
    const SafeIterationCase& c = GetParam();
    std::string visits;
    for (ItemList::RemovalSafeIterator it(list); it.Next();)
    {
        visits += it->name;
        // The terminator of visitedWith alone ends the scan, so actions needs at least as many
        // characters.
        for (size_t i = 0; c.visitedWith[i] != 0; ++i)
        {
            if (c.visitedWith[i] != it->name)
                continue;
            if (c.actions[i] == '+')
                list.push_front(d);
            else
                Find(c.actions[i])->RemoveFromList();
        }
    }
    EXPECT_EQ(visits, c.expectedVisits) << c.description;
    EXPECT_EQ(Forward(list), c.expectedForward) << c.description;
}

// In the last case D is pushed to the front during the visit of C. The expected ABDC results if
// each element is back at the front when its visit begins: C, DC, BDC, ABDC.
INSTANTIATE_TEST_SUITE_P(Cases, IntrusiveListSafeIteration, ::testing::Values(
    SafeIterationCase{"no changes", "", "", "CBA", "ABC"},
    SafeIterationCase{"C removes itself, B removes A", "CB", "CA", "CB", "B"},
    SafeIterationCase{"a node linked during the pass", "C", "+", "CBA", "ABDC"}));

TEST_F(IntrusiveListFixture, StoppingSafeIterationEarlyPutsEveryElementBack)
{
    {
        // The inner scope destroys the iterator after one step, with B and A still unvisited,
        // before the order is checked.
        ItemList::RemovalSafeIterator it(list);
        ASSERT_TRUE(it.Next());
        EXPECT_EQ(it->name, 'C');
    }
    EXPECT_EQ(Forward(list), "ABC");
}

TEST(IntrusiveList, SafeIterationOfEmptyListMakesNoStep)
{
    ItemList list;
    ItemList::RemovalSafeIterator it(list);
    EXPECT_FALSE(it.Next());
    EXPECT_EQ(it.GetCurrent(), nullptr);
}

TEST_F(IntrusiveListFixture, RemoveAndInsert)
{
    EXPECT_EQ(list.front(), &a);
    EXPECT_EQ(list.back(), &c);

    b.RemoveFromList();
    EXPECT_FALSE(b.IsInList());
    EXPECT_EQ(b.GetNext(), nullptr);
    EXPECT_EQ(b.GetPrev(), nullptr);
    b.RemoveFromList(); // in no list: nothing happens
    EXPECT_EQ(Forward(list), "AC");

    b.InsertAfter(c);
    EXPECT_EQ(Forward(list), "ACB");

    // Inserting a linked node moves it from its old list.
    ItemList other;
    other.push_front(a);
    EXPECT_EQ(Forward(list), "CB");
    EXPECT_EQ(Forward(other), "A");
}

TEST_F(IntrusiveListFixture, SwapExchangesContents)
{
    ItemList other;
    other.push_front(d);
    list.swap(other);
    EXPECT_EQ(Forward(list), "D");
    EXPECT_EQ(Forward(other), "ABC");

    ItemList empty;
    list.swap(empty);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(Forward(empty), "D");
    // Links were re-pointed at the new heads: removal keeps both lists sound.
    d.RemoveFromList();
    EXPECT_TRUE(empty.empty());
    a.RemoveFromList();
    c.RemoveFromList();
    EXPECT_EQ(Forward(other), "B");
}

TEST_F(IntrusiveListFixture, ClearUnlinksWithoutDestroying)
{
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.front(), nullptr);
    for (Item* item : {&a, &b, &c})
    {
        EXPECT_FALSE(item->IsInList());
        EXPECT_EQ(item->GetPrev(), nullptr);
    }
}

TEST(IntrusiveList, DestroyedNodesAndListsLeaveNoDanglingLinks)
{
    Item survivor('S');
    ItemList list;
    list.push_front(survivor);
    {
        Item temporary('T');
        list.push_front(temporary);
    }
    // T died while linked, so unless its destructor unlinked it, this walk would read a dead node.
    EXPECT_EQ(Forward(list), "S");
    {
        ItemList shortLived;
        shortLived.push_front(survivor);
    }
    // Linking S into shortLived took it out of list, and the end of shortLived then unlinked it
    // there.
    EXPECT_FALSE(survivor.IsInList());
    EXPECT_TRUE(list.empty());
}

struct Owner
{
    Owner() : link(this) {}
    int value = 5;
    IntrusiveListOwnedNode<Owner> link;
};

TEST(IntrusiveList, OwnedNodeNamesItsElement)
{
    Owner owner;
    // The elements are the link members, not the owners: front() gives owner.link, and GetOwner
    // leads from it to the enclosing object.
    IntrusiveList<IntrusiveListOwnedNode<Owner> > list;
    list.push_front(owner.link);
    EXPECT_EQ(list.front()->GetOwner(), &owner);
    EXPECT_EQ(list.front()->GetOwner()->value, 5);
}
}
