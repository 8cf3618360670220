#pragma once
// The animation module's start-up and shut-down in the module callback
// registry. Its initialise step marks every script class cache built from
// then on with the two animation flags (a state machine behaviour, shared
// between animators) and installs the module interface with the binding
// cache (before the classes initialise, so they register their custom
// bindings in it); its cleanup step undoes both.
class MonoScriptCache;

void RegisterAnimationModule();
void AnimationModuleInitialize();
void AnimationModuleCleanup();

// The flag step for one new cache: the first byte when its class derives
// from "StateMachineBehaviour", the second when it carries
// "SharedBetweenAnimatorsAttribute" (each false while the engine image has
// no such class).
void SetAnimationScriptClassFlags(MonoScriptCache* cache);
