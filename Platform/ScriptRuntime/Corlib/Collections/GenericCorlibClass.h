#pragma once
// Generic corlib classes, interfaces and value types that the base library
// declares with interfaces: each C++ instance registers itself on first use
// as an instance of its definition ("List`1" in "mscorlib.dll"), with its
// members from a static RegisterScriptMembers(ScriptClassBuilder<T>&).
#include <atomic>
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"

// The generic arguments of an instance, apart from the interfaces it lists.
template<class... A>
struct GenericArguments
{
};

namespace CorlibGenerics
{
    // Where an instance keeps its class. Members may name the class itself
    // (List.AddRange takes a List): while they register, the building thread
    // reads the class from building; other threads wait for ready.
    struct ClassSlot
    {
        std::atomic<const ScriptClass*> ready{ nullptr };
        const ScriptClass* building = nullptr;
    };

    // One lock over every instance being built, recursive for the building
    // thread's nested instances.
    class BuildingLock
    {
    public:
        BuildingLock();
        ~BuildingLock();
        BuildingLock(const BuildingLock&) = delete;
        BuildingLock& operator=(const BuildingLock&) = delete;
    };

    template<class T, class Base, class... Interfaces>
    struct ClassKind
    {
        static const ScriptClass* Build(const char* name, const char* nameSpace) { return BuildScriptClass<T, Base, Interfaces...>(name, nameSpace, kCorlibImageName); }
    };

    template<class I>
    struct InterfaceKind
    {
        static const ScriptClass* Build(const char* name, const char* nameSpace) { return BuildScriptInterface<I>(name, nameSpace, kCorlibImageName); }
    };

    template<class S>
    struct ValueTypeKind
    {
        static const ScriptClass* Build(const char* name, const char* nameSpace) { return BuildScriptValueType<S>(name, nameSpace, kCorlibImageName); }
    };

    template<class Kind, class T, class... A>
    const ScriptClass* Build(ClassSlot& slot, const char* name, const char* nameSpace, GenericArguments<A...>)
    {
        BuildingLock lock;
        if (const ScriptClass* ready = slot.ready.load(std::memory_order_acquire))
            return ready;
        if (slot.building != nullptr)
            return slot.building;
        ScriptClass* klass = const_cast<ScriptClass*>(Kind::Build(ScriptGenerics::ArityName(name, static_cast<int32_t>(sizeof...(A))), nameSpace));
        const ScriptClass* arguments[] = { ScriptTypeTraits<A>::Class()... };
        ScriptClassMetadata* metadata = ScriptGenerics::RegisterInstance(klass, kCorlibImageName, nameSpace, name, arguments, static_cast<int32_t>(sizeof...(A)));
        if constexpr (std::is_base_of_v<ScriptObject, T> && requires(T* object) { object->Ctor(); })
            metadata->defaultConstructor = [](ScriptObject* object) { static_cast<T*>(object)->Ctor(); };
        slot.building = klass;
        if constexpr (requires(ScriptClassBuilder<T>& builder) { T::RegisterScriptMembers(builder); })
        {
            ScriptRegistration registration(kCorlibImageName);
            ScriptClassBuilder<T> builder(registration, metadata);
            T::RegisterScriptMembers(builder);
        }
        slot.ready.store(klass, std::memory_order_release);
        return klass;
    }
}

// The trailing argument is the kind (it may hold commas).
#define TARVO_CORLIB_GENERIC_DESCRIPTION(T, name, nameSpace, Arguments, ...) \
    static const ScriptClass* StaticClass() \
    { \
        static CorlibGenerics::ClassSlot s_Slot; \
        if (const ScriptClass* klass = s_Slot.ready.load(std::memory_order_acquire)) \
            return klass; \
        return CorlibGenerics::Build<__VA_ARGS__, T>(s_Slot, name, nameSpace, Arguments()); \
    }

// Inside a generic corlib class: Arguments is GenericArguments<...> (an alias
// when it holds commas), the trailing names the interfaces it implements.
#define TARVO_CORLIB_GENERIC_CLASS(T, Base, name, nameSpace, Arguments, ...) \
public: \
    using Super = Base; \
    TARVO_CORLIB_GENERIC_DESCRIPTION(T, name, nameSpace, Arguments, CorlibGenerics::ClassKind<T, Base __VA_OPT__(,) __VA_ARGS__>) \
private:

#define TARVO_CORLIB_GENERIC_INTERFACE(I, name, nameSpace, Arguments) \
public: \
    TARVO_CORLIB_GENERIC_DESCRIPTION(I, name, nameSpace, Arguments, CorlibGenerics::InterfaceKind<I>) \
private:

#define TARVO_CORLIB_GENERIC_STRUCT(S, name, nameSpace, Arguments) \
    TARVO_CORLIB_GENERIC_DESCRIPTION(S, name, nameSpace, Arguments, CorlibGenerics::ValueTypeKind<S>)
