#pragma once
// What the runtime knows of a script class: identity, place in the hierarchy,
// instance layout and the reference map the collector follows.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

class ScriptObject;
class ScriptClass;
struct ScriptClassMetadata;

enum ScriptClassFlags : uint32_t
{
    kScriptClassValueType = 1u << 0,
    kScriptClassInterface = 1u << 1,
    kScriptClassAbstract = 1u << 2,
    kScriptClassFinalizable = 1u << 3,
    // Opted out of trivial destruction: the sweep runs the destructor.
    kScriptClassHasDestructor = 1u << 4,
    kScriptClassArray = 1u << 5,
    kScriptClassString = 1u << 6,
    // An opaque block: every word of the body may be a reference.
    kScriptClassConservative = 1u << 7,
    kScriptClassPrimitive = 1u << 8
};

struct ScriptInterfaceOffset
{
    const ScriptClass* interfaceClass;
    // Of the interface's sub-object from the object start; -1 in abstract
    // classes, whose concrete subclasses find it on a constructed object.
    int32_t offset;
    int32_t (*locate)(ScriptObject* object);
};

class ScriptClass
{
public:
    ScriptClass();

    const char* name;
    const char* nameSpace;
    const char* image;
    const ScriptClass* parent;
    uint32_t flags;
    // Value types count as boxed (sizeof + 16); strings and arrays give their
    // fixed part, the variable part follows from the length.
    int32_t instanceSize;
    // Arrays: the element class and bytes per element.
    const ScriptClass* elementClass;
    int32_t elementSize;
    // Interfaces of the class and its bases.
    dynamic_array<ScriptInterfaceOffset> interfaces;
    // Offsets of the Ref fields from the object start (value types: boxed).
    dynamic_array<int32_t> referenceOffsets;
    // Phase 1 (the C++ constructor) into zeroed memory; null when abstract.
    void (*construct)(void* memory);
    // The destructor of a class that opted out of trivial destruction.
    void (*destroy)(ScriptObject* object);
    // The null rule: a class with a hook counts objects for which it returns
    // false as null (wrappers whose native object is gone). Inherited.
    bool (*isAlive)(const ScriptObject* object);
    // Throws the object as a pointer to its own C++ class, so that a catch
    // of any of its bases matches (script exceptions); null for classes
    // without a C++ class of their own.
    void (*raise)(ScriptObject* object);
    // Names, members and kind, once the class is registered
    // (Metadata/ScriptMetadata.h); null before.
    ScriptClassMetadata* metadata = nullptr;

    bool HasFlag(ScriptClassFlags flag) const { return (flags & flag) != 0; }
    bool IsValueType() const { return HasFlag(kScriptClassValueType); }
    bool IsInterface() const { return HasFlag(kScriptClassInterface); }
    bool IsArray() const { return HasFlag(kScriptClassArray); }
    bool HasReferences() const { return !referenceOffsets.empty(); }

    // True when this class is other or derives from it; with interfaces also
    // when it implements other. Arrays of references are covariant.
    bool IsSubclassOf(const ScriptClass* other, bool withInterfaces = true) const;
    // -1 when the class does not implement the interface.
    int32_t FindInterfaceOffset(const ScriptClass* interfaceClass) const
    {
        for (const ScriptInterfaceOffset& entry : interfaces)
            if (entry.interfaceClass == interfaceClass)
                return entry.offset;
        return -1;
    }

    // The one-dimensional array class of this element class, made on first use.
    const ScriptClass* GetArrayClass() const;

private:
    mutable std::atomic<const ScriptClass*> m_ArrayClass;
};

// Classes are never freed: objects and statics keep pointers to them.
ScriptClass* NewScriptClass(const char* name, const char* nameSpace, const char* image, const ScriptClass* parent, uint32_t flags);
