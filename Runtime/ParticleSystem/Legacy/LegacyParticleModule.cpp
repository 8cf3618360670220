/*
 * Advances the legacy emitters from two triggers that share one function, the player-loop slot and
 * the scene-load callback. Registration only queues the module's callbacks; initialisation later
 * installs the step in both places and cleanup takes it out of both. The slot's pointer doubles as
 * the mark that installation is done.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticleModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Player/Time/TimeManager.h"

void PlayerLoopLegacyParticlesUpdate()
{
    const TimeManager* time = GetTimeManager();
    if (time == nullptr || !IsGameWorldRunning())
        return;
    const float dt = time->GetDeltaTime();
    // An emitter's speed is its move divided by this time, so a zero or tiny step must not reach
    // the updates.
    if (dt < 1e-4f)
        return;
    ParticleEmitterList& list = ParticleEmitter::GetEmitterList();
    for (ParticleEmitterList::iterator it = list.begin(); it != list.end();)
    {
        // The update may take the emitter out of the list.
        ParticleEmitter& emitter = *(*it).GetOwner();
        // Stepping on before the update keeps the iterator off a node that may be unlinked.
        ++it;
        emitter.UpdateParticles(dt);
    }
}

void LegacyParticleModuleInitialize()
{
    // A filled slot means the scene-load hook is registered too; going on would register it a
    // second time.
    if (GetPlayerLoopCallbacks().steps[kPlayerLoopLegacyParticlesUpdateSlot] == &PlayerLoopLegacyParticlesUpdate)
        return;
    GetPlayerLoopCallbacks().steps[kPlayerLoopLegacyParticlesUpdateSlot] = &PlayerLoopLegacyParticlesUpdate;
    GetGlobalCallbacks().didLoadScene.Register(&PlayerLoopLegacyParticlesUpdate);
}

void LegacyParticleModuleCleanup()
{
    // Emptying the slot also lets a later initialisation pass its guard.
    GetPlayerLoopCallbacks().steps[kPlayerLoopLegacyParticlesUpdateSlot] = nullptr;
    GetGlobalCallbacks().didLoadScene.Unregister(&PlayerLoopLegacyParticlesUpdate);
}

namespace
{
    // The module has no per-module step.
    void LegacyParticleModuleNoStep() {}
}

void RegisterLegacyParticleModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&LegacyParticleModuleInitialize);
    registry.perModule.Register(&LegacyParticleModuleNoStep);
    registry.cleanup.Register(&LegacyParticleModuleCleanup);
}

void RegisterLegacyParticleClasses()
{
    RegisterParticleEmitterClass();
    RegisterEllipsoidParticleEmitterClass();
    RegisterParticleAnimatorClass();
    RegisterParticleRendererClass();
}
