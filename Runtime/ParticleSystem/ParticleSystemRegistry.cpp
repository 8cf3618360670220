/*
 * Steps the listed systems once a frame in two halves, both on the main thread. The first half
 * prepares each listed system, then walks each root's sub-emitter tree and schedules one job per
 * system, a sub-emitter's job chained behind its emitter's by fence. The second half waits for
 * each job, runs the post-update step and unlists what has finished. A system's listIndex is its
 * slot in the active list, and its updateJobPending flag with updateFence tells whether a job may
 * still be writing to it.
 */
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/BaseClasses/DisallowImmediateDestroyScope.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Geometry/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightCulling.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/Simulation/ParticleRaycastBudget.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemMessages.h"
#include "Runtime/ParticleSystem/Simulation/ParticleStreamChoice.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterTree.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

namespace
{
    // Jobs handed to the queue at a time.
    constexpr int32_t kParticleJobBatchThreshold = 100;

    // The jobs receive nothing but a system pointer, so the step length reaches them through here.
    // BeginFrameUpdate writes it before it schedules the first job.
    float s_FrameDelta = 0.0f;

    bool RendersMeshes(ParticleSystem& system)
    {
        GameObject* gameObject = system.GetGameObject();
        const ParticleSystemRenderer* renderer =
            gameObject != nullptr ? static_cast<const ParticleSystemRenderer*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystemRenderer)) : nullptr;
        return renderer != nullptr && renderer->m_RenderMode == uint16_t(ParticleSystemRenderMode::Mesh);
    }

    // The user data is the system itself, so it must outlive its job; Remove waits for the job
    // before unlisting. Without a job queue Schedule calls this directly on the main thread.
    void UpdateSystemJob(void* userData)
    {
        ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
        UpdateSystem(system, 0, system.GetState().raycastBudget, s_FrameDelta);
    }

    // One frame's jobs, tree by tree: each sub-emitter's job after its
    // emitter's, so that a system's storage is written by one job at a time.
    class FrameScheduler
    {
    public:
        // The batch exists only when there is a job queue, and an empty m_Batch is what makes
        // Schedule run updates inline.
        explicit FrameScheduler(uint32_t frame)
            : m_Queue(GetJobQueue())
            , m_Frame(frame)
            , m_Waits(kMemTempAlloc)
        {
            const TimeManager* time = GetTimeManager();
            m_Now = time != nullptr ? time->GetCurTime() : 0.0;
            if (m_Queue != nullptr)
                m_Batch.emplace(0, kParticleJobBatchThreshold, m_Queue);
        }

        // Entries must arrive with an emitter before its sub-emitters, because the emitter's fence
        // has to exist when the sub-emitter's job is chained to it.
        void Schedule(const SubEmitterTreeEntry& entry, bool subEmitter)
        {
            ParticleSystem* system = entry.system;
            // A system reached by a second tree already had its update.
            if (system == nullptr || system->scheduledFrame == m_Frame)
                return;
            if (subEmitter)
                PlayAsSubEmitter(*system);
            // Done before this system is stamped with the frame, so a record that names the system
            // itself is not taken for a shared sub-emitter.
            WaitForSharedSubEmitters(*system);
            system->scheduledFrame = m_Frame;
            if (!m_Batch)
            {
                // The tree order alone is enough here: the emitter's update has already returned
                // when its sub-emitter's turn comes.
                UpdateSystemJob(system);
                return;
            }
            const ParticleSystem* emitter = entry.emitter;
            // An emitter whose job was already waited for, and a root, which has no emitter, give
            // an empty fence, so the job depends on nothing.
            const JobFence after = emitter != nullptr && emitter->updateJobPending ? emitter->updateFence : JobFence();
            m_Batch->ScheduleJob(system->updateFence, &UpdateSystemJob, system, after);
            system->updateJobPending = true;
            // Trigger and world collision events reach scripts in this
            // frame's post-update.
            const ParticleSystemModules& modules = system->GetModules();
            if (modules.trigger.GetEnabled() || (modules.collision.GetEnabled() && modules.collision.type == kParticleCollisionWorld))
                m_Waits.push_back(system);
        }

        void Finish()
        {
            // Jobs below the batch threshold are still held back at this point: with 130
            // scheduled, the last 30 need this flush before anything waits for them.
            if (m_Batch)
                m_Batch->Flush();
            for (size_t k = m_Waits.size(); k-- > 0;)
                SyncUpdateJob(*m_Waits[k]);
        }

    private:
        // Emits only through its emitters (the marking listed it).
        void PlayAsSubEmitter(ParticleSystem& system)
        {
            // Setting emissionStopped keeps the sub-emitter from emitting on its own and lets
            // PostUpdate stop it once its last particle is gone. On an inactive game object the
            // play state stays as it was.
            PlaybackState& state = system.GetState();
            const GameObject* gameObject = system.GetGameObject();
            if (gameObject != nullptr && gameObject->IsActive())
                state.playState = kParticlesPlaying;
            state.emissionStopped = true;
            state.stopTime = m_Now;
        }

        // A sub-emitter another emitter's tree updated already: this
        // emitter's spawns wait until that update is over.
        void WaitForSharedSubEmitters(ParticleSystem& system)
        {
            const ParticleSystemUpdateContext& context = system.GetUpdateContext();
            bool reported = false;
            for (size_t k = 0; k < context.subEmitterRecordCount; ++k)
            {
                ParticleSystem* q = context.subEmitterRecords[k].system;
                if (q == nullptr || q->scheduledFrame != m_Frame)
                    continue;
                if (!reported)
                    ErrorString("Sub-emitters must be children of the system that spawns them", system.GetInstanceID());
                reported = true;
                // The job of q may still sit in the batch, so it is handed to the queue before the
                // wait. The error above is given once per emitter, however many of its
                // sub-emitters are shared.
                if (m_Batch)
                    m_Batch->Flush();
                SyncUpdateJob(*q);
            }
        }

        JobQueue* m_Queue;
        uint32_t m_Frame;
        double m_Now;
        std::optional<JobBatch> m_Batch;
        dynamic_array<ParticleSystem*> m_Waits;
    };
}

ParticleSystemRegistry::ParticleSystemRegistry()
    : m_Active(kMemParticles)
    , m_Random(uint32_t(std::time(nullptr)))
{
}

ParticleSystemRegistry::~ParticleSystemRegistry()
{
    SyncAllUpdateJobs();
}

ParticleSystemRegistry& GetParticleSystemRegistry()
{
    static ParticleSystemRegistry registry;
    return registry;
}

void ParticleSystemRegistry::Add(ParticleSystem& system)
{
    if (system.listIndex >= 0)
        return;
    system.listIndex = int32_t(m_Active.size());
    m_Active.push_back(&system);
}

// Fills the gap with the last entry, so the order of the list is not kept: removing B from A, B,
// C, D leaves A, D, C with D at index 1. The job is waited for first, since SyncAllUpdateJobs and
// EndFrameUpdate reach only listed systems.
void ParticleSystemRegistry::Remove(ParticleSystem& system)
{
    const int32_t index = system.listIndex;
    if (index < 0 || size_t(index) >= m_Active.size() || m_Active[index] != &system)
        return;
    SyncUpdateJob(system);
    ParticleSystem* last = m_Active.back();
    m_Active[index] = last;
    last->listIndex = index;
    m_Active.pop_back();
    // Must come last: when the removed system is itself the last entry, the lines above have just
    // written its old index back.
    system.listIndex = -1;
}

// Each fence is emptied after its wait, so further calls cost nothing until a new geometry or
// trail job sets one.
void ParticleSystemRegistry::WaitGeometryJobs()
{
    for (JobFence* fence : { &m_GeometryFence, &m_TrailFence })
    {
        if (fence->IsEmpty())
            continue;
        if (JobQueue* queue = GetJobQueue())
            queue->WaitForJobFence(*fence);
        *fence = JobFence();
    }
}

// The geometry wait happens even when no update job is pending, because the caller may be about to
// change particles that a geometry job still reads.
void SyncUpdateJob(ParticleSystem& system, bool waitGeometry)
{
    if (waitGeometry)
        GetParticleSystemRegistry().WaitGeometryJobs();
    if (!system.updateJobPending)
        return;
    if (JobQueue* queue = GetJobQueue())
        queue->WaitForJobFence(system.updateFence);
    system.updateJobPending = false;
}

// The order matters: the transform block is refreshed before the shape and collision steps that
// read the system's state, and the context is cleared before sub-emitters, forces and collision
// fill it.
void PrepareEmitter(ParticleSystem& system)
{
    system.UpdateEmitterTransform();
    ChooseParticleStreams(system);
    ParticleSystemUpdateContext& context = system.GetUpdateContext();
    context.Clear();
    PrepareSubEmitterRecords(system);
    ExternalForcesModule& externalForces = system.GetModules().externalForces;
    if (externalForces.GetEnabled())
    {
        externalForces.PrepareUpdate(context);
        externalForces.CollectWindZones(context);
    }
    ShapeModule& shape = system.GetModules().shape;
    if (shape.GetEnabled())
        shape.AcquireMeshData(system, system.GetState().worldToLocal);
    CollisionModule& collision = system.GetModules().collision;
    if (collision.GetEnabled())
    {
        collision.PrepareUpdate(context);
        collision.TransformPlanesToSimulationSpace(context, system.GetSettings(), system.GetState());
    }
    LightsModule& lights = system.GetModules().lights;
    if (lights.GetEnabled())
        lights.PrepareLightSource(RendersMeshes(system));
}

// Messages go out first, while the context and the shape's mesh data are still held. They can run
// scripts, and the scope keeps such a script from destroying the system at once while the rest of
// the step still uses it.
void PostUpdate(ParticleSystem& system)
{
    DisallowImmediateDestroyScope noImmediateDestruction;
    SendParticleSystemMessages(system);
    system.GetUpdateContext().Clear();
    system.GetModules().shape.ReleaseMeshData();
    system.scalingModeChanged = false;
    // The renderer's bounds follow the particles' at its next update.
    if (GameObject* gameObject = system.GetGameObject())
        if (Renderer* renderer = static_cast<Renderer*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystemRenderer)))
            renderer->BoundsChanged();
    PlaybackState& state = system.GetState();
    // A system that is still emitting stays in play with no particles, for instance between two
    // bursts; only one whose emission has stopped ends here.
    if (state.emissionStopped && system.GetParticleCount() == 0 && state.playState == kParticlesPlaying)
        state.playState = kParticlesStopped;
    if (system.GetModules().lights.GetEnabled())
        EnsureParticleLightCullingRegistered();
}

void ParticleSystemRegistry::BeginFrameUpdate(float dt)
{
    if (dt <= 0.0f || m_Active.empty())
        return;
    s_FrameDelta = dt;
    // The first update is frame 1, so the zero stamps of a new system read as not yet scheduled.
    ++m_Frame;
    DistributeRaycastBudget(m_Active);
    // The last frame's geometry jobs read particles this update changes.
    WaitGeometryJobs();
    // All flags are cleared before any marking, since clearing inside the marking loop could wipe
    // a mark set from an earlier system. That loop goes by index and rereads the size because the
    // list can grow under it.
    for (ParticleSystem* system : m_Active)
        system->GetState().isSubEmitter = false;
    // The marking lists the sub-emitters it reaches.
    for (size_t i = 0; i < m_Active.size(); ++i)
        MarkSubEmitters(*m_Active[i]);
    dynamic_array<ParticleSystem*> roots(kMemTempAlloc);
    if (!roots.reserve(m_Active.size()))
        return;
    m_InFrameUpdate = true;
    // Every listed system is prepared before the first job starts, as scheduling a system reads
    // its sub-emitter records. Marked sub-emitters are left out of the roots and get their job
    // through an emitter's tree.
    for (ParticleSystem* system : m_Active)
    {
        PrepareEmitter(*system);
        if (!system->GetState().isSubEmitter)
            roots.push_back(system);
    }
    FrameScheduler scheduler(m_Frame);
    dynamic_array<SubEmitterTreeEntry> order(kMemTempAlloc);
    for (ParticleSystem* root : roots)
    {
        order.clear();
        // The root takes place 0 with no emitter, so i > 0 below picks out the sub-emitters: a
        // root with sub-emitters A and B gives root, A, B.
        order.push_back({ root, nullptr, 0 });
        CollectSubEmitterTree(*root, order, 1);
        for (size_t i = 0; i < order.size(); ++i)
            scheduler.Schedule(order[i], i > 0);
    }
    scheduler.Finish();
    m_InFrameUpdate = false;
}

void ParticleSystemRegistry::SyncAllUpdateJobs()
{
    for (ParticleSystem* system : m_Active)
        SyncUpdateJob(*system);
}

void ParticleSystemRegistry::EndFrameUpdate()
{
    // A removal moves the last system into the slot, which is looked at again.
    size_t i = 0;
    while (i < m_Active.size())
    {
        ParticleSystem& system = *m_Active[i];
        // Only the update job is waited for here; the geometry wait is left to Remove, for systems
        // that leave the list.
        SyncUpdateJob(system, false);
        PostUpdate(system);
        if (system.GetState().playState == kParticlesStopped && system.GetParticleCount() == 0)
        {
            system.GetModules().lights.ReturnLightsToPool();
            Remove(system);
        }
        else
            ++i;
    }
}

void PlayerLoopParticleSystemsBeginUpdate()
{
    const TimeManager* time = GetTimeManager();
    // A time scale of zero freezes the particles by starting no jobs. The end step still runs in
    // such a frame and finds no job pending.
    if (time == nullptr || !IsGameWorldRunning() || time->GetTimeScale() == 0.0f)
        return;
    GetParticleSystemRegistry().BeginFrameUpdate(time->GetDeltaTime());
}

void PlayerLoopParticleSystemsEndUpdate()
{
    GetParticleSystemRegistry().EndFrameUpdate();
}

void ParticleSystemsAfterSceneIntegrated()
{
    PlayerLoopParticleSystemsBeginUpdate();
    PlayerLoopParticleSystemsEndUpdate();
}
