#pragma once
// ParticleSystemRegistry: the systems that are stepped every frame (the
// active list; each system keeps its index), the generator new random seeds
// come from, and the frame update: BeginFrameUpdate schedules one update job
// per listed system, EndFrameUpdate waits for them, runs each system's
// post-update step and unlists the systems that have finished. A command on
// a system first waits for its job through SyncUpdateJob.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Random.h"

class ParticleSystem;

class ParticleSystemRegistry
{
public:
    // The generator seeded from the clock.
    ParticleSystemRegistry();
    // Waits for every update job still running.
    ~ParticleSystemRegistry();

    void Add(ParticleSystem& system);
    // The last listed system takes the removed one's index.
    void Remove(ParticleSystem& system);
    const dynamic_array<ParticleSystem*>& GetActive() const { return m_Active; }
    uint32_t NextRandomSeed() { return m_Random.Get(); }
    // Counts the frame updates begun.
    uint32_t GetFrameIndex() const { return m_Frame; }
    // Inside BeginFrameUpdate, whose marking decides the sub-emitters.
    bool InFrameUpdate() const { return m_InFrameUpdate; }

    // With a frame time above zero: the sub-emitters marked, then one job
    // per tree member, root first, each sub-emitter's after its emitter's
    // (in batches handed over every 100 jobs; inline without a job queue).
    // Systems with a trigger module or world collisions are complete when
    // it returns.
    void BeginFrameUpdate(float dt);
    void EndFrameUpdate();
    void SyncAllUpdateJobs();
    // The fences of the geometry jobs and of the trail jobs last scheduled,
    // which read the particles of the systems they draw; the wait is for
    // both.
    void SetGeometryFence(const JobFence& fence) { m_GeometryFence = fence; }
    void SetTrailFence(const JobFence& fence) { m_TrailFence = fence; }
    void WaitGeometryJobs();

private:
    dynamic_array<ParticleSystem*> m_Active;
    Rand m_Random;
    uint32_t m_Frame = 0;
    JobFence m_GeometryFence;
    JobFence m_TrailFence;
    bool m_InFrameUpdate = false;
};

// The registry; made on first use, main thread.
ParticleSystemRegistry& GetParticleSystemRegistry();
// Waits for the system's update job when one is pending, and first, with
// waitGeometry, for the geometry jobs that may be reading its particles.
void SyncUpdateJob(ParticleSystem& system, bool waitGeometry = true);
// What every system needs before its update: the emitter transform block,
// the particle streams its modules use and what the modules prepare (its
// sub-emitters' records among them, each sub-emitter's job waited for and
// its emitter transform and streams made ready for the spawns).
void PrepareEmitter(ParticleSystem& system);
// After the update, on the main thread with immediate destruction
// disallowed: the prepared records freed, and a system that stopped and has
// no particles leaves play.
void PostUpdate(ParticleSystem& system);

// The player-loop steps and the scene-integration hook.
void PlayerLoopParticleSystemsBeginUpdate();
void PlayerLoopParticleSystemsEndUpdate();
// After a loaded scene is integrated: one begin and end back to back, so its
// systems that play on awake have stepped before the first frame draws them.
void ParticleSystemsAfterSceneIntegrated();
