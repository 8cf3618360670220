#pragma once
// The link by which a behaviour sits in an update manager's list. A behaviour
// holds one node per manager that drives it; managers never allocate or free
// nodes. A node in no list has both links null, and a destroyed node leaves
// its list on its own.
// Every behaviour node that leaves a list a pass walks does so through
// BehaviourListNode::RemoveFromList, which moves the passes on and counts the
// removal: the uncounted unlinks of the plain list and node (InsertAfter, the
// base RemoveFromList, clear, swap) are not reachable on these types.
#include <cstdint>
#include "Runtime/Core/Containers/IntrusiveList.h"

class Behaviour;
class BehaviourListNode;

// A pass under way over one list: the node it visits next. A pass walks its
// list in place, so a node that leaves the list while the pass waits on it
// moves the pass on first. Passes may nest; the innermost is the first.
struct BehaviourWalk
{
    BehaviourListNode* next;
    BehaviourWalk* outer;
    // When set, where the pass reads its next node instead of next: a copy of
    // the list's order, good only while no node leaves it. The first node to
    // leave any list turns the pass back to next, set from here.
    BehaviourListNode* const* nextInCopy;
};

class BehaviourListNode : public IntrusiveListOwnedNode<Behaviour>
{
public:
    explicit BehaviourListNode(Behaviour* owner = nullptr) : IntrusiveListOwnedNode<Behaviour>(owner) {}
    ~BehaviourListNode() { RemoveFromList(); }

    // Leaves the list; a pass about to visit this node visits the one after
    // it instead. A behaviour's node leaving counts in s_Removals; a pass's
    // own end marker (no owner) does not.
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        if (GetOwner() != nullptr)
            ++s_Removals;
        if (s_Walks != nullptr)
            MoveWalksPast();
        IntrusiveListNode::RemoveFromList();
    }

    // The node a pass visits after this one (oldest first: towards the front).
    BehaviourListNode* NextInWalk() const { return static_cast<BehaviourListNode*>(GetPrev()); }

    // The passes under way, innermost first.
    static BehaviourWalk* s_Walks;
    // How many behaviour nodes have left a list so far, in any list. While
    // it stays the same, a list keeps every node it had, in their order: new
    // nodes only join at the newest end.
    static uint64_t s_Removals;

private:
    // Links only through the list, which unlinks first.
    friend class IntrusiveList<BehaviourListNode>;

    // The owner is fixed for the node's life: a pass may call it through a
    // copy of the pointer taken earlier.
    using IntrusiveListOwnedNode<Behaviour>::SetOwner;
    // Leaves a list without moving the passes or counting the removal.
    using IntrusiveListOwnedNode<Behaviour>::InsertAfter;

    void MoveWalksPast();
};

// Newest first: appending at the end of the spoken order is push_front, and
// a pass visits the oldest first. Built on the plain list, less what unlinks
// a node uncounted.
class BehaviourList : private IntrusiveList<BehaviourListNode>
{
    typedef IntrusiveList<BehaviourListNode> Base;

public:
    using Base::back;
    using Base::empty;
    using Base::front;

    // Joins the newest end; a node in another list leaves it first.
    void push_front(BehaviourListNode& node)
    {
        node.RemoveFromList();
        Base::push_front(node);
    }

    // Moves the oldest node of the non-empty other list to the newest end of
    // this one, uncounted: other must be a list no pass walks or records.
    void TakeOldestOf(BehaviourList& other) { TakeBackOf(other); }
};
