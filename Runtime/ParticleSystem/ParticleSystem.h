#pragma once
// ParticleSystem (class ID 198): one particle simulation on a game object:
// its main settings, run state, module set and particle storage (the last
// two freed by the storage's last reference, which a geometry job may hold).
// The commands run on the main thread after the system's update job has
// been waited for; the frame update of every listed system is the
// registry's (ParticleSystemRegistry), the step itself UpdateSystem.
#include <cstdint>
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemUpdateContext.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleStorage;
class Transform;
struct ParticleSystemModules;

// Simulate's flags.
enum ParticleSimulateFlags : uint32_t
{
    kParticleSimulateFixedTimeStep = 1,
    kParticleSimulateRestart = 2
};

class ParticleSystem : public Tarvo::Component
{
public:
    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    // Leaves the active list, waiting first for every update job when some
    // emitter may be spawning into it.
    void CleanupBeforeDestroy() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // The settings' defaults, a new seed from the registry, every module
    // reset in module-set order.
    void Reset() override;
    // A component added at run time brings its renderer, then starts from
    // the defaults with a fresh seed.
    void ContextualReset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(DeactivateMode mode) override;
    // Version 5: the main settings, then the 22 modules by name, each
    // validated right after its transfer.
    DECLARE_OBJECT_SERIALIZE()

    // Each command first waits for the system's update job.
    void Play(bool allowPrewarm = true);
    // Behaviour 0 clears at once; 1 lets the particles live on.
    void Stop(int32_t stopBehaviour);
    void Clear();
    // Stop and Clear from inside the system's own update.
    void StopFromUpdate(int32_t stopBehaviour);
    void ClearFromUpdate();
    // count particles now, at the current cycle time, without starting
    // regular emission; none for count ≤ 0.
    void Emit(int32_t count);
    bool IsAlive() const;
    bool IsPlaying() const;
    // Advances by t seconds at once on the main thread (flags above).
    void Simulate(float t, uint32_t flags);

    float GetLengthInSec() const { return m_Settings.lengthInSec; }
    bool GetLooping() const { return m_Settings.looping; }
    void SetLooping(bool looping) { m_Settings.looping = looping; }
    float GetStartDelay() const { return m_Settings.startDelay.scalar; }
    void SetStartDelay(float delay);
    float GetSimulationSpeed() const { return m_Settings.simulationSpeed; }
    void SetSimulationSpeed(float speed) { m_Settings.simulationSpeed = speed; }
    uint32_t GetRandomSeed() const { return uint32_t(m_Settings.randomSeed); }
    ParticleSystemMainSettings& GetSettings() { return m_Settings; }
    const ParticleSystemMainSettings& GetSettings() const { return m_Settings; }
    PlaybackState& GetState() { return m_State; }
    const PlaybackState& GetState() const { return m_State; }
    ParticleSystemModules& GetModules() { return *m_Modules; }
    const ParticleSystemModules& GetModules() const { return *m_Modules; }
    ParticleStorage& GetParticles() { return *m_Particles; }
    const ParticleStorage& GetParticles() const { return *m_Particles; }
    size_t GetParticleCount() const;
    // What the modules prepare on the main thread for the next update and
    // free after it.
    ParticleSystemUpdateContext& GetUpdateContext() { return m_UpdateContext; }

    void SetPlayOnAwakeInHierarchy(bool playOnAwake);
    // The topmost system up the transform parents with one each.
    ParticleSystem* FindRootSystem();
    // Recomputes the emitter transform block from the transform, or from
    // the renderer's when a mesh-renderer or skinned-mesh-renderer shape
    // has one.
    void UpdateEmitterTransform();
    Transform* ShapeRendererTransform() const;
    // Whether the particles can be evaluated in closed form.
    bool ComputeProceduralCapable() const;
    // Culled pause and catch-up, from the renderer's visibility.
    void OnBecameInvisible();
    void OnBecameVisible();
    // A re-parented system takes its new root's playOnAwake.
    void OnTransformChanged(uint32_t changeMask);

    // Set by reads and left for the post-update step.
    bool scalingModeChanged = false;
    bool settingsChanged = false;

    // The modules' own generators from the seed: their per-run state starts
    // again.
    void ReseedModules(uint32_t seed);

    // The registry's bookkeeping.
    int32_t listIndex = -1;
    bool updateJobPending = false;
    JobFence updateFence;
    // The frames the system's sub-emitters were last marked from, it was
    // last marked as a sub-emitter in, its job last scheduled in and a
    // sub-emitter loop through it last reported in.
    uint32_t walkedFrame = 0;
    uint32_t subEmitterFrame = 0;
    uint32_t scheduledFrame = 0;
    uint32_t cycleReportFrame = 0;

    static void InitializeClass();

private:
    // Whether a culled system is dead at world time now.
    bool AliveAt(double now) const;
    void CatchUp(float seconds);
    void RestartRun();
    void ListIfRunning();
    double WorldTime() const;

    ParticleStorage* m_Particles;
    ParticleSystemMainSettings m_Settings;
    PlaybackState m_State;
    ParticleSystemModules* m_Modules;
    ParticleSystemUpdateContext m_UpdateContext;
};

// Seed s's single seeded value in [0, 1): one xorshift step from a fresh
// generator seeded with s.
float SingleSeededValue(uint32_t seed);
void RegisterParticleSystemClass();
