#pragma once
// The description of one engine class (or pseudo type): base, factory, names,
// persistent class ID and the runtime type index that turns "derives from"
// into one range test.
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

class Object;

// How Object::Produce was asked to make an object; passed on to the factory.
enum ObjectCreationMode : int32_t
{
    // Main thread: the instance-ID lock is taken.
    kCreateObjectDefault = 0,
    // Loading thread: the object is not put into the instance-ID map.
    kCreateObjectFromNonMainThread = 1,
    // The caller already holds the instance-ID lock.
    kCreateObjectDefaultNoLock = 2
};

// Allocates an instance of the class (its size, alignment 16, under the
// label) and constructs it; null for abstract classes.
typedef Object* (*ObjectFactory)(MemoryLabel label, ObjectCreationMode mode);

// Class initialize, post-initialize and cleanup hooks.
typedef void (*ClassHookFunction)();

// Runtime type index of a record that is not numbered (yet).
constexpr uint32_t kUndefinedRuntimeTypeIndex = 0x80000000u;

struct TypeRecord
{
    const TypeRecord* base;
    ObjectFactory factory;
    const char* className;
    const char* classNamespace;
    int32_t classID;
    // Instance size in bytes; 0 for pseudo types, -1 while unregistered.
    int32_t size;
    uint32_t runtimeTypeIndex;
    // Size of the subtree rooted here, this type included.
    uint32_t descendantCount;
    bool isAbstract;
    bool isSealed;
    // Kept out of the name map and never numbered.
    bool isExcluded;

    // True for base itself and every type derived from it: the subtree of a
    // type occupies the indices [index, index + descendantCount).
    bool IsDerivedFrom(const TypeRecord* other) const
    {
        return runtimeTypeIndex - other->runtimeTypeIndex < other->descendantCount;
    }
};

// What every static record holds until its class registers, and what a
// placeholder for an unknown class ID holds (with that ID).
constexpr TypeRecord MakeUnregisteredTypeRecord(int32_t classID = -1)
{
    return TypeRecord{ nullptr, nullptr, "[UNREGISTERED]", "", classID, -1, kUndefinedRuntimeTypeIndex, 0, false, false, false };
}

// What a class hands to TypeRegistry::RegisterType: the values to install,
// the class's static record they are copied into, and optional hooks.
struct TypeRegistration
{
    TypeRecord record;
    TypeRecord* destination;
    ClassHookFunction initialize;
    ClassHookFunction postInitialize;
    ClassHookFunction cleanup;
};
