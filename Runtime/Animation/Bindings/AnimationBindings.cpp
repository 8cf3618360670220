/*
 * Exposes the legacy Animation component and its states to scripts as internal calls. Each call
 * first turns the script object into its native counterpart, raising when there is none, and then
 * forwards its arguments. States go out to scripts through StateWrapper and come back in through
 * StateOrRaise. RegisterAnimationBindings ties the functions to their script names.
 */
#include "Runtime/Animation/Bindings/AnimationBindings.h"
#include "Runtime/Animation/Bindings/AnimationPlayableBindings.h"
#include "Runtime/Animation/Bindings/AnimatorControllerPlayableBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Animation/Legacy/AnimationState.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/TrackedObjectWrappers.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;

namespace
{
    void SetAnimationWrapMode(ScriptObject* self, int32_t mode) { NativeOrRaise<Animation>(self)->SetWrapMode(mode); }

    void CrossFadeByName(ScriptObject* self, ScriptObject* name, float fadeLength, int32_t playMode)
    {
        // The component is resolved before the name is converted, so a missing component raises
        // before the name is looked at.
        Animation& animation = *NativeOrRaise<Animation>(self);
        animation.CrossFade(Bindings::ToUTF8(name), fadeLength, playMode);
    }

    // The states are built first.
    int32_t GetAnimationStateCount(ScriptObject* self) { return NativeOrRaise<Animation>(self)->GetStateCount(); }

    // The state's one script wrapper; null for no state.
    ScriptObject* StateWrapper(AnimationState* state)
    {
        // A name that matches no state reaches the script as null rather than as an exception. The
        // test must come before the state's handle is taken.
        if (state == nullptr)
            return nullptr;
        const ScriptClass* klass = Scripting::FindEngineClassByName("AnimationState");
        // The handle is passed by address and lives in the state, so asking for the same state
        // again finds the wrapper made the first time.
        return ToScriptObject(Scripting::GetTrackedObjectWrapper(&state->GetScriptHandle(), klass, state));
    }

    ScriptObject* GetStateByName(ScriptObject* self, ScriptObject* name)
    {
        Animation& animation = *NativeOrRaise<Animation>(self);
        return StateWrapper(animation.GetState(Bindings::ToUTF8(name)));
    }

    ScriptObject* GetStateAtIndex(ScriptObject* self, int32_t index)
    {
        Animation& animation = *NativeOrRaise<Animation>(self);
        // Asking for the count also builds the states, so the index is checked against a complete
        // list. With three states, 0 to 2 pass and 3 raises.
        if (index < 0 || index >= animation.GetStateCount())
            Scripting::RaiseTarvoException("Animation State out of bounds!");
        return StateWrapper(animation.GetStateAtIndex(index));
    }

    // A null wrapper, or one whose state is gone, raises.
    AnimationState& StateOrRaise(ScriptObject* wrapper)
    {
        // Scripts may hold a wrapper for longer than its state lives, so the native pointer is
        // fetched and checked on every call.
        AnimationState* state = static_cast<AnimationState*>(Scripting::GetTrackedNativePtr(ToScriptingObject(wrapper)));
        if (state == nullptr)
            Scripting::RaiseNullException("GetRef");
        return *state;
    }

    void SetStateWrapMode(ScriptObject* self, int32_t mode) { StateOrRaise(self).SetWrapMode(mode); }
    void SetStateSpeed(ScriptObject* self, float speed) { StateOrRaise(self).SetSpeed(speed); }
}

void RegisterAnimationBindings()
{
    RegisterAnimationPlayableBindings();
    // The names hold class and method without a parameter list, and must match the script side's
    // spelling exactly.
    RegisterInternalCall("TarvoEngine.Animation::set_wrapMode", &SetAnimationWrapMode);
    RegisterInternalCall("TarvoEngine.Animation::CrossFade", &CrossFadeByName);
    RegisterInternalCall("TarvoEngine.Animation::GetState", &GetStateByName);
    RegisterInternalCall("TarvoEngine.Animation::GetStateAtIndex", &GetStateAtIndex);
    RegisterInternalCall("TarvoEngine.Animation::GetStateCount", &GetAnimationStateCount);
    RegisterInternalCall("TarvoEngine.AnimationState::set_wrapMode", &SetStateWrapMode);
    RegisterInternalCall("TarvoEngine.AnimationState::set_speed", &SetStateSpeed);
    RegisterAnimatorControllerPlayableBindings();
}
