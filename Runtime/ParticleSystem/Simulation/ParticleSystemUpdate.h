#pragma once
// One update of one particle system: the frame's time scaled and cut into
// sub-steps, the cycle time and start delay advanced, particles emitted,
// aged, moved and killed, the modules run in their order, then the bounds.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"

class ParticleSystem;
struct EmissionState;

enum ParticleUpdateFlags : uint32_t
{
    kParticleUpdateFixedTimeStep = 1,
    kParticleUpdateProcedural = 2
};

// The sub-step for scaled time s: with the fixed-step flag the time
// manager's fixed step (0.02 without one), else s, or s split evenly so
// that no step exceeds maxStep.
float ParticleSubStep(float s, uint32_t flags, float maxStep, float fixedStep);
// The time manager's fixed step while the world runs, else 0.02.
float ParticleFixedStep();
void UpdateSystem(ParticleSystem& system, uint32_t flags, uint64_t raycastBudget, float dt);
// Where an emission starts: the frame from the emitter into the simulation
// space (its translation the start position, its z axis the direction),
// the counter whose cursor and accumulator spread the particles over the
// step, and the emitter velocity they move back along.
struct ParticleEmissionSource
{
    Matrix4x4f frame;
    EmissionState* emission;
    Vector3f emitterVelocity;
};

// Emits count (cut to the particle limit) at cycle time t, spread over the
// emission step; remainingSteps moves them back along the emitter's motion.
// The new particles end up from the old count on.
void EmitParticlesFrom(ParticleSystem& system, const ParticleEmissionSource& source, size_t count, size_t emissionLimit, float t, float emissionStep,
    float remainingSteps);
// From the system's own emitter and emission counter.
void EmitParticles(ParticleSystem& system, size_t count, size_t emissionLimit, float t, float emissionStep, float remainingSteps);
// The modules' per-particle update of [first, end) over step seconds, in
// their order: initial (gravity, the animated and angular velocities
// cleared), rotation, velocity, noise, inherit velocity, force, external
// forces, clamp velocity, rotation by speed, custom data. perFrame is set
// in the regular update of the live particles, clear for new ones.
void UpdateModulesForRange(ParticleSystem& system, size_t first, size_t end, float step, bool perFrame);
// Steps the living particles by h: the shape module's phases, then
// StepParticleRange over all of them.
void StepParticles(ParticleSystem& system, float h);
// Steps particles [first, count) by h: modules, age, motion, the post-step
// modules and kills (each through the death sub-emitters).
void StepParticleRange(ParticleSystem& system, size_t first, float h);
// Update then post-update on the calling thread.
void UpdateImmediately(ParticleSystem& system, uint32_t flags, float dt);
// Where the prewarm starts: sets the cycle time and the emission phase and
// gives the time to simulate; false when the time cannot be represented
// (logged) or a non-looping system would have ended.
bool ComputePrewarm(ParticleSystem& system, float t, float& simulationTime);
