#pragma once
// "TarvoEngine.PropertyName": one 32-bit id, never text. The engine has no
// native twin yet; the layout is pinned to a single int.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct PropertyName
    {
        TARVO_STRUCT_NAMED(PropertyName, "PropertyName", "TarvoEngine", kEngineImage)
        int32_t id = 0;
    };
    static_assert(sizeof(PropertyName) == sizeof(int32_t), "PropertyName is one 32-bit id");
}
