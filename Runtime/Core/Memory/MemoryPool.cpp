/*
 * Cuts blocks into equal elements and chains the free ones through a pointer stored in their own
 * first bytes. Allocation pops the head of that chain and adds a block when it is empty, and
 * deallocation pushes the element back. Blocks return to the labelled allocator only all together,
 * in DeallocateAll or the destructor. Pools made per object type are handed to a list that later
 * destroys them.
 */
#include "Runtime/Core/Memory/MemoryPool.h"
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"

static const uint32_t kMinElementSize = 8;
static const uint32_t kBlockGranularity = 4096;

// Elements of a size that is not a multiple of 8 hold their free-list link
// unaligned, so the link is copied bytewise.
static void* ReadLink(const void* element)
{
    void* next;
    memcpy(&next, element, sizeof(next));
    return next;
}

static void WriteLink(void* element, void* next)
{
    memcpy(element, &next, sizeof(next));
}

static uint32_t RoundUpToBlockGranularity(uint32_t size)
{
    // The largest multiple of 4096 that fits in 32 bits. Above it, adding 4095 would wrap round to
    // a tiny size, so the result is capped. Otherwise 4097 becomes 8192, and 0 stays 0.
    const uint32_t largest = ~uint32_t(0) & ~(kBlockGranularity - 1);
    if (size > largest)
        return largest;
    return (size + kBlockGranularity - 1) & ~(kBlockGranularity - 1);
}

// Takes no block yet; the first Allocate does. The elements per block are computed from the two
// adjusted sizes, so those members must stay declared before it. 24-byte elements in 0x8000 bytes
// give 1365, with 8 bytes unused.
MemoryPool::MemoryPool(MemoryLabel label, int, const char*, uint32_t elementSize, uint32_t blockSize, uint32_t alignment)
    : m_ElementSize(elementSize > kMinElementSize ? elementSize : kMinElementSize)
    , m_BlockSize(RoundUpToBlockGranularity(blockSize))
    , m_ElementsPerBlock(m_BlockSize / m_ElementSize)
    , m_Blocks(label)
    , m_FreeList(nullptr)
    , m_AllowGrow(true)
    , m_Alignment(alignment)
    , m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > m_ElementSize)
    {
        char message[128];
        snprintf(message, sizeof(message), "requested larger amount than block size! requested: %d, blocksize: %d", static_cast<int>(size), static_cast<int>(m_ElementSize));
        ErrorString(message);
        return nullptr;
    }
    if (m_FreeList == nullptr)
        AddBlock();
    // Still null when AddBlock could not add anything. A returned element is not cleared and
    // begins with its old link.
    void* element = m_FreeList;
    if (element != nullptr)
        m_FreeList = ReadLink(element);
    return element;
}

void MemoryPool::Deallocate(void* element)
{
    if (element == nullptr)
        return;
    // The link must be written before the head changes. An element already on the list must not be
    // passed again, or the chain would loop.
    WriteLink(element, m_FreeList);
    m_FreeList = element;
}

void MemoryPool::DeallocateAll()
{
    for (void* block : m_Blocks)
        FreeWithLabel(block, m_Label);
    m_Blocks.clear_dealloc();
    // The links lie inside the freed blocks, so the list must be dropped with them. The pool stays
    // usable and grows again on demand.
    m_FreeList = nullptr;
}

void MemoryPool::AddBlock()
{
    // A block too small for one element would only waste memory.
    if (!m_AllowGrow || m_ElementsPerBlock == 0)
        return;
    char* block = static_cast<char*>(MallocWithLabel(m_BlockSize, m_Alignment, m_Label, kAllocateOptionMayFail, __FILE__, __LINE__));
    const size_t blockCount = m_Blocks.size();
    if (block != nullptr)
        m_Blocks.push_back(block);
    // An unchanged count means that the array could not store the pointer. The block is then given
    // back, since DeallocateAll would never find it.
    if (block == nullptr || m_Blocks.size() == blockCount)
    {
        FreeWithLabel(block, m_Label);
        ErrorString("out of memory!");
        return;
    }

    // Threaded in address order so fresh elements are handed out in order.
    char* last = block + size_t(m_ElementsPerBlock - 1) * m_ElementSize;
    // Stops at the last element, whose link takes the old head instead of an address past the
    // block.
    for (char* element = block; element != last; element += m_ElementSize)
        WriteLink(element, element + m_ElementSize);
    WriteLink(last, m_FreeList);
    m_FreeList = block;
}

MemoryPoolList::~MemoryPoolList()
{
    for (MemoryPool* pool : m_Pools)
        DeleteWithLabel(pool, kMemPoolAlloc);
}

void MemoryPoolList::Register(MemoryPool* pool)
{
    m_Pools.push_back(pool);
}

static constinit LazyStaticPointer<MemoryPoolList> s_MemoryPoolList(kMemPoolAlloc);

void RegisterMemoryPoolListCallbacks()
{
    s_MemoryPoolList.Register("MemoryPools", "Memory", true, 0);
}

void RegisterMemoryPool(MemoryPool* pool)
{
    if (MemoryPoolList* list = s_MemoryPoolList.Get())
        list->Register(pool);
}

MemoryPool* CreatePerTypeMemoryPool(uint32_t objectSize, MemoryPoolList& list)
{
    void* memory = MallocWithLabel(sizeof(MemoryPool), alignof(MemoryPool), kMemPoolAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    // Built in memory taken under PoolAlloc, because the list's destructor deletes its pools under
    // that label.
    MemoryPool* pool = new (memory) MemoryPool(kMemPoolAlloc, 1, "mempoolalloc", objectSize, 0x8000, 16);
    list.Register(pool);
    return pool;
}

MemoryPool* CreatePerTypeMemoryPool(uint32_t objectSize)
{
    MemoryPoolList* list = s_MemoryPoolList.Get();
    // Checked before anything is built, so no pool is left without an owner.
    if (list == nullptr)
        return nullptr;
    return CreatePerTypeMemoryPool(objectSize, *list);
}
