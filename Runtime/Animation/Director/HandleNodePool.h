#pragma once
// A lock-free pool of the nodes that playable, graph and output handles point
// at. Returning a node bumps its version and clears its target, so every copy
// of a handle to the object it served turns invalid, and a node taken again
// never answers to an old handle. Any thread may take and return nodes.
#include <cstdint>
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"

class HandleNodePool
{
public:
    // Version of a node made because the pool was empty.
    enum { kNewNodeVersion = 10 };

    // Fills the pool with count nodes of the given version.
    HandleNodePool(int32_t count, int32_t version);
    // Frees every pooled node; nodes still handed out are the owners'.
    ~HandleNodePool();
    HandleNodePool(const HandleNodePool&) = delete;
    HandleNodePool& operator=(const HandleNodePool&) = delete;

    // A node pointing at target; null only when no memory was left.
    PlayableHandleNode* Take(void* target);
    void Return(PlayableHandleNode* node);

private:
    AtomicStack* m_Free;
};

// The handle of an object that keeps its node pointer in nodeSlot, taking a
// node from the pool on first use.
PlayableHandle GetPooledHandle(HandleNodePool& pool, PlayableHandleNode*& nodeSlot, void* target);
