#pragma once
// xform: a rigid transform with scale, applied to a point p as
// t + rotate(q, s ⊙ p). The w lane of t carries no meaning.
#include "Runtime/Animation/Motus/Math/Float4.h"

namespace motus
{
struct xform
{
    float4 t = { 0.0f, 0.0f, 0.0f, 0.0f };
    float4 q = { 0.0f, 0.0f, 0.0f, 1.0f };
    float4 s = { 1.0f, 1.0f, 1.0f, 1.0f };
};

// a ∘ b: b applied first, then a.
inline xform XformMul(const xform& a, const xform& b)
{
    xform result;
    result.t = a.t + QuatRotate(a.q, a.s * b.t);
    result.q = QuatMul(a.q, b.q);
    result.s = a.s * b.s;
    return result;
}

// s with every lane whose magnitude is below 1e-9 replaced by 1: what a
// division by a scale divides by, so a collapsed axis divides by nothing.
inline float4 XformDivisorScale(float4 s)
{
    const float4 magnitude = Select(s, -s, s < 0.0f);
    return Select(s, float4{ 1.0f, 1.0f, 1.0f, 1.0f }, magnitude < 1e-9f);
}

// The inverse; scale components with |s| below 1e-9 count as 1, so a
// collapsed axis divides by nothing. Exact for uniform scale.
xform XformInverse(const xform& x);
// x seen from parent: the position difference turned back by the parent's
// rotation and divided by its scale, the rotation and scale likewise (a
// scale component below 1e-9 divides as 1); a global to a local.
xform XformRelativeTo(const xform& parent, const xform& x);
}
