#include "Scripts/Engine/SetupCoroutine.h"

#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptArray.h"

namespace TarvoEngine
{
    namespace
    {
        // Public and non-public instance methods, invoked.
        constexpr int32_t kInvokeInstanceMethod = kBindingInvokeMethod | kBindingInstance | kBindingPublic | kBindingNonPublic;
    }

    Ref<ScriptObject> SetupCoroutine::InvokeMember(const Ref<ScriptObject>& behaviour, const Ref<String>& name, const Ref<ScriptObject>& variable)
    {
        if (behaviour.IsNull())
            RaiseNullReferenceException();
        Ref<Array<Ref<ScriptObject>>> args;
        if (!variable.IsNull())
        {
            args = Array<Ref<ScriptObject>>::New(1);
            args->Set(0, variable);
        }
        return Type::Of(behaviour->GetClass())->InvokeMember(name, kInvokeInstanceMethod, behaviour, args);
    }
}
