/*
 * Creates, copies, frees and queries layouts. A layout is two allocations, the record and its
 * entry array, so the one that made it must be released through DestroyValueArrayConstant with the
 * same allocator. Creating and copying share one allocation helper and then fill the entries it
 * leaves raw; the queries scan the entries in order and accept a null layout.
 */
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"

#include <cstring>
#include <new>

namespace motus
{
namespace
{
    // The record and room for count entries (none for 0).
    ValueArrayConstant* AllocateValueArrayConstant(uint32_t count, memory::Allocator& allocator)
    {
        void* record = allocator.Allocate(sizeof(ValueArrayConstant), alignof(ValueArrayConstant));
        if (record == nullptr)
            return nullptr;
        ValueConstant* entries = nullptr;
        if (count != 0)
        {
            entries = static_cast<ValueConstant*>(allocator.Allocate(size_t(count) * sizeof(ValueConstant), alignof(ValueConstant)));
            if (entries == nullptr)
            {
                // The record is given back when the entries fail, so a caller sees either a whole
                // constant or null with nothing left allocated.
                allocator.Deallocate(record);
                return nullptr;
            }
        }
        ValueArrayConstant* constant = new (record) ValueArrayConstant();
        constant->m_Count = count;
        constant->m_ValueArray.Reset(entries);
        return constant;
    }
}

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = AllocateValueArrayConstant(count, allocator);
    if (constant == nullptr)
        return nullptr;
    ValueConstant* entries = constant->m_ValueArray.Get();
    // For count 3 the indices are 0, 1, 2, which is right as long as all entries share one type,
    // since each type counts its own array from 0.
    for (uint32_t i = 0; i < count; ++i)
        new (&entries[i]) ValueConstant{ 0, type, i };
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator)
{
    // A count of 0 passes even if the source has no entries, and yields an empty constant.
    if (count > source.m_Count || (count != 0 && source.m_ValueArray.IsNull()))
        return nullptr;
    ValueArrayConstant* constant = AllocateValueArrayConstant(count, allocator);
    // The entries are plain numbers, so a byte copy is complete; the new record keeps its own
    // pointer. The count test keeps null pointers out of memcpy.
    if (constant != nullptr && count != 0)
        memcpy(constant->m_ValueArray.Get(), source.m_ValueArray.Get(), size_t(count) * sizeof(ValueConstant));
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries go first, because their pointer is stored in the record.
    allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr || constant->m_ValueArray.IsNull())
        return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    // A linear scan, so with ids 7, 9, 9 a search for 9 returns 1.
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id)
            return int32_t(i);
    return -1;
}

ValueCounts CountValueTypes(const ValueArrayConstant* constant)
{
    ValueCounts counts;
    if (constant == nullptr || constant->m_ValueArray.IsNull())
        return counts;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        switch (entries[i].m_Type)
        {
            case kPositionType: ++counts.positions; break;
            case kQuaternionType: ++counts.quaternions; break;
            case kScaleType: ++counts.scales; break;
            case kFloatType: ++counts.floats; break;
            case kIntType: ++counts.ints; break;
            case kBoolType:
            case kTriggerType: ++counts.bools; break;
            // An entry of another type, such as kNoneType, is counted nowhere, so the sum of the
            // counts can be below m_Count.
            default: break;
        }
    }
    return counts;
}
}
