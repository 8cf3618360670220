#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"

#include <ctime>
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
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
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Rendering/Renderers/Renderer.h"

namespace
{
    // Jobs handed to the queue at a time.
    constexpr int32_t kParticleJobBatchThreshold = 100;

    float s_FrameDelta = 0.0f;

    bool RendersMeshes(ParticleSystem& system)
    {
        GameObject* gameObject = system.GetGameObject();
        const ParticleSystemRenderer* renderer =
            gameObject != nullptr ? static_cast<const ParticleSystemRenderer*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystemRenderer)) : nullptr;
        return renderer != nullptr && renderer->m_RenderMode == uint16_t(ParticleSystemRenderMode::Mesh);
    }

    void UpdateSystemJob(void* userData)
    {
        ParticleSystem& system = *static_cast<ParticleSystem*>(userData);
        UpdateSystem(system, 0, system.GetState().raycastBudget, s_FrameDelta);
    }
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
    system.listIndex = -1;
}

void SyncUpdateJob(ParticleSystem& system)
{
    if (!system.updateJobPending)
        return;
    if (JobQueue* queue = GetJobQueue())
        queue->WaitForJobFence(system.updateFence);
    system.updateJobPending = false;
}

void PrepareEmitter(ParticleSystem& system)
{
    system.UpdateEmitterTransform();
    ChooseParticleStreams(system);
    ParticleSystemUpdateContext& context = system.GetUpdateContext();
    context.Clear();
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
    JobQueue* queue = GetJobQueue();
    DistributeRaycastBudget(m_Active);
    for (ParticleSystem* system : m_Active)
        PrepareEmitter(*system);
    if (queue == nullptr)
    {
        for (ParticleSystem* system : m_Active)
            UpdateSystemJob(system);
        return;
    }
    JobBatch jobs(0, kParticleJobBatchThreshold, queue);
    for (ParticleSystem* system : m_Active)
    {
        jobs.ScheduleJob(system->updateFence, &UpdateSystemJob, system);
        system->updateJobPending = true;
    }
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
        SyncUpdateJob(system);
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
