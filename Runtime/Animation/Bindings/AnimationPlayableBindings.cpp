/*
 * Connects script calls on clip and offset playables to their native nodes. A call hands its
 * handle to ClipPlayable or OffsetPlayable, which give back a checked reference, and then reads or
 * writes one property of that node. The values live on the playables; nothing is kept here. Script
 * can reach these functions once RegisterAnimationPlayableBindings has entered them under their
 * full names.
 */
#include "Runtime/Animation/Bindings/AnimationPlayableBindings.h"
#include <cmath>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Animation/Bindings/PlayableBindingChecks.h"
#include "Runtime/Animation/Clips/AnimationClip.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationOffsetPlayable.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Animation/PlayableHandle.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/PlayableHandleCheck.h"

namespace
{

// A bad handle raises inside PlayableOrRaise, so callers use the reference without a null test.
// The string is the class name that appears in the exception text.
AnimationClipPlayable& ClipPlayable(const PlayableHandle* handle)
{
    return PlayableOrRaise<AnimationClipPlayable>(handle, "AnimationClipPlayable");
}

AnimationOffsetPlayable& OffsetPlayable(const PlayableHandle* handle)
{
    return PlayableOrRaise<AnimationOffsetPlayable>(handle, "AnimationOffsetPlayable");
}

ScriptObject* GetAnimationClip(PlayableHandle* handle)
{
    AnimationClip* clip = ClipPlayable(handle).GetClip();
    // A playable without a clip gives script a null reference, not an exception.
    return clip != nullptr ? ToScriptObject(Scripting::GetScriptingWrapper(clip)) : nullptr;
}

// The getter's result is narrowed to float. The way in widens float to double, which is exact, so
// a speed set from script loses nothing there.
float GetSpeed(PlayableHandle* handle) { return float(ClipPlayable(handle).GetSpeed()); }
void SetSpeed(PlayableHandle* handle, float speed) { ClipPlayable(handle).SetSpeed(double(speed)); }
bool GetApplyFootIK(PlayableHandle* handle) { return ClipPlayable(handle).m_ApplyFootIK; }
void SetApplyFootIK(PlayableHandle* handle, bool value) { ClipPlayable(handle).m_ApplyFootIK = value; }
bool GetRemoveStartOffset(PlayableHandle* handle) { return ClipPlayable(handle).m_RemoveStartOffset; }
void SetRemoveStartOffset(PlayableHandle* handle, bool value) { ClipPlayable(handle).m_RemoveStartOffset = value; }

// The vector belongs to the caller. If the handle raises, *position is left unwritten.
void GetPosition(PlayableHandle* handle, Vector3f* position) { *position = OffsetPlayable(handle).m_Position; }
void SetPosition(PlayableHandle* handle, Vector3f* position) { OffsetPlayable(handle).m_Position = *position; }

// Normalised; the identity for a rotation of (almost) no length.
void GetRotation(PlayableHandle* handle, Quaternionf* rotation)
{
    const Quaternionf& q = OffsetPlayable(handle).m_Rotation;
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Written as a negated test so that NaN, which fails every comparison, also takes the identity
    // path. It also keeps the division below away from zero.
    if (!(lengthSquared > 1e-30f))
    {
        *rotation = Quaternionf();
        return;
    }
    // A stored (0, 0, 2, 0) has a squared length of 4, so inverse is 0.5 and script reads (0, 0,
    // 1, 0).
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    *rotation = Quaternionf(q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse);
}

// Keeps the value exactly as given; scaling to unit length happens on each read.
void SetRotation(PlayableHandle* handle, Quaternionf* rotation) { OffsetPlayable(handle).m_Rotation = *rotation; }
}

void RegisterAnimationPlayableBindings()
{
    // These names stop before the parameter list, and each function's parameters have to agree
    // with the script declaration of that name.
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetAnimationClip", &GetAnimationClip);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetSpeed", &GetSpeed);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetSpeed", &SetSpeed);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetApplyFootIK", &GetApplyFootIK);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetApplyFootIK", &SetApplyFootIK);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_GetRemoveStartOffset", &GetRemoveStartOffset);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationClipPlayable::INTERNAL_CALL_SetRemoveStartOffset", &SetRemoveStartOffset);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_GetPosition", &GetPosition);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_SetPosition", &SetPosition);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_GetRotation", &GetRotation);
    RegisterInternalCall("TarvoEngine.Experimental.Director.AnimationOffsetPlayable::INTERNAL_CALL_SetRotation", &SetRotation);
}
