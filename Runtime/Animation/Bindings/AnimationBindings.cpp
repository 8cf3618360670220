#include "Runtime/Animation/Bindings/AnimationBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Animation/Legacy/Animation.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;

namespace
{
    void SetAnimationWrapMode(ScriptObject* self, int32_t mode) { NativeOrRaise<Animation>(self)->SetWrapMode(mode); }

    void CrossFadeByName(ScriptObject* self, ScriptObject* name, float fadeLength, int32_t playMode)
    {
        Animation& animation = *NativeOrRaise<Animation>(self);
        animation.CrossFade(Bindings::ToUTF8(name), fadeLength, playMode);
    }

    // The states are built first.
    int32_t GetAnimationStateCount(ScriptObject* self) { return NativeOrRaise<Animation>(self)->GetStateCount(); }
}

void RegisterAnimationBindings()
{
    RegisterInternalCall("TarvoEngine.Animation::set_wrapMode", &SetAnimationWrapMode);
    RegisterInternalCall("TarvoEngine.Animation::CrossFade", &CrossFadeByName);
    RegisterInternalCall("TarvoEngine.Animation::GetStateCount", &GetAnimationStateCount);
}
