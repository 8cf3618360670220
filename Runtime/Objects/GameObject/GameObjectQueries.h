#pragma once
// Questions asked of GameObjects and their components: components up and down
// the hierarchy, components of a script class, the main camera, hierarchy
// paths and the texts that name objects. Main thread only.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class Behaviour;
class GameObject;
class Object;
class Transform;
struct TypeRecord;
namespace Tarvo { class Component; }

// The first component of the type on the GameObject, else on the nearest
// ancestor that has one; null otherwise.
Tarvo::Component* FindComponentInParents(GameObject& gameObject, const TypeRecord* type);
// Appends the components of the type on the GameObject and all descendants,
// depth first, each GameObject's own before its children's. Without
// includeInactive only GameObjects active in the hierarchy contribute, but
// their descendants are still visited.
void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, const TypeRecord* type, dynamic_array<Tarvo::Component*>& out);
// For MonoBehaviour: the first behaviour whose script object exists and whose
// class is the script class or derived from it (null without a class); for
// any other type the first component of the type.
Tarvo::Component* GetComponentWithScriptClass(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass);
// Whether the component's script class (a behaviour's own, else the one that
// stands for its engine class) is the class or derived from it.
bool IsComponentOfScriptClass(Tarvo::Component& component, const ScriptClass* scriptClass);
// The enabled Camera of the first GameObject tagged "MainCamera", in the order
// of GameObject::FindAllWithTag; null when none.
Behaviour* FindMainCamera();
// A component's GameObject's Transform (null when detached), a GameObject's
// own; null for other objects.
Transform* GetTransformOf(Object* object);
// The names from the root down to the GameObject (a component's own) joined
// by "/"; empty for other objects and null.
core::string GetHierarchyPath(Object* object);
// "Scene hierarchy path \"<path>\"", or empty without a path.
core::string GetHierarchyPathText(Object* object);
// How a script behaviour's type reads in GetObjectDisplayText.
enum ScriptTypeText
{
    kScriptTypeFullName,
    kScriptTypeClassName
};
// "<name> (<type>)" with the script class's full name (or, when asked, its
// class name) for a script behaviour and "TarvoEngine.<class>" for others;
// "null" for null.
core::string GetObjectDisplayText(Object* object, ScriptTypeText scriptText = kScriptTypeFullName);
// The tag number of a script string. A null string raises the script's
// null-reference exception, an undefined name the engine's script exception;
// both give -1 when the raise returns (no script bridge).
int32_t TagFromScriptString(ScriptingObjectPtr tagName);
