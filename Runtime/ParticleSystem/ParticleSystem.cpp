/*
 * Drives a particle system component through loading, playing, stopping, culling, scripted
 * emission and destruction. Play, Stop, Simulate and the visibility callbacks change the shared
 * PlaybackState, while the registry lists the systems that take part in frame updates. Public
 * operations that touch particles first call SyncUpdateJob, so that no update job works on the
 * same data; the FromUpdate variants leave that step out. restartPending makes the next Play begin
 * a new run, and emissionStopped lets living particles run out without new ones. A system that can
 * be computed in closed form leaves the registry while invisible and catches up when seen again.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Transform/TransformHierarchy.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Animation/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Simulation/ParticleBounds.h"
#include "Runtime/ParticleSystem/Simulation/ParticleStreamChoice.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/ParticleSystem/SubEmitters/SubEmitterTree.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Rendering/MeshRenderers/SkinnedMeshRenderer.h"

// Hashes the seed to 23 bits and scales them by about 2^-23, giving a repeatable value from 0 to
// 1. Seed 0, for example, gives about 0.584. The unsigned arithmetic wraps on overflow, which the
// hash relies on.
float SingleSeededValue(uint32_t seed)
{
    const uint32_t t = seed ^ (seed << 11);
    const uint32_t w0 = 1790253981u * seed + 1900727103u;
    return float((w0 ^ (w0 >> 19) ^ t ^ (t >> 8)) & 0x7FFFFFu) * 1.192093e-7f;
}

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_Modules(ParticleSystemModules::Create())
{
    m_Particles = ParticleStorage::Create(m_Modules);
    m_UpdateContext.Init(this, &m_Settings, &m_State);
    // A new system counts as stopped with a restart due, so its first Play goes through a full
    // restart.
    m_State.restartPending = true;
    m_State.emissionStopped = true;
}

void ParticleSystem::CleanupBeforeDestroy()
{
    // On the main thread, before the object goes (its destructor may run on
    // the batch-delete thread): an emitter's job may be spawning into it.
    if (m_State.isSubEmitter)
        GetParticleSystemRegistry().SyncAllUpdateJobs();
    // A listIndex of 0 or more means the registry holds a pointer to this system, which has to go
    // before the object does.
    if (listIndex >= 0)
        GetParticleSystemRegistry().Remove(*this);
    Component::CleanupBeforeDestroy();
}

ParticleSystem::~ParticleSystem()
{
    if (listIndex >= 0)
        GetParticleSystemRegistry().Remove(*this);
    m_UpdateContext.Clear();
    m_Modules->shape.DetachFromMesh();
    // A geometry job may still hold the storage: its release frees the
    // modules, then the storage.
    ParticleStorage::Release(m_Particles);
}

const TypeRecord* ParticleSystem::GetTypeRecord() const { return GetStaticTypeRecord(); }
const TypeRecord* ParticleSystem::GetStaticTypeRecord() { return &TypeRecords::ParticleSystem; }

namespace
{
    void HandleParticleSystemTransformChanged(Object* receiver, int32_t, const MessageData& data)
    {
        static_cast<ParticleSystem*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data.value.intValue));
    }

    // The mesh a mesh shape emits from changed or is going away.
    void HandleParticleSystemMeshModified(Object* receiver, int32_t, const MessageData&)
    {
        ParticleSystem& system = *static_cast<ParticleSystem*>(receiver);
        // The triangle table is rebuilt only after the running job is done, since that job may be
        // emitting from the shape.
        SyncUpdateJob(system);
        system.GetModules().shape.BuildTriangleTable();
    }

    void HandleParticleSystemMeshDeleted(Object* receiver, int32_t, const MessageData&)
    {
        ParticleSystem& system = *static_cast<ParticleSystem*>(receiver);
        SyncUpdateJob(system);
        system.GetModules().shape.ClearMesh();
    }
}

void ParticleSystem::InitializeClass()
{
    GetParticleSystemRegistry();
    GetMessageHandler().RegisterMessageCallback(TypeRecords::ParticleSystem, EngineMessages::OnTransformChanged,
        &HandleParticleSystemTransformChanged, &TypeRecords::Int);
    GetMessageHandler().RegisterMessageCallback(TypeRecords::ParticleSystem, EngineMessages::OnDidModifyMesh, &HandleParticleSystemMeshModified, nullptr);
    GetMessageHandler().RegisterMessageCallback(TypeRecords::ParticleSystem, EngineMessages::OnDidModifyMeshDelete, &HandleParticleSystemMeshDeleted,
        &TypeRecords::Mesh);
    RegisterParticleSystemPropertyBinding();
}

void ParticleSystem::Reset()
{
    Component::Reset();
    m_Settings.Reset();
    // Drawn after the settings reset, which would otherwise overwrite the new seed.
    m_Settings.randomSeed = int32_t(GetParticleSystemRegistry().NextRandomSeed());
    ParticleSystemModules& modules = *m_Modules;
    modules.initial.Reset();
    modules.shape.Reset();
    modules.velocity.Reset();
    modules.force.Reset();
    modules.clampVelocity.Reset();
    modules.rotation.Reset();
    modules.rotationBySpeed.Reset();
    modules.inheritVelocity.Reset();
    modules.externalForces.Reset();
    modules.emission.Reset();
    modules.sizeBySpeed.Reset();
    modules.size.Reset();
    modules.color.Reset();
    modules.colorBySpeed.Reset();
    modules.uv.Reset();
    modules.customData.Reset();
    modules.noise.Reset();
    modules.collision.Reset();
    modules.trail.Reset();
    modules.trigger.Reset();
    modules.sub.Reset();
    modules.lights.Reset();
}

// Makes sure the object has a renderer component before resetting. If adding it fails, the error
// is logged and the reset still goes ahead.
void ParticleSystem::ContextualReset()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->FindComponentOfType(&TypeRecords::ParticleSystemRenderer) == nullptr)
    {
        core::string error;
        if (AddComponent(*gameObject, &TypeRecords::ParticleSystemRenderer, nullptr, &error) == nullptr)
            LogString(error.c_str(), GetInstanceID());
    }
    Reset();
}

void ParticleSystem::OnTransformChanged(uint32_t changeMask)
{
    SyncUpdateJob(*this);
    // This transform itself got a new parent: it may now sit under another
    // system, whose playOnAwake the hierarchy shares.
    if ((changeMask & (kParentingChanged | kParentChangedOnly)) == kParentingChanged)
    {
        ParticleSystem* root = FindRootSystem();
        // With no system directly above, the root is this system itself, and its own playOnAwake
        // is pushed down to its children.
        root->SetPlayOnAwakeInHierarchy(root->m_Settings.playOnAwake);
    }
}

size_t ParticleSystem::GetParticleCount() const
{
    return m_Particles->Count();
}

double ParticleSystem::WorldTime() const
{
    const TimeManager* time = GetTimeManager();
    // Without a time manager the clock reads 0.
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void ParticleSystem::SetStartDelay(float delay)
{
    m_Settings.startDelay.scalar = delay;
    // The two-segment forms are derived from the curve's values, so they are rebuilt after the
    // scalar changes, and the flag records whether that succeeded.
    m_Settings.startDelay.twoSegmentFormsValid = m_Settings.startDelay.BuildTwoSegmentForms() ? 1 : 0;
}

void ParticleSystem::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    if (IsActive())
    {
        ReseedModules(uint32_t(m_Settings.randomSeed));
        m_Modules->shape.AwakeAfterLoad(*this);
        // Comes after the shape has awakened, because the emitter transform may be taken from the
        // shape's renderer.
        UpdateEmitterTransform();
        m_State.extraBoundsMargin = 0.0f;
        m_State.proceduralInvalid = false;
        m_State.keep3DRotation = m_State.keep3DSize = false;
        if (IsGameWorldRunning() && m_Settings.playOnAwake)
            Play(true);
    }
    // Runs for inactive systems too, but adds nothing unless particles exist or the state is
    // playing.
    ListIfRunning();
}

void ParticleSystem::Deactivate(DeactivateMode mode)
{
    Component::Deactivate(mode);
    SyncUpdateJob(*this);
    // emissionStopped has to be set before Clear, which moves the play state to stopped only when
    // it finds that flag set.
    m_State.restartPending = m_State.emissionStopped = true;
    m_State.stopTime = WorldTime();
    Clear();
    if (listIndex >= 0)
        GetParticleSystemRegistry().Remove(*this);
}

void ParticleSystem::ListIfRunning()
{
    // The index test keeps a system from being listed twice, so callers may call this freely after
    // any change of state.
    if (listIndex < 0 && (m_Particles->Count() > 0 || m_State.playState == kParticlesPlaying))
        GetParticleSystemRegistry().Add(*this);
}

// Puts the modules' random sources back to a state given by the seed. The noise scroll also
// returns to 0, as a leftover offset would make two runs with the same seed differ.
void ParticleSystem::ReseedModules(uint32_t seed)
{
    m_Modules->initial.Seed(seed);
    m_Modules->shape.Seed(seed);
    m_Modules->noise.scrollOffset = 0.0f;
    m_Modules->force.Reseed(seed);
    m_Modules->lights.Seed(seed);
    m_Modules->collision.SeedRandom(seed);
}

void ParticleSystem::RestartRun()
{
    // The new seed is stored in the settings before it is read below, so the start delay and the
    // emission random of this run use the same one.
    if (m_Settings.autoRandomSeed)
        m_Settings.randomSeed = int32_t(GetParticleSystemRegistry().NextRandomSeed());
    m_State.playState = kParticlesPlaying;
    const uint32_t seed = uint32_t(m_Settings.randomSeed);
    // The delay's random factor comes from the seed, so a fixed seed repeats the same delay. With
    // prewarm on, startDelayLeft keeps its earlier value.
    if (!m_Settings.prewarm)
        m_State.startDelayLeft = m_Settings.startDelay.Evaluate(0.0f, SingleSeededValue(seed));
    m_State.cycleTime = 0.0f;
    m_State.loopCount = 0;
    m_State.proceduralInvalid = false;
    m_State.keep3DRotation = m_State.keep3DSize = false;
    // Evaluated once per run from the current module settings; culling, Play and Simulate rely on
    // the stored answer.
    m_State.proceduralCapable = ComputeProceduralCapable();
    m_State.pendingTime = 0.0f;
    m_State.emission.invEmitCount = m_State.emission.emitFraction = 0.0f;
    m_State.emission.random.SetSeed(seed);
    RestartModules(*this);
}

void ParticleSystem::Play(bool allowPrewarm)
{
    SyncUpdateJob(*this);
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ParticleSystemModules& modules = *m_Modules;
    const ParticleBurstEstimate* noBursts = nullptr;
    // Bursts are left out of this estimate, which uses the longest lifetime and the highest rate
    // over time. It sizes the reservation, with maxNumParticles passed along as well.
    const size_t estimate = EstimateMaxParticles(modules.initial.startLifetime.FindMinMax().second, modules.emission.rateOverTime.FindMinMax().second, noBursts, 0);
    m_Particles->Reserve(ParticlesReservedForPlay(estimate, size_t(modules.initial.maxNumParticles)));
    // A sub-emitter is only marked as playing with a restart pending; RestartRun isn't called for
    // it here. Calling Play again while it plays changes nothing, so its seed is kept.
    if (m_State.isSubEmitter)
    {
        if (m_State.playState == kParticlesPlaying)
            return;
        m_State.playState = kParticlesPlaying;
        m_State.restartPending = true;
        if (m_Settings.autoRandomSeed)
            m_Settings.randomSeed = int32_t(GetParticleSystemRegistry().NextRandomSeed());
        ListIfRunning();
        return;
    }
    if (m_State.restartPending)
    {
        m_State.restartPending = false;
        RestartRun();
        // Simulate calls back into Play with allowPrewarm false, which is what ends the recursion.
        // That inner call restarts the run again, so an automatic seed may be redrawn, and the
        // emission random is then reseeded from the latest value.
        if (m_Settings.prewarm && allowPrewarm && m_Settings.looping)
        {
            Simulate(0.0f, kParticleSimulateRestart | kParticleSimulateFixedTimeStep);
            m_State.cycleTime = 0.0f;
            m_State.emission.random.SetSeed(uint32_t(m_Settings.randomSeed));
        }
    }
    // Set again here because the prewarm's Simulate leaves the system paused and unlisted;
    // ListIfRunning below then puts it back.
    m_State.playState = kParticlesPlaying;
    m_State.emissionStopped = false;
    m_State.firstUpdate = true;
    // A culled closed-form system stays out of the registry. Its bounds are still refreshed, and
    // OnBecameVisible later makes up the lost time.
    if (m_State.culled && m_State.proceduralCapable && !m_State.proceduralInvalid)
    {
        UpdateEmitterTransform();
        ComputeBounds(*this);
        return;
    }
    ListIfRunning();
}

void ParticleSystem::Stop(int32_t stopBehaviour)
{
    SyncUpdateJob(*this);
    StopFromUpdate(stopBehaviour);
}

// Does the work of Stop without waiting for the update job, so the caller must already be sure
// that no job uses the particles. Behaviour 0 removes the particles at once; other values let them
// live out their time, unless there are none, in which case the system is cleared straight away.
void ParticleSystem::StopFromUpdate(int32_t stopBehaviour)
{
    m_State.restartPending = m_State.emissionStopped = true;
    m_State.stopTime = WorldTime();
    if (stopBehaviour == 0 || m_Particles->Count() == 0)
        ClearFromUpdate();
}

void ParticleSystem::Clear()
{
    SyncUpdateJob(*this);
    ClearFromUpdate();
}

// Removes particles, pooled lights and queued emissions. The play state becomes stopped only if
// emission has stopped, so clearing a system that still emits leaves it playing. Bounds are
// computed last, from the emptied storage.
void ParticleSystem::ClearFromUpdate()
{
    m_Particles->Clear();
    m_Modules->lights.ReturnLightsToPool();
    m_State.queuedEmissions.clear_dealloc();
    m_State.cullTime = m_State.stopTime = 0.0;
    if (m_State.emissionStopped)
        m_State.playState = kParticlesStopped;
    ComputeBounds(*this);
}

void ParticleSystem::Emit(int32_t count)
{
    if (count <= 0)
        return;
    SyncUpdateJob(*this);
    if (IsActive())
    {
        if (m_State.playState != kParticlesPlaying)
        {
            // Marked as playing so that the registry accepts it while it still has no particles.
            // Emission stays stopped, so the rate and bursts don't start along with the requested
            // particles.
            m_State.playState = kParticlesPlaying;
            m_State.emissionStopped = true;
        }
        ListIfRunning();
    }
    // Streams are chosen while the storage is empty, before the first particle is written, and are
    // left alone while particles exist.
    if (m_Particles->Count() == 0)
        ChooseParticleStreams(*this);
    // The emitter transform is brought up to date for this emission alone. The six fields restored
    // at the end are those UpdateEmitterTransform writes; other state changed by the emission is
    // kept.
    const PlaybackState saved = m_State;
    UpdateEmitterTransform();
    // The mesh shapes hold their mesh's data only through a frame update:
    // a script's emission between updates takes it for its own particles,
    // which would otherwise stay at the emitter.
    ShapeModule& shape = m_Modules->shape;
    const bool meshHeld = shape.references.sharedMeshData != nullptr;
    if (shape.GetEnabled())
        shape.AcquireMeshData(*this, m_State.worldToLocal);
    EmitParticles(*this, size_t(count), size_t(count), m_State.cycleTime, 0.0f, 0.0f);
    // Released only if it was taken here, so a hold that existed before the call stays in place.
    if (!meshHeld)
        shape.ReleaseMeshData();
    m_State.localToWorld = saved.localToWorld;
    m_State.emitterToSimulation = saved.emitterToSimulation;
    m_State.worldToLocal = saved.worldToLocal;
    m_State.emitterRotation = saved.emitterRotation;
    m_State.shapeScale = saved.shapeScale;
    m_State.particleScale = saved.particleScale;
}

// Judges from times alone whether a culled system could still have particles, as it isn't being
// updated. With length 5, lifetime 2, cycle time 3 and culling at 10, a non-looping system is
// alive up to 14, where 14 - 10 + 3 reaches 7. If emission stopped at 11, it is alive only up to
// 13.
bool ParticleSystem::AliveAt(double now) const
{
    const float lifetime = m_Modules->initial.startLifetime.scalar;
    if (!m_Settings.looping && now - m_State.cullTime + m_State.cycleTime > double(m_Settings.lengthInSec) + lifetime)
        return false;
    return !(m_State.emissionStopped && now - m_State.stopTime > double(lifetime));
}

bool ParticleSystem::IsAlive() const
{
    if (m_State.culled && !AliveAt(WorldTime()))
        return false;
    // A paused system counts as alive even with no particles, and so does a stopped one that still
    // has some.
    return m_State.playState != kParticlesStopped || m_Particles->Count() > 0;
}

bool ParticleSystem::IsPlaying() const
{
    if (m_State.culled && !AliveAt(WorldTime()))
        return false;
    return m_State.playState == kParticlesPlaying;
}

void ParticleSystem::OnBecameInvisible()
{
    // Only systems that can be computed in closed form are culled; the others stay listed and keep
    // simulating while invisible.
    if (m_State.culled || !m_State.proceduralCapable || m_State.proceduralInvalid)
        return;
    SyncUpdateJob(*this);
    m_State.culled = true;
    m_State.cullTime = WorldTime();
    if (listIndex >= 0)
        GetParticleSystemRegistry().Remove(*this);
}

// Advances the system by the time it missed. A looping system needs just the remainder of a cycle:
// 12 seconds at length 5 becomes 2. It ends paused and unlisted, with no restart pending, so the
// Play that follows continues this run instead of beginning a new one.
void ParticleSystem::CatchUp(float seconds)
{
    if (m_Settings.looping)
        seconds = std::fmod(seconds, m_Settings.lengthInSec);
    m_State.playState = kParticlesPlaying;
    UpdateImmediately(*this, kParticleUpdateFixedTimeStep, seconds);
    m_State.playState = kParticlesPaused;
    m_State.restartPending = false;
    if (listIndex >= 0)
        GetParticleSystemRegistry().Remove(*this);
}

void ParticleSystem::OnBecameVisible()
{
    if (!m_State.culled)
        return;
    // Cleared before IsPlaying is called, which then looks at the play state alone and leaves the
    // time check to AliveAt below.
    m_State.culled = false;
    if (!IsPlaying() || !IsGameWorldRunning())
        return;
    const double now = WorldTime();
    if (!AliveAt(now))
    {
        // Particles and emission would have ended while out of view, so the system is cleared
        // without simulating the gap.
        m_State.restartPending = m_State.emissionStopped = true;
        m_State.stopTime = now;
        Clear();
        return;
    }
    double delta = now - m_State.cullTime;
    const bool emissionStopped = m_State.emissionStopped;
    const double stopTime = m_State.stopTime;
    if (stopTime > m_State.cullTime)
    {
        float before = float(stopTime - m_State.cullTime);
        if (m_Settings.looping)
            before = std::fmod(before, m_Settings.lengthInSec);
        if (!emissionStopped)
            CatchUp(before);
        m_State.emissionStopped = true;
        delta -= before;
    }
    CatchUp(float(delta));
    Play(true);
    // Play clears emissionStopped, so the saved value goes back after it; otherwise a system that
    // was only letting its particles run out would emit again.
    m_State.emissionStopped = emissionStopped;
    m_State.stopTime = stopTime;
}

// Advances the system at once instead of over frames. Without the restart flag it moves on by t
// from the present state. With it, the run is cleared, started afresh and advanced by the time
// ComputePrewarm works out. Either way, apart from the early return, it ends paused.
void ParticleSystem::Simulate(float t, uint32_t flags)
{
    SyncUpdateJob(*this);
    const uint32_t fixed = flags & kParticleSimulateFixedTimeStep;
    if ((flags & kParticleSimulateRestart) == 0)
    {
        m_State.playState = kParticlesPlaying;
        UpdateImmediately(*this, fixed, t);
    }
    else
    {
        RestartModules(*this);
        // Both flags matter to the calls below: emissionStopped makes Clear set the stopped state,
        // which a sub-emitter needs to get past its early return in Play, and restartPending makes
        // Play begin a new run.
        m_State.restartPending = m_State.emissionStopped = true;
        m_State.stopTime = WorldTime();
        Clear();
        Play(false);
        float a = 0.0f;
        // With t = 3 and 1 second of start delay left, a is 2, as the delay uses up part of the
        // requested time. A looping system with a non-zero t passes 0 and gets t in a separate
        // update further down.
        if (t == 0.0f || !m_Settings.looping)
            a = m_State.cycleTime != 0.0f ? t : t - m_State.startDelayLeft;
        float p = 0.0f;
        if (!ComputePrewarm(*this, a, p))
        {
            m_State.restartPending = m_State.emissionStopped = true;
            m_State.stopTime = WorldTime();
            Clear();
            return;
        }
        // Read after Play, because the restart inside it recomputes proceduralCapable and clears
        // proceduralInvalid.
        const bool procedural = m_State.proceduralCapable && !m_State.proceduralInvalid;
        UpdateImmediately(*this, fixed | (procedural ? kParticleUpdateProcedural : 0u), p);
        if (t != 0.0f && m_Settings.looping)
            UpdateImmediately(*this, fixed, t);
    }
    m_State.playState = kParticlesPaused;
    // Lets a later Play carry on from the simulated moment; a pending restart would throw that
    // result away.
    m_State.restartPending = false;
    if (listIndex >= 0)
        GetParticleSystemRegistry().Remove(*this);
}

// Sets this system's flag, then descends through the children. A child without a particle system
// ends the descent on its branch, so systems below it keep their own value.
void ParticleSystem::SetPlayOnAwakeInHierarchy(bool playOnAwake)
{
    m_Settings.playOnAwake = playOnAwake;
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    if (transform == nullptr)
        return;
    for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        GameObject* child = transform->GetChild(i)->GetGameObject();
        ParticleSystem* system = child != nullptr ? static_cast<ParticleSystem*>(child->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
        if (system != nullptr)
            system->SetPlayOnAwakeInHierarchy(playOnAwake);
    }
}

ParticleSystem* ParticleSystem::FindRootSystem()
{
    ParticleSystem* root = this;
    Transform* transform = GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    // Climbs only while each parent carries a particle system. If A has one, its child B has none
    // and B's child C has one, then C is its own root.
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
    {
        GameObject* gameObject = parent->GetGameObject();
        ParticleSystem* system = gameObject != nullptr ? static_cast<ParticleSystem*>(gameObject->FindComponentOfType(&TypeRecords::ParticleSystem)) : nullptr;
        if (system == nullptr)
            break;
        root = system;
    }
    return root;
}

// Gives a transform only when the enabled shape is one of the two renderer types and its renderer
// sits on a game object. Otherwise the result is null, and UpdateEmitterTransform falls back to
// this system's own transform.
Transform* ParticleSystem::ShapeRendererTransform() const
{
    const ShapeModule& shape = m_Modules->shape;
    if (!shape.GetEnabled())
        return nullptr;
    Renderer* renderer = nullptr;
    if (shape.type == kShapeMeshRenderer)
        renderer = static_cast<MeshRenderer*>(shape.m_MeshRenderer);
    else if (shape.type == kShapeSkinnedMeshRenderer)
        renderer = static_cast<SkinnedMeshRenderer*>(shape.m_SkinnedMeshRenderer);
    GameObject* owner = renderer != nullptr ? renderer->GetGameObject() : nullptr;
    return owner != nullptr ? owner->FindTransform() : nullptr;
}

void ParticleSystem::UpdateEmitterTransform()
{
    // A renderer shape emits where its renderer is, at its full scale.
    Transform* const source = ShapeRendererTransform();
    Transform* transform = source != nullptr ? source : GetGameObject() != nullptr ? GetGameObject()->FindTransform() : nullptr;
    if (transform == nullptr)
        return;
    PlaybackState& s = m_State;
    s.shapeScale = s.particleScale = Vector3f(1.0f, 1.0f, 1.0f);
    // Mode 0 applies the whole hierarchy's scale to matrix and particles, and a renderer shape
    // always takes it. Mode 1 uses just the transform's local scale. Any other mode leaves the
    // matrix unscaled and the particle scale at 1, and puts the world scale into shapeScale alone.
    switch (source != nullptr ? 0 : m_Settings.scalingMode)
    {
        case 0:
            s.localToWorld = transform->GetLocalToWorldMatrix();
            s.particleScale = transform->GetWorldScaleLossy();
            break;
        case 1:
            s.localToWorld = transform->GetLocalToWorldMatrixNoScale();
            s.localToWorld.Scale(transform->GetLocalScale());
            s.particleScale = transform->GetLocalScale();
            break;
        default:
            s.localToWorld = transform->GetLocalToWorldMatrixNoScale();
            s.shapeScale = transform->GetWorldScaleLossy();
            break;
    }
    s.emitterToSimulation = s.localToWorld;
    if (m_Settings.moveWithTransform == kParticleSimulationCustom)
    {
        Transform* custom = m_Settings.moveWithCustomTransform;
        Matrix4x4f customToWorld;
        customToWorld.SetIdentity();
        if (custom != nullptr)
            customToWorld = custom->GetLocalToWorldMatrix();
        Matrix4x4f worldToCustom;
        if (!InvertAffineMatrix4x4(customToWorld, worldToCustom))
            worldToCustom.SetIdentity();
        // The emitter's own matrix is needed for this product, so localToWorld is replaced by the
        // custom space's matrix only afterwards. With no custom transform, customToWorld is the
        // identity and the simulation runs in world space.
        MultiplyMatrices4x4(worldToCustom, s.localToWorld, s.emitterToSimulation);
        s.localToWorld = customToWorld;
    }
    // A scale of 0 on an axis leaves the matrix without an inverse, and the identity then stands
    // in for it.
    if (!InvertAffineMatrix4x4(s.localToWorld, s.worldToLocal))
        s.worldToLocal.SetIdentity();
    QuaternionToMatrix(transform->GetRotation(), s.emitterRotation);
}

// Decides whether particles can be computed directly from their age instead of step by step. It
// requires local simulation space, no emission over distance and none of the modules listed below.
// Rotation, velocity and force may be enabled if their curves have a closed form; a disabled
// module's curves don't count.
bool ParticleSystem::ComputeProceduralCapable() const
{
    const ParticleSystemModules& m = *m_Modules;
    if (m_Settings.moveWithTransform != kParticleSimulationLocal || m.emission.rateOverDistance.scalar != 0.0f)
        return false;
    if (m.externalForces.GetEnabled() || m.clampVelocity.GetEnabled() || m.rotationBySpeed.GetEnabled() || m.collision.GetEnabled() ||
        m.trigger.GetEnabled() || m.sub.GetEnabled() || m.noise.GetEnabled() || m.trail.GetEnabled())
        return false;
    // Gravity qualifies only as a single constant; a curve or a random range rules the closed form
    // out.
    if (m.initial.GetEnabled() && m.initial.gravityModifier.minMaxState != MinMaxCurve::ModeConstant)
        return false;
    if (m.shape.GetEnabled() && (m.shape.radius.mode != 0 || m.shape.arc.mode != 0))
        return false;
    return (!m.rotation.GetEnabled() || m.rotation.IsClosedFormCapable()) && (!m.velocity.GetEnabled() || m.velocity.IsClosedFormCapable()) &&
        (!m.force.GetEnabled() || m.force.IsClosedFormCapable());
}

void RegisterParticleSystemClass()
{
    SetClassFactory(TypeRecords::ParticleSystem, &ObjectFactoryOf<ParticleSystem>, sizeof(ParticleSystem));
    // The cleanup hook is the counterpart of the property binding registration made in
    // InitializeClass.
    SetClassHooks(TypeRecords::ParticleSystem, &ParticleSystem::InitializeClass, nullptr, &CleanupParticleSystemPropertyBinding);
}
