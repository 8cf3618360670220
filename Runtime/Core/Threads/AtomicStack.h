#pragma once
// Lock-free LIFO of caller-owned nodes for any number of pushers and poppers.
#include "Runtime/Core/Threads/Atomic128.h"
#include "Runtime/Core/Threads/AtomicNode.h"

class AtomicStack
{
public:
    void Push(AtomicNode* node) { PushAll(node, node); }
    // Pushes a chain already linked from first to last.
    void PushAll(AtomicNode* first, AtomicNode* last);
    // The top node, or null when empty (the tag then stays as it was).
    AtomicNode* Pop();
    // Detaches the whole chain; null when empty.
    AtomicNode* PopAll();
    bool IsEmpty();
    // Bumped by every push and pop.
    uint64_t GetTag() { return AtomicLoad128(&m_Top).tag; }

private:
    AtomicTaggedPointer m_Top;
};

// Allocated under the Thread label; destroying frees only the stack, never the
// nodes still in it.
AtomicStack* CreateAtomicStack();
void DestroyAtomicStack(AtomicStack* stack);
