#pragma once
// "TarvoEngine.Vector4": the script twin of Vector4f, field for field.
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Vector4
    {
        TARVO_STRUCT_NAMED(Vector4, "Vector4", "TarvoEngine", kEngineImage)
        float x = 0, y = 0, z = 0, w = 0;
    };
    static_assert(sizeof(Vector4) == sizeof(Vector4f) && offsetof(Vector4, x) == offsetof(Vector4f, x) && offsetof(Vector4, y) == offsetof(Vector4f, y) &&
        offsetof(Vector4, z) == offsetof(Vector4f, z) && offsetof(Vector4, w) == offsetof(Vector4f, w), "Vector4 has the layout of Vector4f");
}
