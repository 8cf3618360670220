/*
 * Adds a share of the emitter's velocity to particles simulated in world space. In mode 0
 * ApplyAtBirth either adds the share to the particle's own velocity once or stores the emitter
 * velocity in per-particle streams, which Update then reads. In other modes Update uses the
 * emitter's current velocity. KeepsBirthVelocity picks the path for both methods, so a particle is
 * not given its share twice.
 */
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleAxisCurves.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    constexpr uint32_t kInheritRandomOffset = 0x0033E627u;
    constexpr float kInheritLimit = 100000.0f;
}

void InheritVelocityModule::Reset()
{
    m_Enabled = false;
    m_Mode = 0;
    m_Curve.Reset(MinMaxCurve::ModeConstant, 0.0f);
}

void InheritVelocityModule::CheckConsistency()
{
    // std::clamp would pass NaN through, so NaN and both infinities become 0 first.
    m_Curve.scalar = std::isfinite(m_Curve.scalar) ? std::clamp(m_Curve.scalar, -kInheritLimit, kInheritLimit) : 0.0f;
    m_Curve.twoSegmentFormsValid = m_Curve.BuildTwoSegmentForms() ? 1 : 0;
}

bool InheritVelocityModule::KeepsBirthVelocity() const
{
    return m_Mode == 0 && m_Curve.UsesMaxCurve();
}

void InheritVelocityModule::ApplyAtBirth(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end,
    float birthTime)
{
    if (settings.moveWithTransform != kParticleSimulationWorld || m_Mode != 0)
        return;
    const Vector3f v = state.emitterVelocity;
    for (size_t i = first; i < end; ++i)
    {
        if (KeepsBirthVelocity())
        {
            if (p.hasEmitterVelocity)
                p.emitterVelocityX[i] = v.x, p.emitterVelocityY[i] = v.y, p.emitterVelocityZ[i] = v.z;
            continue;
        }
        // Evaluated at the system's time, not the particle's age, because this share is taken only
        // once.
        const float f = m_Curve.Evaluate(birthTime, ParticleRandom(p.randomSeed[i], kInheritRandomOffset));
        p.velocityX[i] += v.x * f, p.velocityY[i] += v.y * f, p.velocityZ[i] += v.z * f;
    }
}

void InheritVelocityModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end)
{
    // The last test keeps the loop from reading the emitter velocity streams when the storage has
    // none.
    if (settings.moveWithTransform != kParticleSimulationWorld || (m_Mode == 0 && !KeepsBirthVelocity()) || (m_Mode == 0 && !p.hasEmitterVelocity))
        return;
    for (size_t g = first; g < end; g += 4)
    {
        const size_t lanes = std::min<size_t>(4, end - g);
        float t[4], r[4], f[4];
        ParticleAgesAndRandoms(p, g, lanes, kInheritRandomOffset, t, r);
        m_Curve.Evaluate4(t, r, f);
        for (size_t l = 0; l < lanes; ++l)
        {
            const size_t i = g + l;
            const Vector3f s = m_Mode == 0 ? Vector3f(p.emitterVelocityX[i], p.emitterVelocityY[i], p.emitterVelocityZ[i]) : state.emitterVelocity;
            // The sum goes into the animated velocity, which InitialModule::Update zeroes, so the
            // share does not pile up in the particle's own velocity.
            p.animatedVelocityX[i] += s.x * f[l], p.animatedVelocityY[i] += s.y * f[l], p.animatedVelocityZ[i] += s.z * f[l];
        }
    }
}

template<class TransferFunction>
void InheritVelocityModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(m_Mode, "m_Mode");
    transfer.Transfer(m_Curve, "m_Curve");
}

INSTANTIATE_TEMPLATE_TRANSFER(InheritVelocityModule)
