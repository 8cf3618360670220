#pragma once
// Base of the traits of small value types that hold no references: their
// fields are scalars, so the remapper skips them, and the safe reader reads
// them field by field even when the stored type name differs.
#include <cstdint>
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

template<uint32_t MinimumByteSize>
struct ValueTypeSerializeTraits
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kAllowTypeMismatch = true;
    static constexpr uint32_t kMinimumByteSize = MinimumByteSize;
};
