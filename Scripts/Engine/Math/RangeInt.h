#pragma once
// "TarvoEngine.RangeInt": a start index and a length.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct RangeInt
    {
        TARVO_STRUCT_NAMED(RangeInt, "RangeInt", "TarvoEngine", kEngineImage)
        int32_t start = 0;
        int32_t length = 0;

        // Wraps like script integer arithmetic.
        int32_t get_end() const { return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(length)); }
    };
}
