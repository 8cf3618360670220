#pragma once
// A quaternion curve in packed form, the element of an animation clip's
// compressed rotation curves: key times in hundredths of a second as
// differences from the previous key, key values as packed quaternions, the
// slopes in 6 bits, the two wrap modes and the bound path. The clip that
// holds these belongs to the animation module.
#include <cstdint>
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Graphics/Mesh/Compression/PackedBitVector.h"

struct CompressedAnimationCurve
{
    CompressedAnimationCurve();

    void CompressQuatCurve(const AnimationCurveQuat& curve, const core::string& path);
    // Fills curve and path; false (both unchanged, an error logged) when the
    // packed vectors are corrupt or do not hold what the key count needs.
    bool DecompressQuatCurve(AnimationCurveQuat& curve, core::string& path) const;

    core::string m_Path;
    PackedBitVectorInt m_Times;
    PackedBitVectorQuat m_Values;
    PackedBitVectorFloat m_Slopes;
    int32_t m_PreInfinity;
    int32_t m_PostInfinity;
};
