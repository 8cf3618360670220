#pragma once
// An animator transition record between scripts and native code: the same
// fields in the same order, but "any state" is one byte in the script
// record and a 32-bit integer natively.
#include <cstdint>
#include "Runtime/Objects/Animation/AnimatorInfoRecords.h"

struct AnimatorTransitionInfoNative
{
    int32_t fullPathHash = 0;
    int32_t userNameHash = 0;
    int32_t nameHash = 0;
    float transitionProgress = 0.0f;
    int32_t anyState = 0;
    int32_t transitionType = 0;
};

// "Any state" crosses as 0 or the byte's value, and back as value != 0.
void TransitionInfoToNative(const ScriptAnimatorTransitionInfo& script, AnimatorTransitionInfoNative& native);
void TransitionInfoFromNative(const AnimatorTransitionInfoNative& native, ScriptAnimatorTransitionInfo& script);
