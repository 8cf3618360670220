#pragma once
// Sub-emitter spawning inside the emitter's update job: a parent particle's
// birth, collision or death emits into the sub-emitter its entry names, at
// the particle's world position and along its world velocity, with the
// start values the entry inherits. The sub-emitter's own job runs after the
// emitter's, so its storage is written by one thread at a time.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"

class ParticleSystem;
struct EmissionState;
struct ParticleSystemUpdateContext;

// One event's emission, built by SpawnFromParticle.
struct SubEmitterSpawn
{
    // The counter the count was drawn from and whose cursor and accumulator
    // spread the new particles in the step.
    EmissionState* emission;
    Vector3f position;
    Vector3f velocity;
    uint32_t color;
    Vector3f size;
    Vector3f rotation;
    Vector3f axisOfRotation;
    uint64_t count;
    uint64_t emissionLimit;
    int32_t entry;
    float emissionStep;
    float cycleTime;
    // The emitter's unsimulated time at the event: the new particles are
    // stepped through it.
    float parentPendingTime;
};

// The count an event draws from the first burst of a sub-emitter: min to
// max inclusive, or, with max below min, counting down from min.
uint64_t SubEmitterBurstCount(uint32_t minCount, uint32_t maxCount, uint32_t random);
// Emits for parent particle `particle` of the context's system into the
// sub-emitter of entry `entry` of event `type` (births, collisions, deaths
// numbered apart): at a birth the distance and then the time count over
// [max(a - b, 0), a] of duration c, else one burst count.
void SpawnFromParticle(EmissionState& emission, ParticleSystemUpdateContext& context, int32_t type, int32_t entry, size_t particle, float a, float b,
    float c);
void EmitFromParentEvent(ParticleSystem& subEmitter, const SubEmitterSpawn& spawn);
// A collision (type 1) or death (type 2) of particle i: each entry of the
// event from a counter of its own seeded with the emitter's generator,
// whose cursor and accumulator are 0 (no spread inside the step).
void SpawnFromEvent(ParticleSystemUpdateContext& context, int32_t type, size_t i);
// Runs the context's death entries for particle i, then removes it by swap.
void KillWithDeathEmitters(ParticleSystemUpdateContext& context, size_t i);
