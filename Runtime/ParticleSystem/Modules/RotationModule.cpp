/*
 * Adds curve-driven angular velocity to particles, and holds the sampling code that the by-speed
 * module shares. Update passes a callback that turns ages into curve times, and AddAngularVelocity
 * works through the particles in groups of four. IntegrateEmitted instead adds the curves'
 * integral straight to the rotation, for particles that already have an age. Both paths use the
 * same random offset and sign, so a particle's earlier turn agrees with its later speed.
 */
#include "Runtime/ParticleSystem/Modules/RotationModule.h"

#include <algorithm>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleAxisCurves.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // The sign has its own offset, apart from the curve randoms, and both rotation modules use it,
    // so they turn a particle the same way.
    constexpr uint32_t kRotationSignOffset = 0xFF2BB1A4u;
    constexpr uint32_t kRotationRandomOffset = 0x6AED452Eu;
    constexpr float kDefaultAngularVelocity = 0.7853982f;
}

float ParticleRotationSign(uint32_t seed, float signThreshold)
{
    // Strictly greater: a random value equal to the threshold turns the negative way.
    return ParticleRandom(seed, kRotationSignOffset) > signThreshold ? 1.0f : -1.0f;
}

void ResetRotationCurves(MinMaxCurve& x, MinMaxCurve& y, MinMaxCurve& z)
{
    x.Reset(MinMaxCurve::ModeConstant, 0.0f);
    y.Reset(MinMaxCurve::ModeConstant, 0.0f);
    z.Reset(MinMaxCurve::ModeConstant, kDefaultAngularVelocity);
}

void AddAngularVelocity(ParticleStorage& p, MinMaxCurve* const curves[3], bool separateAxes, size_t first, size_t end, float signThreshold,
    uint32_t randomOffset, const ParticleTimes& timesOf)
{
    float* const speeds[3] = { p.rotationSpeedX.data(), p.rotationSpeedY.data(), p.rotationSpeedZ.data() };
    // Axis 2 is z; starting there leaves the x and y streams untouched.
    const int firstAxis = separateAxes && p.has3DRotation ? 0 : 2;
    for (size_t g = first; g < end; g += 4)
    {
        const size_t lanes = std::min<size_t>(4, end - g);
        float t[4], r[4], sign[4];
        timesOf(g, lanes, t);
        for (size_t l = 0; l < 4; ++l)
        {
            const size_t i = g + (l < lanes ? l : 0);
            r[l] = ParticleRandom(p.randomSeed[i], randomOffset);
            sign[l] = ParticleRotationSign(p.randomSeed[i], signThreshold);
        }
        // The axes share one time, random value and sign per particle.
        for (int axis = firstAxis; axis < 3; ++axis)
        {
            float v[4];
            curves[axis]->Evaluate4(t, r, v);
            // Adding lets several modules contribute to one speed. Only real lanes are written;
            // the filler ones serve Evaluate4 alone.
            for (size_t l = 0; l < lanes; ++l)
                speeds[axis][g + l] += sign[l] * v[l];
        }
    }
}

void RotationModule::Reset()
{
    m_Enabled = false;
    ResetRotationCurves(x, y, curve);
    separateAxes = false;
}

void RotationModule::Update(ParticleStorage& p, float signThreshold, size_t first, size_t end)
{
    if (!p.hasRotationSpeed)
        return;
    MinMaxCurve* const curves[3] = { &x, &y, &curve };
    const ParticleTimes ages = [&p](size_t g, size_t lanes, float t[4]) {
        // Percent to curve time: an age of 50 gives 0.5.
        for (size_t l = 0; l < 4; ++l)
            t[l] = p.agePercent[g + (l < lanes ? l : 0)] * 0.01f;
    };
    AddAngularVelocity(p, curves, separateAxes, first, end, signThreshold, kRotationRandomOffset, ages);
}

void RotationModule::IntegrateEmitted(ParticleStorage& p, float signThreshold, size_t first, size_t end)
{
    float* const rotations[3] = { p.rotationX.data(), p.rotationY.data(), p.rotationZ.data() };
    const MinMaxCurve* const curves[3] = { &x, &y, &curve };
    const int firstAxis = separateAxes && p.has3DRotation ? 0 : 2;
    for (int axis = firstAxis; axis < 3; ++axis)
    {
        const AxisIntegral integral(*curves[axis], false);
        for (size_t g = first; g < end; g += 4)
        {
            const size_t lanes = std::min<size_t>(4, end - g);
            float t[4], r[4], turned[4];
            // The same random offset as in Update, so the integral follows the curve the particle
            // goes on to use.
            ParticleAgesAndRandoms(p, g, lanes, kRotationRandomOffset, t, r);
            integral.Evaluate(t, r, turned);
            for (size_t l = 0; l < lanes; ++l)
            {
                const size_t i = g + l;
                // The integral runs over the life as 0..1; dividing by the inverse lifetime turns
                // it into seconds. At 1 rad/s, half of a 2 s life gives 0.5 / 0.5 = 1 rad.
                rotations[axis][i] += ParticleRotationSign(p.randomSeed[i], signThreshold) * turned[l] / p.inverseStartLifetime[i];
            }
        }
    }
}

bool RotationModule::IsClosedFormCapable() const
{
    // x and y count only when separateAxes lets them drive anything.
    return IsClosedFormCurve(curve) && (!separateAxes || (IsClosedFormCurve(x) && IsClosedFormCurve(y)));
}

template<class TransferFunction>
void RotationModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    TransferRotationCurves(transfer, x, y, curve, separateAxes);
}

INSTANTIATE_TEMPLATE_TRANSFER(RotationModule)
