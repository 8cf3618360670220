#pragma once
// The engine's vector and quaternion types to and from the runtime's lanes:
// a vector takes lanes x, y, z (the fourth 0 going in), a quaternion all
// four in (x, y, z, w) order.
#include "Runtime/Animation/Motus/Math/Float4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"

namespace motus
{
inline float4 ToFloat4(const Vector3f& v)
{
    return float4{ v.x, v.y, v.z, 0.0f };
}

inline float4 ToFloat4(const Quaternionf& q)
{
    return float4{ q.x, q.y, q.z, q.w };
}

inline Vector3f ToVector3(const float4& v)
{
    return Vector3f(v[0], v[1], v[2]);
}

inline Quaternionf ToQuaternion(const float4& q)
{
    return Quaternionf(q[0], q[1], q[2], q[3]);
}
}
