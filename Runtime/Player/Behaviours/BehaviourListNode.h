#pragma once
// The link by which a behaviour sits in an update manager's list. A behaviour
// holds one node per manager that drives it; managers never allocate or free
// nodes. A node in no list has both links null, and a destroyed node leaves
// its list on its own.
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
};

class BehaviourListNode : public IntrusiveListOwnedNode<Behaviour>
{
public:
    explicit BehaviourListNode(Behaviour* owner = nullptr) : IntrusiveListOwnedNode<Behaviour>(owner) {}
    ~BehaviourListNode() { RemoveFromList(); }

    // Leaves the list; a pass about to visit this node visits the one after
    // it instead.
    void RemoveFromList()
    {
        if (IsInList() && s_Walks != nullptr)
            MoveWalksPast();
        IntrusiveListNode::RemoveFromList();
    }

    // The node a pass visits after this one (oldest first: towards the front).
    BehaviourListNode* NextInWalk() const { return static_cast<BehaviourListNode*>(GetPrev()); }

    // The passes under way, innermost first.
    static BehaviourWalk* s_Walks;

private:
    void MoveWalksPast();
};

// Newest first: appending at the end of the spoken order is push_front, and
// a pass visits the oldest first.
typedef IntrusiveList<BehaviourListNode> BehaviourList;
