#pragma once
// "TarvoEngineInternal.DelegateUtility": making delegates from reflection and
// reading a delegate's method, for the script events and the UI library.
#include "Platform/ScriptRuntime/Corlib/Delegates/Delegate.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngineInternal
{
    class DelegateUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(DelegateUtility, ScriptObject, "DelegateUtility", "TarvoEngineInternal", TarvoEngine::kEngineImage)
    public:
        // A delegate of that class for the method bound to target.
        static Ref<Delegate> CreateDelegateForTarget(const Ref<MethodInfo>& method, const Ref<Type>& delegateType, const Ref<ScriptObject>& target)
        {
            return Delegate::CreateDelegate(delegateType, target, method);
        }
        // A delegate of that class for the static method.
        static Ref<Delegate> CreateDelegate(const Ref<Type>& delegateType, const Ref<MethodInfo>& method) { return Delegate::CreateDelegate(delegateType, method); }
        // Null raises NullReferenceException.
        static Ref<MethodInfo> GetMethodOf(const Ref<Delegate>& value) { return value->get_Method(); }
    };
}
