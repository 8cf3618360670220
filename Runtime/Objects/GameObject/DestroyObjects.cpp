/*
 * Destroys a single object at once, provided its kind and the engine's current state allow it.
 * DestroyObjectImmediate sorts the object into one of three paths: component, GameObject or
 * anything else. Each path makes its checks before it changes anything, and a refusal is logged
 * and leaves the object alone. The component path then deactivates, notifies, unlists and deletes,
 * looking the object up again after each callback, while the GameObject path hands the whole
 * subtree to DestroyGameObject. CanRemoveComponent answers the dependency question without
 * changing the GameObject.
 */
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/ComponentRules.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

using Tarvo::Component;

namespace
{
const char kDestroyingMultipleTimes[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";
// Hide flag: the object must not be destroyed now.
const uint32_t kHideFlagDontDestroyNow = 64;

bool IsScriptBehaviour(const Object& object)
{
    return object.IsDerivedFrom(&TypeRecords::MonoBehaviour);
}

// Callbacks may destroy the object; its instance ID then maps to another
// object or none.
bool StillExists(int32_t instanceID, const Object& object)
{
    // Only the address of the object is compared and nothing is read through the reference, so
    // this works after the object has been freed. The caller must have saved the ID beforehand.
    return FindObjectInMemory(instanceID) == &object;
}

bool IsSameComponentKind(Component& candidate, Component& removed)
{
    // Records are compared by address, so a derived class counts as a different kind: a
    // RectTransform is no substitute for a Transform.
    if (candidate.GetTypeRecord() != removed.GetTypeRecord())
        return false;
    if (!IsScriptBehaviour(removed))
        return true;
    // All script behaviours can share one type record, so the full script class name decides. If
    // either name can't be had, the two count as different kinds.
    core::string candidateClass, removedClass;
    return Scripting::GetScriptFullClassName(candidate, candidateClass) &&
        Scripting::GetScriptFullClassName(removed, removedClass) && candidateClass == removedClass;
}

// The name a removal refusal gives the component: a script behaviour is
// named by its script class.
core::string ComponentDisplayName(Component& component)
{
    core::string scriptClass;
    if (IsScriptBehaviour(component) && Scripting::GetScriptClassName(component, scriptClass))
        return scriptClass + " (Script)";
    return core::string(component.GetTypeRecord()->className);
}

void DestroyComponentImmediate(Component& component, bool skipDependencyCheck)
{
    // Tested before the GameObject is looked at, so it also covers script behaviours that are
    // attached to none.
    if (IsScriptBehaviour(component) && Scripting::IsBehaviourBeingDestroyed(component))
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    const int32_t instanceID = component.GetInstanceID();
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr)
    {
        // Without a GameObject there is no component list to leave and nobody to depend on this
        // component, so it is only notified and then deleted, unless the notification already
        // destroyed it.
        component.OnComponentDestroying();
        if (StillExists(instanceID, component))
            DestroyOneObject(&component);
        return;
    }
    if ((IsImmediateDestructionDisabled() & kDisableImmediateDestruction) != 0)
    {
        ErrorString("Destroying components immediately is not permitted during physics trigger/contact, animation event "
                    "callbacks or OnValidate. You must use Destroy instead.", instanceID);
        return;
    }
    if (gameObject->IsBeingDestroyed())
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    if (gameObject->IsInActivationPass())
    {
        ErrorString("Cannot destroy Component while GameObject is being activated or deactivated.", gameObject->GetInstanceID());
        return;
    }
    // A refusal with a reason stops here: going on would remove a component
    // that others on the GameObject still require. A component its GameObject
    // does not list has no dependents and goes on to the internal-failure path.
    core::string error;
    if (!skipDependencyCheck && !CanRemoveComponent(component, error) && !error.empty())
    {
        ErrorString(error.c_str(), instanceID);
        return;
    }
    // Catches what CanRemoveComponent lets through: classes derived from Transform, such as
    // RectTransform, and a plain Transform when skipDependencyCheck is set.
    if (component.IsDerivedFrom(&TypeRecords::Transform))
    {
        const char* className = component.GetTypeRecord()->className;
        ErrorString(FormatString("Can't destroy %s component of '%s'. If you want to destroy the game object, please call "
                                 "'Destroy' on the game object instead. Destroying the %s component is not allowed.",
                        className, gameObject->GetName(), className).c_str(), instanceID);
        return;
    }
    if (gameObject->IsActive())
    {
        // May run callbacks that destroy this component through a nested call. That call has then
        // done the remaining steps, so this one must stop without touching the component.
        component.Deactivate(kWillRemoveComponentDeactivate);
        if (!StillExists(instanceID, component))
            return;
    }
    component.OnComponentDestroying();
    if (!StillExists(instanceID, component))
        return;
    // Both the GameObject and the index are read only now, because the callbacks above may have
    // detached the component or shifted its place in the list.
    gameObject = component.GetGameObject();
    const int32_t index = gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
    if (index < 0)
        ErrorString("Component Removing internal failure");
    else
        gameObject->RemoveComponentAtIndex(index);
    // Deleted last, once it is out of the list, so that the GameObject keeps no pointer to freed
    // memory. After an internal failure it is deleted as well.
    DestroyOneObject(&component);
}

void DestroyGameObjectImmediate(GameObject& gameObject)
{
    const int32_t instanceID = gameObject.GetInstanceID();
    if ((IsImmediateDestructionDisabled() & kDisableImmediateDestruction) != 0)
    {
        ErrorString("Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
                    "callbacks or OnValidate. You must use Destroy instead.", instanceID);
        return;
    }
    if (gameObject.IsBeingDestroyed())
    {
        ErrorString(kDestroyingMultipleTimes);
        return;
    }
    if (gameObject.IsInActivationPass())
    {
        ErrorString("Cannot destroy GameObject while it is being activated or deactivated.", instanceID);
        return;
    }
    // The object itself may be idle while its parent walks its children. Removing it then would
    // change the child list under that walk, so the parent's state is tested too.
    const Transform* transform = gameObject.FindTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    const GameObject* parentObject = parent != nullptr ? parent->GetGameObject() : nullptr;
    if (parentObject != nullptr && (parentObject->GetActivationState() & (kActivatingChildren | kDeactivatingChildren)) != 0)
    {
        ErrorString("Cannot destroy GameObject while it's parent is being activated or deactivated.", instanceID);
        return;
    }
    // Descendants are not tested here; DestroyGameObject looks through the subtree for a running
    // pass before it starts.
    DestroyGameObject(gameObject);
}

void DestroyOtherObjectImmediate(Object& object)
{
    // Asset bundles own the objects loaded from them and must unload them.
    // The class is not registered: only its own record names a bundle.
    if (object.GetTypeRecord() == AssetBundle::GetStaticTypeRecord())
    {
        ErrorString("Destroying AssetBundle directly is not permitted.\nUse AssetBundle.UnloadBundle to destroy an AssetBundle.",
            object.GetInstanceID());
        return;
    }
    DestroyOneObject(&object);
}
}

void DestroyObjectImmediate(Object* object, bool skipDependencyCheck)
{
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(&TypeRecords::Component))
        DestroyComponentImmediate(*static_cast<Component*>(object), skipDependencyCheck);
    else if (object->IsDerivedFrom(&TypeRecords::GameObject))
        DestroyGameObjectImmediate(*static_cast<GameObject*>(object));
    else
        DestroyOtherObjectImmediate(*object);
}

bool CanRemoveComponent(Component& component, core::string& error)
{
    // Cleared first because callers read an empty error together with false as "not listed on a
    // GameObject", and a text as a real refusal.
    error.clear();
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const TypeRecord* removedType = component.GetTypeRecord();
    if (removedType == &TypeRecords::Transform)
    {
        error = FormatString("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call "
                             "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
            gameObject->GetName());
        return false;
    }
    core::string dependents;
    int32_t sameKindCount = 0;
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component* other = gameObject->GetComponentAt(i);
        if (other == nullptr)
            continue;
        const TypeRecord* otherType = other->GetTypeRecord();
        if (GetRequiredComponents(otherType).count(removedType) != 0)
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += otherType->className;
        }
        // The component itself is in the list and counts as one, so a count of 2 means another of
        // its kind stays behind to serve the dependents. With one MeshRenderer and a TextMesh that
        // requires it, the count is 1 and removal is refused; with a second MeshRenderer it is 2
        // and removal is allowed.
        if (IsSameComponentKind(*other, component))
            ++sameKindCount;
    }
    if (!dependents.empty() && sameKindCount < 2)
    {
        error = FormatString("Can't remove %s because %s depends on it", ComponentDisplayName(component).c_str(), dependents.c_str());
        return false;
    }
    return true;
}

bool CanDestroyObjectNow(Object* object)
{
    // Only this one bit matters: flags of 65 (64 + 1) refuse, flags of 63 do not.
    if (object == nullptr || (object->GetHideFlags() & kHideFlagDontDestroyNow) == 0)
        return true;
    ErrorString(FormatString("Destroying object \"%s\" is not allowed at this time.", object->GetName()).c_str(), object->GetInstanceID());
    return false;
}
