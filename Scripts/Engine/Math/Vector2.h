#pragma once
// "TarvoEngine.Vector2": the script twin of Vector2f, field for field, with
// the script API's operations, all computed here in float in the order the
// formulas fix.
#include <bit>
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/ValueTypeConstants.h"
#include "Scripts/Engine/Math/Vector3.h"

class String;

namespace TarvoEngine
{
    struct Vector2
    {
        TARVO_STRUCT_NAMED(Vector2, "Vector2", "TarvoEngine", kEngineImage)
        float x = 0, y = 0;

        Vector2() = default;
        Vector2(float inX, float inY) : x(inX), y(inY) {}

        // The script constructor (".ctor").
        void Ctor(float inX, float inY) { x = inX, y = inY; }

        // 0 and 1 select x and y; anything else raises
        // IndexOutOfRangeException and leaves the vector as it was.
        float get_Item(int32_t index) const;
        void set_Item(int32_t index, float value);

        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        Ref<String> ToString() const;

        float get_magnitude() const;
        float get_sqrMagnitude() const { return Dot(*this, *this); }
        // This vector divided by its length; zero when the length is at
        // most 1e-5 (or NaN).
        void Normalize();
        Vector2 get_normalized() const;

        // t clamped to 0..1: at or below 0 the result is exactly a.
        static Vector2 Lerp(Vector2 a, Vector2 b, float t);
        static Vector2 Scale(Vector2 a, Vector2 b) { return Vector2(a.x * b.x, a.y * b.y); }
        static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
        // Degrees, 0 to 180; 90 when either vector is zero.
        static float Angle(Vector2 from, Vector2 to);
        static float Distance(Vector2 a, Vector2 b) { return (a - b).get_magnitude(); }

        static Vector2 get_zero() { return Vector2(0, 0); }
        static Vector2 get_one() { return Vector2(1, 1); }
        static Vector2 get_up() { return Vector2(0, 1); }
        static Vector2 get_right() { return Vector2(1, 0); }

        static Vector2 op_Addition(Vector2 a, Vector2 b) { return Vector2(a.x + b.x, a.y + b.y); }
        static Vector2 op_Subtraction(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y); }
        static Vector2 op_UnaryNegation(Vector2 a) { return Vector2(-a.x, -a.y); }
        static Vector2 op_Multiply(Vector2 a, float f) { return Vector2(a.x * f, a.y * f); }
        // Each component divided by f: no reciprocal.
        static Vector2 op_Division(Vector2 a, float f) { return Vector2(a.x / f, a.y / f); }
        // Tolerant: closer than 1e-5. NaN compares unequal.
        static bool op_Equality(Vector2 a, Vector2 b) { return Dot(a - b, a - b) < ValueTypes::kEqualityTolerance; }
        static bool op_Inequality(Vector2 a, Vector2 b) { return !(Dot(a - b, a - b) < ValueTypes::kEqualityTolerance); }
        // z is dropped; back, it is 0.
        static Vector2 op_Implicit(Vector3 v) { return Vector2(v.x, v.y); }
        static Vector3 op_Implicit(Vector2 v) { return Vector3(v.x, v.y, 0); }

        friend Vector2 operator+(Vector2 a, Vector2 b) { return op_Addition(a, b); }
        friend Vector2 operator-(Vector2 a, Vector2 b) { return op_Subtraction(a, b); }
        friend Vector2 operator-(Vector2 a) { return op_UnaryNegation(a); }
        friend Vector2 operator*(Vector2 a, float f) { return op_Multiply(a, f); }
        friend Vector2 operator/(Vector2 a, float f) { return op_Division(a, f); }
        friend bool operator==(Vector2 a, Vector2 b) { return op_Equality(a, b); }
        friend bool operator!=(Vector2 a, Vector2 b) { return op_Inequality(a, b); }
    };
    static_assert(sizeof(Vector2) == sizeof(Vector2f) && offsetof(Vector2, x) == offsetof(Vector2f, x) && offsetof(Vector2, y) == offsetof(Vector2f, y),
        "Vector2 has the layout of Vector2f");

    inline Vector2f ToNative(const Vector2& v) { return std::bit_cast<Vector2f>(v); }
    inline Vector2 FromNative(const Vector2f& v) { return std::bit_cast<Vector2>(v); }
}
