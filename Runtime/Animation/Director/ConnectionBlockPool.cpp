/*
 * Hands out connection blocks from one lock-free stack per size class and makes new ones on the
 * heap when a stack is empty. Take and Return move a block between its stack and its user, and
 * Grow is built from both. A Take that finds its stack empty only raises a flag; the next Refill
 * call acts on it.
 */
#include "Runtime/Animation/Director/ConnectionBlockPool.h"
#include <new>
#include "Runtime/Core/Memory/Memory.h"

static ConnectionBlock* BlockFromLink(AtomicNode* link) { return static_cast<ConnectionBlock*>(link->data[0]); }

// The block was built by placement new in raw memory, so its destructor must run by hand to
// release both arrays before the memory goes.
static void FreeBlock(ConnectionBlock* block)
{
    block->~ConnectionBlock();
    FreeWithLabel(block, kMemDirector);
}

ConnectionBlockPool::ConnectionBlockPool()
{
    for (SizeClass& sizeClass : m_Classes)
        sizeClass.free = CreateAtomicStack();
}

ConnectionBlockPool::~ConnectionBlockPool()
{
    for (SizeClass& sizeClass : m_Classes)
    {
        while (AtomicNode* link = sizeClass.free->Pop())
            FreeBlock(BlockFromLink(link));
        DestroyAtomicStack(sizeClass.free);
    }
}

ConnectionBlock* ConnectionBlockPool::NewBlock(int32_t sizeClass)
{
    void* memory = MallocWithLabel(sizeof(ConnectionBlock), alignof(ConnectionBlock), kMemDirector, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    ConnectionBlock* block = new (memory) ConnectionBlock();
    // The link leads back to its block, which is all that a popped node offers BlockFromLink.
    block->link.data[0] = block;
    block->sizeClass = sizeClass;
    // Class 2, for example, reserves 4 << 2 = 16 entries in each array.
    block->inputs.reserve(size_t(4) << sizeClass);
    block->outputs.reserve(size_t(4) << sizeClass);
    m_Classes[sizeClass].total.fetch_add(1);
    return block;
}

ConnectionBlock* ConnectionBlockPool::Take(int32_t sizeClass)
{
    SizeClass& pool = m_Classes[sizeClass];
    ConnectionBlock* block = nullptr;
    if (AtomicNode* link = pool.free->Pop())
        block = BlockFromLink(link);
    else
    {
        block = NewBlock(sizeClass);
        bool expected = false;
        m_RefillWanted.compare_exchange_strong(expected, true);
    }
    if (block != nullptr)
        pool.inUse.fetch_add(1);
    return block;
}

void ConnectionBlockPool::Return(ConnectionBlock* block)
{
    if (block == nullptr)
        return;
    block->inputs.clear();
    block->outputs.clear();
    SizeClass& pool = m_Classes[block->sizeClass];
    pool.inUse.fetch_sub(1);
    // The push comes last: from here on another thread may take the block, so it must already be
    // emptied and counted out.
    pool.free->Push(&block->link);
}

// Callers must go on with the returned pointer, as the block passed in may already be back in its
// free stack.
ConnectionBlock* ConnectionBlockPool::Grow(ConnectionBlock* block)
{
    if (block->inputs.size() + 1 < block->inputs.capacity())
        return block;
    if (block->sizeClass == kSizeClassCount - 1)
    {
        block->inputs.reserve(block->inputs.capacity() * 2);
        block->outputs.reserve(block->outputs.capacity() * 2);
        return block;
    }
    ConnectionBlock* larger = Take(block->sizeClass + 1);
    if (larger == nullptr)
        return block;
    larger->inputs = block->inputs;
    larger->outputs = block->outputs;
    Return(block);
    return larger;
}

void ConnectionBlockPool::Refill()
{
    if (!m_RefillWanted.load())
        return;
    for (int32_t sizeClass = 0; sizeClass < kSizeClassCount; ++sizeClass)
    {
        SizeClass& pool = m_Classes[sizeClass];
        // Read once, since NewBlock raises the total: with 2 blocks and a factor of 1 the loop
        // makes 2 and ends at 4.
        const int32_t total = pool.total.load();
        if (total < 1 || !pool.free->IsEmpty())
            continue;
        const int32_t count = int32_t(float(total) * m_RefillFactor);
        for (int32_t i = 0; i < count; ++i)
        {
            if (ConnectionBlock* block = NewBlock(sizeClass))
                pool.free->Push(&block->link);
        }
    }
    m_RefillWanted.store(false);
}
