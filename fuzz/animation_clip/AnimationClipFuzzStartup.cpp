/*
 * Sets static registration lists whose only entry registers the clip classes, then starts the
 * engine with them in place.
 */
#include "fuzz/animation_clip/AnimationClipFuzzStartup.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Player/Registration/RegistrationListsHook.h"
#include "fuzz/FuzzEngineStartup.h"

void StartEngineWithClipsForFuzzing()
{
    static const RegistrationLists s_Lists = { nullptr, nullptr, &RegisterAnimationClipClasses };
    SetRegistrationLists(&s_Lists);
    StartEngineForFuzzing(nullptr);
}
