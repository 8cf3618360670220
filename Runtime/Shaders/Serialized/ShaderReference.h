#pragma once
// A shader named by another one (dependency, fallback, use pass) or by the
// script mapper.
#include <cstdint>
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

// A dependency: a shader's instance ID, stored as a "PPtr<Shader>".
struct ShaderReference
{
    int32_t instanceID = 0;
};

template<>
struct SerializeTraits<ShaderReference>
{
    static const char* GetTypeString(const ShaderReference*) { return "PPtr<Shader>"; }
    template<class TransferFunction>
    static void Transfer(ShaderReference& data, TransferFunction& transfer) { transfer.TransferPPtr(data.instanceID); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = 12;
};
