/*
 * Ties the animation module's start and stop to the module callback registry, and its flag step to
 * the callback list for built script class caches. RegisterAnimationModule only stores the
 * callbacks, and the work happens when the registry runs them. A file-wide flag pairs initialise
 * with cleanup, so a repeated start or a cleanup without a start changes nothing.
 */
#include "Runtime/Animation/Module/AnimationModule.h"

#include "Runtime/Animation/Animator/StateMachineBehaviourChecks.h"
#include "Runtime/Animation/Module/MotusAnimation.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"

namespace
{
bool g_AnimationModuleInitialized = false;

// Fills the registry's perModule slot; the module has no work for that step.
void AnimationModuleNoStep() {}
}

void SetAnimationScriptClassFlags(MonoScriptCache* cache)
{
    if (cache == nullptr || cache->klass == nullptr)
        return;
    const ScriptClass* behaviour = Scripting::FindEngineClassByName("StateMachineBehaviour");
    const ScriptClass* shared = Scripting::FindEngineClassByName("SharedBetweenAnimatorsAttribute");
    // The null test comes first, so a failed lookup gives 0 and never reaches the subclass test.
    cache->isStateMachineBehaviour = behaviour != nullptr && Scripting::IsSubclassOf(cache->klass, behaviour) ? 1 : 0;
    cache->sharedBetweenAnimators = shared != nullptr && Scripting::ClassHasAttribute(cache->klass, shared) ? 1 : 0;
}

void AnimationModuleInitialize()
{
    // Leaving here keeps the flag step from being registered twice.
    if (g_AnimationModuleInitialized)
        return;
    GetGlobalCallbacks().didBuildScriptCache.Register(&SetAnimationScriptClassFlags);
    RegisterStateMachineBehaviourChecks();
    // Before the classes initialise: they register their custom bindings
    // only when the interface is there.
    InstallMotusAnimation();
    g_AnimationModuleInitialized = true;
}

void AnimationModuleCleanup()
{
    if (!g_AnimationModuleInitialized)
        return;
    // Must name the same function that initialise registered.
    GetGlobalCallbacks().didBuildScriptCache.Unregister(&SetAnimationScriptClassFlags);
    RemoveMotusAnimation();
    g_AnimationModuleInitialized = false;
}

void RegisterAnimationModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&AnimationModuleInitialize);
    registry.perModule.Register(&AnimationModuleNoStep);
    registry.cleanup.Register(&AnimationModuleCleanup);
}
