/*
 * Adds a velocity, read from three curves at each particle's age, to the animated velocity
 * streams. Update does this for living particles. IntegrateEmitted also shifts the position of
 * particles that start with an age, using the integral of the same curves. Both work in groups of
 * four and pass results through ModuleSpace, which is built from inWorldSpace. The animated
 * velocity is added to, not assigned, so contributions already in the streams survive.
 */
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"

#include <algorithm>
#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/Modules/ParticleAxisCurves.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Update and IntegrateEmitted pass the same offset, so a particle's random factors agree
    // between its initial shift and its later velocity.
    constexpr uint32_t kVelocityFactorOffset = 0xE0FBD834u;
}

void VelocityModule::Reset()
{
    m_Enabled = false;
    for (MinMaxCurve* curve : { &x, &y, &z })
        curve->Reset(MinMaxCurve::ModeConstant, 0.0f);
    inWorldSpace = false;
}

void VelocityModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end)
{
    const ModuleSpace space(settings, state, inWorldSpace);
    // The last group may be partial: a range of 10 particles gives 4, 4 and 2 lanes, and the inner
    // loop writes no further than end.
    for (size_t g = first; g < end; g += 4)
    {
        const size_t lanes = std::min<size_t>(4, end - g);
        const ParticleAxisGroup group(p, g, lanes, kVelocityFactorOffset, DrawsFactors(x));
        float v[3][4];
        EvaluateAxisCurves(x, y, z, group.t, group.r, v);
        for (size_t l = 0; l < lanes; ++l)
        {
            const Vector3f add = space(Vector3f(v[0][l], v[1][l], v[2][l]));
            p.animatedVelocityX[g + l] += add.x, p.animatedVelocityY[g + l] += add.y, p.animatedVelocityZ[g + l] += add.z;
        }
    }
}

void VelocityModule::IntegrateEmitted(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end)
{
    const ModuleSpace space(settings, state, inWorldSpace);
    const AxisIntegral integrals[3] = { AxisIntegral(x, false), AxisIntegral(y, false), AxisIntegral(z, false) };
    for (size_t g = first; g < end; g += 4)
    {
        const size_t lanes = std::min<size_t>(4, end - g);
        const ParticleAxisGroup group(p, g, lanes, kVelocityFactorOffset, DrawsFactors(x));
        float d[3][4], v[3][4];
        for (int axis = 0; axis < 3; ++axis)
            integrals[axis].Evaluate(group.t, group.r[axis], d[axis]);
        EvaluateAxisCurves(x, y, z, group.t, group.r, v);
        for (size_t l = 0; l < lanes; ++l)
        {
            const size_t i = g + l;
            // The integral runs over normalised age, so it is scaled by the lifetime to give a
            // distance. An inverse of 0.5 means 2 seconds, which turns an integral of 0.3 into 0.6
            // units.
            const float lifetime = 1.0f / p.inverseStartLifetime[i];
            const Vector3f moved = space(Vector3f(d[0][l], d[1][l], d[2][l]) * lifetime);
            const Vector3f carried = space(Vector3f(v[0][l], v[1][l], v[2][l]));
            p.positionX[i] += moved.x, p.positionY[i] += moved.y, p.positionZ[i] += moved.z;
            p.animatedVelocityX[i] += carried.x, p.animatedVelocityY[i] += carried.y, p.animatedVelocityZ[i] += carried.z;
        }
    }
}

void VelocityModule::CalculateProceduralBounds(Vector3f& lo, Vector3f& hi, const Matrix4x4f& worldToLocal, float longestLifetime) const
{
    const MinMaxCurve* const curves[3] = { &x, &y, &z };
    AxisDisplacementBox(curves, false, longestLifetime, inWorldSpace, worldToLocal, lo, hi);
}

bool VelocityModule::IsClosedFormCapable() const
{
    return IsClosedFormCurve(x) && IsClosedFormCurve(y) && IsClosedFormCurve(z);
}

template<class TransferFunction>
void VelocityModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    // The axis modes are aligned after the three curves have been read; writing leaves the curves
    // untouched.
    if constexpr (TransferFunction::kIsReading)
        AlignAxisModes(GetTypeString(), x, y, z);
}

INSTANTIATE_TEMPLATE_TRANSFER(VelocityModule)
