#pragma once
// Object allocation. New<T>(args...) runs phase 1 (the C++ constructor and
// member initialisers, constants only) and then the construction chain
// (ScriptConstruction.h): every base's own Ctor(), then T's Ctor(args...),
// where allocating initialisers and constructor bodies go. An allocation
// never collects; when the heap is exhausted it raises OutOfMemoryException.
#include <cstddef>
#include <utility>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"

constexpr const char* kCorlibImageName = "mscorlib.dll";

// Zeroed memory of size bytes with the class set and the vtable of a plain
// header (arrays, strings and boxes construct their own). Raises on
// exhaustion.
ScriptObject* AllocateScriptObject(const ScriptClass* klass, size_t size);
// Zeroed memory for an object of the class (phase 1 runs in it); raises on
// exhaustion.
void* AllocateScriptMemory(size_t size, const ScriptClass* klass);

// Phase 1 only: what the engine makes for wrappers and deserialized objects.
// Null for abstract classes and interfaces.
ScriptObject* NewObjectWithoutConstructor(const ScriptClass* klass);

template<class T, class... Args>
Ref<T> New(Args&&... args)
{
    const ScriptClass* klass = T::StaticClass();
    // Phase 1 runs in its own allocation function's memory so that stores
    // before the constructor cannot be dropped as dead.
    T* object = new (AllocateScriptMemory(sizeof(T), klass)) T();
    SetScriptObjectClass(object, klass);
    Ref<T> result = Ref<T>::FromObject(object);
    static_assert(requires { object->Ctor(std::forward<Args>(args)...); } || sizeof...(Args) == 0, "New<T>(args...) needs T::Ctor(args...)");
    ScriptConstruction::Construct<T>(object, klass, std::forward<Args>(args)...);
    return result;
}
