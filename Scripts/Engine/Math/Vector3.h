#pragma once
// "TarvoEngine.Vector3": the script twin of Vector3f, field for field, with
// the script API's operations. Everything is computed here in float, in the
// order the formulas fix, except Slerp and RotateTowards, which are internal
// calls taking Vector3f*; script code copies with std::bit_cast.
#include <bit>
#include <cmath>
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/ValueTypeConstants.h"

class String;

namespace TarvoEngine
{
    struct Vector3
    {
        TARVO_STRUCT_NAMED(Vector3, "Vector3", "TarvoEngine", kEngineImage)
        float x = 0, y = 0, z = 0;

        Vector3() = default;
        Vector3(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
        Vector3(float inX, float inY) : x(inX), y(inY) {}

        // The script constructors (".ctor").
        void Ctor(float inX, float inY, float inZ) { x = inX, y = inY, z = inZ; }
        void Ctor(float inX, float inY) { x = inX, y = inY, z = 0; }

        // 0, 1, 2 select x, y, z; anything else raises IndexOutOfRangeException
        // and leaves the vector as it was.
        float get_Item(int32_t index) const;
        void set_Item(int32_t index, float value);

        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        Ref<String> ToString() const;

        float get_magnitude() const;
        float get_sqrMagnitude() const { return Dot(*this, *this); }
        Vector3 get_normalized() const { return Normalize(*this); }
        // Multiplies this vector's components by scale's, in place.
        void Scale(Vector3 scale);

        static Vector3 Slerp(Vector3 a, Vector3 b, float t);
        static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
        // t clamped to 0..1: at or below 0 the result is exactly a.
        static Vector3 Lerp(Vector3 a, Vector3 b, float t);
        // Past the target the result is the target itself.
        static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
        static Vector3 Scale(Vector3 a, Vector3 b) { return Vector3(a.x * b.x, a.y * b.y, a.z * b.z); }
        static Vector3 Cross(Vector3 l, Vector3 r) { return Vector3(l.y * r.z - l.z * r.y, l.z * r.x - l.x * r.z, l.x * r.y - l.y * r.x); }
        static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
        // Inline, with Normalize: script code normalises in its inner loops,
        // where a call per vector costs more than the arithmetic.
        static float Magnitude(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
        // Zero when the length is at most 1e-5 (or NaN).
        static Vector3 Normalize(Vector3 v)
        {
            const float length = Magnitude(v);
            return length > ValueTypes::kNormalizationCutoff ? v / length : get_zero();
        }
        // Zero when onNormal is (almost) zero.
        static Vector3 Project(Vector3 vector, Vector3 onNormal);
        // Degrees, 0 to 180; 90 when either vector is zero.
        static float Angle(Vector3 from, Vector3 to);
        static float Distance(Vector3 a, Vector3 b);
        static Vector3 Min(Vector3 a, Vector3 b);
        static Vector3 Max(Vector3 a, Vector3 b);

        static Vector3 get_zero() { return Vector3(0, 0, 0); }
        static Vector3 get_one() { return Vector3(1, 1, 1); }
        static Vector3 get_forward() { return Vector3(0, 0, 1); }
        static Vector3 get_back() { return Vector3(0, 0, -1); }
        static Vector3 get_up() { return Vector3(0, 1, 0); }
        static Vector3 get_down() { return Vector3(0, -1, 0); }
        static Vector3 get_left() { return Vector3(-1, 0, 0); }
        static Vector3 get_right() { return Vector3(1, 0, 0); }

        static Vector3 op_Addition(Vector3 a, Vector3 b) { return Vector3(a.x + b.x, a.y + b.y, a.z + b.z); }
        static Vector3 op_Subtraction(Vector3 a, Vector3 b) { return Vector3(a.x - b.x, a.y - b.y, a.z - b.z); }
        static Vector3 op_UnaryNegation(Vector3 a) { return Vector3(-a.x, -a.y, -a.z); }
        static Vector3 op_Multiply(Vector3 a, float f) { return Vector3(a.x * f, a.y * f, a.z * f); }
        static Vector3 op_Multiply(float f, Vector3 a) { return Vector3(a.x * f, a.y * f, a.z * f); }
        // Each component divided by f: no reciprocal.
        static Vector3 op_Division(Vector3 a, float f) { return Vector3(a.x / f, a.y / f, a.z / f); }
        // Tolerant: closer than 1e-5. NaN compares unequal.
        static bool op_Equality(Vector3 a, Vector3 b) { return Dot(a - b, a - b) < ValueTypes::kEqualityTolerance; }
        static bool op_Inequality(Vector3 a, Vector3 b) { return !(Dot(a - b, a - b) < ValueTypes::kEqualityTolerance); }

        friend Vector3 operator+(Vector3 a, Vector3 b) { return op_Addition(a, b); }
        friend Vector3 operator-(Vector3 a, Vector3 b) { return op_Subtraction(a, b); }
        friend Vector3 operator-(Vector3 a) { return op_UnaryNegation(a); }
        friend Vector3 operator*(Vector3 a, float f) { return op_Multiply(a, f); }
        friend Vector3 operator*(float f, Vector3 a) { return op_Multiply(f, a); }
        friend Vector3 operator/(Vector3 a, float f) { return op_Division(a, f); }
        friend bool operator==(Vector3 a, Vector3 b) { return op_Equality(a, b); }
        friend bool operator!=(Vector3 a, Vector3 b) { return op_Inequality(a, b); }
    };
    static_assert(sizeof(Vector3) == sizeof(Vector3f) && offsetof(Vector3, x) == offsetof(Vector3f, x) && offsetof(Vector3, y) == offsetof(Vector3f, y) &&
        offsetof(Vector3, z) == offsetof(Vector3f, z), "Vector3 has the layout of Vector3f");

    inline Vector3f ToNative(const Vector3& v) { return std::bit_cast<Vector3f>(v); }
    inline Vector3 FromNative(const Vector3f& v) { return std::bit_cast<Vector3>(v); }
}
