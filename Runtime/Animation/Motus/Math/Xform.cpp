#include "Runtime/Animation/Motus/Math/Xform.h"

namespace motus
{
xform XformInverse(const xform& x)
{
    const float4 scale = XformDivisorScale(x.s);
    xform result;
    result.q = QuatConjugate(x.q);
    result.s = 1.0f / scale;
    result.t = result.s * QuatRotate(result.q, -x.t);
    return result;
}
}
