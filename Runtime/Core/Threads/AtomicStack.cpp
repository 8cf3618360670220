/*
 * Pushes and pops replace the top pointer and its tag in one compare-and-swap, and each success
 * raises the tag by one. A swap prepared from an outdated top therefore fails even when the same
 * node is back on top.
 */
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Core/Memory/Memory.h"
#include <new>

void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    TaggedPointer top = AtomicLoad128(&m_Top);
    do
    {
        // Relinked for each attempt: the chain must end at exactly the node that the swap
        // replaces.
        last->SetNext(static_cast<AtomicNode*>(top.pointer));
    }
    while (!AtomicCompareExchange128(&m_Top, top, MakeTaggedPointer(first, top.tag + 1)));
}

AtomicNode* AtomicStack::Pop()
{
    TaggedPointer top = AtomicLoadAcquire128(&m_Top);
    for (;;)
    {
        AtomicNode* head = static_cast<AtomicNode*>(top.pointer);
        if (head == nullptr)
            return nullptr;
        // head may already be popped and reused by another thread: then the
        // tag has moved on and the swap below fails.
        if (AtomicCompareExchange128(&m_Top, top, MakeTaggedPointer(head->Next(), top.tag + 1)))
            return head;
    }
}

AtomicNode* AtomicStack::PopAll()
{
    TaggedPointer top = AtomicLoad128(&m_Top);
    // Unlike Pop, this raises the tag on an empty stack too: {null, 5} becomes {null, 6}.
    while (!AtomicCompareExchange128(&m_Top, top, MakeTaggedPointer(nullptr, top.tag + 1)))
    {
    }
    return static_cast<AtomicNode*>(top.pointer);
}

bool AtomicStack::IsEmpty()
{
    return AtomicLoad128(&m_Top).pointer == nullptr;
}

AtomicStack* CreateAtomicStack()
{
    void* memory = MallocWithLabel(sizeof(AtomicStack), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) AtomicStack() : nullptr;
}

void DestroyAtomicStack(AtomicStack* stack)
{
    DeleteWithLabel(stack, kMemThread);
}
