#pragma once
// The two companion records of a layout's value arrays, one entry per value
// of the five blended kinds (bools and triggers have none):
// - ValueArrayMask: one byte flag (0 or 1) per value, a byte array rather
//   than a bit set; arrays in the order position, quaternion, scale, float,
//   int.
// - ValueArrayWeight: one float weight per value; its record orders the
//   pairs position, quaternion, scale, int, float (ints before floats).
// Each is a record and one element block holding its five arrays back to
// back in the order position, quaternion, scale, float, int.
#include <cstdint>
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"

namespace motus
{
struct ValueArrayMask
{
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
};

struct ValueArrayWeight
{
    uint32_t m_PositionCount = 0;
    OffsetPtr<float> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float> m_ScaleValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<float> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
};

// Every flag 0; null when the allocator fails.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator);
// Frees the flags and the record; null is ignored.
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);
// Every flag of the five arrays becomes value.
void SetValueArrayMask(ValueArrayMask& mask, uint8_t value);
void ClearValueArrayMask(ValueArrayMask& mask);
// destination flag = destination flag and source flag.
void AndValueArrayMask(ValueArrayMask& destination, const ValueArrayMask& source);
// Each array: the flags of the common prefix of the two counts.
void CopyValueArrayMask(const ValueArrayMask& source, ValueArrayMask& destination);
// Every flag XOR 1.
void InvertValueArrayMask(ValueArrayMask& mask);

// Every weight 0; null when the allocator fails.
ValueArrayWeight* CreateValueArrayWeight(const ValueArrayConstant* constant, memory::Allocator& allocator);
// Frees the weights and the record; null is ignored.
void DestroyValueArrayWeight(ValueArrayWeight* weight, memory::Allocator& allocator);
// Every weight of the five arrays becomes value.
void SetValueArrayWeight(ValueArrayWeight& weight, float value);
}
