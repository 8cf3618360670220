#pragma once
// Finding the components of a GameObject (and of its children or parents) by
// script type: an engine class, a script behaviour class or an interface.
// Main thread only.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

class GameObject;

enum ComponentQueryDirection : int32_t
{
    kQueryTowardsChildren = 0,
    kQueryTowardsParents = 1
};

struct ComponentQuery
{
    GameObject* gameObject = nullptr;
    // A System.Type.
    ScriptingObjectPtr scriptType = nullptr;
    // A List`1 to fill, or null to return a new array.
    ScriptingObjectPtr resultList = nullptr;
    // Also the children (towards children) or the parents (towards parents).
    bool recursive = false;
    bool firstOnly = false;
    bool includeInactive = false;
    int32_t direction = kQueryTowardsChildren;
    // The element class of a new array: the searched class, else Component.
    bool elementTypeIsSearchType = false;
};

namespace Scripting
{
    // First only: the first match's wrapper or null. Otherwise a new array
    // of exactly the matches, or (with a result list) null after the list
    // was refilled. A null type raises ArgumentException.
    ScriptingObjectPtr GetComponentsOfType(const ComponentQuery& query);
    // The first component of the type on the GameObject alone, inactive or
    // not; an engine class skips the general query.
    ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr scriptType);
    // By engine class name, else by a script's full class name: the first
    // matching component's wrapper, or null.
    ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name);
}
