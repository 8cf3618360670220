/*
 * Connects script rotations to the engine's quaternion maths: arguments are copied into native
 * twins, an internal call fills a zeroed result, and that is copied back as a script value. Calls
 * of the same argument shape share FromDirections or Interpolate. Euler angles cross the boundary
 * in radians, so the public functions convert around the Internal_ pair. RotateTowards builds on
 * Angle and SlerpUnclamped, and the two products are plain arithmetic without a call.
 */
#include "Scripts/Engine/Math/Quaternion.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Math/ValueTypeSupport.h"

namespace TarvoEngine
{
    namespace
    {
        // The records an internal call writes start zeroed.
        const Quaternionf kZeroRotation(0, 0, 0, 0);
        const Vector3f kZeroVector(0, 0, 0);

        // The call takes mutable pointers, so it gets local copies. Argument order matters:
        // FromToRotation passes from then to, LookRotation passes forward then upwards.
        Quaternion FromDirections(Vector3 a, Vector3 b, const ICall<void(Vector3f*, Vector3f*, Quaternionf*)>& call)
        {
            Vector3f first = ToNative(a), second = ToNative(b);
            Quaternionf result = kZeroRotation;
            call(&first, &second, &result);
            return FromNative(result);
        }

        Quaternion Interpolate(Quaternion a, Quaternion b, float t, const ICall<void(Quaternionf*, Quaternionf*, float, Quaternionf*)>& call)
        {
            Quaternionf from = ToNative(a), to = ToNative(b), result = kZeroRotation;
            call(&from, &to, t, &result);
            return FromNative(result);
        }
    }

    // Compares the components, not the dot product as == does, so two rotations can be == and
    // still not Equals.
    bool Quaternion::Equals(const Ref<ScriptObject>& other) const { return ValueTypes::EqualsBoxed(*this, other); }
    int32_t Quaternion::GetHashCode() const { return ValueTypes::HashOf(*this); }
    Ref<String> Quaternion::ToString() const { return ValueTypes::Format(*this, ValueTypes::kFourComponentFormat); }

    // The conversion to degrees has to come before the wrap, whose bounds are in degrees: -90
    // about y reads back as 270.
    Vector3 Quaternion::get_eulerAngles() const { return Internal_MakePositive(Internal_ToEulerRad(*this) * ValueTypes::kRadiansToDegrees); }

    Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
    {
        // Built once, on the first call. The signature text has to agree with the template
        // arguments: System.Single for the float, a & type for each pointer.
        static ICall<void(float, Vector3f*, Quaternionf*)> s_Call{
            "TarvoEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
        Vector3f nativeAxis = ToNative(axis);
        Quaternionf result = kZeroRotation;
        s_Call(angle, &nativeAxis, &result);
        return FromNative(result);
    }

    Quaternion Quaternion::FromToRotation(Vector3 fromDirection, Vector3 toDirection)
    {
        static ICall<void(Vector3f*, Vector3f*, Quaternionf*)> s_Call{
            "TarvoEngine.Quaternion::INTERNAL_CALL_FromToRotation(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
        return FromDirections(fromDirection, toDirection, s_Call);
    }

    Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards)
    {
        static ICall<void(Vector3f*, Vector3f*, Quaternionf*)> s_Call{
            "TarvoEngine.Quaternion::INTERNAL_CALL_LookRotation(TarvoEngine.Vector3&,TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
        return FromDirections(forward, upwards, s_Call);
    }

    Quaternion Quaternion::LookRotation(Vector3 forward) { return LookRotation(forward, Vector3::get_up()); }

    Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t)
    {
        static ICall<void(Quaternionf*, Quaternionf*, float, Quaternionf*)> s_Call{
            "TarvoEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped(TarvoEngine.Quaternion&,TarvoEngine.Quaternion&,System.Single,TarvoEngine.Quaternion&)" };
        return Interpolate(a, b, t, s_Call);
    }

    Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
    {
        static ICall<void(Quaternionf*, Quaternionf*, float, Quaternionf*)> s_Call{
            "TarvoEngine.Quaternion::INTERNAL_CALL_Lerp(TarvoEngine.Quaternion&,TarvoEngine.Quaternion&,System.Single,TarvoEngine.Quaternion&)" };
        return Interpolate(a, b, t, s_Call);
    }

    Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
    {
        const float angle = Angle(from, to);
        // Guards the division below. It also hands back to exactly as given, even if it is the
        // negation of from.
        if (angle == 0.0f)
            return to;
        // With 90 degrees between them, a step of 30 gives t = 1/3 and a step of 1000 is capped at
        // 1. The cap has no lower end: -45 gives t = -0.5, which is why the unclamped slerp is
        // needed.
        return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
    }

    float Quaternion::Angle(Quaternion a, Quaternion b)
    {
        const float dot = Dot(a, b);
        // Abs makes q and -q the same rotation. Min keeps a dot product above 1, from rounding or
        // from longer quaternions, out of Acos, which would return NaN. Acos yields half the
        // angle, hence the doubling: a dot of 0.7071 is 45 degrees, so 90 apart.
        return Mathf::Acos(Mathf::Min(Mathf::Abs(dot), 1.0f)) * 2.0f * ValueTypes::kRadiansToDegrees;
    }

    Quaternion Quaternion::Inverse(Quaternion rotation)
    {
        static ICall<void(Quaternionf*, Quaternionf*)> s_Call{ "TarvoEngine.Quaternion::INTERNAL_CALL_Inverse(TarvoEngine.Quaternion&,TarvoEngine.Quaternion&)" };
        Quaternionf nativeRotation = ToNative(rotation), result = kZeroRotation;
        s_Call(&nativeRotation, &result);
        return FromNative(result);
    }

    Quaternion Quaternion::Euler(float x, float y, float z) { return Internal_FromEulerRad(Vector3(x, y, z) * ValueTypes::kDegreesToRadians); }

    Quaternion Quaternion::Euler(Vector3 euler) { return Internal_FromEulerRad(euler * ValueTypes::kDegreesToRadians); }

    Vector3 Quaternion::Internal_ToEulerRad(Quaternion rotation)
    {
        static ICall<void(Quaternionf*, Vector3f*)> s_Call{
            "TarvoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(TarvoEngine.Quaternion&,TarvoEngine.Vector3&)" };
        Quaternionf nativeRotation = ToNative(rotation);
        Vector3f result = kZeroVector;
        s_Call(&nativeRotation, &result);
        return FromNative(result);
    }

    Quaternion Quaternion::Internal_FromEulerRad(Vector3 euler)
    {
        static ICall<void(Vector3f*, Quaternionf*)> s_Call{
            "TarvoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(TarvoEngine.Vector3&,TarvoEngine.Quaternion&)" };
        Vector3f nativeEuler = ToNative(euler);
        Quaternionf result = kZeroRotation;
        s_Call(&nativeEuler, &result);
        return FromNative(result);
    }

    Vector3 Quaternion::Internal_MakePositive(Vector3 euler)
    {
        // The bounds leave a little slack round 0 and 360, so a tiny negative from rounding does
        // not jump by a full turn: -0.001 stays, while -0.01 becomes 359.99.
        const float lower = -0.00572957797f;
        const float upper = 359.994263f;
        for (float* c : { &euler.x, &euler.y, &euler.z })
        {
            if (*c < lower)
                *c += 360.0f;
            else if (*c > upper)
                *c -= 360.0f;
        }
        return euler;
    }

    Quaternion Quaternion::op_Multiply(Quaternion l, Quaternion r)
    {
        // The order of the factors matters: the product applies r first, then l. Nothing is
        // normalised, so the lengths of the two multiply.
        return Quaternion(l.w * r.x + l.x * r.w + l.y * r.z - l.z * r.y, l.w * r.y + l.y * r.w + l.z * r.x - l.x * r.z,
            l.w * r.z + l.z * r.w + l.x * r.y - l.y * r.x, l.w * r.w - l.x * r.x - l.y * r.y - l.z * r.z);
    }

    Vector3 Quaternion::op_Multiply(Quaternion q, Vector3 v)
    {
        // Expands q into a rotation matrix, with the factor 2 already in the products. The 1 -
        // (...) diagonal holds for unit length; (0, 1, 0, 1) has yy = 2 and wy = 2, so it sends
        // (0, 0, 1) to (2, 0, -1).
        const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
        const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
        const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
        const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
        return Vector3((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z, (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
    }
}
