#pragma once
// Lock-free FIFO of caller-owned nodes for many producers and many consumers.
//
// The queue always holds one dummy node at its head. Dequeue hands back the
// old dummy carrying the dequeued data, and the dequeued node becomes the new
// dummy: take the data from the returned node, not from the node enqueued.
// Destroying the queue frees its current dummy, which may be a node a caller
// enqueued: nodes given to a queue must be allocated like the queue's own,
// under the Thread label with alignment 16.
#include "Runtime/Core/Threads/Atomic128.h"
#include "Runtime/Core/Threads/AtomicNode.h"

class AtomicQueue
{
public:
    explicit AtomicQueue(AtomicNode* dummy);

    void Enqueue(AtomicNode* node) { EnqueueAll(node, node); }
    // Enqueues a chain already linked from first to last.
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    // A node holding the oldest entry's data, or null when empty.
    AtomicNode* Dequeue();
    bool IsEmpty();
    // IsEmpty for a queue that one thread alone dequeues from, called on that
    // thread: only its own Dequeue moves the head, so the head is read plainly
    // instead of through the 16-byte compare-and-swap a shared read needs.
    bool IsEmptyForSoleConsumer() const;

private:
    friend void DestroyAtomicQueue(AtomicQueue* queue);

    AtomicTaggedPointer m_Head;
    AtomicNode* m_Tail;
};

AtomicQueue* CreateAtomicQueue();
// Frees the queue and its current dummy, never the nodes still queued.
void DestroyAtomicQueue(AtomicQueue* queue);
