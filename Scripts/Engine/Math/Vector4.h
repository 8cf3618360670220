#pragma once
// "TarvoEngine.Vector4": the script twin of Vector4f, field for field, with
// the members every script vector shares.
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/ValueTypeConstants.h"

class String;

namespace TarvoEngine
{
    struct Vector4
    {
        TARVO_STRUCT_NAMED(Vector4, "Vector4", "TarvoEngine", kEngineImage)
        float x = 0, y = 0, z = 0, w = 0;

        Vector4() = default;
        Vector4(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

        // The script constructor (".ctor").
        void Ctor(float inX, float inY, float inZ, float inW) { x = inX, y = inY, z = inZ, w = inW; }

        // 0 to 3 select x, y, z, w; anything else raises
        // IndexOutOfRangeException and leaves the vector as it was.
        float get_Item(int32_t index) const;
        void set_Item(int32_t index, float value);

        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        // The format Quaternion shares.
        Ref<String> ToString() const;

        float get_magnitude() const;
        float get_sqrMagnitude() const { return Dot(*this, *this); }

        static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
        static float SqrMagnitude(Vector4 v) { return Dot(v, v); }
        static Vector4 get_zero() { return Vector4(0, 0, 0, 0); }

        static Vector4 op_Subtraction(Vector4 a, Vector4 b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
        // Each component divided by f: no reciprocal.
        static Vector4 op_Division(Vector4 a, float f) { return Vector4(a.x / f, a.y / f, a.z / f, a.w / f); }
        // Tolerant: closer than 1e-5. NaN compares unequal.
        static bool op_Equality(Vector4 a, Vector4 b) { return SqrMagnitude(a - b) < ValueTypes::kEqualityTolerance; }

        friend Vector4 operator-(Vector4 a, Vector4 b) { return op_Subtraction(a, b); }
        friend Vector4 operator/(Vector4 a, float f) { return op_Division(a, f); }
        friend bool operator==(Vector4 a, Vector4 b) { return op_Equality(a, b); }
    };
    static_assert(sizeof(Vector4) == sizeof(Vector4f) && offsetof(Vector4, x) == offsetof(Vector4f, x) && offsetof(Vector4, y) == offsetof(Vector4f, y) &&
        offsetof(Vector4, z) == offsetof(Vector4f, z) && offsetof(Vector4, w) == offsetof(Vector4f, w), "Vector4 has the layout of Vector4f");
}
