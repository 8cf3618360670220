/*
 * Records pointers as bits in leaves reached through a root array and four levels of lazily
 * created tables. Insert, Remove and Contains first reject addresses beyond the covered range,
 * then share one walk that also notes the slot leading to each table. When tables are kept, bits
 * change by atomic read-modify-write and the counts stay untouched. When empty tables are
 * released, calls must be serialised: each newly set or cleared bit adjusts the counts along the
 * noted path, and a table whose count reaches zero is freed.
 */
#include "Runtime/Core/Memory/AllocationPageTable.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
    struct TableLevel
    {
        unsigned shift;
        // Has to be a power of two, because IndexAt masks with entries - 1.
        unsigned entries;
    };
    // Interior levels below the root; the leaf follows the last one.
    const TableLevel kLevels[AllocationPageTable::kTableLevels] = {{32, 128}, {25, 128}, {18, 128}, {13, 32}};

    size_t TableBytes(unsigned level)
    {
        // One count word after the entries.
        return (kLevels[level].entries + 1) * sizeof(uintptr_t);
    }

    unsigned IndexAt(uintptr_t address, unsigned level)
    {
        // For 0x5'0000'2000, level 0 gives index 5, levels 1 and 2 give 0, and level 3 gives 1.
        return (address >> kLevels[level].shift) & (kLevels[level].entries - 1);
    }
}

AllocationPageTable::AllocationPageTable(EmptyTables emptyTables)
    : m_ReleaseEmptyTables(emptyTables == kReleaseEmptyTables)
{
    for (Word& entry : m_Root)
        entry.store(0, std::memory_order_relaxed);
}

AllocationPageTable::~AllocationPageTable()
{
    for (Word& entry : m_Root)
        DestroyTable(entry.load(std::memory_order_acquire), 0);
}

// Frees children before the table that points to them. Level kTableLevels denotes a leaf, which
// has no children to follow.
void AllocationPageTable::DestroyTable(uintptr_t table, unsigned level)
{
    if (table == 0)
        return;
    if (level < kTableLevels)
    {
        Word* entries = reinterpret_cast<Word*>(table);
        // Stops before the extra word at index entries, which is a count and not a pointer.
        for (unsigned i = 0; i < kLevels[level].entries; ++i)
            DestroyTable(entries[i].load(std::memory_order_acquire), level + 1);
    }
    LowLevelAllocator::Free(reinterpret_cast<void*>(table));
}

AllocationPageTable::Word* AllocationPageTable::CreateTable(size_t bytes)
{
    // Zeroed memory is a valid empty table: no children, no bits and a count of 0.
    void* memory = LowLevelAllocator::Calloc(1, bytes);
    if (memory == nullptr)
        return nullptr;
    m_TableBytes.fetch_add(bytes, std::memory_order_relaxed);
    return static_cast<Word*>(memory);
}

AllocationPageTable::Leaf* AllocationPageTable::FindLeaf(uintptr_t address, bool create, Word** path)
{
    // The root index is not masked, so callers must have checked the address against kAddressBits.
    Word* slot = &m_Root[address >> kRootShift];
    for (unsigned level = 0; level <= kTableLevels; ++level)
    {
        path[level] = slot;
        // Acquire pairs with the publishing compare-and-swap, so a table seen here is also seen
        // with its zeroed contents.
        uintptr_t table = slot->load(std::memory_order_acquire);
        if (table == 0)
        {
            if (!create)
                return nullptr;
            size_t bytes = level < kTableLevels ? TableBytes(level) : sizeof(Leaf);
            Word* created = CreateTable(bytes);
            if (created == nullptr)
                return nullptr;
            uintptr_t expected = 0;
            if (slot->compare_exchange_strong(expected, reinterpret_cast<uintptr_t>(created), std::memory_order_acq_rel))
                table = reinterpret_cast<uintptr_t>(created);
            else
            {
                // Another thread published the table first.
                LowLevelAllocator::Free(created);
                m_TableBytes.fetch_sub(bytes, std::memory_order_relaxed);
                // The failed exchange stored the winner's table in expected; the walk continues
                // there.
                table = expected;
            }
        }
        if (level == kTableLevels)
            return reinterpret_cast<Leaf*>(table);
        slot = reinterpret_cast<Word*>(table) + IndexAt(address, level);
    }
    return nullptr;
}

// Counts are kept only where the owner serialises every call.
template<class T>
static T AddToCount(std::atomic<T>& count, int delta)
{
    // T is unsigned, so a delta of -1 wraps round and subtracts one. The separate load and store
    // would lose a concurrent update.
    const T value = count.load(std::memory_order_relaxed) + delta;
    count.store(value, std::memory_order_relaxed);
    return value;
}

static unsigned LeafWord(uintptr_t address)
{
    // One word covers 32 granules of 16 bytes, or 512 bytes; 16 words make the 8 KB spanned by a
    // leaf.
    return (address >> 9) & (AllocationPageTable::kLeafWords - 1);
}

static uint32_t LeafBit(uintptr_t address)
{
    // 0x1020 is granule 258, giving bit 2 of word 8. The low four address bits are dropped, so
    // pointers within one granule share a bit.
    return 1u << ((address >> AllocationPageTable::kGranuleShift) & 31);
}

bool AllocationPageTable::Insert(const void* pointer)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (address >> kAddressBits)
        return false;
    Word* path[kTableLevels + 1];
    Leaf* leaf = FindLeaf(address, true, path);
    if (leaf == nullptr)
        return false;
    const uint32_t bit = LeafBit(address);
    std::atomic<uint32_t>& word = leaf->bits[LeafWord(address)];
    if (!m_ReleaseEmptyTables)
    {
        // Other threads may be changing neighbouring bits of this word, so the update has to be
        // one atomic step.
        word.fetch_or(bit, std::memory_order_relaxed);
        return true;
    }
    // Serialised by the owner: plain loads and stores suffice.
    const uint32_t previous = word.load(std::memory_order_relaxed);
    // A repeated insert must not reach the counts, or one Remove could no longer bring them back
    // to zero.
    if ((previous & bit) != 0)
        return true;
    word.store(previous | bit, std::memory_order_relaxed);
    AddToCount(leaf->count, 1);
    for (unsigned level = 0; level < kTableLevels; ++level)
        AddToCount(reinterpret_cast<Word*>(path[level]->load(std::memory_order_relaxed))[kLevels[level].entries], 1);
    return true;
}

// Frees first and clears the slot afterwards, which relies on no other call running meanwhile.
void AllocationPageTable::ReleaseTable(Word* slot, size_t bytes)
{
    LowLevelAllocator::Free(reinterpret_cast<void*>(slot->load(std::memory_order_relaxed)));
    slot->store(0, std::memory_order_relaxed);
    m_TableBytes.fetch_sub(bytes, std::memory_order_relaxed);
}

void AllocationPageTable::Remove(const void* pointer)
{
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (address >> kAddressBits)
        return;
    Word* path[kTableLevels + 1];
    Leaf* leaf = FindLeaf(address, false, path);
    if (leaf == nullptr)
        return;
    const uint32_t bit = LeafBit(address);
    std::atomic<uint32_t>& word = leaf->bits[LeafWord(address)];
    if (!m_ReleaseEmptyTables)
    {
        word.fetch_and(~bit, std::memory_order_relaxed);
        return;
    }
    const uint32_t previous = word.load(std::memory_order_relaxed);
    // Clearing an unset bit must not lower the counts, or tables could be freed while other bits
    // are still set.
    if ((previous & bit) == 0)
        return;
    word.store(previous & ~bit, std::memory_order_relaxed);
    // Take the block off every count from the leaf up, freeing what empties.
    if (AddToCount(leaf->count, -1) == 0)
        ReleaseTable(path[kTableLevels], sizeof(Leaf));
    // Has to run upwards: the slot of each table lies in the table above, which must still exist
    // when that slot is cleared.
    for (int level = kTableLevels - 1; level >= 0; --level)
    {
        Word* table = reinterpret_cast<Word*>(path[level]->load(std::memory_order_relaxed));
        if (AddToCount(table[kLevels[level].entries], -1) == 0)
            ReleaseTable(path[level], TableBytes(level));
    }
}

bool AllocationPageTable::Contains(const void* pointer) const
{
    uintptr_t address = reinterpret_cast<uintptr_t>(pointer);
    if (address >> kAddressBits)
        return false;
    Word* path[kTableLevels + 1];
    // A lookup without `create` changes nothing.
    const Leaf* leaf = const_cast<AllocationPageTable*>(this)->FindLeaf(address, false, path);
    return leaf != nullptr && (leaf->bits[LeafWord(address)].load(std::memory_order_relaxed) & LeafBit(address)) != 0;
}
