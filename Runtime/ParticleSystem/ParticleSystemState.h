#pragma once
// The run state of one particle system: what its updates carry from frame
// to frame (playback, emitter tracking, bounds, queued emission and the
// emission counter's state). Declared here with its construction values so
// that the module kernels can read it; the particle system component gives
// it its behaviour.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Vector3.h"

class ParticleSystemMainSettings;

// What the emission module's counting keeps between calls: the reciprocal
// of the particles' spacing, the fraction of a particle left over, and the
// generator of the bursts' counts.
struct EmissionState
{
    float invEmitCount = 0.0f;
    float emitFraction = 0.0f;
    Rand random;
};

// Particles emitted in closed form, placed when the queue is emptied.
struct QueuedEmissionBatch
{
    float cycleTime;
    float age;
    float emissionPhase;
    float particleInterval;
    uint64_t particleCount;
    uint64_t emissionLimit;
};

enum ParticlePlayState : int32_t
{
    kParticlesStopped = 0,
    kParticlesPlaying = 1,
    kParticlesPaused = 2
};

struct PlaybackState
{
    // The clock: the step added to the cycle time; a looping system past
    // its length goes back by one length and counts the loop, another
    // stops at its length. The step is already scaled by the speed.
    void AdvanceTime(const ParticleSystemMainSettings& settings, float step);

    PlaybackState()
    {
        localToWorld.SetIdentity();
        emitterToSimulation.SetIdentity();
        worldToLocal.SetIdentity();
        emitterRotation.SetIdentity();
    }

    // Scaled seconds handed to the system and not yet simulated.
    float pendingTime = 0.0f;
    float startDelayLeft = 0.0f;
    int32_t playState = kParticlesStopped;
    // The next Play starts from the beginning.
    bool restartPending = false;
    bool emissionStopped = false;
    // This frame's collision raycast budget, a multiple of 4; the world
    // collision queries use it up across the frame's steps.
    uint64_t raycastBudget = 0;
    // The first particle of the next window of world collision queries.
    uint64_t collisionQueryStart = 0;
    // The collision quality the budget's interval was taken for (-1 none
    // yet), the frames between budgets and the frames left until the next.
    int32_t raycastQuality = -1;
    int32_t raycastInterval = 0;
    int32_t raycastCountdown = 0;
    // An update ran whose collision and trigger messages are not sent yet.
    bool messagesPending = false;
    bool isSubEmitter = false;
    bool proceduralCapable = false;
    // A runtime change forbids the procedural shortcuts until a restart.
    bool proceduralInvalid = false;
    bool sendTransformChange = false;
    // Keep the 3D rotation and 3D size streams alive.
    bool keep3DRotation = false;
    bool keep3DSize = false;
    // Paused while the renderer is invisible.
    bool culled = false;
    // The next update takes the emitter's position as the previous one.
    bool firstUpdate = true;
    double cullTime = 0.0;
    double stopTime = 0.0;
    uint32_t loopCount = 0;

    Matrix4x4f localToWorld;
    Matrix4x4f emitterToSimulation;
    Matrix4x4f worldToLocal;
    Matrix3x3f emitterRotation;
    Vector3f shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
    Vector3f particleScale = Vector3f(1.0f, 1.0f, 1.0f);

    Vector3f previousEmitterPosition;
    Vector3f emitterVelocity;
    bool hasBody = false;
    Vector3f previousBodyPosition;
    Vector3f bodyPosition;
    Vector3f bodyVelocity;

    Vector3f boundsMin;
    Vector3f boundsMax;
    float extraBoundsMargin = 0.0f;
    // Position inside the current cycle, 0 to its length.
    float cycleTime = 0.0f;
    dynamic_array<QueuedEmissionBatch> queuedEmissions{ kMemParticles };
    EmissionState emission;
};
