#pragma once
// ValueArray: the values of one layout (ValueArrayConstant), one typed array
// per kind: positions, quaternions and scales as float4 (16-byte aligned),
// floats, ints, and one byte per bool or trigger. Created as one block
// (alignment 64) that holds the record and its six arrays; an empty array
// has a null offset pointer. Masks and weights (ValueArrayMask.h) steer the
// copies and blends (ValueArrayBlend.h).
#include <cstdint>
#include "Runtime/Animation/Motus/Math/Float4.h"
#include "Runtime/Animation/Motus/Math/Float4Transfer.h"
#include "Runtime/Animation/Motus/Memory/Allocator.h"
#include "Runtime/Animation/Motus/Memory/BlobArrayTransfer.h"
#include "Runtime/Animation/Motus/ValueArray/ValueArrayConstant.h"
#include "Runtime/Serialization/Blob/OffsetPtr.h"

namespace motus
{
struct ValueArrayMask;

struct ValueArray
{
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;

    static const char* GetTypeString() { return "ValueArray"; }
    // The field list of the blob writer (a by-value copy of a memory).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_PositionCount, "m_PositionCount");
        TransferBlobArray(transfer, m_PositionCount, m_PositionValues, "m_PositionValues");
        transfer.Transfer(m_QuaternionCount, "m_QuaternionCount");
        TransferBlobArray(transfer, m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues");
        transfer.Transfer(m_ScaleCount, "m_ScaleCount");
        TransferBlobArray(transfer, m_ScaleCount, m_ScaleValues, "m_ScaleValues");
        transfer.Transfer(m_FloatCount, "m_FloatCount");
        TransferBlobArray(transfer, m_FloatCount, m_FloatValues, "m_FloatValues");
        transfer.Transfer(m_IntCount, "m_IntCount");
        TransferBlobArray(transfer, m_IntCount, m_IntValues, "m_IntValues");
        transfer.Transfer(m_BoolCount, "m_BoolCount");
        TransferBlobArray(transfer, m_BoolCount, m_BoolValues, "m_BoolValues");
    }
};

// One block for the constant's values (a null constant has none):
// positions (0, 0, 0, 0), quaternions (0, 0, 0, 1), scales (1, 1, 1, 0),
// the rest 0. Null when the allocator fails.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
// One deallocation; null is ignored.
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);

// Each typed array: the common prefix of the two counts.
void CopyValueArray(const ValueArray& source, ValueArray& destination);
// Positions, quaternions, scales, floats and ints whose mask flag is set;
// bools are not touched.
void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);

// Which layout's entries the index map of CopyValueArrayByMap follows.
enum ValueMapIndexing
{
    // map[i] is the source entry for destination entry i.
    kMapIndexedByDestination,
    // map[i] is the destination entry for source entry i.
    kMapIndexedBySource
};
// Copies from source to destination every value the map pairs (-1 pairs
// nothing) whose two entries have the same type, from the source entry's
// m_Index to the destination entry's; all seven types (a bool or trigger
// is one byte). Entries, indices and map values outside their arrays are
// skipped.
void CopyValueArrayByMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
    const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map, ValueMapIndexing indexing);
}
