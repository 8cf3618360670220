/*
 * Creates, fills, combines and frees the per-value mask and weight records of a value layout. Both
 * kinds go through the same templates: one call allocates the record, a second one a single
 * element block, and the record's five arrays are carved from that block in a fixed order.
 * Destruction depends on that order, because the block's address is not stored and is found again
 * from the first array present. The remaining functions walk the arrays as spans, in which a null
 * array counts as empty.
 */
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"

#include <algorithm>
#include <new>
#include "Runtime/Animation/Motus/ValueArray/ValueArraySpans.h"

namespace motus
{
namespace
{
    // Hands the next n elements of the block to one array and advances next, so the order of the
    // calls is the layout of the block. With n 0 the array stays null and next does not move.
    template<class T>
    void TakeValues(T*& next, uint32_t& count, OffsetPtr<T>& values, uint32_t n)
    {
        count = n;
        values.Reset(n != 0 ? next : nullptr);
        next += n;
    }

    // The record and its one block of per-value elements, all zero.
    template<class Record, class T>
    Record* CreatePerValueRecord(const ValueArrayConstant* constant, memory::Allocator& allocator)
    {
        const ValueCounts counts = CountValueTypes(constant);
        // Bools are left out because these records have no array for them. Widening the first
        // operand makes the whole sum size_t rather than 32 bits.
        const size_t total = size_t(counts.positions) + counts.quaternions + counts.scales + counts.floats + counts.ints;
        void* storage = allocator.Allocate(sizeof(Record), alignof(Record));
        if (storage == nullptr)
            return nullptr;
        T* block = nullptr;
        if (total != 0)
        {
            block = static_cast<T*>(allocator.Allocate(total * sizeof(T), alignof(T)));
            if (block == nullptr)
            {
                // The caller sees only null, so the record's storage must be given back here.
                allocator.Deallocate(storage);
                return nullptr;
            }
            std::fill(block, block + total, T(0));
        }
        Record* record = new (storage) Record();
        // With 2 positions, 1 float and nothing else, positions take elements 0 and 1, quaternions
        // and scales stay null, and the float takes element 2.
        T* next = block;
        TakeValues(next, record->m_PositionCount, record->m_PositionValues, counts.positions);
        TakeValues(next, record->m_QuaternionCount, record->m_QuaternionValues, counts.quaternions);
        TakeValues(next, record->m_ScaleCount, record->m_ScaleValues, counts.scales);
        TakeValues(next, record->m_FloatCount, record->m_FloatValues, counts.floats);
        TakeValues(next, record->m_IntCount, record->m_IntValues, counts.ints);
        return record;
    }

    // The block starts at the first array present, in block order.
    template<class Record>
    void DestroyPerValueRecord(Record* record, memory::Allocator& allocator)
    {
        if (record == nullptr)
            return;
        // The block's address has to be read before the record that holds it is freed. In a layout
        // of floats and ints alone the first three arrays are null and the float array marks the
        // start.
        auto* block = record->m_PositionValues.Get();
        for (auto* values : { record->m_QuaternionValues.Get(), record->m_ScaleValues.Get(), record->m_FloatValues.Get(), record->m_IntValues.Get() })
            block = block != nullptr ? block : values;
        allocator.Deallocate(block);
        allocator.Deallocate(record);
    }

    template<class T, class Function>
    void ForEachArray(T& record, Function function)
    {
        function(PositionValues(record));
        function(QuaternionValues(record));
        function(ScaleValues(record));
        function(FloatValues(record));
        function(IntValues(record));
    }

    template<class Record, class T>
    void FillPerValueRecord(Record& record, T value)
    {
        ForEachArray(record, [value](auto values) { std::fill(values.data, values.data + values.count, value); });
    }

    // destination flag = combine(destination flag, source flag) over each
    // array's common prefix.
    template<class Combine>
    void CombineFlags(ValueArrayMask& destination, const ValueArrayMask& source, Combine combine)
    {
        // The prefix is taken per array: with 3 destination flags and 1 source flag only flag 0
        // changes, and an AND leaves flags 1 and 2 as they were.
        const auto apply = [combine](ValueSpan<uint8_t> to, ValueSpan<const uint8_t> from) {
            const uint32_t n = CommonCount(to, from);
            for (uint32_t i = 0; i < n; ++i)
                to[i] = combine(to[i], from[i]);
        };
        apply(PositionValues(destination), PositionValues(source));
        apply(QuaternionValues(destination), QuaternionValues(source));
        apply(ScaleValues(destination), ScaleValues(source));
        apply(FloatValues(destination), FloatValues(source));
        apply(IntValues(destination), IntValues(source));
    }
}

ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    return CreatePerValueRecord<ValueArrayMask, uint8_t>(constant, allocator);
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    DestroyPerValueRecord(mask, allocator);
}

void SetValueArrayMask(ValueArrayMask& mask, uint8_t value)
{
    FillPerValueRecord(mask, value);
}

void ClearValueArrayMask(ValueArrayMask& mask)
{
    SetValueArrayMask(mask, 0);
}

void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineFlags(destination, source, [](uint8_t to, uint8_t from) { return uint8_t(to & from); });
}

void CopyValueArrayMask(const ValueArrayMask& source, ValueArrayMask& destination)
{
    CombineFlags(destination, source, [](uint8_t, uint8_t from) { return from; });
}

void InvertValueArrayMask(ValueArrayMask& mask)
{
    // XOR touches the lowest bit alone, so 0 and 1 swap, while a flag of 2 would become 3 and
    // still be non-zero.
    ForEachArray(mask, [](ValueSpan<uint8_t> flags) {
        for (uint32_t i = 0; i < flags.count; ++i)
            flags[i] = flags[i] ^ 1;
    });
}

ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    // The arrays are assigned by member name, so the block keeps floats before ints although this
    // record declares them the other way round.
    return CreatePerValueRecord<ValueArrayWeight, float>(constant, allocator);
}

void DestroyValueArrayWeight(ValueArrayWeight* weight, memory::Allocator& allocator)
{
    DestroyPerValueRecord(weight, allocator);
}

void SetValueArrayWeight(ValueArrayWeight& weight, float value)
{
    FillPerValueRecord(weight, value);
}
}
