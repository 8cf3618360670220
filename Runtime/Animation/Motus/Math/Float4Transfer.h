#pragma once
// float4 as a serialized record: four floats x, y, z, w. A vector lane has
// no address of its own, so the lanes pass through a copy that is stored
// back after the transfer (readers fill it).
#include "Runtime/Animation/Motus/Math/Float4.h"
#include "Runtime/Serialization/Transfer/SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"

template<>
struct SerializeTraits<motus::float4>
{
    static const char* GetTypeString(const motus::float4*) { return "float4"; }
    template<class TransferFunction>
    static void Transfer(motus::float4& data, TransferFunction& transfer)
    {
        float x = data[0];
        float y = data[1];
        float z = data[2];
        float w = data[3];
        transfer.AddMetaFlag(kMetaVectorValue);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
        data = motus::float4{ x, y, z, w };
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 16;
};
