#pragma once
// Sending a message by name to the script behaviours of a GameObject, of its
// parents or of its whole subtree. The value goes to handlers that take one
// parameter. Main thread only.
#include "Runtime/Mono/MonoScript/ScriptMethodLookupCache.h"
#include "Runtime/Mono/ScriptingObjects.h"

class GameObject;
class MonoBehaviour;

namespace Scripting
{
    // The component at index when it is exactly a script behaviour with a
    // live script object, else null. The caller keeps index below the
    // component count.
    MonoBehaviour* ScriptBehaviourAt(GameObject& gameObject, int32_t index);

    // Every behaviour of the GameObject whose script class has the method;
    // nothing for a GameObject that is not active in the hierarchy. Ends
    // early, reporting true, when a handler destroyed the GameObject.
    // Whether any behaviour received it.
    bool SendMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
    // The GameObject, then each parent up to the root; the OR of the sends.
    bool SendMessageUpwards(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
    // The GameObject, then every child recursively; children that disappear
    // meanwhile are skipped. The OR of the sends.
    bool BroadcastMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);

    // The same with the name's length and hash worked out by the caller
    // (the bindings know the length): once for the whole send, whatever
    // the number of GameObjects and components it reaches.
    bool SendMessage(GameObject& gameObject, const ScriptMethodLookupCache::Name& methodName, ScriptingObjectPtr value);
    bool SendMessageUpwards(GameObject& gameObject, const ScriptMethodLookupCache::Name& methodName, ScriptingObjectPtr value);
    bool BroadcastMessage(GameObject& gameObject, const ScriptMethodLookupCache::Name& methodName, ScriptingObjectPtr value);
}
