/*
 * Keeps one heap-allocated table of engine script classes, filled from a constant list that pairs
 * each field with a namespace and a name. The first GetAnimationScriptClasses call builds the
 * table and hands the rebuild and release functions to the script class cache callbacks, which can
 * then refill or drop it. All three functions work on the same pointer without a lock, which is
 * why use is bound to the main thread.
 */
#include "Runtime/Animation/Module/AnimationScriptClasses.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"

namespace
{
const char kEngineImage[] = "TarvoEngine.dll";
const char kEngineNamespace[] = "TarvoEngine";
const char kDirectorNamespace[] = "TarvoEngine.Experimental.Director";

AnimationScriptClasses* s_Classes = nullptr;

struct ClassEntry
{
    // A pointer to member names a field without needing an instance, so the list can be constant
    // and still fill whichever table exists. The row for "Animator" ends up writing
    // s_Classes->animator.
    const ScriptClass* AnimationScriptClasses::*slot;
    const char* nameSpace;
    const char* name;
    // True selects FindClass, false selects FindRequiredClass, which reports a missing class.
    bool quiet;
};

// Each field of AnimationScriptClasses has one row here; a field added without a row would stay
// null.
const ClassEntry kClassEntries[] = {
    { &AnimationScriptClasses::animationEvent, kEngineNamespace, "AnimationEvent", false },
    { &AnimationScriptClasses::animationState, kEngineNamespace, "AnimationState", true },
    { &AnimationScriptClasses::animator, kEngineNamespace, "Animator", true },
    { &AnimationScriptClasses::animatorClipInfo, kEngineNamespace, "AnimatorClipInfo", true },
    { &AnimationScriptClasses::animatorControllerParameter, kEngineNamespace, "AnimatorControllerParameter", true },
    { &AnimationScriptClasses::animatorStateInfo, kEngineNamespace, "AnimatorStateInfo", false },
    { &AnimationScriptClasses::animatorTransitionInfo, kEngineNamespace, "AnimatorTransitionInfo", false },
    { &AnimationScriptClasses::animationClipPlayable, kDirectorNamespace, "AnimationClipPlayable", false },
    { &AnimationScriptClasses::animationLayerMixerPlayable, kDirectorNamespace, "AnimationLayerMixerPlayable", false },
    { &AnimationScriptClasses::animationMixerPlayable, kDirectorNamespace, "AnimationMixerPlayable", false },
    { &AnimationScriptClasses::animationOffsetPlayable, kDirectorNamespace, "AnimationOffsetPlayable", false },
    { &AnimationScriptClasses::animationPlayable, kDirectorNamespace, "AnimationPlayable", false },
    { &AnimationScriptClasses::animatorControllerPlayable, kDirectorNamespace, "AnimatorControllerPlayable", false },
    { &AnimationScriptClasses::humanBone, kEngineNamespace, "HumanBone", false },
    { &AnimationScriptClasses::sharedBetweenAnimatorsAttribute, kEngineNamespace, "SharedBetweenAnimatorsAttribute", false },
    { &AnimationScriptClasses::skeletonBone, kEngineNamespace, "SkeletonBone", false },
    { &AnimationScriptClasses::stateMachineBehaviour, kEngineNamespace, "StateMachineBehaviour", false },
};

void RebuildAnimationScriptClasses()
{
    // An existing table is refilled in place, so references already handed out stay valid through
    // a rebuild that had no release before it.
    if (s_Classes == nullptr)
        s_Classes = NewWithLabel<AnimationScriptClasses>(kMemAnimation);
    if (s_Classes == nullptr)
        return;
    // Each pass assigns every listed field, so no class pointer from an earlier fill survives a
    // refill.
    for (const ClassEntry& entry : kClassEntries)
        s_Classes->*entry.slot = entry.quiet ? Scripting::FindClass(kEngineImage, entry.nameSpace, entry.name)
                                             : Scripting::FindRequiredClass(kEngineImage, entry.nameSpace, entry.name);
}

// Ends the life of the table, so a reference obtained earlier must not be used after this; call
// the getter again.
void ReleaseAnimationScriptClasses()
{
    DeleteWithLabel(s_Classes, kMemAnimation);
    s_Classes = nullptr;
}
}

const AnimationScriptClasses& GetAnimationScriptClasses()
{
    // All its fields are null by their initialisers. It stands in when the table could not be
    // allocated, so the getter always has something to refer to.
    static const AnimationScriptClasses s_None;
    if (s_Classes == nullptr)
    {
        RebuildAnimationScriptClasses();
        RegisterScriptClassCacheCallbacks(&RebuildAnimationScriptClasses, &ReleaseAnimationScriptClasses);
    }
    return s_Classes != nullptr ? *s_Classes : s_None;
}
