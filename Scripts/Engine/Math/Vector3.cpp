/*
 * Implements the part of the script Vector3 that is not inline. Indexing, boxed equality, hashing
 * and text pass *this to the shared ValueTypes helpers, while interpolation, projection, angles
 * and distances are worked out here in float. Slerp and RotateTowards instead copy their arguments
 * to Vector3f, make an internal call and copy the result back. Vectors are passed by value, so
 * only set_Item and the one-argument Scale change an existing one.
 */
#include "Scripts/Engine/Math/Vector3.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    namespace
    {
        const char kVector3IndexMessage[] = "Vector3 index out of range: use 0, 1 or 2";
    }

    float Vector3::get_Item(int32_t index) const { return ValueTypes::GetComponent(*this, index, kVector3IndexMessage); }
    void Vector3::set_Item(int32_t index, float value) { ValueTypes::SetComponent(*this, index, value, kVector3IndexMessage); }
    // Exact, unlike operator==, and false for null or another boxed type. GetHashCode has to agree
    // with it, so that equal vectors hash alike.
    bool Vector3::Equals(const Ref<ScriptObject>& other) const { return ValueTypes::EqualsBoxed(*this, other); }
    int32_t Vector3::GetHashCode() const { return ValueTypes::HashOf(*this); }
    Ref<String> Vector3::ToString() const { return ValueTypes::Format(*this, "({0:F2}, {1:F2}, {2:F2})"); }

    float Vector3::get_magnitude() const { return Magnitude(*this); }

    // scale is a copy, so v.Scale(v) squares each component correctly.
    void Vector3::Scale(Vector3 scale)
    {
        x *= scale.x;
        y *= scale.y;
        z *= scale.z;
    }

    Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t)
    {
        static ICall<void(Vector3f*, Vector3f*, float, Vector3f*)> s_Call{
            "TarvoEngine.Vector3::INTERNAL_CALL_Slerp(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,TarvoEngine.Vector3&)" };
        // The call gets pointers to these locals, so the caller's vectors cannot change.
        Vector3f from = ToNative(a), to = ToNative(b), result(0, 0, 0);
        s_Call(&from, &to, t, &result);
        return FromNative(result);
    }

    Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta)
    {
        static ICall<void(Vector3f*, Vector3f*, float, float, Vector3f*)> s_Call{
            "TarvoEngine.Vector3::INTERNAL_CALL_RotateTowards(TarvoEngine.Vector3&,TarvoEngine.Vector3&,System.Single,System.Single,TarvoEngine.Vector3&)" };
        Vector3f from = ToNative(current), to = ToNative(target), result(0, 0, 0);
        s_Call(&from, &to, maxRadiansDelta, maxMagnitudeDelta, &result);
        return FromNative(result);
    }

    Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
    {
        // A NaN t survives the clamp and makes the result NaN.
        t = Mathf::Clamp01(t);
        return Vector3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    }

    Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta)
    {
        const Vector3 delta = target - current;
        const float distance = delta.get_magnitude();
        // The zero test matters when maxDistanceDelta is negative: a distance of 0 is not <= -2,
        // and the division below would be 0 / 0.
        if (distance <= maxDistanceDelta || distance == 0.0f)
            return target;
        // From (0, 0, 0) to (10, 0, 0), a step of 3 gives 10 / 10 * 3 = 3; a step of -2 moves away
        // from the target, to -2.
        return Vector3(current.x + (delta.x / distance) * maxDistanceDelta, current.y + (delta.y / distance) * maxDistanceDelta,
            current.z + (delta.z / distance) * maxDistanceDelta);
    }

    Vector3 Vector3::Project(Vector3 vector, Vector3 onNormal)
    {
        const float squared = Dot(onNormal, onNormal);
        if (squared < Mathf::GetEpsilon())
            return get_zero();
        // Dividing by the squared length means onNormal need not be a unit vector: (1, 2, 3) on
        // (0, 5, 0) has dot 10 and squared 25, so y = 5 * 10 / 25 = 2.
        const float dot = Dot(vector, onNormal);
        return Vector3(onNormal.x * dot / squared, onNormal.y * dot / squared, onNormal.z * dot / squared);
    }

    float Vector3::Angle(Vector3 from, Vector3 to)
    {
        // Rounding can push the dot product of two unit vectors just past 1, where the arccosine
        // is NaN; hence the clamp.
        return Mathf::Acos(Mathf::Clamp(Dot(Normalize(from), Normalize(to)), -1.0f, 1.0f)) * ValueTypes::kRadiansToDegrees;
    }

    float Vector3::Distance(Vector3 a, Vector3 b)
    {
        const Vector3 d(a.x - b.x, a.y - b.y, a.z - b.z);
        return Mathf::Sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }

    // Taken per component, so the result may equal neither input.
    Vector3 Vector3::Min(Vector3 a, Vector3 b) { return Vector3(Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)); }
    Vector3 Vector3::Max(Vector3 a, Vector3 b) { return Vector3(Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)); }
}
