#pragma once
// Hands out dense integer indices and keeps the per-index arrays registered
// with it (bit arrays and arrays of fixed-size elements) sized and
// initialised in step: an index handed out gets each array's allocate value,
// a freed one its free value. Freed indices are reused last-freed first.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class IndexPool
{
public:
    IndexPool();
    IndexPool(const IndexPool&) = delete;
    IndexPool& operator=(const IndexPool&) = delete;

    // -1 when the pool cannot grow (index space or memory exhausted).
    int32_t Allocate();
    // An index never handed out is ignored.
    void Free(int32_t index);

    // *bits is the owner's pointer to its words, allocated and freed by the
    // pool; *setCount follows the number of set bits. Registering with a pool
    // that has handed out indices already sizes the array at once and gives
    // each index its current state.
    void RegisterBitArray(uint32_t** bits, int32_t* setCount, bool defaultValue);
    // Frees the words and sets *bits to null.
    void UnregisterBitArray(uint32_t** bits);
    // *array is the owner's pointer to capacity x elementSize bytes. A null
    // value pointer leaves the elements as they are.
    void RegisterDataArray(uint32_t elementSize, void** array, const void* valueOnAllocate, const void* valueOnFree);
    void UnregisterDataArray(void** array);

    int32_t GetCapacity() const { return m_Capacity; }
    int32_t GetCount() const { return m_Count; }
    // The set count shared by the bit arrays that keep none of their own.
    int32_t* GetSharedSetCount() { return &m_SharedSetCount; }

private:
    struct BitArrayBinding
    {
        uint32_t** bits;
        int32_t* setCount;
        bool defaultValue;
    };

    struct DataArrayBinding
    {
        uint32_t elementSize;
        void** array;
        const void* valueOnAllocate;
        const void* valueOnFree;
    };

    bool Grow();
    static bool ResizeBits(const BitArrayBinding& binding, int32_t oldCapacity, int32_t newCapacity);
    static bool ResizeData(const DataArrayBinding& binding, int32_t newCapacity);
    // What handing out and freeing an index does to one array.
    static void OnAllocate(const BitArrayBinding& binding, int32_t index);
    static void OnFree(const BitArrayBinding& binding, int32_t index);
    static void OnAllocate(const DataArrayBinding& binding, int32_t index);
    static void OnFree(const DataArrayBinding& binding, int32_t index);
    static void WriteElement(const DataArrayBinding& binding, int32_t index, const void* value);
    // Gives a late-registered array the state of every index so far.
    template<class Binding>
    void InitializeLateArray(const Binding& binding);

    int32_t m_Capacity;
    int32_t m_Count;
    int32_t m_SharedSetCount;
    dynamic_array<int32_t> m_FreeIndices;
    dynamic_array<BitArrayBinding> m_BitArrays;
    dynamic_array<DataArrayBinding> m_DataArrays;
};

// A bit array member registered with a pool for its lifetime.
class IndexPoolBitArray
{
public:
    // Counts its set bits in the pool's shared counter.
    IndexPoolBitArray(IndexPool& pool, bool defaultValue);
    // Counts its set bits in *setCount.
    IndexPoolBitArray(IndexPool& pool, bool defaultValue, int32_t* setCount);
    ~IndexPoolBitArray();
    IndexPoolBitArray(const IndexPoolBitArray&) = delete;
    IndexPoolBitArray& operator=(const IndexPoolBitArray&) = delete;

    const uint32_t* GetWords() const { return m_Bits; }
    // False for an index outside the pool's capacity.
    bool IsSet(int32_t index) const;
    // Sets or clears one bit, keeping the set count; an index outside the
    // pool's capacity is ignored.
    void Set(int32_t index, bool value);

private:
    IndexPool* m_Pool;
    uint32_t* m_Bits;
    int32_t* m_SetCount;
};

// A registered bit array with a set count of its own.
class IndexPoolCountedBitArray
{
public:
    IndexPoolCountedBitArray(IndexPool& pool, bool defaultValue)
        : m_SetCount(0), m_Bits(pool, defaultValue, &m_SetCount) {}

    const uint32_t* GetWords() const { return m_Bits.GetWords(); }
    bool IsSet(int32_t index) const { return m_Bits.IsSet(index); }
    void Set(int32_t index, bool value) { m_Bits.Set(index, value); }
    int32_t GetSetCount() const { return m_SetCount; }

private:
    // Declared first: the pool counts into it from the bit array's constructor.
    int32_t m_SetCount;
    IndexPoolBitArray m_Bits;
};

// Sets count 32-bit entries to -1.
void FillWithMinusOne(int32_t* buffer, size_t count);
