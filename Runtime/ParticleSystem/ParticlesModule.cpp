/*
 * Plugs the particle system into the engine through callback lists, player-loop slots and one
 * interface pointer. Registration only hands three functions to the module registry; the
 * initialize function then installs the loop steps, the scene-integration callback and the
 * IParticleSystem instance. Cleanup finishes running update jobs before it takes the same hooks
 * out again.
 */
#include "Runtime/ParticleSystem/ParticlesModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/Modules/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleLightCulling.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
    class ParticlesModule : public IParticleSystem
    {
    public:
        void SyncAllParticleSystems() override
        {
            ParticleSystemRegistry& registry = GetParticleSystemRegistry();
            for (ParticleSystem* system : registry.GetActive())
            {
                // The job is synced before PostUpdate runs on the same system, so the follow-up
                // work sees the results of a finished update.
                SyncUpdateJob(*system);
                PostUpdate(*system);
            }
        }
    };

    // Static storage keeps the pointer given to SetIParticleSystem valid until cleanup replaces it
    // with null.
    ParticlesModule s_ParticlesModule;

    void ParticlesModuleInitialize()
    {
        PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
        callbacks.steps[kPlayerLoopParticleSystemsBeginUpdateSlot] = &PlayerLoopParticleSystemsBeginUpdate;
        callbacks.steps[kPlayerLoopParticleSystemsEndUpdateSlot] = &PlayerLoopParticleSystemsEndUpdate;
        GetGlobalCallbacks().afterSceneIntegrated.Register(&ParticleSystemsAfterSceneIntegrated);
        SetIParticleSystem(&s_ParticlesModule);
    }

    void ParticlesModuleCleanup()
    {
        // This comes first, so that no update job is still running while the hooks below are
        // removed.
        GetParticleSystemRegistry().SyncAllUpdateJobs();
        UnregisterParticleLightCulling();
        GetGlobalCallbacks().afterSceneIntegrated.Unregister(&ParticleSystemsAfterSceneIntegrated);
        PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
        // Null slots leave the player loop with no pointer into this module.
        callbacks.steps[kPlayerLoopParticleSystemsBeginUpdateSlot] = nullptr;
        callbacks.steps[kPlayerLoopParticleSystemsEndUpdateSlot] = nullptr;
        SetIParticleSystem(nullptr);
    }

    // The module has no per-module step.
    void ParticlesModuleNoStep() {}
}

void RegisterParticleSystemModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&ParticlesModuleInitialize);
    registry.perModule.Register(&ParticlesModuleNoStep);
    registry.cleanup.Register(&ParticlesModuleCleanup);
}

void RegisterParticleSystemClasses()
{
    RegisterParticleSystemClass();
    RegisterParticleSystemRendererClass();
}
