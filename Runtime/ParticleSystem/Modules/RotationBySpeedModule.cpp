/*
 * Turns particle speeds into curve times and leaves the rest to the code shared with
 * RotationModule. Update only supplies a callback that gives the times of four particles;
 * AddAngularVelocity samples the curves, applies the sign and adds the result to the rotation
 * speeds.
 */
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"

#include <cmath>
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SpeedRemap.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

namespace
{
    // Differs from RotationModule's offset, so one seed draws its curve random separately in each
    // module.
    constexpr uint32_t kRotationBySpeedRandomOffset = 0xDEC4AEA1u;
}

void RotationBySpeedModule::Reset()
{
    m_Enabled = false;
    ResetRotationCurves(x, y, curve);
    separateAxes = false;
    range = Vector2f(0.0f, 1.0f);
}

void RotationBySpeedModule::CheckConsistency()
{
    // Only the top moves: (5, 5) becomes (5, 5.001).
    range.y = std::max(range.y, range.x + 0.001f);
}

void RotationBySpeedModule::Update(ParticleStorage& p, float signThreshold, size_t first, size_t end)
{
    if (!p.hasRotationSpeed)
        return;
    MinMaxCurve* const curves[3] = { &x, &y, &curve };
    const SpeedRemap remap = SpeedRemapOf(range);
    const ParticleTimes speeds = [&p, &remap](size_t g, size_t lanes, float t[4]) {
        for (size_t l = 0; l < 4; ++l)
        {
            // Lanes past the end repeat the group's first particle, so nothing is read beyond the
            // range.
            const size_t i = g + (l < lanes ? l : 0);
            // The animated velocity counts towards the speed too.
            const Vector3f v(p.velocityX[i] + p.animatedVelocityX[i], p.velocityY[i] + p.animatedVelocityY[i], p.velocityZ[i] + p.animatedVelocityZ[i]);
            t[l] = CurveTimeOfSpeed(Magnitude(v), remap);
        }
    };
    AddAngularVelocity(p, curves, separateAxes, first, end, signThreshold, kRotationBySpeedRandomOffset, speeds);
}

template<class TransferFunction>
void RotationBySpeedModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
    transfer.Transfer(range, "range");
}

INSTANTIATE_TEMPLATE_TRANSFER(RotationBySpeedModule)
