#pragma once
// The component rule tables: which classes a component needs on its
// GameObject, which classes may not share a GameObject with it, and which
// classes a GameObject may hold more than once (all others: one each). The
// containers live from the init callback to the cleanup callback and are
// filled on the first query, after the type table was built.
#include <functional>
#include <set>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Objects/Types/TypeRecord.h"

// Ordered by record identity, no repeats.
typedef std::set<const TypeRecord*, std::less<const TypeRecord*>, stl_allocator<const TypeRecord*, kMemUtility> > ComponentClassSet;

// Adds the callbacks that create the empty containers and destroy them; the
// object model's start-up calls it before the init callbacks run.
void RegisterComponentRuleCallbacks();

// Fills the containers once the type table is built; later calls do
// nothing.
void EnsureComponentRuleTables();
// A requirement or conflict stated for a class holds for its derived classes
// too; the sets are complete for every class (derived ones included). Null,
// or a query outside the containers' lifetime, gives the empty set.
const ComponentClassSet& GetRequiredComponents(const TypeRecord* type);
const ComponentClassSet& GetConflictingComponents(const TypeRecord* type);
// The exact record, no derivation.
bool IsMultipleComponentAllowed(const TypeRecord* type);
