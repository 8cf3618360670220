#pragma once
// ValueArrayConstant: the layout of a family of value arrays, one entry per
// value: its id (the CRC-32 of its binding or parameter name), its type and
// its index inside the typed array of that type. Clips, blend trees, state
// machines and layers of one controller share one layout.
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueType.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"

namespace motus
{
struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_Type = kNoneType;
    uint32_t m_Index = 0;
};

struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

// count entries, entry i {0, type, i}; null when the allocator fails.
// Callers then set the ids and, where they mix types, types and indices.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
// A constant of the first count entries of source, byte for byte; null when
// the allocator fails or source has fewer entries.
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count, memory::Allocator& allocator);
// Frees the entries and the record; null is ignored.
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);

// The position of the first entry whose id matches (an entry number, not
// its m_Index), or -1 for a null or empty constant or no match.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

// How many values of each array a layout has (bools and triggers together).
struct ValueCounts
{
    uint32_t positions = 0;
    uint32_t quaternions = 0;
    uint32_t scales = 0;
    uint32_t floats = 0;
    uint32_t ints = 0;
    uint32_t bools = 0;
};
// A null constant has no values.
ValueCounts CountValueTypes(const ValueArrayConstant* constant);
}
