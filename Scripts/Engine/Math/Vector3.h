#pragma once
// "TarvoEngine.Vector3": the script twin of Vector3f, field for field. Its
// operations come with the math API; internal calls take Vector3f* and
// script code copies with std::bit_cast.
#include <bit>
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Vector3
    {
        TARVO_STRUCT_NAMED(Vector3, "Vector3", "TarvoEngine", kEngineImage)
        float x = 0, y = 0, z = 0;
    };
    static_assert(sizeof(Vector3) == sizeof(Vector3f) && offsetof(Vector3, x) == offsetof(Vector3f, x) && offsetof(Vector3, y) == offsetof(Vector3f, y) &&
        offsetof(Vector3, z) == offsetof(Vector3f, z), "Vector3 has the layout of Vector3f");

    inline Vector3f ToNative(const Vector3& v) { return std::bit_cast<Vector3f>(v); }
    inline Vector3 FromNative(const Vector3f& v) { return std::bit_cast<Vector3>(v); }
}
