#pragma once
// Generic script classes are C++ class templates. Each instance registers
// itself on its first StaticClass() as an instance of its definition, named
// with the arity suffix ("List`1"); a class template may give its instances
// members through a static RegisterScriptMembers(ScriptClassBuilder<T>&).
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace ScriptGenerics
{
    // "name`arity", kept for the life of the process.
    const char* ArityName(const char* name, int32_t arity);
    // The definition (image, namespace, name`arity), made unregistered when
    // nobody made it yet. Takes the generics lock.
    const ScriptClass* FindOrCreateDefinition(const char* image, const char* nameSpace, const char* name, int32_t arity);
    // Records klass as an instance of the definition (image, namespace,
    // name`arity), which is made when nobody registered it yet. Takes the
    // generics lock.
    ScriptClassMetadata* RegisterInstance(ScriptClass* klass, const char* image, const char* nameSpace, const char* name,
        const ScriptClass* const* arguments, int32_t argumentCount);
    // The instance of definition with these arguments: the C++ instance when
    // one was made with them, else (all arguments reference types) a class
    // sharing the definition's shared implementation. Null when the
    // definition offers neither.
    const ScriptClass* MakeInstance(const ScriptClass* definition, const ScriptClass* const* arguments, int32_t argumentCount);

    // What a definition adds to each class MakeInstance makes over its
    // shared implementation (under the generics lock: it must not make
    // generic instances itself).
    typedef void (*SharedInstanceCompletion)(ScriptClassMetadata* instance, const ScriptClass* shared);
    void SetSharedInstanceCompletion(const ScriptClass* definition, SharedInstanceCompletion completion);
}

template<class T, class Base, class... Arguments>
const ScriptClass* BuildScriptGenericInstance(const char* name, const char* nameSpace, const char* image)
{
    const char* arityName = ScriptGenerics::ArityName(name, static_cast<int32_t>(sizeof...(Arguments)));
    ScriptClass* klass = const_cast<ScriptClass*>(BuildScriptClass<T, Base>(arityName, nameSpace, image));
    const ScriptClass* arguments[] = { ScriptTypeTraits<Arguments>::Class()... };
    ScriptClassMetadata* metadata = ScriptGenerics::RegisterInstance(klass, image, nameSpace, name, arguments, static_cast<int32_t>(sizeof...(Arguments)));
    if constexpr (requires(ScriptClassBuilder<T>& builder) { T::RegisterScriptMembers(builder); })
    {
        ScriptRegistration registration(image);
        ScriptClassBuilder<T> builder(registration, metadata);
        T::RegisterScriptMembers(builder);
    }
    return klass;
}

// Inside a class template Name<Arguments...>: its description. The script
// name is name with the arity suffix.
#define TARVO_GENERIC_CLASS(Name, Base, name, nameSpace, image, ...) \
public: \
    using Super = Base; \
    static const ScriptClass* StaticClass() \
    { \
        static const ScriptClass* const s_Class = BuildScriptGenericInstance<Name<__VA_ARGS__>, Base, __VA_ARGS__>(name, nameSpace, image); \
        return s_Class; \
    } \
private:
