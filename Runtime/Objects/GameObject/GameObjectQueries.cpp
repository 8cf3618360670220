/*
 * Answers lookups by walking component lists and Transform links, and asks the scripting bridge
 * whenever a script class or a script string is involved. The path and text functions build on
 * each other: an object is first reduced to its GameObject, then to its Transform, whose parents
 * give the path. No state is kept between calls; the bridge and the tag manager are fetched when
 * needed, and a missing one gives a null, false or -1 result instead of a crash.
 */
#include "Runtime/Objects/GameObject/GameObjectQueries.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"

using Tarvo::Component;

namespace
{
// The built-in "MainCamera" tag.
constexpr uint32_t kMainCameraTag = 5;
// TagNameToTag's answer for an unknown name; also used here when there is no tag manager, so both
// cases end in the same exception.
constexpr uint32_t kUndefinedTag = 0xFFFFFFFFu;

// Reduces an object to its GameObject by its type record: a GameObject is itself, a component
// gives its owner, which may be null, and anything else gives null.
GameObject* GameObjectOf(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (object->IsDerivedFrom(&TypeRecords::GameObject))
        return static_cast<GameObject*>(object);
    if (object->IsDerivedFrom(&TypeRecords::Component))
        return static_cast<Component*>(object)->GetGameObject();
    return nullptr;
}

// A MonoBehaviour's class comes from its own script, since all behaviours share one engine type;
// other components are mapped by their type record. Either way the result may be null, which
// callers must check.
const ScriptClass* ScriptClassOfComponent(ScriptingBridge& bridge, Component& component)
{
    if (component.IsDerivedFrom(&TypeRecords::MonoBehaviour))
        return bridge.GetBehaviourScriptClass(component);
    return bridge.ScriptClassOfNativeType(component.GetTypeRecord());
}

// Appends without clearing, in list order. Null entries are skipped, and derived types match too,
// so Collider also collects a BoxCollider.
void AppendComponentsOfType(const GameObject& gameObject, const TypeRecord* type, dynamic_array<Component*>& out)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAt(i);
        if (component != nullptr && component->IsDerivedFrom(type))
            out.push_back(component);
    }
}
}

// Activity plays no part: a component on an inactive ancestor is found as well.
Component* FindComponentInParents(GameObject& gameObject, const TypeRecord* type)
{
    if (Component* own = gameObject.FindComponentOfType(type))
        return own;
    const Transform* transform = gameObject.FindTransform();
    // Starts above the GameObject, whose own components were tried already. Without a Transform
    // the loop doesn't run.
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
    {
        const GameObject* ancestor = parent->GetGameObject();
        if (Component* found = ancestor != nullptr ? ancestor->FindComponentOfType(type) : nullptr)
            return found;
    }
    return nullptr;
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, const TypeRecord* type, dynamic_array<Component*>& out)
{
    // An explicit stack: deep hierarchies must not exhaust the call stack.
    dynamic_array<GameObject*> pending(kMemTempAlloc);
    pending.push_back(&gameObject);
    while (!pending.empty())
    {
        GameObject* current = pending.back();
        pending.pop_back();
        // Only the components of an inactive GameObject are left out; its children are still
        // pushed below.
        if (includeInactive || current->IsActive())
            AppendComponentsOfType(*current, type, out);
        const Transform* transform = current->FindTransform();
        if (transform == nullptr)
            continue;
        // Pushed last to first because the stack pops the newest entry: children A, B go in as B,
        // A, so A and its whole subtree are handled before B.
        for (int32_t i = transform->GetChildrenCount() - 1; i >= 0; --i)
            if (GameObject* child = transform->GetChild(i)->GetGameObject())
                pending.push_back(child);
    }
}

Component* GetComponentWithScriptClass(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass)
{
    // Compared by identity, so only the MonoBehaviour record itself takes the script path below;
    // for other types scriptClass is ignored and no bridge is needed.
    if (type != &TypeRecords::MonoBehaviour)
        return gameObject.FindComponentOfType(type);
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr || scriptClass == nullptr)
        return nullptr;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAt(i);
        if (component == nullptr || !component->IsDerivedFrom(&TypeRecords::MonoBehaviour))
            continue;
        const ScriptClass* klass = bridge->GetBehaviourScriptClass(*component);
        // A behaviour whose script class can't be had is skipped, so it doesn't hide a later
        // match.
        if (klass != nullptr && klass->IsSubclassOf(scriptClass))
            return component;
    }
    return nullptr;
}

// Unlike GetComponentWithScriptClass this also accepts engine components, through the script class
// mapped to their type.
bool IsComponentOfScriptClass(Component& component, const ScriptClass* scriptClass)
{
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr || scriptClass == nullptr)
        return false;
    const ScriptClass* klass = ScriptClassOfComponent(*bridge, component);
    return klass != nullptr && klass->IsSubclassOf(scriptClass);
}

Behaviour* FindMainCamera()
{
    dynamic_array<GameObject*> tagged(kMemTempAlloc);
    GameObject::FindAllWithTag(kMainCameraTag, tagged);
    for (GameObject* gameObject : tagged)
    {
        // Only the first Camera of each GameObject is looked at; when it is disabled the search
        // goes on with the next tagged GameObject.
        Component* camera = gameObject->FindComponentOfType(&TypeRecords::Camera);
        if (camera != nullptr && camera->GetEnabled())
            return static_cast<Behaviour*>(camera);
    }
    return nullptr;
}

Transform* GetTransformOf(Object* object)
{
    GameObject* gameObject = GameObjectOf(object);
    return gameObject != nullptr ? gameObject->FindTransform() : nullptr;
}

core::string GetHierarchyPath(Object* object)
{
    core::string path;
    // Climbs from the object to the root and puts each name in front: "Wheel", then "Car/Wheel",
    // then "Level/Car/Wheel". The separator is added only once something follows, so the path has
    // no trailing "/".
    for (const Transform* transform = GetTransformOf(object); transform != nullptr; transform = transform->GetParent())
    {
        core::string prefixed(transform->GetName());
        if (!path.empty())
            prefixed += "/";
        prefixed += path;
        path = prefixed;
    }
    return path;
}

core::string GetHierarchyPathText(Object* object)
{
    const core::string path = GetHierarchyPath(object);
    return path.empty() ? core::string() : Format("Scene hierarchy path \"%s\"", path.c_str());
}

core::string GetObjectDisplayText(Object* object, ScriptTypeText scriptText)
{
    if (object == nullptr)
        return "null";
    core::string typeText;
    const bool script = object->IsDerivedFrom(&TypeRecords::MonoBehaviour);
    // The script lookup runs only for behaviours. When it fails, the text falls back to the engine
    // class name, so a behaviour without a known script still gets a type.
    const bool named = script && (scriptText == kScriptTypeFullName ? Scripting::GetScriptFullClassName(*object, typeText)
                                                                    : Scripting::GetScriptClassName(*object, typeText));
    if (!named)
        typeText = Format("TarvoEngine.%s", object->GetTypeRecord()->className);
    return Format("%s (%s)", object->GetName(), typeText.c_str());
}

int32_t TagFromScriptString(ScriptingObjectPtr tagName)
{
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr)
        return -1;
    // Tested before the conversion, so that null and undefined names raise different exceptions.
    if (tagName == nullptr)
    {
        bridge->RaiseNullException("Tag: tag name is null.");
        // Reached when the raise comes back to its caller, so the null string is not converted
        // afterwards.
        return -1;
    }
    const core::string name = bridge->ScriptStringToUTF8(tagName);
    const TagManager* tags = GetTagManager();
    const uint32_t tag = tags != nullptr ? tags->TagNameToTag(name) : kUndefinedTag;
    if (tag == kUndefinedTag)
    {
        bridge->RaiseTarvoException(Format("Tag: %s is not defined.", name.c_str()).c_str());
        return -1;
    }
    return static_cast<int32_t>(tag);
}
