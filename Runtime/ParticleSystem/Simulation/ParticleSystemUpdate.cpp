/*
 * Advances a particle system by one frame. UpdateSystem splits the scaled frame time into steps;
 * each step first ages and moves the existing particles, then emits new ones, which receive their
 * own part of the step at birth. In procedural mode the steps just queue batches, and EmitQueued
 * afterwards places their particles by formula. Stepping and birth share UpdateModulesForRange,
 * and removal goes through KillDead, which can move particles to other slots, so an index must not
 * be kept across it. Playback state, storage and update context are shared by all these stages.
 */
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Simulation/ParticleBounds.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterSpawn.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterTree.h"
#include "Runtime/Player/Time/TimeManager.h"

namespace
{
    float MaximumParticleStep()
    {
        const TimeManager* time = GetTimeManager();
        return time != nullptr ? time->GetMaximumParticleTimestep() : 0.03f;
    }

    bool KeepsTrailsOfDead(ParticleSystem& system)
    {
        const TrailModule& trail = system.GetModules().trail;
        return trail.GetEnabled() && !trail.dieWithParticles && system.GetParticles().hasTrails;
    }

    // Removes the particles from `from` on past the end of their life, each
    // through the death sub-emitters, the last one moving into each freed
    // slot (which is then looked at again). A dead particle whose trail
    // outlives it stays, at rest, until its ring is empty.
    void KillDead(ParticleSystem& system, size_t from)
    {
        ParticleStorage& p = system.GetParticles();
        const bool keepTrails = KeepsTrailsOfDead(system);
        ParticleSystemUpdateContext& context = system.GetUpdateContext();
        // Both conditions are needed: the context must list death sub-emitters and the module must
        // be enabled. Otherwise particles are removed directly.
        const bool deathEmitters = context.deathCount > 0 && system.GetModules().sub.GetEnabled();
        // Most steps kill nobody: a scan in vector lanes finds that first.
        const float* age = p.agePercent.data();
        bool anyDead = false;
        // The loop collects its answer without leaving early, because an exit inside it would keep
        // it from running in lanes.
        for (size_t k = from; k < p.Count(); ++k)
            anyDead |= age[k] > 100.0f;
        if (!anyDead)
            return;
        size_t i = from;
        // Count() is read anew each round, since a removal shortens the storage. An age of exactly
        // 100 still counts as alive.
        while (i < p.Count())
        {
            if (p.agePercent[i] <= 100.0f)
                ++i;
            else if (keepTrails && p.trailData.vertexCount[i] != 0)
            {
                // The modules may write velocities again in the next step, so they are zeroed each
                // time the dead particle is met. Its age stays above 100, and it is removed once
                // its vertex count reaches 0.
                p.velocityX[i] = p.velocityY[i] = p.velocityZ[i] = 0.0f;
                p.animatedVelocityX[i] = p.animatedVelocityY[i] = p.animatedVelocityZ[i] = 0.0f;
                ++i;
            }
            else if (deathEmitters)
                KillWithDeathEmitters(context, i);
            else
                p.KillBySwap(i);
        }
    }

    // The birth sub-emitters of particles [first, end), each lane's step h.
    void EmitFromBirths(ParticleSystem& system, size_t first, size_t end, float h)
    {
        ParticleSystemUpdateContext& context = system.GetUpdateContext();
        SubModule& sub = system.GetModules().sub;
        const float steps[4] = { h, h, h, h };
        if (context.birthCount > 0 && sub.GetEnabled())
            sub.Update(context, system.GetParticles(), first, end, steps);
    }

    // The work after each step's integration, in order: the birth
    // sub-emitters, the collisions, the trigger volumes, the particle
    // lights, then the trails.
    void UpdateModulesPostSimulation(ParticleSystem& system, size_t first, float h)
    {
        ParticleStorage& p = system.GetParticles();
        ParticleSystemModules& modules = system.GetModules();
        TrailModule& trail = modules.trail;
        const float steps[4] = { h, h, h, h };
        EmitFromBirths(system, first, p.Count(), h);
        if (modules.collision.GetEnabled())
            modules.collision.Update(system.GetUpdateContext(), system.GetSettings(), system.GetState(), p, first, steps);
        if (modules.trigger.GetEnabled())
            modules.trigger.Update(system.GetSettings(), system.GetState(), p, first, steps);
        // Unlike its neighbours this call takes no first index: it is given the whole storage.
        if (modules.lights.GetEnabled())
            modules.lights.Update(system.GetSettings(), system.GetState(), p, modules);
        // When the module has been switched off but the storage still carries trails, their data
        // is emptied so that no old trail remains.
        if (trail.GetEnabled())
            trail.Update(system.GetSettings(), system.GetState(), p, first, steps);
        else if (p.hasTrails)
            p.trailData.Clear();
    }

    // One axis of the motion: the streams never overlap, so the loop runs
    // in vector lanes.
    void MoveStream(float* __restrict position, const float* __restrict velocity, const float* __restrict animated, size_t count, float h)
    {
        for (size_t i = 0; i < count; ++i)
            position[i] += (velocity[i] + animated[i]) * h;
    }

    // Large backlogs take larger steps to bound the work.
    float ChooseStep(float pending, float previous, float subStep, float length)
    {
        // A backlog of 12 seconds with a cycle of at least 1 second is stepped by 1. At 10 seconds
        // and below the previous step of 1 is kept, being above 0.2, until 5 seconds are left and
        // the normal sub-step returns. A backlog that starts at 8 is stepped by 0.2 instead, if
        // the sub-step is smaller. The cycle length caps both raised steps.
        if (pending > 10.0f)
            return previous > 1.0f ? previous : std::min(length, 1.0f);
        if (pending > 5.0f)
            return previous > 0.2f ? previous : std::min(length, 0.2f);
        return subStep;
    }

    // New particles were written from the aligned first index: the last of
    // them move down into the gap behind the old count.
    void CloseEmissionGap(ParticleStorage& p, size_t oldCount, size_t first, size_t n)
    {
        // With 5 old particles and 6 new ones at 8 to 13, the gap is slots 5 to 7: particles 11,
        // 12 and 13 move there and the count becomes 11. With 2 new ones both move, to 5 and 6.
        // The new particles' order can change, so work that relies on it must come before.
        const size_t moved = std::min(first - oldCount, n);
        for (size_t k = 0; k < moved; ++k)
            p.CopyParticle(oldCount + k, first + n - moved + k);
        p.Resize(oldCount + n);
    }

    void EmitWithinStep(ParticleSystem& system, float t0, float t1, float step, bool consumeDelay, bool queued)
    {
        PlaybackState& state = system.GetState();
        ParticleSystemModules& modules = system.GetModules();
        const ParticleSystemMainSettings& settings = system.GetSettings();
        float emissionStep = step;
        if (consumeDelay)
        {
            // The part of the step past the delay is what may emit. With 0.01 left and a step of
            // 0.02 the difference is -0.01, so 0.01 is emitted for and the delay ends at 0. With
            // 0.05 left nothing is emitted and 0.03 remains.
            state.startDelayLeft -= emissionStep;
            emissionStep = std::max(-state.startDelayLeft, 0.0f);
            state.startDelayLeft = std::max(state.startDelayLeft, 0.0f);
        }
        if (emissionStep <= 0.0f || !modules.emission.GetEnabled())
            return;
        uint64_t limit = 0;
        const uint64_t count = modules.emission.CountOverTime(state.emission, limit, t0, t1, settings.lengthInSec);
        if (queued)
        {
            uint64_t total = 0;
            for (const QueuedEmissionBatch& batch : state.queuedEmissions)
                total += batch.particleCount;
            // Raising the room to at least the queued total keeps the unsigned subtraction below
            // from wrapping when the maximum has been lowered. With a maximum of 100, 90 queued
            // and 20 wanted, 10 are queued; with a maximum of 50, none.
            const uint64_t room = std::max<uint64_t>(uint64_t(std::max(modules.initial.maxNumParticles, 0)), total);
            const uint64_t n = std::min(room, count + total) - total;
            // A batch starts at age 0 at the end of its step. The phase and the interval let
            // EmitQueued spread its particles back over that step.
            if (n > 0)
                state.queuedEmissions.push_back({ t1, 0.0f, state.emission.emitFraction, state.emission.invEmitCount * emissionStep, n, limit });
            return;
        }
        // The last argument is the number of steps still to come: 0.06 pending at a step of 0.02
        // gives 2. It relies on UpdateSystem lowering pendingTime after this call, not before.
        EmitParticles(system, size_t(count), size_t(limit), t1, emissionStep, std::max(state.pendingTime / step - 1.0f, 0.0f));
    }

    // The queued batches in closed form: gravity and start speed over each
    // particle's age.
    void EmitQueued(ParticleSystem& system)
    {
        PlaybackState& state = system.GetState();
        ParticleSystemModules& modules = system.GetModules();
        const ParticleSystemMainSettings& settings = system.GetSettings();
        ParticleStorage& p = system.GetParticles();
        // Gravity acts in world space, so it is turned into the emitter's space for systems that
        // do not simulate in the world.
        Vector3f g = GetGravityForParticles(modules.initial) * modules.initial.gravityModifier.scalar;
        if (settings.moveWithTransform != kParticleSimulationWorld)
            g = state.worldToLocal.MultiplyVector3(g);
        Matrix4x4f frame;
        frame.SetIdentity();
        // The batches are read and not consumed here; UpdateSystem adds the step to their ages.
        for (const QueuedEmissionBatch& batch : state.queuedEmissions)
        {
            const size_t oldCount = p.Count();
            size_t first = 0;
            // The storage may make fewer particles than asked for. They start at first, which can
            // lie behind the old count and leaves a gap to close at the end of the batch.
            const size_t made = p.GrowForEmission(size_t(batch.particleCount), size_t(std::max(modules.initial.maxNumParticles, 0)), first);
            if (made == 0)
                continue;
            modules.initial.Start(settings, p, frame, first, batch.cycleTime);
            if (modules.shape.GetEnabled())
            {
                // Each batch is placed by a generator of its own from the
                // seed; its particles take the phases at the end of the step.
                const Rand4 kept = modules.shape.random;
                modules.shape.random.SetSeed(uint32_t(settings.randomSeed));
                modules.shape.Start(p, EmissionTiming{}, frame, state.shapeScale, first, true, made);
                // Putting the generator back keeps the module's own random sequence from being
                // disturbed by the batches.
                modules.shape.random = kept;
            }
            const float tn = batch.cycleTime / settings.lengthInSec;
            for (size_t k = 0; k < made; ++k)
            {
                const size_t i = first + k;
                const float phase = batch.emissionPhase + float(k);
                // Particles below the limit are spread over the step: batch age 0.1, phase 0.25
                // and interval 0.005 give the third one (k = 2) an age of 0.1 + 2.25 * 0.005 =
                // 0.11125. Those past the limit share the batch's age.
                const float age = phase < float(batch.emissionLimit) ? batch.age + phase * batch.particleInterval : batch.age;
                const float speed = modules.initial.StartSpeedFor(p.randomSeed[i], tn);
                // The stored velocity is a direction up to this point; the start speed scales it.
                const Vector3f u = Vector3f(p.velocityX[i], p.velocityY[i], p.velocityZ[i]) * speed;
                const Vector3f position = Vector3f(p.positionX[i], p.positionY[i], p.positionZ[i]) + g * (age * age * 0.5f) + u * age;
                const Vector3f velocity = g * age + u;
                p.positionX[i] = position.x, p.positionY[i] = position.y, p.positionZ[i] = position.z;
                p.velocityX[i] = velocity.x, p.velocityY[i] = velocity.y, p.velocityZ[i] = velocity.z;
                // The cap just above 100 still marks a particle as dead for KillDead.
                p.agePercent[i] = std::min(age * 100.0f * p.inverseStartLifetime[i], 100.00001f);
            }
            // These modules add their effect over the particles' ages, so the ages must be written
            // first. They address the new range at first, so the gap is closed after them.
            if (modules.rotation.GetEnabled())
                modules.rotation.IntegrateEmitted(p, modules.initial.randomizeRotationDirection, first, first + made);
            if (modules.velocity.GetEnabled())
                modules.velocity.IntegrateEmitted(settings, state, p, first, first + made);
            if (modules.force.GetEnabled())
                modules.force.IntegrateEmitted(settings, state, p, first, first + made);
            CloseEmissionGap(p, oldCount, first, made);
        }
        // Runs once after the last batch, so particles whose formula age exceeds their life are
        // removed before the update ends.
        KillDead(system, 0);
    }
}

// Falls back to 0.02 when there is no time manager or the game world is not running.
float ParticleFixedStep()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr && IsGameWorldRunning() ? time->GetFixedDeltaTime() : 0.02f;
}

// Cuts s into equal parts no longer than maxStep: s = 0.1 with a maximum of 0.03 needs ceil(3.33)
// = 4 parts of 0.025. A maximum of 0 or less leaves s whole. The fixed step ignores s, and
// UpdateSystem carries the remainder in pendingTime.
float ParticleSubStep(float s, uint32_t flags, float maxStep, float fixedStep)
{
    if ((flags & kParticleUpdateFixedTimeStep) != 0)
        return fixedStep;
    if (maxStep > 0.0f && s > maxStep)
        return s / std::ceil(s / maxStep);
    return s;
}

// Runs the modules on particles [first, end) without moving or ageing them; both callers do that
// afterwards with the velocities left here. Births pass a range of one particle and perFrame
// false, as each newborn has its own step length.
void UpdateModulesForRange(ParticleSystem& system, size_t first, size_t end, float step, bool perFrame)
{
    ParticleStorage& p = system.GetParticles();
    ParticleSystemModules& modules = system.GetModules();
    const ParticleSystemMainSettings& settings = system.GetSettings();
    const PlaybackState& state = system.GetState();
    const float signThreshold = modules.initial.randomizeRotationDirection;
    const bool rotating = modules.rotation.GetEnabled() || modules.rotationBySpeed.GetEnabled();
    modules.initial.Update(settings, state, p, first, end, step, rotating);
    if (modules.rotation.GetEnabled())
        modules.rotation.Update(p, signThreshold, first, end);
    if (modules.velocity.GetEnabled())
        modules.velocity.Update(settings, state, p, first, end);
    if (modules.noise.GetEnabled())
    {
        const float steps[4] = { step, step, step, step };
        modules.noise.Update(settings, p, first, end, steps, perFrame, state.cycleTime);
    }
    if (modules.inheritVelocity.GetEnabled())
        modules.inheritVelocity.Update(settings, state, p, first, end);
    if (modules.force.GetEnabled())
        modules.force.Update(settings, state, p, first, end, step);
    if (modules.externalForces.GetEnabled())
        modules.externalForces.Update(system.GetUpdateContext(), p, first, end, step);
    // The order counts: the clamp follows the modules that feed the velocity, and rotation by
    // speed follows the clamp.
    if (modules.clampVelocity.GetEnabled())
        modules.clampVelocity.Update(settings, state, p, first, end, step);
    if (modules.rotationBySpeed.GetEnabled())
        modules.rotationBySpeed.Update(p, signThreshold, first, end);
    if (modules.customData.GetEnabled())
        modules.customData.Update(p, first, end);
}

// The shape advances once for the step. A caller that steps a tail of the storage uses
// StepParticleRange, which leaves the shape where it is.
void StepParticles(ParticleSystem& system, float h)
{
    ShapeModule& shape = system.GetModules().shape;
    if (shape.GetEnabled())
        shape.Update(system.GetSettings(), system.GetState(), h);
    StepParticleRange(system, 0, h);
}

void StepParticleRange(ParticleSystem& system, size_t first, float h)
{
    ParticleStorage& p = system.GetParticles();
    const size_t count = p.Count();
    if (first >= count)
        return;
    // Modules come before the motion, so the positions below move with this step's velocities.
    UpdateModulesForRange(system, first, count, h, true);
    const size_t n = count - first;
    float* __restrict age = p.agePercent.data() + first;
    const float* __restrict inverseLifetime = p.inverseStartLifetime.data() + first;
    // Age is a percentage of life: with a life of 2 seconds (inverse 0.5) a step of 0.02 adds 1.
    // The cap stays above 100 so that KillDead sees the end of life.
    for (size_t i = 0; i < n; ++i)
        age[i] = std::min(age[i] + h * 100.0f * inverseLifetime[i], 100.00001f);
    MoveStream(p.positionX.data() + first, p.velocityX.data() + first, p.animatedVelocityX.data() + first, n, h);
    MoveStream(p.positionY.data() + first, p.velocityY.data() + first, p.animatedVelocityY.data() + first, n, h);
    MoveStream(p.positionZ.data() + first, p.velocityZ.data() + first, p.animatedVelocityZ.data() + first, n, h);
    // Speeds may exist for z alone; the x and y angles turn just when the 3D flag is on.
    if (p.hasRotationSpeed)
    {
        for (size_t i = first; i < count; ++i)
            p.rotationZ[i] += p.rotationSpeedZ[i] * h;
        if (p.has3DRotation)
            for (size_t i = first; i < count; ++i)
                p.rotationX[i] += p.rotationSpeedX[i] * h, p.rotationY[i] += p.rotationSpeedY[i] * h;
    }
    UpdateModulesPostSimulation(system, first, h);
    // Must come last: it moves particles between slots, and the modules above still work on those
    // that die in this step.
    KillDead(system, first);
}

// Emits from the system's own emitter. In local simulation the particles live in the emitter's
// space already, so the frame becomes the identity.
void EmitParticles(ParticleSystem& system, size_t count, size_t emissionLimit, float t, float emissionStep, float remainingSteps)
{
    PlaybackState& state = system.GetState();
    ParticleEmissionSource source{ state.emitterToSimulation, &state.emission, state.emitterVelocity };
    if (system.GetSettings().moveWithTransform == kParticleSimulationLocal)
        source.frame.SetIdentity();
    EmitParticlesFrom(system, source, count, emissionLimit, t, emissionStep, remainingSteps);
}

// Adds up to count particles from the given source and brings each to the state it would have at
// the end of the step in which it was born. The source's emission state is dereferenced, so it
// must be set whenever count is not 0. A full storage can reduce the number or end the call.
void EmitParticlesFrom(ParticleSystem& system, const ParticleEmissionSource& source, size_t count, size_t, float t, float emissionStep,
    float remainingSteps)
{
    if (count == 0)
        return;
    ParticleStorage& p = system.GetParticles();
    ParticleSystemModules& modules = system.GetModules();
    const ParticleSystemMainSettings& settings = system.GetSettings();
    PlaybackState& state = system.GetState();
    const size_t oldCount = p.Count();
    size_t first = 0;
    const size_t n = p.GrowForEmission(count, size_t(std::max(modules.initial.maxNumParticles, 0)), first);
    if (n == 0)
        return;
    const Matrix4x4f& frame = source.frame;
    const EmissionState& emission = *source.emission;
    // The inherit velocity module reads the emitter velocity from the run
    // state: a sub-emitter's is its parent particle's for this emission.
    const Vector3f ownEmitterVelocity = state.emitterVelocity;
    // The returns above come before this exchange, so no path leaves the source's velocity in the
    // run state.
    state.emitterVelocity = source.emitterVelocity;
    modules.initial.Start(settings, p, frame, first, t);
    // The shape places the whole batch at once, so it runs before the loop that scales the
    // velocities.
    if (modules.shape.GetEnabled())
        modules.shape.Start(p, EmissionTiming{ emission.invEmitCount, emission.emitFraction }, frame, state.shapeScale, first, true, n);
    if (modules.lights.GetEnabled())
        modules.lights.StartNewParticles(p, first, n);
    const float tn = t / settings.lengthInSec;
    const Vector3f emitterStep = source.emitterVelocity * emissionStep;
    for (size_t k = 0; k < n; ++k)
    {
        const size_t i = first + k;
        const float speed = modules.initial.StartSpeedFor(p.randomSeed[i], tn);
        p.velocityX[i] *= speed, p.velocityY[i] *= speed, p.velocityZ[i] *= speed;
        // Comes after the start speed has been multiplied in, so the speed does not scale the
        // inherited part.
        if (modules.inheritVelocity.GetEnabled())
            modules.inheritVelocity.ApplyAtBirth(settings, state, p, i, i + 1, tn);
        // The fraction of the step a particle has already lived: an invEmitCount of 0.25 and an
        // emitFraction of 0.5 give 0.125, 0.375, 0.625 and 0.875, so births spread evenly over the
        // step. The clamp holds it within the step.
        const float f = std::clamp(emission.invEmitCount * (emission.emitFraction + float(k)), 0.0f, 1.0f);
        const float a = emissionStep * f;
        UpdateModulesForRange(system, i, i + 1, a, false);
        p.agePercent[i] += a * 100.0f * p.inverseStartLifetime[i];
        // The frame is that of the emitter at the end of the update, so a particle is set back by
        // the distance the emitter still had to travel. An emitter at speed 10 moves 0.2 in a step
        // of 0.02; with two steps to come and f = 0.5 the particle starts 0.5 behind.
        const float back = remainingSteps + f;
        p.positionX[i] += (p.velocityX[i] + p.animatedVelocityX[i]) * a - emitterStep.x * back;
        p.positionY[i] += (p.velocityY[i] + p.animatedVelocityY[i]) * a - emitterStep.y * back;
        p.positionZ[i] += (p.velocityZ[i] + p.animatedVelocityZ[i]) * a - emitterStep.z * back;
        if (p.hasRotationSpeed)
            p.rotationZ[i] += p.rotationSpeedZ[i] * a;
        // The new particle's own sub-emitters get just the time it has lived. The index is still
        // valid because the gap is closed after the loop.
        EmitFromBirths(system, i, i + 1, a);
    }
    state.emitterVelocity = ownEmitterVelocity;
    CloseEmissionGap(p, oldCount, first, n);
    // A newborn with a very short life may be dead already. The gap has to be closed first, since
    // the scan starts at the old count.
    KillDead(system, oldCount);
}

// Runs one frame for the system; dt is the unscaled frame time. A paused system or a tiny step
// skips the simulation, yet the bounds are still computed and the messages still become pending.
void UpdateSystem(ParticleSystem& system, uint32_t flags, uint64_t raycastBudget, float dt)
{
    PlaybackState& state = system.GetState();
    ParticleSystemMainSettings& settings = system.GetSettings();
    ParticleSystemModules& modules = system.GetModules();
    // Rounded up to whole groups of four, so 5 becomes 8 and 0 stays 0.
    state.raycastBudget = (raycastBudget + 3) / 4 * 4;
    const Vector3f emitterPosition = state.localToWorld.GetPosition();
    if (state.firstUpdate)
    {
        // Starting from the current position makes the first emitter velocity zero instead of a
        // jump from an old place.
        state.previousEmitterPosition = emitterPosition;
        // The delay is drawn just for a system at the very start; one whose cycle time was already
        // moved on, as by ComputePrewarm, draws none.
        if (state.cycleTime == 0.0f && state.cullTime == 0.0)
            state.startDelayLeft = settings.startDelay.Evaluate(0.0f, SingleSeededValue(uint32_t(settings.randomSeed)));
        state.firstUpdate = false;
    }
    // A tiny dt would blow up the division, so the earlier velocity is kept then. Systems not
    // simulated in the world get a velocity of zero, which also cancels the set-back in
    // EmitParticlesFrom.
    if (dt > 1e-4f && state.playState == kParticlesPlaying)
    {
        if (settings.moveWithTransform == kParticleSimulationWorld)
            state.emitterVelocity = (emitterPosition - state.previousEmitterPosition) / dt;
        else
            state.emitterVelocity = Vector3f();
    }
    state.previousEmitterPosition = emitterPosition;
    // Emptied once for the whole update, so events from its several steps gather until the
    // messages are sent.
    system.GetParticles().collisionEvents.clear();
    // Each birth child's fraction of a particle rides on the parent particles.
    const ParticleSystemUpdateContext& context = system.GetUpdateContext();
    if (context.birthCount > 0 && modules.sub.GetEnabled())
        system.GetParticles().SetSubEmitterAccumulators(context.SubEmitterBirthStateCount());
    const float s = std::max(settings.simulationSpeed, 0.0f) * dt;
    const float subStep = ParticleSubStep(s, flags, MaximumParticleStep(), ParticleFixedStep());
    if (subStep >= 1e-5f && state.playState == kParticlesPlaying)
    {
        state.pendingTime += s;
        const bool queued = (flags & kParticleUpdateProcedural) != 0;
        // Emission over distance is counted once for the frame, with the whole scaled time s,
        // because the emitter velocity is a single value for the frame.
        if (!state.emissionStopped && modules.emission.GetEnabled() && modules.emission.rateOverDistance.scalar > 0.0f)
        {
            float t1 = state.pendingTime + state.cycleTime;
            // With a length of 5 and a sum of 5.1 a looping system continues at 0.1, and the
            // others stop at 5.
            t1 = settings.looping ? std::fmod(t1, settings.lengthInSec) : std::min(settings.lengthInSec, t1);
            const uint64_t n = modules.emission.CountOverDistance(state.emission, state.emitterVelocity, state.cycleTime, s, settings.lengthInSec);
            EmitParticles(system, size_t(n), size_t(n), t1, s, 0.0f);
        }
        // Read before the loop, because AdvanceTime moves the cycle time within it.
        const bool delayRan = state.cycleTime == 0.0f;
        float step = subStep;
        // What does not fill a step waits for the next update: a fixed step of 0.02 and 0.05
        // pending make two steps and leave 0.01.
        while (state.pendingTime >= step && step > 0.0f)
        {
            step = ChooseStep(state.pendingTime, step, subStep, settings.lengthInSec);
            const float t0 = state.cycleTime;
            // The cycle time stands still while a start delay remains.
            if (state.startDelayLeft <= 0.0f)
                state.AdvanceTime(settings, step);
            const float t1 = state.cycleTime;
            if (t1 >= settings.lengthInSec && !settings.looping)
                system.StopFromUpdate(1);
            if (queued)
            {
                // The ages grow before this step's batch is queued, so a new batch still has age 0
                // when the step ends.
                for (QueuedEmissionBatch& batch : state.queuedEmissions)
                    batch.age += step;
            }
            else
                StepParticles(system, step);
            // Emission follows the motion, because newborns receive their share of this step in
            // EmitParticlesFrom and would otherwise move twice.
            if (!state.emissionStopped)
                EmitWithinStep(system, t0, t1, step, delayRan, queued);
            state.pendingTime -= step;
        }
        if (queued)
            EmitQueued(system);
    }
    if (modules.trail.GetEnabled())
        modules.trail.CountMeshVertices(system.GetParticles());
    state.messagesPending = true;
    // Comes after the last step, when no particle moves or dies any more in this update.
    ComputeBounds(system);
}

// Does the three stages of an update in a row for one system. The raycast budget passed is 0.
void UpdateImmediately(ParticleSystem& system, uint32_t flags, float dt)
{
    PrepareEmitter(system);
    UpdateSystem(system, flags, 0, dt);
    PostUpdate(system);
}

// Finds how to reach time t by simulating just its last stretch: it sets the cycle time and
// emission fraction at which that stretch begins and returns its length in simulationTime. False
// means there is nothing to simulate, either because a system that does not loop has outlived its
// last particle or because the numbers are too large.
bool ComputePrewarm(ParticleSystem& system, float t, float& simulationTime)
{
    const ParticleSystemMainSettings& settings = system.GetSettings();
    ParticleSystemModules& modules = system.GetModules();
    PlaybackState& state = system.GetState();
    const float h0 = ParticleFixedStep();
    const float lifetime = modules.initial.startLifetime.FindMinMax().second;
    // With a length of 5 and a longest life of 3, nothing can be alive at t = 9.
    if (!settings.looping && lifetime + settings.lengthInSec < t)
        return false;
    // Long enough for the particles of the whole sub-emitter chain to
    // settle as well.
    const float chain = modules.sub.GetEnabled() ? SubEmitterLifetimeReach(system, lifetime) : 0.0f;
    const float w = std::max(chain, lifetime);
    const float g = std::fmod(t, h0);
    // The skipped time is a whole number of fixed steps apart from the stretch to simulate: t =
    // 10.25 with a step of 0.5 and w = 3 gives g = 0.25, s = 7 and p = 3.25. A cycle of 5 then
    // starts at 2.
    double s = double(t) - w - g;
    float p = g + w;
    if (!settings.prewarm)
    {
        // Without prewarm there is no time before 0: t = 1 and w = 3 would give s = -2, which
        // becomes 0, and p is cut to 1. With prewarm and a length of 5 the -2 is wrapped to 3
        // further down.
        s = std::max(s, 0.0);
        p = std::min(p, t);
    }
    // UpdateSystem multiplies by the simulation speed, so it is divided out here. The floor avoids
    // a division by zero.
    simulationTime = p / std::max(settings.simulationSpeed, 0.001f);
    const double before = s;
    const double length = settings.lengthInSec;
    // The ceiling in double precision: an integer would overflow for large
    // backlogs before the precision check below could catch them.
    if (s < 0.0)
        s += length * std::ceil(-s / length);
    const float start = float(s);
    const float end = float(std::fabs(before) + s);
    state.cycleTime = std::fmod(start, settings.lengthInSec);
    // Tests whether a step still changes the float: at 1000000 adding 0.02 gives the same number,
    // and the loop below would not end. The cycle time and simulationTime have already been
    // written when this returns false.
    if (!(h0 + end > end) || !(h0 + start > start))
    {
        ErrorString("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a too large value.", system.GetInstanceID());
        return false;
    }
    // Separate counters replay the emission, so the system's own state receives just the resulting
    // fraction.
    EmissionState counters;
    counters.random.SetSeed(uint32_t(settings.randomSeed));
    bool stepped = false;
    // The returned counts are dropped; what matters is the fraction the calls leave in the
    // counters. The small tolerance keeps rounding from adding one more step.
    for (float at = start; at + 1e-4f < end; at += h0)
    {
        uint64_t rate = 0;
        modules.emission.CountOverDistance(counters, Vector3f(), std::fmod(at, settings.lengthInSec), h0, settings.lengthInSec);
        modules.emission.CountOverTime(counters, rate, std::fmod(at, settings.lengthInSec), std::fmod(at + h0, settings.lengthInSec), settings.lengthInSec);
        stepped = true;
    }
    const float fraction = stepped ? counters.emitFraction : 0.0f;
    // A start before time 0 was replayed from the wrapped start up to a cycle boundary, so the
    // fraction is mirrored: 0.3 becomes 0.7.
    state.emission.emitFraction = (before >= 0.0 ? fraction : 1.0f - fraction) + 1e-4f;
    return true;
}
