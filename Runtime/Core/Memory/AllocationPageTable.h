#pragma once
// Exact record of the data pointers an allocator handed out: one bit per
// 16-byte granule of address space, in a radix tree that is filled lazily.
// Address bits 39-47 index the root (held inline), 32-38 a region table,
// 25-31, 18-24 and 13-17 the next three tables, 9-12 a 32-bit word of a leaf
// and 4-8 the bit in it. That covers the whole 48-bit user address space of
// x86-64, so glibc's heaps, arenas and mappings all fit.
//
// Bits are set and cleared with atomic operations and tables are published
// with compare-and-swap, so Insert, Remove and Contains need no lock. Freeing
// a table that emptied is only safe when the owner serialises every call, so
// it is a choice made at construction.
#include <atomic>
#include <cstddef>
#include <cstdint>

class AllocationPageTable
{
public:
    enum EmptyTables
    {
        // Tables stay once created; calls may run concurrently.
        kKeepEmptyTables,
        // Tables are freed when their last bit goes; the owner serialises
        // every call.
        kReleaseEmptyTables
    };

    explicit AllocationPageTable(EmptyTables emptyTables);
    ~AllocationPageTable();
    AllocationPageTable(const AllocationPageTable&) = delete;
    AllocationPageTable& operator=(const AllocationPageTable&) = delete;

    // Sets the pointer's bit. False when the address lies beyond the 48-bit
    // range the table covers or a table cannot be had.
    bool Insert(const void* pointer);
    // Clears the pointer's bit; a pointer that is not recorded is ignored.
    void Remove(const void* pointer);
    bool Contains(const void* pointer) const;

    // Bytes held by the tables.
    uint64_t GetTableBytes() const { return m_TableBytes.load(std::memory_order_relaxed); }

    enum : unsigned
    {
        kGranuleShift = 4,
        kAddressBits = 48,
        kRootShift = 39,
        kRootEntries = 1u << (kAddressBits - kRootShift),
        kTableLevels = 4,
        kLeafWords = 16
    };

private:
    // Interior table: child pointers, then the count of live bits beneath.
    typedef std::atomic<uintptr_t> Word;
    struct Leaf
    {
        std::atomic<uint32_t> bits[kLeafWords];
        std::atomic<uint64_t> count;
    };

    // Walks to the leaf of `address`; with `create` missing tables are made.
    // `path` receives the slot that points at each table on the way down.
    Leaf* FindLeaf(uintptr_t address, bool create, Word** path);
    Word* CreateTable(size_t bytes);
    void ReleaseTable(Word* slot, size_t bytes);
    void DestroyTable(uintptr_t table, unsigned level);

    Word m_Root[kRootEntries];
    std::atomic<uint64_t> m_TableBytes{0};
    bool m_ReleaseEmptyTables;
};
