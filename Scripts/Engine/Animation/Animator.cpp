#include "Scripts/Engine/Animation/Animator.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    void Animator::SetTrigger(const Ref<String>& name)
    {
        static ICall<void(Ref<Animator>, Ref<String>)> s_Call{ "TarvoEngine.Animator::SetTriggerString(System.String)" };
        s_Call(RefTo(this), name);
    }

    void Animator::SetTrigger(int32_t id)
    {
        static ICall<void(Ref<Animator>, int32_t)> s_Call{ "TarvoEngine.Animator::SetTriggerID(System.Int32)" };
        s_Call(RefTo(this), id);
    }
}

void RegisterAnimatorScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    r.Class<Animator>("TarvoEngine", "Animator")
        .Method<static_cast<void (Animator::*)(const Ref<String>&)>(&Animator::SetTrigger)>("SetTrigger")
        .Method<static_cast<void (Animator::*)(int32_t)>(&Animator::SetTrigger)>("SetTrigger");
}
