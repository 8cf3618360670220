/*
 * Converts between the clip's quaternion curves and their packed records by walking both vectors
 * index by index, so record i always belongs to curve i. The packing of one curve is done by
 * CompressedAnimationCurve.
 */
#include "Runtime/Animation/Clips/ClipRotationCompression.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Times below this count as negative: they cannot be stored.
const float kNegativeKeyTime = -0.00001f;
}

void CompressRotationCurves(const RotationCurves& curves, CompressedRotationCurves& compressed, const char* clipName, int32_t clipInstanceID)
{
    // Clearing before the resize gives every record a fresh default state, so nothing survives
    // from an earlier use.
    compressed.clear();
    compressed.resize(curves.size());
    bool warned = false;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        const AnimationCurveQuat& curve = curves[i].curve;
        // The key count is tested first because GetKey(0) needs a key to read.
        if (!warned && curve.GetKeyCount() != 0 && curve.GetKey(0).time < kNegativeKeyTime)
        {
            WarningString(FormatStringTemp("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as negative time keys are not supported in compressed animation clips!", clipName).c_str(), clipInstanceID);
            warned = true;
        }
        compressed[i].CompressQuatCurve(curve, curves[i].path);
    }
}

void DecompressRotationCurves(const CompressedRotationCurves& compressed, RotationCurves& curves)
{
    curves.clear();
    curves.resize(compressed.size());
    curves.shrink_to_fit();
    for (size_t i = 0; i < compressed.size(); ++i)
        compressed[i].DecompressQuatCurve(curves[i].curve, curves[i].path);
}
