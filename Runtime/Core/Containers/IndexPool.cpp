/*
 * Keeps a stack of freed indices and lists of bindings, each pointing at an owner's array pointer,
 * and applies index changes to them. Allocate takes a freed index or a new one, growing storage
 * first when the count has reached the capacity, then runs OnAllocate on each binding; Free runs
 * OnFree and stacks the index. Growth can move blocks, so the pool rewrites the owners' pointers
 * through the bindings. Those pointer variables must therefore stay at the same address until they
 * are unregistered.
 */
#include "Runtime/Core/Containers/IndexPool.h"

#include <climits>
#include <cstring>
#include "Runtime/Core/Containers/BitArray.h"

namespace
{
    const size_t kStorageAlignment = 16;

    // Removes the binding whose owner pointer is owner by moving the last
    // binding into its place; returns whether one was found.
    template<class Binding, class Owner>
    bool RemoveBinding(dynamic_array<Binding>& bindings, Owner owner, Owner Binding::*field)
    {
        for (size_t i = 0; i < bindings.size(); ++i)
        {
            if (bindings[i].*field != owner)
                continue;
            // Binding order is not kept: removing b from {a, b, c} leaves {a, c}, removing a
            // leaves {c, b}.
            bindings[i] = bindings.back();
            bindings.pop_back();
            return true;
        }
        return false;
    }
}

IndexPool::IndexPool()
    : m_Capacity(0), m_Count(0), m_SharedSetCount(0),
      m_FreeIndices(kMemDynamicArray), m_BitArrays(kMemDynamicArray), m_DataArrays(kMemDynamicArray)
{
}

int32_t IndexPool::Allocate()
{
    int32_t index;
    if (!m_FreeIndices.empty())
    {
        index = m_FreeIndices.back();
        m_FreeIndices.pop_back();
    }
    else
    {
        // Growing comes before the count is raised, so a failure returns -1 with the count
        // unchanged and the next call tries again.
        if (m_Count == m_Capacity && !Grow())
            return -1;
        index = m_Count++;
    }
    for (const BitArrayBinding& binding : m_BitArrays)
        OnAllocate(binding, index);
    for (const DataArrayBinding& binding : m_DataArrays)
        OnAllocate(binding, index);
    return index;
}

void IndexPool::Free(int32_t index)
{
    if (index < 0 || index >= m_Count)
        return;
    for (const BitArrayBinding& binding : m_BitArrays)
        OnFree(binding, index);
    for (const DataArrayBinding& binding : m_DataArrays)
        OnFree(binding, index);
    m_FreeIndices.push_back(index);
}

void IndexPool::RegisterBitArray(uint32_t** bits, int32_t* setCount, bool defaultValue)
{
    *bits = nullptr;
    const BitArrayBinding binding = { bits, setCount, defaultValue };
    if (m_Capacity != 0)
    {
        // If this fails the binding is not added and the owner's pointer stays null, which IsSet
        // and Set check for.
        if (!ResizeBits(binding, 0, m_Capacity))
            return;
        InitializeLateArray(binding);
    }
    m_BitArrays.push_back(binding);
}

void IndexPool::UnregisterBitArray(uint32_t** bits)
{
    // The binding goes first, so no later growth or index change writes through the owner's
    // pointer. A pointer that was never registered is left untouched.
    if (!RemoveBinding(m_BitArrays, bits, &BitArrayBinding::bits))
        return;
    FreeWithLabel(*bits, kMemDefault);
    *bits = nullptr;
}

void IndexPool::RegisterDataArray(uint32_t elementSize, void** array, const void* valueOnAllocate, const void* valueOnFree)
{
    *array = nullptr;
    const DataArrayBinding binding = { elementSize, array, valueOnAllocate, valueOnFree };
    if (m_Capacity != 0)
    {
        if (!ResizeData(binding, m_Capacity))
            return;
        InitializeLateArray(binding);
    }
    m_DataArrays.push_back(binding);
}

void IndexPool::UnregisterDataArray(void** array)
{
    if (!RemoveBinding(m_DataArrays, array, &DataArrayBinding::array))
        return;
    FreeWithLabel(*array, kMemDefault);
    *array = nullptr;
}

bool IndexPool::Grow()
{
    if (m_Capacity == INT32_MAX)
        return false;
    // Widened to 64 bits because twice 2^30 does not fit in int32_t. Capacity 0 becomes 1, 4
    // becomes 8, and 2^30 is capped at INT32_MAX.
    const int64_t doubled = int64_t(m_Capacity) * 2;
    const int32_t newCapacity = doubled < 1 ? 1 : (doubled > INT32_MAX ? INT32_MAX : int32_t(doubled));
    // An array that could not grow keeps its storage; those that grew keep
    // the larger block, and the capacity stays until every array has grown.
    bool grown = true;
    // The resize stands left of && so that it still runs for the remaining arrays after one has
    // failed.
    for (const BitArrayBinding& binding : m_BitArrays)
        grown = ResizeBits(binding, m_Capacity, newCapacity) && grown;
    for (const DataArrayBinding& binding : m_DataArrays)
        grown = ResizeData(binding, newCapacity) && grown;
    if (grown)
        m_Capacity = newCapacity;
    return grown;
}

bool IndexPool::ResizeBits(const BitArrayBinding& binding, int32_t oldCapacity, int32_t newCapacity)
{
    const size_t oldWords = *binding.bits != nullptr ? GetBitArrayWordCount(size_t(oldCapacity)) : 0;
    const size_t newWords = GetBitArrayWordCount(size_t(newCapacity));
    // Work is needed only when the word count changes: going from 1 to 4 entries stays in one
    // 32-bit word, so the block is not moved.
    if (newWords == oldWords)
        return true;
    void* block = ReallocWithLabel(*binding.bits, newWords * sizeof(uint32_t), kStorageAlignment, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    if (block == nullptr)
        return false;
    *binding.bits = static_cast<uint32_t*>(block);
    // Every new word starts clear, so the bits past the capacity stay 0.
    memset(*binding.bits + oldWords, 0, (newWords - oldWords) * sizeof(uint32_t));
    return true;
}

bool IndexPool::ResizeData(const DataArrayBinding& binding, int32_t newCapacity)
{
    if (binding.elementSize == 0)
        return true;
    void* block = ReallocWithLabel(*binding.array, size_t(newCapacity) * binding.elementSize, kStorageAlignment, kMemDefault, kAllocateOptionNone, __FILE__, __LINE__);
    if (block == nullptr)
        return false;
    *binding.array = block;
    return true;
}

void IndexPool::OnAllocate(const BitArrayBinding& binding, int32_t index)
{
    if (binding.defaultValue)
    {
        SetBit(*binding.bits, size_t(index));
        ++*binding.setCount;
    }
    else
        ClearBit(*binding.bits, size_t(index));
}

void IndexPool::OnFree(const BitArrayBinding& binding, int32_t index)
{
    // A bit already cleared through Set was taken off the count then, so it must not be subtracted
    // again.
    if (!IsBitSet(*binding.bits, size_t(index)))
        return;
    ClearBit(*binding.bits, size_t(index));
    --*binding.setCount;
}

void IndexPool::WriteElement(const DataArrayBinding& binding, int32_t index, const void* value)
{
    if (value != nullptr && binding.elementSize != 0)
        memcpy(static_cast<char*>(*binding.array) + size_t(index) * binding.elementSize, value, binding.elementSize);
}

void IndexPool::OnAllocate(const DataArrayBinding& binding, int32_t index)
{
    WriteElement(binding, index, binding.valueOnAllocate);
}

void IndexPool::OnFree(const DataArrayBinding& binding, int32_t index)
{
    WriteElement(binding, index, binding.valueOnFree);
}

template<class Binding>
void IndexPool::InitializeLateArray(const Binding& binding)
{
    // Freed indices are also below the count, so they are first set up as live and then freed.
    // With 3 handed out and 1 of them freed, a bit array that defaults to true counts up to 3,
    // then down to 2.
    for (int32_t index = 0; index < m_Count; ++index)
        OnAllocate(binding, index);
    for (int32_t index : m_FreeIndices)
        OnFree(binding, index);
}

IndexPoolBitArray::IndexPoolBitArray(IndexPool& pool, bool defaultValue)
    : IndexPoolBitArray(pool, defaultValue, pool.GetSharedSetCount())
{
}

IndexPoolBitArray::IndexPoolBitArray(IndexPool& pool, bool defaultValue, int32_t* setCount)
    : m_Pool(&pool), m_Bits(nullptr), m_SetCount(setCount)
{
    // Passes the address of the member, not its value, because the pool stores new blocks there as
    // it grows. The member and the count must be initialised before this call, since a pool
    // already in use fills and counts at once.
    m_Pool->RegisterBitArray(&m_Bits, setCount, defaultValue);
}

IndexPoolBitArray::~IndexPoolBitArray()
{
    m_Pool->UnregisterBitArray(&m_Bits);
}

bool IndexPoolBitArray::IsSet(int32_t index) const
{
    return index >= 0 && index < m_Pool->GetCapacity() && m_Bits != nullptr && IsBitSet(m_Bits, size_t(index));
}

void IndexPoolBitArray::Set(int32_t index, bool value)
{
    // Leaving when the bit already has the value makes each change below worth exactly one in the
    // count.
    if (index < 0 || index >= m_Pool->GetCapacity() || m_Bits == nullptr || IsBitSet(m_Bits, size_t(index)) == value)
        return;
    if (value)
        SetBit(m_Bits, size_t(index));
    else
        ClearBit(m_Bits, size_t(index));
    *m_SetCount += value ? 1 : -1;
}

void FillWithMinusOne(int32_t* buffer, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        buffer[i] = -1;
}
