/*
 * Each transfer function walks a Vector2f through the same template.
 */
#pragma once
// Serialized form of Vector2f: "Vector2f" with x, y ("float").
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<Vector2f> : ValueTypeSerializeTraits<8>
{
    static const char* GetTypeString(const Vector2f*) { return "Vector2f"; }
    template<class TransferFunction>
    static void Transfer(Vector2f& data, TransferFunction& transfer)
    {
        // x before y fixes the stored order, so swapping these calls would misread data already
        // written.
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
    }
};
