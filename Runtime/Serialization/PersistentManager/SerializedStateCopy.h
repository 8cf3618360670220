#pragma once
// Whole-object operations on serialized state: copying one object's state
// into another of the same layout, and collecting the objects one depends on.
#include <cstdint>
#include <set>
#include "Runtime/Core/Containers/STLAllocator.h"

class Object;

typedef std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, kMemSerialization>> InstanceIDSet;

// Makes the destination's serialized state equal to the source's, then checks
// and awakes it (mode 0). Classes or per-instance layouts that differ are
// logged and nothing is copied.
void CopySerialized(Object& source, Object& destination);
// Adds the object's ID and, recursively, the ID of every object reachable
// through strong references (loading them when needed).
void CollectReferencedInstanceIDs(Object& object, InstanceIDSet& instanceIDs);
