#pragma once
// Adding components on request under the engine's component rules: no second
// Transform, required components first, no conflicting classes, one of a
// class per GameObject unless the class may occur more than once, no
// abstract classes, and the conditions of script components. Every operation
// that may refuse writes its reason into an optional error text (null: it
// refuses silently). Main thread only.
#include <initializer_list>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class GameObject;
struct TypeRecord;
namespace Tarvo { class Component; }

// One component to make: an engine class, and for MonoBehaviour the script
// class (null for engine classes).
struct ComponentToAdd
{
    const TypeRecord* type;
    const ScriptClass* scriptClass;
};
typedef dynamic_array<ComponentToAdd> ComponentAddList;

// The requested component, or null. Every rule is checked before anything is
// made, so a refusal leaves the GameObject as it was. Then the accepted
// entries are made in order (required ones first); the failure of one stops
// none of the others and their texts are appended to error.
Tarvo::Component* AddComponent(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass, core::string* error);
// The class by name ("TarvoEngine." in front is ignored): an engine component
// class, else a script class with a MonoScript.
Tarvo::Component* AddComponentByName(GameObject& gameObject, const char* className, core::string* error);
// AddComponentByName for each name in order; every error text is logged as
// an error without an object.
void AddComponentsByName(GameObject& gameObject, std::initializer_list<const char*> classNames);

// The rules for one request. Accepted: the request and the components it
// requires were appended to addList in making order (deepest requirement
// first) and to pending in acceptance order. Refused: error holds why.
bool CollectComponentsToAdd(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass,
    ComponentAddList& addList, ComponentAddList& pending, core::string* error);
// Makes and attaches one accepted entry; null when it cannot be made or its
// own callbacks destroyed it.
Tarvo::Component* AddComponentOfEntry(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass, core::string* error);

// The script entry: adds the component of the class the script type object
// stands for (a script class derived from MonoBehaviour, or an engine class
// by name) and returns its script wrapper. Refusals are logged: a bad type as
// a warning, MonoBehaviour itself as an error, the rules' text as a plain
// line with the GameObject's ID.
ScriptingObjectPtr ScriptAddComponent(GameObject& gameObject, ScriptingObjectPtr typeObject);
