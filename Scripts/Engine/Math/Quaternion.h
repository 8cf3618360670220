#pragma once
// "TarvoEngine.Quaternion": the script twin of Quaternionf, field for field.
// A script struct starts zeroed, unlike the native identity default. The
// products, comparisons, the angle between rotations and the Euler
// bookkeeping in degrees are computed here; everything needing trigonometry
// or a decomposition is an internal call taking the native twins.
#include <bit>
#include <cstddef>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

class String;

namespace TarvoEngine
{
    struct Quaternion
    {
        TARVO_STRUCT_NAMED(Quaternion, "Quaternion", "TarvoEngine", kEngineImage)
        float x = 0, y = 0, z = 0, w = 0;

        Quaternion() = default;
        Quaternion(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

        // The script constructor (".ctor").
        void Ctor(float inX, float inY, float inZ, float inW) { x = inX, y = inY, z = inZ, w = inW; }

        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        Ref<String> ToString() const;

        // Degrees, each in -0.0057 .. 359.9943.
        Vector3 get_eulerAngles() const;

        static Quaternion get_identity() { return Quaternion(0, 0, 0, 1); }
        static Quaternion AngleAxis(float angle, Vector3 axis);
        static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
        // A zero forward gives the identity (and is logged).
        static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
        static Quaternion LookRotation(Vector3 forward);
        static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
        // t clamped to 0..1, along the shorter arc, normalised.
        static Quaternion Lerp(Quaternion a, Quaternion b, float t);
        // At most maxDegreesDelta towards to; a negative delta turns away.
        static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
        // Degrees, 0 to 180; a rotation and its negation are 0 apart.
        static float Angle(Quaternion a, Quaternion b);
        // The conjugate: the inverse of a unit rotation.
        static Quaternion Inverse(Quaternion rotation);
        static Quaternion Euler(float x, float y, float z);
        static Quaternion Euler(Vector3 euler);
        static Vector3 Internal_ToEulerRad(Quaternion rotation);
        static Quaternion Internal_FromEulerRad(Vector3 euler);
        // One wrap per component into -0.0057 .. 359.9943 degrees.
        static Vector3 Internal_MakePositive(Vector3 euler);
        static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

        static Quaternion op_Multiply(Quaternion l, Quaternion r);
        // Rotates v; a rotation of other than unit length also scales.
        static Vector3 op_Multiply(Quaternion q, Vector3 v);
        // Each its own test on the dot product: with a NaN dot both are false.
        static bool op_Equality(Quaternion a, Quaternion b) { return Dot(a, b) > 0.999998987f; }
        static bool op_Inequality(Quaternion a, Quaternion b) { return Dot(a, b) <= 0.999998987f; }

        friend Quaternion operator*(Quaternion l, Quaternion r) { return op_Multiply(l, r); }
        friend Vector3 operator*(Quaternion q, Vector3 v) { return op_Multiply(q, v); }
        friend bool operator==(Quaternion a, Quaternion b) { return op_Equality(a, b); }
        friend bool operator!=(Quaternion a, Quaternion b) { return op_Inequality(a, b); }
    };
    static_assert(sizeof(Quaternion) == sizeof(Quaternionf) && offsetof(Quaternion, x) == offsetof(Quaternionf, x) &&
        offsetof(Quaternion, y) == offsetof(Quaternionf, y) && offsetof(Quaternion, z) == offsetof(Quaternionf, z) &&
        offsetof(Quaternion, w) == offsetof(Quaternionf, w), "Quaternion has the layout of Quaternionf");

    inline Quaternionf ToNative(const Quaternion& q) { return std::bit_cast<Quaternionf>(q); }
    inline Quaternion FromNative(const Quaternionf& q) { return std::bit_cast<Quaternion>(q); }
}
