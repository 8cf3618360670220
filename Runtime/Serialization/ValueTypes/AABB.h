#pragma once
// Serialized form of the axis-aligned box: "AABB" with m_Center and m_Extent
// ("Vector3f" each), six floats.
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

template<>
struct SerializeTraits<AABB> : ValueTypeSerializeTraits<24>
{
    static const char* GetTypeString(const AABB*) { return "AABB"; }
    template<class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        // Vector3f traits allow another stored vector type name, so a box
        // stored with one is still read field by field.
        transfer.Transfer(data.m_Center, "m_Center");
        transfer.Transfer(data.m_Extent, "m_Extent");
    }
};
