/*
 * Keeps free handle nodes on an atomic stack and allocates a new one when the stack is empty. The
 * stack links through the AtomicNode beside each handle node, and that link points back to the
 * whole allocation. Take sets the target, Return retires the old version and pushes the node, and
 * GetPooledHandle builds handles from the node an object already holds.
 */
#include "Runtime/Animation/Director/HandleNodePool.h"
#include <new>
#include "Runtime/Core/Memory/Memory.h"

namespace
{
// The handle's node comes first, so a node handed out finds its link again.
struct PooledHandleNode
{
    PlayableHandleNode node;
    AtomicNode link;
};

PooledHandleNode* PooledFromNode(PlayableHandleNode* node) { return reinterpret_cast<PooledHandleNode*>(node); }
PooledHandleNode* NodeFromLink(AtomicNode* link) { return static_cast<PooledHandleNode*>(link->data[0]); }

PooledHandleNode* NewNode(int32_t version)
{
    void* memory = MallocWithLabel(sizeof(PooledHandleNode), alignof(PooledHandleNode), kMemDirector, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    PooledHandleNode* pooled = new (memory) PooledHandleNode();
    pooled->node.version = version;
    // Pop yields only the link, and NodeFromLink depends on this back pointer to find the
    // allocation. It is set once and stays valid through later pushes and pops.
    pooled->link.data[0] = pooled;
    return pooled;
}
}

HandleNodePool::HandleNodePool(int32_t count, int32_t version)
    : m_Free(CreateAtomicStack())
{
    for (int32_t i = 0; i < count; ++i)
    {
        // A failed allocation just leaves the pool smaller; Take makes up for it later.
        if (PooledHandleNode* pooled = NewNode(version))
            m_Free->Push(&pooled->link);
    }
}

HandleNodePool::~HandleNodePool()
{
    while (AtomicNode* link = m_Free->Pop())
        FreeWithLabel(NodeFromLink(link), kMemDirector);
    DestroyAtomicStack(m_Free);
}

PlayableHandleNode* HandleNodePool::Take(void* target)
{
    AtomicNode* link = m_Free->Pop();
    PooledHandleNode* pooled = link != nullptr ? NodeFromLink(link) : NewNode(kNewNodeVersion);
    if (pooled == nullptr)
        return nullptr;
    // The version is left as Return set it. A node handed out at version 10 comes back as 11, so a
    // handle that still holds 10 does not match its next owner.
    pooled->node.target = target;
    return &pooled->node;
}

void HandleNodePool::Return(PlayableHandleNode* node)
{
    if (node == nullptr)
        return;
    // Version and target must change before the push, because another thread may take the node as
    // soon as it is on the stack.
    ++node->version;
    node->target = nullptr;
    m_Free->Push(&PooledFromNode(node)->link);
}

PlayableHandle GetPooledHandle(HandleNodePool& pool, PlayableHandleNode*& nodeSlot, void* target)
{
    // Later calls reuse the node, so the handles of one object share it. If no node could be had,
    // a default handle is returned and the next call tries again.
    if (nodeSlot == nullptr)
        nodeSlot = pool.Take(target);
    PlayableHandle handle;
    if (nodeSlot != nullptr)
    {
        handle.m_Handle = nodeSlot;
        handle.m_Version = nodeSlot->version;
    }
    return handle;
}
