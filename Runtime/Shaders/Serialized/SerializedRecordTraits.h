#pragma once
// Serialize traits of the shader records: structures that hold no object
// references (the remapper never enters them) and that take at least a given
// number of bytes in a stream, so that a corrupt element count is refused
// before anything is allocated for it.
#include <cstdint>
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

template<class T, uint32_t MinimumBytes>
struct ShaderRecordSerializeTraits
{
    static const char* GetTypeString(const T*) { return T::GetTypeString(); }
    template<class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer) { data.Transfer(transfer); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = MinimumBytes;
};

#define SHADER_RECORD_SERIALIZE_TRAITS(Type, MinimumBytes) \
    template<> \
    struct SerializeTraits<Type> : ShaderRecordSerializeTraits<Type, MinimumBytes> {};
