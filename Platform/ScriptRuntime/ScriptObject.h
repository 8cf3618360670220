#pragma once
// The script object header and the macros that describe a script class. A
// class's description is built on first use of StaticClass(): phase 1 (the
// C++ constructor) runs once into zeroed scratch memory while every Ref
// constructor records its offset, which gives the reference map.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include "Platform/ScriptRuntime/ScriptClass.h"

class ScriptObject
{
public:
    static const ScriptClass* StaticClass();

    const ScriptClass* GetClass() const { return m_Class; }

    // Runs once on the main thread after the collection that found the
    // object unreachable. Overriding it makes the class finalizable.
    virtual void Finalize() {}

    // The root of every construction chain: does nothing.
    void Ctor() {}

protected:
    ScriptObject() = default;

private:
    friend void SetScriptObjectClass(ScriptObject* object, const ScriptClass* klass);
    const ScriptClass* m_Class;
};
static_assert(sizeof(ScriptObject) == 16, "the header is {vptr, class}");

inline void SetScriptObjectClass(ScriptObject* object, const ScriptClass* klass) { object->m_Class = klass; }

// The value-type root class ("System.ValueType").
const ScriptClass* GetValueTypeClass();

namespace ScriptClassBuilding
{
    // Runs construct on zeroed scratch memory of the given size while Ref
    // constructors append (their offset + bias) to offsets. The caller
    // frees the returned scratch with FreeScratch.
    void* RunPhaseOneInScratch(size_t size, void (*construct)(void* memory), int32_t bias, dynamic_array<int32_t>& offsets);
    void FreeScratch(void* scratch);
    void AddInterface(ScriptClass* klass, const ScriptClass* interfaceClass, int32_t (*locate)(ScriptObject*));
    // Fills the offsets of every interface entry from a constructed object.
    void LocateInterfaces(ScriptClass* klass, ScriptObject* object);

    template<class T>
    concept OptedOutOfTrivialDestruction = requires { T::kScriptDestructible; };

    template<class I>
    int32_t LocateInterface(ScriptObject* object)
    {
        // Registration only: a cross-cast on a fully constructed object.
        return static_cast<int32_t>(reinterpret_cast<char*>(dynamic_cast<I*>(object)) - reinterpret_cast<char*>(object));
    }
}

template<class T, class Base, class... Interfaces>
const ScriptClass* BuildScriptClass(const char* name, const char* nameSpace, const char* image)
{
    using namespace ScriptClassBuilding;
    static_assert(std::is_base_of_v<ScriptObject, Base> && std::is_base_of_v<Base, T>, "one script base class, first in the base list");
    static_assert((std::is_base_of_v<Interfaces, T> && ...), "listed interfaces are bases of the class");
    constexpr bool destructible = OptedOutOfTrivialDestruction<T>;
    static_assert(std::is_trivially_destructible_v<T> || destructible,
        "script classes are trivially destructible (no std:: containers of Refs); opt out with TARVO_DESTRUCTIBLE");
    static_assert(alignof(T) <= 16, "script objects are 16-byte aligned");

    uint32_t flags = 0;
    if constexpr (std::is_abstract_v<T>)
        flags |= kScriptClassAbstract;
    if constexpr (!std::is_same_v<decltype(&T::Finalize), void (ScriptObject::*)()>)
        flags |= kScriptClassFinalizable;
    if constexpr (destructible)
        flags |= kScriptClassHasDestructor;

    ScriptClass* klass = NewScriptClass(name, nameSpace, image, Base::StaticClass(), flags);
    klass->instanceSize = static_cast<int32_t>(sizeof(T));
    klass->raise = [](ScriptObject* object) { throw static_cast<T*>(object); };
    (AddInterface(klass, Interfaces::StaticClass(), &LocateInterface<Interfaces>), ...);
    if constexpr (!std::is_abstract_v<T>)
    {
        klass->construct = [](void* memory) { new (memory) T(); };
        if constexpr (destructible)
            klass->destroy = [](ScriptObject* object) { static_cast<T*>(object)->~T(); };
        void* scratch = RunPhaseOneInScratch(sizeof(T), klass->construct, 0, klass->referenceOffsets);
        T* object = std::launder(static_cast<T*>(scratch));
        LocateInterfaces(klass, object);
        if constexpr (destructible)
            object->~T();
        FreeScratch(scratch);
    }
    return klass;
}

template<class I>
const ScriptClass* BuildScriptInterface(const char* name, const char* nameSpace, const char* image)
{
    static_assert(std::is_polymorphic_v<I> && std::is_abstract_v<I> && sizeof(I) == sizeof(void*),
        "interfaces are data-free abstract classes");
    return NewScriptClass(name, nameSpace, image, nullptr, kScriptClassInterface | kScriptClassAbstract);
}

template<class S>
const ScriptClass* BuildScriptValueType(const char* name, const char* nameSpace, const char* image)
{
    static_assert(std::is_trivially_destructible_v<S>, "value types are trivially destructible");
    static_assert(!std::is_polymorphic_v<S>, "value types have no virtual functions");
    static_assert(alignof(S) <= 16, "boxed values start 16 bytes into the object");
    ScriptClass* klass = NewScriptClass(name, nameSpace, image, GetValueTypeClass(), kScriptClassValueType);
    // Sizes and offsets count as boxed: the value starts after the header.
    klass->instanceSize = static_cast<int32_t>(sizeof(S) + 16);
    klass->construct = [](void* memory) { new (static_cast<char*>(memory) + 16) S(); };
    void* scratch = ScriptClassBuilding::RunPhaseOneInScratch(sizeof(S), [](void* memory) { new (memory) S(); }, 16, klass->referenceOffsets);
    ScriptClassBuilding::FreeScratch(scratch);
    return klass;
}

// Inside a script class: its description, with script name, namespace and
// image; the optional trailing arguments are the interfaces it implements.
#define TARVO_CLASS_NAMED(T, Base, name, nameSpace, image, ...) \
public: \
    using Super = Base; \
    static const ScriptClass* StaticClass() \
    { \
        static const ScriptClass* const s_Class = BuildScriptClass<T, Base __VA_OPT__(,) __VA_ARGS__>(name, nameSpace, image); \
        return s_Class; \
    } \
private:

#define TARVO_CLASS(T, Base, ...) TARVO_CLASS_NAMED(T, Base, #T, "", "" __VA_OPT__(,) __VA_ARGS__)

#define TARVO_INTERFACE_NAMED(I, name, nameSpace, image) \
public: \
    static const ScriptClass* StaticClass() \
    { \
        static const ScriptClass* const s_Class = BuildScriptInterface<I>(name, nameSpace, image); \
        return s_Class; \
    } \
private:

#define TARVO_INTERFACE(I) TARVO_INTERFACE_NAMED(I, #I, "", "")

// Inside a value type (a standard-layout struct without virtual functions).
#define TARVO_STRUCT_NAMED(S, name, nameSpace, image) \
    static const ScriptClass* StaticClass() \
    { \
        static const ScriptClass* const s_Class = BuildScriptValueType<S>(name, nameSpace, image); \
        return s_Class; \
    }

#define TARVO_STRUCT(S) TARVO_STRUCT_NAMED(S, #S, "", "")

// Opts a class out of trivial destruction: the sweep runs its destructor,
// which must not touch any script object.
#define TARVO_DESTRUCTIBLE \
public: \
    static constexpr bool kScriptDestructible = true; \
private:
