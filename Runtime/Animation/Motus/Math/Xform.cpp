#include "Runtime/Animation/Motus/Math/Xform.h"

namespace motus
{
xform XformInverse(const xform& x)
{
    const float4 magnitude = Select(x.s, -x.s, x.s < 0.0f);
    const float4 scale = Select(x.s, float4{ 1.0f, 1.0f, 1.0f, 1.0f }, magnitude < 1e-9f);
    xform result;
    result.q = QuatConjugate(x.q);
    result.s = 1.0f / scale;
    result.t = result.s * QuatRotate(result.q, -x.t);
    return result;
}
}
