/*
 * Inverts a transform and re-expresses one relative to another, dividing by the scale from
 * XformDivisorScale in both.
 */
#include "Runtime/Animation/Motus/Math/Xform.h"

namespace motus
{
xform XformInverse(const xform& x)
{
    const float4 scale = XformDivisorScale(x.s);
    xform result;
    result.q = QuatConjugate(x.q);
    result.s = 1.0f / scale;
    // Uses the inverted rotation and scale, so both must be set first.
    result.t = result.s * QuatRotate(result.q, -x.t);
    return result;
}

xform XformRelativeTo(const xform& parent, const xform& x)
{
    const float4 scale = XformDivisorScale(parent.s);
    const float4 inverse = QuatConjugate(parent.q);
    xform local;
    local.t = QuatRotate(inverse, x.t - parent.t) / scale;
    local.q = QuatMul(inverse, x.q);
    local.s = x.s / scale;
    return local;
}
}
