#pragma once
// The script classes the animation module talks to, looked up once in the
// engine image and kept until the script runtime releases its classes
// (refilled when it starts again). "AnimationState", "Animator",
// "AnimatorClipInfo" and "AnimatorControllerParameter" may be missing
// quietly; every other missing class is reported once by the lookup and
// left null.
class ScriptClass;

struct AnimationScriptClasses
{
    const ScriptClass* animationEvent = nullptr;
    const ScriptClass* animationState = nullptr;
    const ScriptClass* animator = nullptr;
    const ScriptClass* animatorClipInfo = nullptr;
    const ScriptClass* animatorControllerParameter = nullptr;
    const ScriptClass* animatorStateInfo = nullptr;
    const ScriptClass* animatorTransitionInfo = nullptr;
    const ScriptClass* animationClipPlayable = nullptr;
    const ScriptClass* animationLayerMixerPlayable = nullptr;
    const ScriptClass* animationMixerPlayable = nullptr;
    const ScriptClass* animationOffsetPlayable = nullptr;
    const ScriptClass* animationPlayable = nullptr;
    const ScriptClass* animatorControllerPlayable = nullptr;
    const ScriptClass* humanBone = nullptr;
    const ScriptClass* sharedBetweenAnimatorsAttribute = nullptr;
    const ScriptClass* skeletonBone = nullptr;
    const ScriptClass* stateMachineBehaviour = nullptr;
};

// Built on first use; main thread.
const AnimationScriptClasses& GetAnimationScriptClasses();
