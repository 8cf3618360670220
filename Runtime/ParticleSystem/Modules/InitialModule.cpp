/*
 * Gives new particles their starting state and applies gravity to existing ones. Start fills the
 * streams in groups of four, drawing from the module's own generator in a fixed order, and leaves
 * a direction without speed in the velocity; StartSpeedFor supplies the speed separately from the
 * particle's seed. Update adds gravity to the velocity and zeroes the animated velocity, so it has
 * to run before the modules that add to the latter in the same step. CheckConsistency brings
 * settings into range and rebuilds the curves' two-segment forms.
 */
#include "Runtime/ParticleSystem/Modules/InitialModule.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Modules/PhysicsModule.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/GradientKernels.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Different offsets give start speed and gravity separate random values from one particle
    // seed.
    constexpr uint32_t kStartSpeedOffset = 0x96AA4DE3u;
    constexpr uint32_t kGravityOffset = 0xE2B7C3C3u;

    // A stored value that is not a number takes the setting's default:
    // clamping would keep it NaN.
    void ClampScalar(MinMaxCurve& curve, float low, float high, float fallback)
    {
        // Infinities need no special case, as the clamp takes them to the nearer bound.
        curve.scalar = std::isnan(curve.scalar) ? fallback : std::clamp(curve.scalar, low, high);
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }

    uint8_t TintByte(uint8_t c, uint8_t k)
    {
        // Computes c × k / 255, rounded, without a division. A tint of 255 changes nothing: for c
        // = 200, x = 51128, x >> 8 = 199, and 51327 >> 8 = 200. For 128 and 128 the result is 64.
        const uint32_t x = uint32_t(c) * uint32_t(k) + 128u;
        return uint8_t((x + (x >> 8)) >> 8);
    }
}

InitialModule::InitialModule()
{
    Reset();
}

void InitialModule::Reset()
{
    m_Enabled = true;
    startLifetime.Reset(MinMaxCurve::ModeConstant, 5.0f);
    startSpeed.Reset(MinMaxCurve::ModeConstant, 5.0f);
    startColor.Reset(MinMaxGradient::ModeColor);
    startSize.Reset(MinMaxCurve::ModeConstant, 1.0f);
    startSizeY.Reset(MinMaxCurve::ModeConstant, 1.0f);
    startSizeZ.Reset(MinMaxCurve::ModeConstant, 1.0f);
    startRotationX.Reset(MinMaxCurve::ModeConstant, 0.0f);
    startRotationY.Reset(MinMaxCurve::ModeConstant, 0.0f);
    startRotation.Reset(MinMaxCurve::ModeConstant, 0.0f);
    gravityModifier.Reset(MinMaxCurve::ModeConstant, 0.0f);
    randomizeRotationDirection = 0.0f;
    maxNumParticles = 1000;
    size3D = rotation3D = false;
    startColorTint = ColorRGBA32(255, 255, 255, 255);
    startSizeMultiplier = Vector3f(1.0f, 1.0f, 1.0f);
    // A zero axis stands for no axis chosen; Start then uses the z axis.
    startRotationOffset = startAxisOfRotation = Vector3f();
}

void InitialModule::CheckConsistency()
{
    ClampScalar(startLifetime, 0.05f, 100000.0f, 5.0f);
    ClampScalar(startSpeed, -100000.0f, 100000.0f, 5.0f);
    ClampScalar(startSize, 0.0f, 100000.0f, 1.0f);
    ClampScalar(startSizeY, 0.0f, 100000.0f, 1.0f);
    ClampScalar(startSizeZ, 0.0f, 100000.0f, 1.0f);
    ClampScalar(gravityModifier, -100000.0f, 100000.0f, 0.0f);
    maxNumParticles = std::max(maxNumParticles, 0);
    // Unlike the curve scalars, an infinite value here becomes 0 and not the nearer bound.
    randomizeRotationDirection = std::isfinite(randomizeRotationDirection) ? std::clamp(randomizeRotationDirection, 0.0f, 1.0f) : 0.0f;
}

// Fills [first, p.Count()), so the storage must already count the new particles. An empty range
// draws nothing from the generator.
void InitialModule::Start(const ParticleSystemMainSettings& settings, ParticleStorage& p, const Matrix4x4f& emitFrame, size_t first, float time)
{
    // All particles of one call share one normalised time: 2 seconds into a 5 second system gives
    // 0.4 in every lane. The length must not be zero.
    const float t = time / settings.lengthInSec;
    const float ts[4] = { t, t, t, t };
    const Vector3f axisZ = emitFrame.GetAxisZ();
    // A frame scaled to almost nothing along z gives a zero direction, which avoids dividing by a
    // length near zero.
    const Vector3f direction = SqrMagnitude(axisZ) > 1e-5f ? axisZ / Magnitude(axisZ) : Vector3f();
    const Vector3f position = emitFrame.GetPosition();
    const Vector3f axis = SqrMagnitude(startAxisOfRotation) > 1e-5f ? startAxisOfRotation : Vector3f(0.0f, 0.0f, 1.0f);
    const MinMaxGradient4Function colorOf = SelectMinMaxGradient4(startColor);
    const size_t count = p.Count();
    for (size_t g = first; g < count; g += 4)
    {
        // Whole groups: the streams' spare capacity takes the lanes past the count.
        const size_t lanes = std::min<size_t>(4, count - g);
        uint32_t seeds[4];
        float u[4], value[4], valueY[4], valueZ[4];
        // Each draw yields four values even when fewer lanes remain, so five new particles advance
        // the generator as far as eight. The order of the draws below decides which value goes to
        // which property; moving one changes the look of a given seed.
        random.Get(seeds);
        random.GetFloat(u);
        startLifetime.Evaluate4(ts, u, value);
        for (size_t k = 0; k < lanes; ++k)
        {
            const size_t i = g + k;
            p.randomSeed[i] = seeds[k];
            p.positionX[i] = position.x, p.positionY[i] = position.y, p.positionZ[i] = position.z;
            p.velocityX[i] = direction.x, p.velocityY[i] = direction.y, p.velocityZ[i] = direction.z;
            p.animatedVelocityX[i] = p.animatedVelocityY[i] = p.animatedVelocityZ[i] = 0.0f;
            p.agePercent[i] = 0.0f;
            // The floor prevents a division by zero when a curve gives a lifetime of 0. A lifetime
            // of 5 is stored as 0.2.
            p.inverseStartLifetime[i] = 1.0f / std::max(value[k], 1e-5f);
        }
        random.GetFloat(u);
        startSize.Evaluate4(ts, u, value);
        // With a uniform size, y and z take over x's value but are still scaled by their own
        // multipliers.
        std::copy(value, value + 4, valueY);
        std::copy(value, value + 4, valueZ);
        // These two draws happen only for separate axes, so switching size3D on shifts the random
        // values of everything drawn later.
        if (p.has3DSize && size3D)
        {
            random.GetFloat(u);
            startSizeY.Evaluate4(ts, u, valueY);
            random.GetFloat(u);
            startSizeZ.Evaluate4(ts, u, valueZ);
        }
        for (size_t k = 0; k < lanes; ++k)
        {
            p.sizeX[g + k] = startSizeMultiplier.x * std::max(0.0f, value[k]);
            if (p.has3DSize)
            {
                p.sizeY[g + k] = startSizeMultiplier.y * std::max(0.0f, valueY[k]);
                p.sizeZ[g + k] = startSizeMultiplier.z * std::max(0.0f, valueZ[k]);
            }
        }
        float sign[4];
        // Derived from the seeds already drawn, without a new draw. The one sign per particle is
        // used for all its rotation axes.
        for (size_t k = 0; k < 4; ++k)
            sign[k] = ParticleRotationSign(seeds[k], randomizeRotationDirection);
        random.GetFloat(u);
        startRotation.Evaluate4(ts, u, value);
        // The sign covers the offset too: offset 1, value 0.5 and sign -1 give -1.5.
        for (size_t k = 0; k < lanes; ++k)
            p.rotationZ[g + k] = sign[k] * (startRotationOffset.z + value[k]);
        if (p.has3DRotation)
        {
            // The size buffers are reused here: valueY now holds the rotation about x and valueZ
            // the rotation about y.
            std::fill(valueY, valueY + 4, 0.0f);
            std::fill(valueZ, valueZ + 4, 0.0f);
            if (rotation3D)
            {
                random.GetFloat(u);
                startRotationX.Evaluate4(ts, u, valueY);
                random.GetFloat(u);
                startRotationY.Evaluate4(ts, u, valueZ);
            }
            for (size_t k = 0; k < lanes; ++k)
            {
                p.rotationX[g + k] = rotation3D ? sign[k] * (startRotationOffset.x + valueY[k]) : 0.0f;
                p.rotationY[g + k] = rotation3D ? sign[k] * (startRotationOffset.y + valueZ[k]) : 0.0f;
            }
        }
        random.GetFloat(u);
        ColorRGBA32 colors[4];
        colorOf(startColor, ts, u, colors);
        for (size_t k = 0; k < lanes; ++k)
        {
            const size_t i = g + k;
            const ColorRGBA32 c = colors[k];
            // The tint is applied once, at birth, after the gradient is evaluated. The bit cast
            // keeps the bytes of the colour in their order in memory.
            p.color[i] = std::bit_cast<uint32_t>(ColorRGBA32(TintByte(c.r, startColorTint.r), TintByte(c.g, startColorTint.g), TintByte(c.b, startColorTint.b),
                TintByte(c.a, startColorTint.a)));
            if (p.hasRotationSpeed)
            {
                p.rotationSpeedZ[i] = 0.0f;
                if (p.has3DRotation)
                    p.rotationSpeedX[i] = p.rotationSpeedY[i] = 0.0f;
            }
            // InheritVelocityModule::ApplyAtBirth writes to this stream or adds to the velocity,
            // so it must come after Start, which would overwrite both.
            if (p.hasEmitterVelocity)
                p.emitterVelocityX[i] = p.emitterVelocityY[i] = p.emitterVelocityZ[i] = 0.0f;
            if (p.hasAxisOfRotation)
                p.axisOfRotationX[i] = axis.x, p.axisOfRotationY[i] = axis.y, p.axisOfRotationZ[i] = axis.z;
            for (int32_t s = 0; s < p.subEmitterAccumulatorCount; ++s)
                p.subEmitterAccumulators[s][i] = 0.0f;
        }
    }
}

float InitialModule::StartSpeedFor(uint32_t seed, float t)
{
    // Uses the particle's seed and not the generator, so calling it does not disturb the sequence
    // of draws in Start.
    return startSpeed.Evaluate(t, ParticleRandom(seed, kStartSpeedOffset));
}

void InitialModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, ParticleStorage& p, size_t first, size_t end, float step,
    bool clearAngularVelocity)
{
    const float tn = state.cycleTime / settings.lengthInSec;
    const Vector3f gravity = GetGravityForParticles(*this);
    Vector3f g = gravity * step;
    // Gravity is a world-space vector, while the velocities of the other spaces are local, so it
    // is converted before being added.
    if (settings.moveWithTransform != kParticleSimulationWorld)
        g = state.worldToLocal.MultiplyVector3(g);
    // Only the two random modes need a factor for each particle; in the other modes one factor
    // serves the whole range.
    const bool perParticle = gravityModifier.minMaxState == MinMaxCurve::ModeRandomBetweenCurves || gravityModifier.minMaxState == MinMaxCurve::ModeRandomBetweenConstants;
    if (perParticle)
    {
        for (size_t i = first; i < end; ++i)
        {
            // Seed and offset are the same in each update, so a particle keeps its place between
            // the two limits for life.
            const float f = gravityModifier.Evaluate(tn, ParticleRandom(p.randomSeed[i], kGravityOffset));
            p.velocityX[i] += g.x * f, p.velocityY[i] += g.y * f, p.velocityZ[i] += g.z * f;
        }
    }
    else if (SqrMagnitude(gravity) > 1e-8f)
    {
        // The random argument is fixed at 1, as none of the modes that reach this branch picks
        // between two limits.
        const Vector3f d = g * gravityModifier.Evaluate(tn, 1.0f);
        // One stream at a time, in vector lanes.
        for (int axis = 0; axis < 3; ++axis)
        {
            float* velocity = (axis == 0 ? p.velocityX : axis == 1 ? p.velocityY : p.velocityZ).data();
            const float add = d[axis];
            for (size_t i = first; i < end; ++i)
                velocity[i] += add;
        }
    }
    // Starts the step's sum of animated velocity from zero; without this, contributions from
    // earlier steps would add up.
    std::fill(p.animatedVelocityX.begin() + first, p.animatedVelocityX.begin() + end, 0.0f);
    std::fill(p.animatedVelocityY.begin() + first, p.animatedVelocityY.begin() + end, 0.0f);
    std::fill(p.animatedVelocityZ.begin() + first, p.animatedVelocityZ.begin() + end, 0.0f);
    if (clearAngularVelocity && p.hasRotationSpeed)
    {
        std::fill(p.rotationSpeedZ.begin() + first, p.rotationSpeedZ.begin() + end, 0.0f);
        if (p.has3DRotation)
        {
            std::fill(p.rotationSpeedX.begin() + first, p.rotationSpeedX.begin() + end, 0.0f);
            std::fill(p.rotationSpeedY.begin() + first, p.rotationSpeedY.begin() + end, 0.0f);
        }
    }
}

Vector3f GetGravityForParticles(const InitialModule& initial)
{
    // Returns before physics is looked up, so a system without gravity does not trigger the
    // warning below.
    if (initial.gravityModifier.scalar == 0.0f)
        return Vector3f();
    if (IPhysics* physics = GetIPhysics())
        return physics->GetGravity();
    static std::atomic<bool> warned{ false };
    // exchange returns the previous value, so even with several threads arriving at once only the
    // first one logs.
    if (!warned.exchange(true))
        WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a default value  of 9.81m/sec/sec for gravity. "
                      "Disable stripping in Player Settings to fix this.");
    return Vector3f(0.0f, -9.81f, 0.0f);
}

template<class TransferFunction>
void InitialModule::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    // Set before the transfer, so the module counts as enabled unless the transfer puts another
    // value there.
    m_Enabled = true;
    TransferEnabled(transfer);
    transfer.Transfer(startLifetime, "startLifetime");
    transfer.Transfer(startSpeed, "startSpeed");
    transfer.Transfer(startColor, "startColor");
    transfer.Transfer(startSize, "startSize");
    transfer.Transfer(startSizeY, "startSizeY");
    transfer.Transfer(startSizeZ, "startSizeZ");
    transfer.Transfer(startRotationX, "startRotationX");
    transfer.Transfer(startRotationY, "startRotationY");
    transfer.Transfer(startRotation, "startRotation");
    transfer.Transfer(randomizeRotationDirection, "randomizeRotationDirection");
    transfer.Transfer(maxNumParticles, "maxNumParticles");
    transfer.Transfer(size3D, "size3D");
    transfer.Transfer(rotation3D, "rotation3D");
    // Only data up to version 1 carries this field here. The version test must stay in this
    // position, ahead of the alignment, for old data to be read in order.
    if (transfer.IsVersionSmallerOrEqual(1))
        transfer.Transfer(inheritVelocity, "inheritVelocity");
    transfer.Align();
    // Up to version 2 the modifier was a plain number.
    if (transfer.IsVersionSmallerOrEqual(2))
    {
        // The old number becomes a constant curve, so 0.5 loads as the constant 0.5, and 0 stands
        // if nothing is read.
        float modifier = 0.0f;
        transfer.Transfer(modifier, "gravityModifier");
        gravityModifier.Reset(MinMaxCurve::ModeConstant, modifier);
    }
    else
        transfer.Transfer(gravityModifier, "gravityModifier");
}

INSTANTIATE_TEMPLATE_TRANSFER(InitialModule)
