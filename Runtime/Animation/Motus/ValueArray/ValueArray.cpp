/*
 * Creates arrays of animation values grouped by type and copies values between them: whole, under
 * a mask, or through an index map. An array is a single memory block with the record first and its
 * typed elements behind it, so one deallocation frees everything. The copies work on spans, one
 * per type, and are bounded by the sizes of both sides, so arrays of different layouts can be
 * combined. Elements that a copy does not reach keep their previous value.
 */
#include "Runtime/Animation/Motus/ValueArray/ValueArray.h"

#include <cstring>
#include <new>
#include "Runtime/Animation/Motus/Memory/InPlaceAllocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayMask.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArraySpans.h"

namespace motus
{
namespace
{
    // count elements of the block, filled with value; none for 0.
    template<class T>
    void CarveValues(memory::InPlaceAllocator& block, uint32_t& count, OffsetPtr<T>& values, uint32_t n, T value)
    {
        count = n;
        // The block must still have room for this request: CreateValueArray adds up the same
        // element sizes beforehand, so a change of type or order has to be made in both places. An
        // empty type gets a null pointer and count 0.
        T* elements = n != 0 ? static_cast<T*>(block.Allocate(size_t(n) * sizeof(T), alignof(T))) : nullptr;
        for (uint32_t i = 0; i < n; ++i)
            elements[i] = value;
        values.Reset(elements);
    }

    template<class T>
    void CopyPrefix(ValueSpan<const T> source, ValueSpan<T> destination)
    {
        // With 3 source and 5 destination elements, the first 3 are overwritten and the last 2
        // stay.
        const uint32_t n = CommonCount(source, destination);
        // Empty arrays have null data, and memcpy does not allow null pointers even for size 0.
        if (n != 0)
            memcpy(destination.data, source.data, size_t(n) * sizeof(T));
    }

    template<class T>
    void CopyMasked(ValueSpan<const T> source, ValueSpan<T> destination, ValueSpan<const uint8_t> mask)
    {
        // The mask holds one byte per element, and any nonzero byte selects it. The mask's length
        // limits the copy too.
        const uint32_t n = CommonCount(source, destination, mask);
        for (uint32_t i = 0; i < n; ++i)
            if (mask[i] != 0)
                destination[i] = source[i];
    }

    template<class T>
    void CopyElement(ValueSpan<const T> source, uint32_t sourceIndex, ValueSpan<T> destination, uint32_t destinationIndex)
    {
        // An index outside either array skips the copy without an error, so the destination keeps
        // its value.
        if (sourceIndex < source.count && destinationIndex < destination.count)
            destination[destinationIndex] = source[sourceIndex];
    }

    void CopyValueEntry(const ValueConstant& from, const ValueArray& source, const ValueConstant& to, ValueArray& destination)
    {
        // Values are never converted: a float mapped to an int is skipped. From here on both
        // entries have the same type, so one switch serves both sides.
        if (from.m_Type != to.m_Type)
            return;
        switch (from.m_Type)
        {
            // m_Index counts within the array of its own type, not within the constant's list of
            // values.
            case kPositionType: CopyElement(PositionValues(source), from.m_Index, PositionValues(destination), to.m_Index); break;
            case kQuaternionType: CopyElement(QuaternionValues(source), from.m_Index, QuaternionValues(destination), to.m_Index); break;
            case kScaleType: CopyElement(ScaleValues(source), from.m_Index, ScaleValues(destination), to.m_Index); break;
            case kFloatType: CopyElement(FloatValues(source), from.m_Index, FloatValues(destination), to.m_Index); break;
            case kIntType: CopyElement(IntValues(source), from.m_Index, IntValues(destination), to.m_Index); break;
            // Triggers are stored among the bools, yet the type check above means that a trigger
            // is copied only to a trigger.
            case kBoolType:
            case kTriggerType: CopyElement(BoolValues(source), from.m_Index, BoolValues(destination), to.m_Index); break;
            default: break;
        }
    }
}

ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator)
{
    // For 2 positions, 1 quaternion, 1 scale, 3 floats, 1 int and 2 bools the size is 96 + 16 * 4
    // + 4 * 4 + 2 = 178 bytes.
    const ValueCounts counts = CountValueTypes(constant);
    // The carving order keeps every array at its alignment without padding:
    // the 96-byte record and the float4 arrays are multiples of 16.
    const size_t size = sizeof(ValueArray) + 16 * (size_t(counts.positions) + counts.quaternions + counts.scales)
        + 4 * (size_t(counts.floats) + counts.ints) + counts.bools;
    void* storage = allocator.Allocate(size, 64);
    if (storage == nullptr)
        return nullptr;
    memory::InPlaceAllocator block(storage, size);
    // The record is the first thing carved, so its address is that of the whole block, which
    // DestroyValueArray relies on.
    ValueArray* values = new (block.Allocate(sizeof(ValueArray), alignof(ValueArray))) ValueArray();
    CarveValues(block, values->m_PositionCount, values->m_PositionValues, counts.positions, float4{ 0.0f, 0.0f, 0.0f, 0.0f });
    // Defaults are neutral for each type: identity here, since a zero quaternion is no rotation,
    // and 1 for the scales.
    CarveValues(block, values->m_QuaternionCount, values->m_QuaternionValues, counts.quaternions, QuatIdentity());
    CarveValues(block, values->m_ScaleCount, values->m_ScaleValues, counts.scales, float4{ 1.0f, 1.0f, 1.0f, 0.0f });
    CarveValues(block, values->m_FloatCount, values->m_FloatValues, counts.floats, 0.0f);
    CarveValues(block, values->m_IntCount, values->m_IntValues, counts.ints, int32_t(0));
    // Bools come last because their single bytes would leave anything carved after them
    // misaligned.
    CarveValues(block, values->m_BoolCount, values->m_BoolValues, counts.bools, uint8_t(0));
    return values;
}

void DestroyValueArray(ValueArray* values, memory::Allocator& allocator)
{
    // Expects the allocator that created the array. The elements lie in the same block and need no
    // release of their own.
    allocator.Deallocate(values);
}

void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    CopyPrefix(PositionValues(source), PositionValues(destination));
    CopyPrefix(QuaternionValues(source), QuaternionValues(destination));
    CopyPrefix(ScaleValues(source), ScaleValues(destination));
    CopyPrefix(FloatValues(source), FloatValues(destination));
    CopyPrefix(IntValues(source), IntValues(destination));
    CopyPrefix(BoolValues(source), BoolValues(destination));
}

void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    // Elements are matched by position within their type. Bool and trigger values are not part of
    // this copy and keep the destination's values.
    CopyMasked(PositionValues(source), PositionValues(destination), PositionValues(mask));
    CopyMasked(QuaternionValues(source), QuaternionValues(destination), QuaternionValues(mask));
    CopyMasked(ScaleValues(source), ScaleValues(destination), ScaleValues(mask));
    CopyMasked(FloatValues(source), FloatValues(destination), FloatValues(mask));
    CopyMasked(IntValues(source), IntValues(destination), IntValues(mask));
}

void CopyValueArrayByMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
    const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map, ValueMapIndexing indexing)
{
    const ValueSpan<const ValueConstant> from = SpanOf(sourceConstant, sourceConstant.m_ValueArray, sourceConstant.m_Count);
    const ValueSpan<const ValueConstant> to = SpanOf(destinationConstant, destinationConstant.m_ValueArray, destinationConstant.m_Count);
    // The map has one entry for each value on the indexed side, so it must be at least
    // indexed.count long. By destination, the map {2, -1, 0} fills destination 0 from source 2 and
    // destination 2 from source 0, and leaves destination 1 alone.
    const ValueSpan<const ValueConstant> indexed = indexing == kMapIndexedByDestination ? to : from;
    const ValueSpan<const ValueConstant> mapped = indexing == kMapIndexedByDestination ? from : to;
    for (uint32_t i = 0; i < indexed.count; ++i)
    {
        const int32_t j = map[i];
        // A negative entry means no counterpart. It is tested before the cast, which would turn it
        // into a large unsigned number.
        if (j < 0 || uint32_t(j) >= mapped.count)
            continue;
        // The map decides only which side is walked; data flows from source to destination in both
        // cases. When indexed by source, two entries may name the same destination, and the later
        // one wins.
        if (indexing == kMapIndexedByDestination)
            CopyValueEntry(mapped[uint32_t(j)], source, indexed[i], destination);
        else
            CopyValueEntry(indexed[i], source, mapped[uint32_t(j)], destination);
    }
}
}
