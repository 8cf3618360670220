#pragma once
// Destroying objects at once under the engine's guards: components (with the
// dependency rules), whole GameObject trees (finished in batches on the
// deletion thread) and any other object.
#include "Runtime/Core/Strings/CoreString.h"

class Object;
class GameObject;
namespace Tarvo { class Component; }

// Destroys the object now, or logs why it may not be destroyed now. Null does
// nothing. skipDependencyCheck lets a component go although others on its
// GameObject require it.
void DestroyObjectImmediate(Object* object, bool skipDependencyCheck = false);
// Destroys a GameObject with its components and descendants; the caller has
// applied the rules. While an activation pass runs on any GameObject of the
// subtree nothing is destroyed (logged with that GameObject's ID).
void DestroyGameObject(GameObject& gameObject);
// Whether the component may be removed from its GameObject; when not, error
// holds the reason.
bool CanRemoveComponent(Tarvo::Component& component, core::string& error);
// False (and logged) for an object marked as not destroyable now.
bool CanDestroyObjectNow(Object* object);
