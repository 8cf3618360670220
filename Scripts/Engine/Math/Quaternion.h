#pragma once
// "TarvoEngine.Quaternion": the script twin of Quaternionf, field for field.
// A script struct starts zeroed, unlike the native identity default.
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Quaternion
    {
        TARVO_STRUCT_NAMED(Quaternion, "Quaternion", "TarvoEngine", kEngineImage)
        float x = 0, y = 0, z = 0, w = 0;
    };
    static_assert(sizeof(Quaternion) == sizeof(Quaternionf) && offsetof(Quaternion, x) == offsetof(Quaternionf, x) &&
        offsetof(Quaternion, y) == offsetof(Quaternionf, y) && offsetof(Quaternion, z) == offsetof(Quaternionf, z) &&
        offsetof(Quaternion, w) == offsetof(Quaternionf, w), "Quaternion has the layout of Quaternionf");
}
