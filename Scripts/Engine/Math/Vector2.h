#pragma once
// "TarvoEngine.Vector2": the script twin of Vector2f, field for field.
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Vector2
    {
        TARVO_STRUCT_NAMED(Vector2, "Vector2", "TarvoEngine", kEngineImage)
        float x = 0, y = 0;
    };
    static_assert(sizeof(Vector2) == sizeof(Vector2f) && offsetof(Vector2, x) == offsetof(Vector2f, x) && offsetof(Vector2, y) == offsetof(Vector2f, y),
        "Vector2 has the layout of Vector2f");
}
