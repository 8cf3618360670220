#pragma once
// "TarvoEngine.Matrix4x4": the script twin of Matrix4x4f, sixteen floats
// column after column; mRC is row R, column C.
#include <cstddef>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    struct Matrix4x4
    {
        TARVO_STRUCT_NAMED(Matrix4x4, "Matrix4x4", "TarvoEngine", kEngineImage)
        float m00 = 0, m10 = 0, m20 = 0, m30 = 0;
        float m01 = 0, m11 = 0, m21 = 0, m31 = 0;
        float m02 = 0, m12 = 0, m22 = 0, m32 = 0;
        float m03 = 0, m13 = 0, m23 = 0, m33 = 0;
    };
    static_assert(sizeof(Matrix4x4) == sizeof(Matrix4x4f) && offsetof(Matrix4x4, m10) == sizeof(float) && offsetof(Matrix4x4, m01) == 4 * sizeof(float) &&
        offsetof(Matrix4x4, m33) == 15 * sizeof(float), "Matrix4x4 has the column-major layout of Matrix4x4f");
}
