/*
 * Keeps the settings of the emitter shape within their limits, advances its radius and arc phases
 * and estimates the box its particles can reach. Stored values come in through Transfer, which
 * also converts older layouts, and CheckConsistency brings them into range. Seed restarts the
 * random sequence and the phases together, and Update then moves the phases on with each step,
 * keeping the previous values beside the new ones. EstimateBounds reads the settings alone and
 * changes neither the phases nor the random state.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ShapeMath.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    constexpr float kShapeDegreesToRadians = 3.14159265f / 180.0f;

    // A bad stored number takes the low end rather than spreading NaN.
    float ClampShapeField(float v, float low, float high)
    {
        // std::clamp hands a NaN back unchanged, so the check for a finite number comes first.
        // Infinity takes the low end too: an infinite arc becomes 0, not 360.
        return std::isfinite(v) ? std::clamp(v, low, high) : low;
    }

    float FirstLaneAt(MinMaxCurve& curve, float t)
    {
        // The curve evaluates four times at once. All four lanes get the same input, so the first
        // result stands for the rest.
        const float ts[4] = { t, t, t, t };
        const float ones[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
        float out[4];
        curve.Evaluate4(ts, ones, out);
        return out[0];
    }
}

void MultiModeParameter::Reset(float v)
{
    value = v;
    mode = 0;
    spread = 0.0f;
    // A constant speed of 1 makes the phase advance by exactly the step time.
    speed.Reset(MinMaxCurve::ModeConstant, 1.0f);
}

template<class TransferFunction>
void MultiModeParameter::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(mode, "mode");
    transfer.Transfer(spread, "spread");
    transfer.Transfer(speed, "speed");
}

ShapeModule::ShapeModule()
{
    Reset();
}

// Restores the settings and the phases. The mesh and renderer references, the triangle table and
// the random state are left as they are.
void ShapeModule::Reset()
{
    m_Enabled = true;
    type = kShapeCone;
    radius.Reset(1.0f);
    angle = 25.0f;
    length = 5.0f;
    boxX = boxY = boxZ = 1.0f;
    arc.Reset(360.0f);
    placementMode = 0;
    m_MeshMaterialIndex = 0;
    m_MeshNormalOffset = 0.0f;
    m_MeshScale = 1.0f;
    randomDirectionAmount = sphericalDirectionAmount = 0.0f;
    alignToDirection = false;
    m_UseMeshMaterialIndex = false;
    m_UseMeshColors = true;
    radiusPhase = previousRadiusPhase = arcPhase = previousArcPhase = 0.0f;
}

// Covers the numbers that the placement and the bounds rely on. The material index is not limited
// here, as its range depends on the mesh; UpdateMeshSource does that.
void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, 0, int32_t(kShapeTypeCount) - 1);
    placementMode = std::clamp(placementMode, 0, 2);
    angle = ClampShapeField(angle, 0.0f, 90.0f);
    // A radius keeps a floor of 0.01 and has no upper limit. A value that is not finite goes back
    // to the default of 1 rather than to the floor.
    radius.value = std::isfinite(radius.value) ? std::max(radius.value, 0.01f) : 1.0f;
    radius.spread = ClampShapeField(radius.spread, 0.0f, 1.0f);
    // Negative, infinite and NaN sizes all become 0, which flattens the shape along that axis.
    for (float* size : { &length, &boxX, &boxY, &boxZ })
        *size = std::isfinite(*size) && *size > 0.0f ? *size : 0.0f;
    arc.value = ClampShapeField(arc.value, 0.0f, 360.0f);
    arc.spread = ClampShapeField(arc.spread, 0.0f, 1.0f);
    randomDirectionAmount = ClampShapeField(randomDirectionAmount, 0.0f, 1.0f);
    sphericalDirectionAmount = ClampShapeField(sphericalDirectionAmount, 0.0f, 1.0f);
}

void ShapeModule::Seed(uint32_t randomSeed)
{
    random.SetSeed(randomSeed);
    // The phases restart with the random sequence, so the same seed and the same steps give the
    // same run.
    radiusPhase = previousRadiusPhase = arcPhase = previousArcPhase = 0.0f;
}

void ShapeModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, float step)
{
    // The curves run over one cycle as 0 to 1: 2 seconds into a cycle of 5 gives 0.4.
    const float t = state.cycleTime / settings.lengthInSec;
    // Saved before the advance, so previous and current enclose the stretch covered in this step.
    // With a speed of 2 and a step of 0.02 the phase moves by 0.04. It is not wrapped here and
    // keeps growing over the cycles.
    previousRadiusPhase = radiusPhase;
    radiusPhase += step * FirstLaneAt(radius.speed, t);
    previousArcPhase = arcPhase;
    arcPhase += step * FirstLaneAt(arc.speed, t);
}

// Works in three stages: the box of the shape itself, then the range of the start direction on
// each axis, then both combined with the distances travelled. The incoming lo and hi serve as the
// shape's box for a type the switch does not know, and are overwritten with the result.
void ShapeModule::EstimateBounds(Vector3f& lo, Vector3f& hi, const Vector3f& scale, float nearDistance, float farDistance) const
{
    const float r = radius.value;
    const float a = angle * kShapeDegreesToRadians;
    const Vector3f half(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
    Vector3f shapeLo = lo, shapeHi = hi;
    switch (type)
    {
        case kShapeSphere:
        case kShapeSphereShell:
            shapeLo = Vector3f(-r, -r, -r), shapeHi = Vector3f(r, r, r);
            break;
        case kShapeHemisphere:
        case kShapeHemisphereShell:
            shapeLo = Vector3f(-r, -r, 0.0f), shapeHi = Vector3f(r, r, r);
            break;
        case kShapeCone:
        case kShapeConeShell:
            // These cones emit from their base, a flat disc at z 0, so the length plays no part.
            shapeLo = Vector3f(-r, -r, -0.0f), shapeHi = Vector3f(r, r, 0.0f);
            break;
        case kShapeConeVolume:
        case kShapeConeVolumeShell:
        {
            // The length is measured along the slanted side. With radius 1, length 4 and an angle
            // of 30 degrees the top radius is 1 + 4 * 0.5 = 3 and the height 4 * 0.866, about
            // 3.46.
            const float top = r + length * std::sin(a);
            shapeLo = Vector3f(-top, -top, -0.0f), shapeHi = Vector3f(top, top, length * std::cos(a));
            break;
        }
        case kShapeCircle:
        case kShapeCircleEdge:
            shapeLo = Vector3f(-r, -r, -0.1f), shapeHi = Vector3f(r, r, 0.1f);
            break;
        case kShapeSingleSidedEdge:
            shapeLo = Vector3f(-r, -0.1f, -0.1f), shapeHi = Vector3f(r, 0.1f, 0.1f);
            break;
        case kShapeBox:
        case kShapeBoxShell:
        case kShapeBoxEdge:
            shapeLo = -half, shapeHi = half;
            break;
        case kShapeMesh:
        case kShapeMeshRenderer:
        case kShapeSkinnedMeshRenderer:
            // No mesh source is resolved: its bounds are the empty box.
            shapeLo = shapeHi = Vector3f();
            break;
        default:
            break;
    }
    // The scale applies to the shape's extent alone; the directions and distances below are used
    // unscaled.
    shapeLo = MultiplyPerAxis(shapeLo, scale);
    shapeHi = MultiplyPerAxis(shapeHi, scale);

    const float s = std::sin(a);
    const bool cone = type == kShapeCone || type == kShapeConeShell || type == kShapeConeVolume || type == kShapeConeVolumeShell;
    // Lowest and highest direction component on each axis. The full range of -1 to 1 stays for
    // spheres, circles and meshes and is narrowed for shapes with a preferred direction: a cone of
    // 30 degrees gets -0.5 to 0.5 across and 0 to 1 along z.
    Vector3f dLo(-1.0f, -1.0f, -1.0f), dHi(1.0f, 1.0f, 1.0f);
    if (randomDirectionAmount > 0.0f && type != kShapeCone && type != kShapeConeShell)
    {
        // A random direction can point either way on an axis, so just the size of the distances
        // matters, not their sign.
        nearDistance = std::fabs(nearDistance);
        farDistance = std::fabs(farDistance);
    }
    else if (cone)
        dLo = Vector3f(-s, -s, 0.0f), dHi = Vector3f(s, s, 1.0f);
    else if (type == kShapeHemisphere || type == kShapeHemisphereShell)
        dLo.z = 0.0f;
    else if (type == kShapeBox || type == kShapeBoxShell || type == kShapeBoxEdge)
        dLo = Vector3f(), dHi = Vector3f(0.0f, 0.0f, 1.0f);
    else if (type == kShapeSingleSidedEdge)
        dLo = Vector3f(), dHi = Vector3f(0.0f, 1.0f, 0.0f);
    else if (type >= kShapeTypeCount)
    {
        const float inf = std::numeric_limits<float>::infinity();
        dLo = Vector3f(inf, inf, inf), dHi = Vector3f(-inf, -inf, -inf);
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        // The far distance moves the faces outwards; the min and max against the face itself keep
        // the box from shrinking below the shape.
        float mn = std::min(shapeLo[axis], shapeLo[axis] + dLo[axis] * farDistance);
        float mx = std::max(shapeHi[axis], shapeHi[axis] + dHi[axis] * farDistance);
        // The near distance is taken from the origin and may be negative, which swaps the two
        // ends, so both products go into both limits. For a box of depth 1 with near -2 and far 5,
        // z runs from -2 to 0.5 + 5 = 5.5.
        mn = std::min({ mn, dLo[axis] * nearDistance, dHi[axis] * nearDistance });
        mx = std::max({ mx, dLo[axis] * nearDistance, dHi[axis] * nearDistance });
        lo[axis] = mn;
        hi[axis] = mx;
    }
}

template<class TransferFunction>
void ShapeModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    TransferEnabled(transfer);
    transfer.Transfer(type, "type");
    transfer.Transfer(angle, "angle");
    transfer.Transfer(length, "length");
    transfer.Transfer(boxX, "boxX");
    transfer.Transfer(boxY, "boxY");
    transfer.Transfer(boxZ, "boxZ");
    // Up to version 3 the radius and the arc were plain numbers.
    if (transfer.IsVersionSmallerOrEqual(3))
    {
        // The same names hold a plain number in old data and a group of values in new data, so the
        // version has to be checked before they are read. Reset then fills in the mode, spread and
        // speed that old data lacks.
        float plainRadius = 1.0f, plainArc = 360.0f;
        transfer.Transfer(plainRadius, "radius");
        transfer.Transfer(plainArc, "arc");
        radius.Reset(plainRadius);
        arc.Reset(plainArc);
    }
    else
    {
        transfer.Transfer(radius, "radius");
        transfer.Transfer(arc, "arc");
    }
    transfer.Transfer(placementMode, "placementMode");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_MeshRenderer, "m_MeshRenderer");
    transfer.Transfer(m_SkinnedMeshRenderer, "m_SkinnedMeshRenderer");
    transfer.Transfer(m_MeshMaterialIndex, "m_MeshMaterialIndex");
    transfer.Transfer(m_MeshNormalOffset, "m_MeshNormalOffset");
    transfer.Transfer(m_MeshScale, "m_MeshScale");
    transfer.Transfer(m_UseMeshMaterialIndex, "m_UseMeshMaterialIndex");
    transfer.Transfer(m_UseMeshColors, "m_UseMeshColors");
    transfer.Transfer(alignToDirection, "alignToDirection");
    // Three bools precede this, so the stream is brought back to its alignment before the floats
    // that follow.
    transfer.Align();
    transfer.Transfer(randomDirectionAmount, "randomDirectionAmount");
    transfer.Transfer(sphericalDirectionAmount, "sphericalDirectionAmount");
    // Up to version 2 the direction was either random or not.
    if (transfer.IsVersionSmallerOrEqual(2))
    {
        // Replaces the amount transferred above: a stored true becomes 1 and false becomes 0.
        // Version 2 data takes the older radius and arc path as well, since both checks hold for
        // it.
        bool randomDirection = false;
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
        randomDirectionAmount = randomDirection ? 1.0f : 0.0f;
    }
}

// The Transfer templates are defined in this source file, so the instantiations other sources link
// against have to be made here.
INSTANTIATE_TEMPLATE_TRANSFER(MultiModeParameter)
INSTANTIATE_TEMPLATE_TRANSFER(ShapeModule)
