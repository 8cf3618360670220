#pragma once
// "TarvoEngine.LayerMask": the script twin of BitField, one 32-bit mask
// (bit n set: layer n).
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Serialization/ValueTypes/BitField.h"
#include "Scripts/Engine/EngineObject.h"

class String;

namespace TarvoEngine
{
    struct LayerMask
    {
        TARVO_STRUCT_NAMED(LayerMask, "LayerMask", "TarvoEngine", kEngineImage)
        int32_t m_Mask = 0;

        static int32_t op_Implicit(LayerMask mask) { return mask.m_Mask; }
        static LayerMask op_Implicit(int32_t mask) { return LayerMask{ mask }; }

        // The tag manager's index of the layer name; -1 when unknown.
        static int32_t NameToLayer(const Ref<String>& layerName);
        // The mask of the named layers; unknown names are skipped. A null
        // array raises ArgumentNullException.
        static int32_t GetMask(const Ref<Array<Ref<String>>>& layerNames);
    };
    static_assert(sizeof(LayerMask) == sizeof(BitField) && offsetof(LayerMask, m_Mask) == offsetof(BitField, m_Bits), "LayerMask has the layout of BitField");
}
