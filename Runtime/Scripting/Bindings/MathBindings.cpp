#include "Runtime/Scripting/Bindings/MathBindings.h"

#include <cmath>
#include <cstdint>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

namespace
{
    // 0 below 0, 1 above 1; NaN passes through.
    float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

    void Vector3Slerp(Vector3f* a, Vector3f* b, float t, Vector3f* result) { *result = Slerp(*a, *b, Clamp01(t)); }

    void Vector3RotateTowards(Vector3f* current, Vector3f* target, float maxRadiansDelta, float maxMagnitudeDelta, Vector3f* result)
    {
        *result = RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
    }

    // The axis need not be unit length: its length is divided out.
    void QuaternionAngleAxis(float angle, Vector3f* axis, Quaternionf* result)
    {
        const float length = std::sqrt(axis->x * axis->x + axis->y * axis->y + axis->z * axis->z);
        if (!(length > 9.99999997e-07f))
        {
            *result = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
            return;
        }
        const float half = ((angle / 360.0f) * 2.0f) * 3.14159274f * 0.5f;
        const float s = sinf(half) / length;
        *result = Quaternionf(axis->x * s, axis->y * s, axis->z * s, cosf(half));
    }

    void QuaternionFromToRotation(Vector3f* from, Vector3f* to, Quaternionf* result) { *result = FromToQuaternion(*from, *to); }

    // Forward along up still turns the z axis onto forward; only a zero
    // forward is reported, and gives the identity.
    void QuaternionLookRotation(Vector3f* forward, Vector3f* upwards, Quaternionf* result)
    {
        Quaternionf q(0.0f, 0.0f, 0.0f, 1.0f);
        if (!LookRotationToQuaternion(*forward, *upwards, q))
        {
            const float length = Magnitude(*forward);
            if (length > 9.99999975e-06f)
            {
                Matrix3x3f fromTo;
                fromTo.SetFromToRotation(Vector3f(0.0f, 0.0f, 1.0f), *forward / length);
                MatrixToQuaternion(fromTo, q);
            }
            else
                LogMessage("Look rotation viewing vector is zero", 0, "", 92, kLogModeLog, 0, 0, nullptr);
        }
        *result = q;
    }

    void QuaternionSlerpUnclamped(Quaternionf* a, Quaternionf* b, float t, Quaternionf* result) { *result = QuaternionSlerp(*a, *b, t); }

    // Along the shorter arc, then normalised; a zero result is not guarded.
    void QuaternionLerp(Quaternionf* a, Quaternionf* b, float t, Quaternionf* result)
    {
        const float clamped = Clamp01(t);
        Quaternionf to = *b;
        if (a->x * to.x + a->y * to.y + a->z * to.z + a->w * to.w < 0.0f)
            to = -to;
        const Quaternionf r(a->x + (to.x - a->x) * clamped, a->y + (to.y - a->y) * clamped, a->z + (to.z - a->z) * clamped, a->w + (to.w - a->w) * clamped);
        *result = r / std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    }

    // The conjugate: a unit rotation's inverse, not divided by the length.
    void QuaternionInverse(Quaternionf* rotation, Quaternionf* result) { *result = Conjugate(*rotation); }

    // A rotation of (almost) zero length reads as the identity.
    void QuaternionToEulerRad(Quaternionf* rotation, Vector3f* result)
    {
        Quaternionf q = *rotation;
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (length < 9.99999975e-06f)
            q = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        else
            q = q / length;
        *result = QuaternionToEuler(q, kRotationOrderZXY);
    }

    void QuaternionFromEulerRad(Vector3f* euler, Quaternionf* result) { *result = EulerToQuaternion(*euler, kRotationOrderZXY); }

    // A singular matrix inverts to the zero matrix.
    void Matrix4x4Inverse(Matrix4x4f* matrix, Matrix4x4f* result)
    {
        Matrix4x4f copy = *matrix;
        InvertMatrix4x4(copy, copy);
        *result = copy;
    }

    void Matrix4x4TRS(Vector3f* position, Quaternionf* rotation, Vector3f* scale, Matrix4x4f* result)
    {
        Matrix4x4f trs;
        trs.SetTRS(*position, *rotation, *scale);
        *result = trs;
    }

    bool IsPowerOfTwo(int32_t value)
    {
        const uint32_t bits = static_cast<uint32_t>(value);
        return (bits & (bits - 1u)) == 0u;
    }

    int32_t NextPowerOfTwo(int32_t value)
    {
        uint32_t w = static_cast<uint32_t>(value) - 1u;
        w |= w >> 16;
        w |= w >> 8;
        w |= w >> 4;
        w |= w >> 2;
        w |= w >> 1;
        return static_cast<int32_t>(w + 1u);
    }
}

void RegisterMathBindings()
{
    RegisterInternalCall("TarvoEngine.Vector3::INTERNAL_CALL_Slerp", &Vector3Slerp);
    RegisterInternalCall("TarvoEngine.Vector3::INTERNAL_CALL_RotateTowards", &Vector3RotateTowards);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_AngleAxis", &QuaternionAngleAxis);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_FromToRotation", &QuaternionFromToRotation);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_LookRotation", &QuaternionLookRotation);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_SlerpUnclamped", &QuaternionSlerpUnclamped);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_Lerp", &QuaternionLerp);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_Inverse", &QuaternionInverse);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", &QuaternionToEulerRad);
    RegisterInternalCall("TarvoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", &QuaternionFromEulerRad);
    RegisterInternalCall("TarvoEngine.Matrix4x4::INTERNAL_CALL_Inverse", &Matrix4x4Inverse);
    RegisterInternalCall("TarvoEngine.Matrix4x4::INTERNAL_CALL_TRS", &Matrix4x4TRS);
    RegisterInternalCall("TarvoEngine.Mathf::IsPowerOfTwo", &IsPowerOfTwo);
    RegisterInternalCall("TarvoEngine.Mathf::NextPowerOfTwo", &NextPowerOfTwo);
}
