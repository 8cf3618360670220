/*
 * Turns the birth, collision or death of a parent particle into new particles of a sub-emitter.
 * SpawnFromParticle finds the entry's record in the context, gathers place, velocity and inherited
 * values from the parent's storage and draws a count. EmitFromParentEvent lends those values to
 * the sub-emitter's initial module for one emission, takes them back and steps the new particles
 * through the parent's backlog. Collisions and deaths arrive through SpawnFromEvent, which runs
 * all entries of the event. The parent particle must still be in its slot while this happens, so
 * removal comes last.
 */
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterSpawn.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

namespace
{
    constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
    // Deaths and collisions happen at an instant: a token step and cycle
    // time, and the burst count as the whole emission.
    constexpr float kEventInstant = 1e-4f;

    // The sub-emitter's frame for one event: its z axis along the parent's
    // velocity, at the parent's position, in the sub-emitter's simulation
    // space and scaled by its particle scale; velocity is turned into that
    // space with it.
    Matrix4x4f EmissionFrame(ParticleSystem& subEmitter, const Vector3f& position, Vector3f& velocity)
    {
        PlaybackState& state = subEmitter.GetState();
        const float length = Magnitude(velocity);
        // At 1e-5 or slower the direction stays zero instead of being divided by next to nothing.
        const Vector3f n = length > 1e-5f ? velocity / length : Vector3f();
        // Up moves from the z axis to the y axis as the direction turns towards z, so it is not
        // parallel to it at either end: (1, 0, 0) gets (0, 0, 1), and (0, 0, 1) gets (0, 1, 0).
        const Vector3f up(0.0f, std::fabs(n.z), 1.0f - std::fabs(n.z));
        Matrix3x3f rotation;
        if (!LookRotationToMatrix(n, up, rotation))
            rotation.SetIdentity();
        // Kept in the sub-emitter's state as it is before the conversion to local space below, and
        // overwritten by the next event.
        state.emitterRotation = rotation;
        Matrix4x4f frame;
        frame.SetPositionAndOrthoNormalBasis(position, rotation.GetColumn(0), rotation.GetColumn(1), rotation.GetColumn(2));
        if (subEmitter.GetSettings().moveWithTransform != kParticleSimulationWorld)
        {
            Matrix4x4f local;
            MultiplyMatrices4x4(state.worldToLocal, frame, local);
            frame = local;
            velocity = state.worldToLocal.MultiplyVector3(velocity);
        }
        frame.Scale(state.particleScale);
        return frame;
    }

    // The catch-up step for a parent backlog of pending seconds: larger
    // steps for large backlogs, as the sub-emitter's own update takes.
    float CatchUpStep(float pending, float length)
    {
        const float h = ParticleFixedStep();
        // The test on h keeps a long fixed step from being replaced by a shorter one. A backlog of
        // 12 seconds is taken in steps of 1 second, one of 7 seconds in steps of 0.2, and neither
        // step exceeds the system's length.
        if (pending > 10.0f && h <= 1.0f)
            return std::min(length, 1.0f);
        if (pending > 5.0f && h <= 0.2f)
            return std::min(length, 0.2f);
        return h;
    }
}

uint64_t SubEmitterBurstCount(uint32_t minCount, uint32_t maxCount, uint32_t random)
{
    // In 64 bits: the full 32-bit range has no 32-bit span.
    const uint64_t low = minCount;
    const uint64_t high = maxCount;
    // From 3 to 5 the span is 3, so the remainder adds 0 to 2.
    if (high >= low)
        return low + random % (high - low + 1);
    // From 9 down to 2 the remainder is taken by 6, giving 9 to 4. With max just one below min the
    // divisor would be 0, so that case falls through to min.
    if (high + 1 < low)
        return low - random % (low - high - 1);
    return low;
}

void SpawnFromParticle(EmissionState& emission, ParticleSystemUpdateContext& context, int32_t type, int32_t entry, size_t i, float a, float b, float c)
{
    // The records lie in one array: births, then collisions, then deaths. With 2 births and 1
    // collision, death entry 0 is record 3.
    size_t offset = 0;
    size_t entries = context.birthCount;
    if (type == kSubEmitterCollision)
        offset = context.birthCount, entries = context.collisionCount;
    else if (type == kSubEmitterDeath)
        offset = context.birthCount + context.collisionCount, entries = context.deathCount;
    const ParticleStorage& p = context.system->GetParticles();
    // The sign is tested before the cast, and the record is read only once the entry is known to
    // be in range. An entry without a system emits nothing.
    if (entry < 0 || size_t(entry) >= entries || i >= p.Count() || context.subEmitterRecords[offset + size_t(entry)].system == nullptr)
        return;
    const ParticleSubEmitterRecord& record = context.subEmitterRecords[offset + size_t(entry)];
    // Zeroed, so what an event does not set stays 0: the rotation when it is not inherited, and
    // the emission limit for collisions and deaths.
    SubEmitterSpawn spawn{};
    spawn.emission = &emission;
    spawn.position = Vector3f(p.positionX[i], p.positionY[i], p.positionZ[i]);
    spawn.velocity = Vector3f(p.velocityX[i] + p.animatedVelocityX[i], p.velocityY[i] + p.animatedVelocityY[i], p.velocityZ[i] + p.animatedVelocityZ[i]);
    // EmissionFrame expects world space and converts to the sub-emitter's own space, which may
    // differ from the parent's.
    if (context.settings->moveWithTransform != kParticleSimulationWorld)
    {
        spawn.position = context.state->localToWorld.MultiplyPoint3(spawn.position);
        spawn.velocity = context.state->localToWorld.MultiplyVector3(spawn.velocity);
    }
    spawn.entry = int32_t(offset) + entry;
    spawn.color = (record.properties & kSubEmitterInheritColor) != 0 ? p.color[i] : kOpaqueWhite;
    spawn.size = Vector3f(1.0f, 1.0f, 1.0f);
    if ((record.properties & kSubEmitterInheritSize) != 0)
        spawn.size = p.has3DSize ? Vector3f(p.sizeX[i], p.sizeY[i], p.sizeZ[i]) : Vector3f(p.sizeX[i], p.sizeX[i], p.sizeX[i]);
    if ((record.properties & kSubEmitterInheritRotation) != 0)
    {
        spawn.rotation = p.has3DRotation ? Vector3f(p.rotationX[i], p.rotationY[i], p.rotationZ[i]) : Vector3f(p.rotationZ[i], p.rotationZ[i], p.rotationZ[i]);
        if (p.hasAxisOfRotation)
            spawn.axisOfRotation = Vector3f(p.axisOfRotationX[i], p.axisOfRotationY[i], p.axisOfRotationZ[i]);
    }
    spawn.emissionStep = b;
    spawn.cycleTime = a;
    spawn.parentPendingTime = context.state->pendingTime;
    ParticleSystem& subEmitter = *record.system;
    EmissionModule& subEmission = subEmitter.GetModules().emission;
    if (type != kSubEmitterBirth)
    {
        // Collisions and deaths emit by burst count alone; a sub-emitter without bursts gives
        // nothing, and no random number is drawn.
        if (subEmission.BurstCountInUse() == 0)
            return;
        spawn.count = SubEmitterBurstCount(subEmission.m_Bursts[0].minCount, subEmission.m_Bursts[0].maxCount, emission.random.Get());
        EmitFromParentEvent(subEmitter, spawn);
        return;
    }
    // The distance count also serves as the limit handed to CountOverTime, and both counts work on
    // the same emission state, so the order of the two emissions matters.
    spawn.count = spawn.emissionLimit = subEmission.CountOverDistance(emission, spawn.velocity, a, b, c);
    EmitFromParentEvent(subEmitter, spawn);
    spawn.count = subEmission.CountOverTime(emission, spawn.emissionLimit, std::max(a - b, 0.0f), a, c);
    EmitFromParentEvent(subEmitter, spawn);
}

void EmitFromParentEvent(ParticleSystem& subEmitter, const SubEmitterSpawn& spawn)
{
    InitialModule& initial = subEmitter.GetModules().initial;
    // A backlog as long as the start lifetime would leave the new particles dead on arrival.
    // Written as a negated less-than, the test also returns on NaN.
    if (spawn.count == 0 || !(spawn.parentPendingTime < initial.startLifetime.scalar))
        return;
    const ParticleSystemMainSettings& settings = subEmitter.GetSettings();
    ParticleStorage& p = subEmitter.GetParticles();
    // A copy, because EmissionFrame turns it into the sub-emitter's space in place.
    Vector3f velocity = spawn.velocity;
    const Matrix4x4f frame = EmissionFrame(subEmitter, spawn.position, velocity);
    // A looping system wraps the time: 7.5 seconds at a length of 5 becomes 2.5.
    const float cycleTime = settings.looping ? std::fmod(spawn.cycleTime, settings.lengthInSec) : spawn.cycleTime;
    // These fields belong to the module, not to this call. They are reset right after the
    // emission, or the sub-emitter's later particles would take on this parent's values.
    initial.startColorTint = std::bit_cast<ColorRGBA32>(spawn.color);
    initial.startSizeMultiplier = spawn.size;
    initial.startRotationOffset = spawn.rotation;
    initial.startAxisOfRotation = spawn.axisOfRotation;
    // Taken before emitting, so the catch-up steps leave the older particles alone.
    const size_t first = p.Count();
    const ParticleEmissionSource source{ frame, spawn.emission, velocity };
    EmitParticlesFrom(subEmitter, source, size_t(spawn.count), size_t(spawn.emissionLimit), cycleTime, spawn.emissionStep, 0.0f);
    initial.startColorTint = std::bit_cast<ColorRGBA32>(kOpaqueWhite);
    initial.startSizeMultiplier = Vector3f(1.0f, 1.0f, 1.0f);
    initial.startRotationOffset = initial.startAxisOfRotation = Vector3f();
    // The parent's backlog is time the new particles have lived already.
    const float h = CatchUpStep(spawn.parentPendingTime, settings.lengthInSec);
    float pending = spawn.parentPendingTime;
    // A step near zero would hardly reduce the backlog, so it is skipped. Otherwise whole steps
    // only: 0.05 pending at a step of 0.02 takes two, and 0.01 is left out. The loop also ends
    // once no new particle is alive.
    if (h > 1e-4f)
        for (; h <= pending && p.Count() > first; pending -= h)
            StepParticleRange(subEmitter, first, h);
}

void SpawnFromEvent(ParticleSystemUpdateContext& context, int32_t type, size_t i)
{
    // Read, not drawn: the emitter's generator does not advance here, so entries with equal burst
    // ranges draw equal counts.
    const uint32_t seed = context.state->emission.random.x;
    const size_t entries = type == kSubEmitterCollision ? context.collisionCount : context.deathCount;
    for (size_t k = 0; k < entries; ++k)
    {
        EmissionState fresh;
        fresh.random.SetSeed(seed);
        // The last argument matters to births only.
        SpawnFromParticle(fresh, context, type, int32_t(k), i, kEventInstant, kEventInstant, 1.0f);
    }
}

void KillWithDeathEmitters(ParticleSystemUpdateContext& context, size_t i)
{
    // Spawning reads slot i, and the swap then puts the last particle there. A caller looping over
    // particles has to look at i again.
    SpawnFromEvent(context, kSubEmitterDeath, i);
    context.system->GetParticles().KillBySwap(i);
}
