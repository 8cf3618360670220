/*
 * Update takes the particles in groups of four: it evaluates the limit curves for a group, adds
 * each particle's own and animated velocity, shrinks what exceeds the limit and stores the result
 * minus the animated part. CheckConsistency bounds what Update relies on, since a dampen above 1
 * would give std::pow a negative base.
 */
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ModuleSpace.h"
#include "Runtime/ParticleSystem/Modules/ParticleAxisCurves.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    constexpr uint32_t kClampFactorOffset = 0x13371337u;

    // A magnitude past the limit moves towards it by the damping share.
    float ReduceExcess(float a, float limit, float damping)
    {
        // With a = 8, limit = 5 and damping = 0.5 this gives 6.5; damping 1 lands on the limit.
        return a > limit ? a + (limit - a) * damping : a;
    }

    float SignOf(float c)
    {
        return c > 0.0f ? 1.0f : (c < 0.0f ? -1.0f : 0.0f);
    }
}

void ClampVelocityModule::Reset()
{
    m_Enabled = false;
    inWorldSpace = separateAxis = false;
    dampen = 1.0f;
}

void ClampVelocityModule::CheckConsistency()
{
    // std::clamp would let NaN through, so the finite test comes first.
    dampen = std::isfinite(dampen) ? std::clamp(dampen, 0.0f, 1.0f) : 1.0f;
    for (MinMaxCurve* curve : { &x, &y, &z, &magnitude })
    {
        curve->scalar = std::max(curve->scalar, 0.0f);
        curve->twoSegmentFormsValid = curve->BuildTwoSegmentForms() ? 1 : 0;
    }
}

void ClampVelocityModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end, float step)
{
    // Compounding keeps the loss independent of the step length: dampen 0.5 with a 1/60 s step
    // gives about 0.293, and two such steps leave half of the excess.
    const float damping = 1.0f - std::pow(1.0f - dampen, 30.0f * step);
    const ModuleSpace toModule(settings, state, inWorldSpace, true);
    const ModuleSpace back(settings, state, inWorldSpace);
    const bool draws = separateAxis ? DrawsFactors(x) : DrawsFactors(magnitude);
    for (size_t g = first; g < end; g += 4)
    {
        const size_t lanes = std::min<size_t>(4, end - g);
        const ParticleAxisGroup group(p, g, lanes, kClampFactorOffset, draws);
        float limits[3][4];
        if (separateAxis)
            EvaluateAxisCurves(x, y, z, group.t, group.r, limits);
        else
            magnitude.Evaluate4(group.t, group.r[0], limits[0]);
        for (size_t l = 0; l < lanes; ++l)
        {
            const size_t i = g + l;
            const Vector3f animated(p.animatedVelocityX[i], p.animatedVelocityY[i], p.animatedVelocityZ[i]);
            Vector3f v = Vector3f(p.velocityX[i], p.velocityY[i], p.velocityZ[i]) + animated;
            if (separateAxis)
            {
                v = toModule(v);
                // The limit bounds the magnitude and the sign is put back, so -8 against a limit
                // of 5 at damping 0.5 becomes -6.5.
                for (int axis = 0; axis < 3; ++axis)
                    v[axis] = SignOf(v[axis]) * ReduceExcess(std::fabs(v[axis]), limits[axis][l], damping);
                v = back(v);
            }
            else
            {
                const float q = SqrMagnitude(v);
                const float speed = std::sqrt(q);
                // The threshold avoids dividing by a speed near zero; such a sum becomes zero,
                // which leaves the own velocity at minus the animated one.
                v = q > 1e-5f ? v * (ReduceExcess(speed, limits[0][l], damping) / speed) : Vector3f();
            }
            const Vector3f own = v - animated;
            p.velocityX[i] = own.x, p.velocityY[i] = own.y, p.velocityZ[i] = own.z;
        }
    }
}

template<class TransferFunction>
void ClampVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    transfer.Transfer(z, "z");
    transfer.Transfer(magnitude, "magnitude");
    transfer.Transfer(separateAxis, "separateAxis");
    transfer.Transfer(inWorldSpace, "inWorldSpace");
    transfer.Align();
    transfer.Transfer(dampen, "dampen");
}

INSTANTIATE_TEMPLATE_TRANSFER(ClampVelocityModule)
