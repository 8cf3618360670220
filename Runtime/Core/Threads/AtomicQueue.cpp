/*
 * Producers and consumers work at opposite ends: enqueuing exchanges m_Tail and then links the
 * chain in, while dequeuing advances the tagged m_Head by compare-and-swap. They meet only in the
 * nodes' next links, and a dummy with a null link reads as an empty queue.
 */
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/Core/Memory/Memory.h"
#include <bit>
#include <new>

static const int kDataWords = sizeof(AtomicNode::data) / sizeof(AtomicNode::data[0]);

AtomicQueue::AtomicQueue(AtomicNode* dummy)
    : m_Tail(dummy)
{
    dummy->SetNext(nullptr);
    AtomicStore128(&m_Head, dummy, 0);
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->SetNext(nullptr);
    // The exchange settles the order among producers. Until the next line links previous to first,
    // consumers stop at previous, so Dequeue can return null although nodes behind the gap are
    // already queued.
    AtomicNode* previous = __atomic_exchange_n(&m_Tail, last, __ATOMIC_ACQ_REL);
    previous->SetNext(first);
}

AtomicNode* AtomicQueue::Dequeue()
{
    TaggedPointer head = AtomicLoadAcquire128(&m_Head);
    for (;;)
    {
        AtomicNode* dummy = static_cast<AtomicNode*>(head.pointer);
        AtomicNode* next = dummy->Next();
        if (next == nullptr)
            return nullptr;
        // Copied before the swap: once next is the dummy, a consumer may hand
        // it out and its words may be overwritten.
        void* data[kDataWords];
        for (int i = 0; i < kDataWords; ++i)
            data[i] = __atomic_load_n(&next->data[i], __ATOMIC_RELAXED);
        if (AtomicCompareExchange128(&m_Head, head, MakeTaggedPointer(next, head.tag + 1)))
        {
            // The swap made the old dummy this consumer's own, so it can carry the words out while
            // next stays behind as the new dummy.
            for (int i = 0; i < kDataWords; ++i)
                __atomic_store_n(&dummy->data[i], data[i], __ATOMIC_RELAXED);
            return dummy;
        }
    }
}

bool AtomicQueue::IsEmpty()
{
    return static_cast<AtomicNode*>(AtomicLoadAcquire128(&m_Head).pointer)->Next() == nullptr;
}

bool AtomicQueue::IsEmptyForSoleConsumer() const
{
    return static_cast<AtomicNode*>(std::bit_cast<TaggedPointer>(m_Head.bits).pointer)->Next() == nullptr;
}

AtomicQueue* CreateAtomicQueue()
{
    void* memory = MallocWithLabel(sizeof(AtomicQueue), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
    void* dummy = MallocWithLabel(sizeof(AtomicNode), 16, kMemThread, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr || dummy == nullptr)
    {
        FreeWithLabel(memory, kMemThread);
        FreeWithLabel(dummy, kMemThread);
        return nullptr;
    }
    return new (memory) AtomicQueue(new (dummy) AtomicNode());
}

void DestroyAtomicQueue(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    // The dummy is reached through m_Head, so it has to go before the queue's own memory.
    DeleteWithLabel(static_cast<AtomicNode*>(AtomicLoad128(&queue->m_Head).pointer), kMemThread);
    DeleteWithLabel(queue, kMemThread);
}
