/*
 * Copies the transition record field by field, since the one-byte anyState and its 32-bit native
 * form rule out a plain block copy.
 */
#include "Runtime/Animation/Bindings/TransitionInfoMarshalling.h"

void TransitionInfoToNative(const ScriptAnimatorTransitionInfo& script, AnimatorTransitionInfoNative& native)
{
    native.fullPathHash = script.fullPathHash;
    native.userNameHash = script.userNameHash;
    native.nameHash = script.nameHash;
    native.transitionProgress = script.transitionProgress;
    native.anyState = script.anyState;
    native.transitionType = script.transitionType;
}

void TransitionInfoFromNative(const AnimatorTransitionInfoNative& native, ScriptAnimatorTransitionInfo& script)
{
    script.fullPathHash = native.fullPathHash;
    script.userNameHash = native.userNameHash;
    script.nameHash = native.nameHash;
    script.transitionProgress = native.transitionProgress;
    // Compared with zero, not cast: 256 cut down to a byte would turn into 0.
    script.anyState = native.anyState != 0 ? 1 : 0;
    script.transitionType = native.transitionType;
}
