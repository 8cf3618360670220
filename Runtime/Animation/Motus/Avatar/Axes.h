#pragma once
// A skeleton node's limb axes: the frame its muscles turn it in (preQ
// before, postQ after), each axis's sign and limits in radians, the bone's
// length, and how the three muscle tangents combine (type 0-2; type 3 takes
// raw Euler angles). Axis x is the twist about the bone, y and z the two
// swings.
#include <cstdint>
#include "Runtime/Animation/Motus/Math/Float4.h"

namespace motus
{
struct Axes
{
    float4 m_PreQ = { 0.0f, 0.0f, 0.0f, 1.0f };
    float4 m_PostQ = { 0.0f, 0.0f, 0.0f, 1.0f };
    float4 m_Sgn = { 1.0f, 1.0f, 1.0f, 1.0f };
    float4 m_LimitMin = { -1.0f, -1.0f, -1.0f, 0.0f };
    float4 m_LimitMax = { 1.0f, 1.0f, 1.0f, 0.0f };
    float m_Length = 1.0f;
    int32_t m_Type = 0;
};
}
