/*
 * Turns three force curves into velocity, four particles at a time. Update adds one step's worth,
 * IntegrateEmitted the velocity and distance of a whole past age in closed form; both build the
 * particles' factors with the same offset and pass the result through ModuleSpace before storing
 * it. Transfer lines up the curves' modes on reading, which both rely on: they ask x alone whether
 * factors are drawn.
 */
#include "Runtime/ParticleSystem/Modules/ForceModule.h"

#include <algorithm>
#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/Modules/ParticleAxisCurves.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    constexpr uint32_t kForceFactorOffset = 0x12460F3Bu;
}

void ForceModule::Reset()
{
    for (MinMaxCurve* curve : { &x, &y, &z })
        curve->Reset(MinMaxCurve::ModeConstant, 0.0f);
    inWorldSpace = randomizePerFrame = false;
}

void ForceModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end, float step)
{
    const ModuleSpace space(settings, state, inWorldSpace);
    for (size_t g = first; g < end; g += 4)
    {
        // The last group may be short: with 10 particles from 0 on the groups hold 4, 4 and 2.
        const size_t lanes = std::min<size_t>(4, end - g);
        ParticleAxisGroup group(p, g, lanes, kForceFactorOffset, DrawsFactors(x));
        // Every mode steps the generator, so a particle's per-frame values
        // depend on its place in the update order only.
        if (randomizePerFrame)
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                uint32_t w[4];
                frameRandom.Get(w);
                // The low 23 bits times 2^-23 give a factor from 0 up to but not including 1;
                // 0x400000 becomes 0.5. All four lanes are filled, also in a short group, so the
                // generator moves on by whole groups.
                for (int l = 0; l < 4; ++l)
                    group.r[axis][l] = float(w[l] & 0x7FFFFFu) * 1.1920930e-07f;
            }
        }
        float f[3][4];
        EvaluateAxisCurves(x, y, z, group.t, group.r, f);
        for (size_t l = 0; l < lanes; ++l)
        {
            const Vector3f dv = space(Vector3f(f[0][l], f[1][l], f[2][l])) * step;
            p.velocityX[g + l] += dv.x, p.velocityY[g + l] += dv.y, p.velocityZ[g + l] += dv.z;
        }
    }
}

void ForceModule::IntegrateEmitted(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end)
{
    const ModuleSpace space(settings, state, inWorldSpace);
    const AxisIntegral once[3] = { AxisIntegral(x, false), AxisIntegral(y, false), AxisIntegral(z, false) };
    const AxisIntegral twice[3] = { AxisIntegral(x, true), AxisIntegral(y, true), AxisIntegral(z, true) };
    for (size_t g = first; g < end; g += 4)
    {
        const size_t lanes = std::min<size_t>(4, end - g);
        const ParticleAxisGroup group(p, g, lanes, kForceFactorOffset, DrawsFactors(x));
        float gained[3][4], moved[3][4];
        for (int axis = 0; axis < 3; ++axis)
        {
            once[axis].Evaluate(group.t, group.r[axis], gained[axis]);
            twice[axis].Evaluate(group.t, group.r[axis], moved[axis]);
        }
        for (size_t l = 0; l < lanes; ++l)
        {
            const size_t i = g + l;
            // The curves run over the normalized age, so one integration needs the lifetime as a
            // factor and two need its square. Constant force 2, lifetime 4, age 1: 2 × 0.25 = 0.5,
            // times 4 is a velocity of 2; 2 × 0.25² / 2 = 0.0625, times 16 is a distance of 1.
            const float lifetime = 1.0f / p.inverseStartLifetime[i];
            const Vector3f dv = space(Vector3f(gained[0][l], gained[1][l], gained[2][l]) * lifetime);
            const Vector3f dp = space(Vector3f(moved[0][l], moved[1][l], moved[2][l]) * (lifetime * lifetime));
            p.velocityX[i] += dv.x, p.velocityY[i] += dv.y, p.velocityZ[i] += dv.z;
            p.positionX[i] += dp.x, p.positionY[i] += dp.y, p.positionZ[i] += dp.z;
        }
    }
}

void ForceModule::CalculateProceduralBounds(Vector3f& lo, Vector3f& hi, const Matrix4x4f& worldToLocal, float longestLifetime) const
{
    const MinMaxCurve* const curves[3] = { &x, &y, &z };
    AxisDisplacementBox(curves, true, longestLifetime, inWorldSpace, worldToLocal, lo, hi);
}

bool ForceModule::IsClosedFormCapable() const
{
    // Factors drawn anew each frame can't be integrated over a past age, so that flag rules out
    // the closed form whatever the curves are.
    return !randomizePerFrame && IsClosedFormCurve(x) && IsClosedFormCurve(y) && IsClosedFormCurve(z);
}

template<class TransferFunction>
void ForceModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Transfer(randomizePerFrame, "randomizePerFrame");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        AlignAxisModes(GetTypeString(), x, y, z);
}

INSTANTIATE_TEMPLATE_TRANSFER(ForceModule)
