/*
 * Keeps the registry of generic script classes: open definitions, told apart by image, namespace,
 * name and arity, and their instances with concrete type arguments. RegisterInstance attaches
 * metadata to a class the caller already has, and MakeInstance finds an instance by its arguments
 * or builds one from the definition's shared implementation. One mutex guards the three lists.
 * MakeInstance searches and inserts under a single hold of it, so two threads asking for the same
 * instance get the same class.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"

#include <cstdio>
#include <cstring>
#include "Runtime/Core/Threads/Mutex.h"

namespace
{
    struct Completion
    {
        const ScriptClass* definition;
        ScriptGenerics::SharedInstanceCompletion complete;
    };

    struct GenericsRegistry
    {
        Mutex lock;
        dynamic_array<const ScriptClass*> definitions{ kMemScriptingNativeRuntime };
        dynamic_array<const ScriptClass*> instances{ kMemScriptingNativeRuntime };
        dynamic_array<Completion> completions{ kMemScriptingNativeRuntime };
    };

    GenericsRegistry& GetGenericsRegistry()
    {
        // Never destroyed: classes outlive static destruction.
        static GenericsRegistry* const s_Registry = NewWithLabel<GenericsRegistry>(kMemScriptingNativeRuntime);
        return *s_Registry;
    }

    // Writes the name and the arity as one text: Pool with 1 gives Pool`1, so definitions that
    // differ only in arity stay apart. Longer results are cut to 255 characters. The text lives
    // only as long as the buffer, so it must be interned before it is kept.
    struct ArityNameBuffer
    {
        ArityNameBuffer(const char* name, int32_t arity) { snprintf(text, sizeof(text), "%s`%d", name, static_cast<int>(arity)); }
        char text[256];
    };

    // Under the lock.
    const ScriptClass* FindOrCreateDefinitionLocked(const char* image, const char* nameSpace, const char* name, int32_t arity)
    {
        const ArityNameBuffer arityName(name, arity);
        for (const ScriptClass* definition : GetGenericsRegistry().definitions)
            if (strcmp(definition->name, arityName.text) == 0 && strcmp(definition->nameSpace, nameSpace) == 0 && strcmp(definition->image, image) == 0)
                return definition;
        // The names are interned because the class outlives arityName, which is a local, and may
        // outlive the caller's strings.
        ScriptClass* definition = NewScriptClass(ScriptImages::Intern(arityName.text), ScriptImages::Intern(nameSpace), ScriptImages::Intern(image), ScriptObject::StaticClass(), kScriptClassAbstract);
        definition->metadata = NewWithLabel<ScriptClassMetadata>(kMemScriptingNativeRuntime, definition, kScriptKindGenericDefinition);
        definition->metadata->genericArity = arity;
        GetGenericsRegistry().definitions.push_back(definition);
        return definition;
    }

    // Classes are compared by pointer, and the order of the arguments matters. The size check
    // comes first so that the loop stays within genericArguments.
    bool HasArguments(const ScriptClass* instance, const ScriptClass* definition, const ScriptClass* const* arguments, int32_t count)
    {
        const ScriptClassMetadata* metadata = instance->metadata;
        if (metadata->genericDefinition != definition || metadata->genericArguments.size() != static_cast<size_t>(count))
            return false;
        for (int32_t i = 0; i < count; ++i)
            if (metadata->genericArguments[i] != arguments[i])
                return false;
        return true;
    }

    void SetArguments(ScriptClassMetadata* metadata, const ScriptClass* definition, const ScriptClass* const* arguments, int32_t count)
    {
        metadata->genericDefinition = definition;
        for (int32_t i = 0; i < count; ++i)
            metadata->genericArguments.push_back(arguments[i]);
    }

    // A class laid out and run as shared, recorded with its own arguments.
    const ScriptClass* NewSharedInstance(const ScriptClass* definition, const ScriptClass* shared, const ScriptClass* const* arguments, int32_t count)
    {
        // The new class is a separate identity with the layout and functions of shared. Size,
        // reference offsets, construct, destroy and the rest are copied as they are at this
        // moment, so a later assignment to them in shared does not reach it.
        ScriptClass* klass = NewScriptClass(shared->name, shared->nameSpace, shared->image, shared->parent, shared->flags);
        klass->instanceSize = shared->instanceSize;
        klass->interfaces = shared->interfaces;
        klass->referenceOffsets = shared->referenceOffsets;
        klass->construct = shared->construct;
        klass->destroy = shared->destroy;
        klass->isAlive = shared->isAlive;
        const ScriptClassMetadata* from = shared->metadata;
        ScriptClassMetadata* metadata = NewWithLabel<ScriptClassMetadata>(kMemScriptingNativeRuntime, klass, kScriptKindGenericInstance);
        metadata->image = from->image;
        metadata->typeAttributes = from->typeAttributes;
        metadata->fields = from->fields;
        metadata->methods = from->methods;
        metadata->customAttributes = from->customAttributes;
        metadata->defaultConstructor = from->defaultConstructor;
        SetArguments(metadata, definition, arguments, count);
        klass->metadata = metadata;
        // Completions run last, when klass already has its metadata and arguments, but before
        // MakeInstance adds it to the list. The registry lock is held here, so a completion must
        // not wait for another thread that needs it.
        for (const Completion& completion : GetGenericsRegistry().completions)
            if (completion.definition == definition)
                completion.complete(metadata, shared);
        return klass;
    }
}

namespace ScriptGenerics
{
    const char* ArityName(const char* name, int32_t arity)
    {
        return ScriptImages::Intern(ArityNameBuffer(name, arity).text);
    }

    const ScriptClass* FindOrCreateDefinition(const char* image, const char* nameSpace, const char* name, int32_t arity)
    {
        ScopedMutexLock lock(GetGenericsRegistry().lock);
        return FindOrCreateDefinitionLocked(image, nameSpace, name, arity);
    }

    // The number of arguments serves as the arity, so an instance with one argument belongs to the
    // definition of arity 1. The caller gets the metadata back with its image, definition and
    // arguments set.
    ScriptClassMetadata* RegisterInstance(ScriptClass* klass, const char* image, const char* nameSpace, const char* name,
        const ScriptClass* const* arguments, int32_t argumentCount)
    {
        const ScriptImage* instanceImage = ScriptImages::GetOrCreate(image);
        ScopedMutexLock lock(GetGenericsRegistry().lock);
        const ScriptClass* definition = FindOrCreateDefinitionLocked(image, nameSpace, name, argumentCount);
        ScriptClassMetadata* metadata = NewWithLabel<ScriptClassMetadata>(kMemScriptingNativeRuntime, klass, kScriptKindGenericInstance);
        metadata->image = instanceImage;
        SetArguments(metadata, definition, arguments, argumentCount);
        klass->metadata = metadata;
        GetGenericsRegistry().instances.push_back(klass);
        return metadata;
    }

    // Returns null for a class that is not a generic definition, for a wrong number of arguments
    // or a null argument, and when no existing instance fits and none can be shared. With a shared
    // implementation in place, a first call with a reference type builds an instance and a second
    // call returns the same one.
    const ScriptClass* MakeInstance(const ScriptClass* definition, const ScriptClass* const* arguments, int32_t argumentCount)
    {
        const ScriptClassMetadata* metadata = GetMetadata(definition);
        if (metadata == nullptr || metadata->kind != kScriptKindGenericDefinition || argumentCount != metadata->genericArity)
            return nullptr;
        for (int32_t i = 0; i < argumentCount; ++i)
            if (arguments[i] == nullptr)
                return nullptr;
        ScopedMutexLock lock(GetGenericsRegistry().lock);
        // The search comes before the value-type test, so a registered instance with value-type
        // arguments is still found.
        for (const ScriptClass* instance : GetGenericsRegistry().instances)
            if (HasArguments(instance, definition, arguments, argumentCount))
                return instance;
        const ScriptClass* shared = metadata->sharedImplementation;
        if (shared == nullptr)
            return nullptr;
        // Reference-type arguments share one implementation, as script code
        // shares it; value-type arguments need an instance of their own.
        for (int32_t i = 0; i < argumentCount; ++i)
            if (arguments[i]->IsValueType())
                return nullptr;
        const ScriptClass* instance = NewSharedInstance(definition, shared, arguments, argumentCount);
        GetGenericsRegistry().instances.push_back(instance);
        return instance;
    }

    // Appends, so several completions for one definition run in the order they were added.
    // Instances built earlier are not completed afterwards.
    void SetSharedInstanceCompletion(const ScriptClass* definition, SharedInstanceCompletion completion)
    {
        ScopedMutexLock lock(GetGenericsRegistry().lock);
        GetGenericsRegistry().completions.push_back(Completion{ definition, completion });
    }
}
