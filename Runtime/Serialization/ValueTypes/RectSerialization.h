#pragma once
// Serialized form of Rectf: "Rectf" with x, y, width, height ("float");
// JSON writes "serializedVersion" 2 first (its reading ignores it).
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Serialization/ValueTypes/ValueTypeSerializeTraits.h"

template<>
struct SerializeTraits<Rectf> : ValueTypeSerializeTraits<16>
{
    static const char* GetTypeString(const Rectf*) { return "Rectf"; }
    template<class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        if constexpr (TransferFunction::kIsJson)
            transfer.SetVersion(2);
        transfer.Transfer(data.x, "x");
        transfer.Transfer(data.y, "y");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.height, "height");
    }
};
