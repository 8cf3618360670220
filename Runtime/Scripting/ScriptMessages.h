#pragma once
// Sending a message by name to the script behaviours of a GameObject, of its
// parents or of its whole subtree. The value goes to handlers that take one
// parameter. Main thread only.
#include "Runtime/Mono/ScriptingObjects.h"

class GameObject;

namespace Scripting
{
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
}
