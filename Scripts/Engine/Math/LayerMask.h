#pragma once
// "TarvoEngine.LayerMask": the script twin of BitField, one 32-bit mask.
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct LayerMask
    {
        TARVO_STRUCT_NAMED(LayerMask, "LayerMask", "TarvoEngine", kEngineImage)
        int32_t m_Mask = 0;
    };
    static_assert(sizeof(LayerMask) == sizeof(BitField) && offsetof(LayerMask, m_Mask) == offsetof(BitField, m_Bits), "LayerMask has the layout of BitField");
}
