#pragma once
// The animation module's start-up and shut-down in the module callback
// registry. Its initialise step marks every script class cache built from
// then on with the two animation flags (a state machine behaviour, shared
// between animators); its cleanup step stops that. The module interface
// object and the skinned-mesh pose callback join these steps with the
// animator's module interface; until then GetIAnimation stays null.
class MonoScriptCache;

void RegisterAnimationModule();
void AnimationModuleInitialize();
void AnimationModuleCleanup();

// The flag step for one new cache: the first byte when its class derives
// from "StateMachineBehaviour", the second when it carries
// "SharedBetweenAnimatorsAttribute" (each false while the engine image has
// no such class).
void SetAnimationScriptClassFlags(MonoScriptCache* cache);
