/*
 * Carries out the script API's requests to find, create, destroy and unload engine objects.
 * Searches collect objects by native type, filter them by mode and script class, and return a
 * script array of wrappers. The creation functions share one path: produce a MonoBehaviour, attach
 * the script, then optionally awake it and return its instance. Destruction from script may run
 * OnDisable handlers that change the scene, so objects are noted by instance ID and looked up
 * again after such calls.
 */
#include "Runtime/Scripting/ObjectServices.h"

#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/MonoScript/MonoScriptCache.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/DelayedCalls/DelayedCallManager.h"

namespace
{
    // A bit mask, tested with a bitwise and: flags of 5 contain it, flags of 3 do not.
    constexpr uint32_t kHideFlagDontFind = 4;

    // ScriptableObjects are MonoBehaviours natively, so the type alone cannot tell them from
    // components. The exact type test comes first because it makes the cast valid.
    bool IsScriptableObjectBehaviour(const Object& object)
    {
        return object.GetRuntimeTypeIndex() == TypeRecords::MonoBehaviour.runtimeTypeIndex &&
            static_cast<const MonoBehaviour&>(object).IsScriptableObjectScript();
    }

    // Persistent objects are out at once. GameObjects count when active, and components when their
    // GameObject is; a component without one does not count. Whatever else is loaded,
    // ScriptableObjects included, counts as in the scene.
    bool IsInScene(const Object& object)
    {
        if (object.IsPersistent())
            return false;
        if (object.IsDerivedFrom(&TypeRecords::GameObject))
            return static_cast<const GameObject&>(object).IsActive();
        if (!object.IsDerivedFrom(&TypeRecords::Component) || IsScriptableObjectBehaviour(object))
            return true;
        const GameObject* gameObject = static_cast<const Tarvo::Component&>(object).GetGameObject();
        return gameObject != nullptr && gameObject->IsActive();
    }

    // The hide flag matters in each mode but kFindObjectsAll, the scene test only in
    // kFindObjectsInScene. An object with flags 4 is therefore found by mode 2 alone.
    bool IsFound(const Object& object, int32_t mode)
    {
        if (mode != kFindObjectsAll && (object.GetHideFlags() & kHideFlagDontFind) != 0)
            return false;
        return mode != kFindObjectsInScene || IsInScene(object);
    }

    // May return null; the callers check before they attach a script.
    MonoBehaviour* NewScriptableObjectBehaviour()
    {
        return static_cast<MonoBehaviour*>(Object::Produce(&TypeRecords::MonoBehaviour, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // The script must already be attached, since awaking runs on it. Without awake the instance is
    // returned with ResetAndAwake still to be called.
    ScriptingObjectPtr FinishScriptableObject(MonoBehaviour* behaviour, bool awake)
    {
        if (awake)
            behaviour->ResetAndAwake();
        return behaviour->GetInstance();
    }

    // Disables every behaviour on the GameObject; the count is read anew
    // since OnDisable may change the components.
    void DisableBehavioursOfGameObject(GameObject& gameObject)
    {
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Tarvo::Component* component = gameObject.GetComponentAt(i);
            // Components that are not Behaviours have no enabled state to clear here and are
            // passed over.
            if (component != nullptr && component->IsDerivedFrom(&TypeRecords::Behaviour))
                component->SetEnabled(false);
        }
    }

    // A Behaviour is disabled by itself; a GameObject has its own behaviours and those of its
    // direct children disabled. Deeper descendants are not reached, and objects of other types are
    // left as they are.
    void DisableAtOnce(Object& object)
    {
        if (object.IsDerivedFrom(&TypeRecords::Behaviour))
        {
            static_cast<Tarvo::Component&>(object).SetEnabled(false);
            return;
        }
        if (!object.IsDerivedFrom(&TypeRecords::GameObject))
            return;
        GameObject& gameObject = static_cast<GameObject&>(object);
        // Read before any handler runs: afterwards the reference may point to a destroyed object,
        // and the ID is what reveals that.
        const int32_t instanceID = gameObject.GetInstanceID();
        DisableBehavioursOfGameObject(gameObject);
        // OnDisable handlers may change or destroy the hierarchy: the direct
        // children are noted by ID and found again.
        const Transform* transform = InstanceIDToObject(instanceID) == &gameObject ? gameObject.FindTransform() : nullptr;
        // The list is completed before the first child is touched, so handlers cannot disturb the
        // walk over the transform.
        dynamic_array<int32_t> children(kMemTempAlloc);
        for (int32_t i = 0; transform != nullptr && i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = transform->GetChild(i)->GetGameObject())
                children.push_back(child->GetInstanceID());
        // A handler of one child may destroy a later one, whose ID then finds nothing and is
        // skipped. The cast holds because the IDs were taken from GameObjects.
        for (int32_t id : children)
            if (Object* child = InstanceIDToObject(id))
                DisableBehavioursOfGameObject(*static_cast<GameObject*>(child));
    }
}

// Narrows in two steps: the engine gathers objects by native type, then each survivor of the mode
// filter is compared with the requested script class through its wrapper.
ScriptingObjectPtr FindAllObjectsOfType(ScriptingObjectPtr scriptType, int32_t mode)
{
    const ScriptClass* klass = Scripting::ClassFromSystemType(scriptType);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const TypeRecord* type = Scripting::NativeTypeOfScriptClass(klass);
    if (type == nullptr)
    {
        ErrorString(Format("FindAllObjectsOfType: The type has to be derived from TarvoEngine.Object. Type is %s.", Scripting::GetClassName(klass)).c_str());
        return nullptr;
    }
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfType(type, objects, true);
    dynamic_array<ScriptingObjectPtr> kept(kMemTempAlloc);
    kept.reserve(objects.size());
    for (Object* object : objects)
    {
        if (!IsFound(*object, mode))
            continue;
        ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapper(object);
        // Script classes can share one native type, as ScriptableObjects of different classes are
        // all MonoBehaviours, so this test is what separates them. Objects without a wrapper are
        // left out.
        if (wrapper != nullptr && Scripting::IsSubclassOf(Scripting::GetObjectClass(wrapper), klass))
            kept.push_back(wrapper);
    }
    // Sized by the objects kept, not those gathered: a valid type with no match gives an empty
    // array, not null.
    ScriptingObjectPtr array = Scripting::NewArray(klass, sizeof(ScriptingObjectPtr), static_cast<int32_t>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i)
        Scripting::SetArrayObjectElement(array, static_cast<int32_t>(i), kept[i]);
    return array;
}

namespace Scripting
{
    // An unresolved type returns null without logging, unlike creation by name.
    ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr scriptType, bool awake)
    {
        const ScriptClass* klass = ClassFromSystemType(scriptType);
        if (klass == nullptr)
            return nullptr;
        MonoBehaviour* behaviour = NewScriptableObjectBehaviour();
        if (behaviour == nullptr)
            return nullptr;
        behaviour->SetScriptFromClass(klass);
        return FinishScriptableObject(behaviour, awake);
    }

    ScriptingObjectPtr CreateScriptableObjectFromName(const char* className)
    {
        // The checks below run in order and stop at the first that fails; the null test must lead,
        // as the others dereference the script.
        const MonoScript* script = FindMonoScriptByFullName(GetKnownMonoScripts(), className);
        const char* error = nullptr;
        if (script == nullptr)
            error = "Instance of %s couldn't be created because there is no script with that name.";
        else if (script->GetScriptType() != kScriptTypeScriptableObjectDerived)
            error = "Instance of %s couldn't be created. The the script class needs to derive from ScriptableObject.";
        else if (script->GetClass() == nullptr)
            error = "Instance of %s couldn't be created. All script needs to successfully compile first!";
        if (error != nullptr)
        {
            ErrorString(Format(error, className).c_str());
            return nullptr;
        }
        MonoBehaviour* behaviour = NewScriptableObjectBehaviour();
        if (behaviour == nullptr)
            return nullptr;
        // Here the script is attached by the instance ID of the MonoScript, not by class as in the
        // other two creation functions.
        behaviour->SetScript(script->GetInstanceID());
        return FinishScriptableObject(behaviour, true);
    }

    void CreateScriptableObjectForNew(ScriptingObjectPtr wrapper)
    {
        // A wrapper that already has its native object needs nothing, and leaves before the
        // warning.
        if (GetWrapperNativePtr(wrapper) != nullptr)
            return;
        const ScriptClass* klass = GetObjectClass(wrapper);
        const char* nameSpace = GetClassNamespace(klass);
        const char* name = GetClassName(klass);
        // For class Settings in namespace Game the text starts with "Game.Settings" and ends with
        // "new Settings"; with no namespace the dot is dropped too.
        WarningString(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.", nameSpace,
            nameSpace[0] != '\0' ? "." : "", name, name).c_str());
        MonoBehaviour* behaviour = NewScriptableObjectBehaviour();
        if (behaviour == nullptr)
            return;
        // Passing the wrapper ties the behaviour to the script object under construction, so the
        // instance returned by the last step can be ignored.
        behaviour->SetScriptFromClass(klass, wrapper);
        FinishScriptableObject(behaviour, true);
    }

    void DestroyObjectFromScript(int32_t instanceID, float delay)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (object == nullptr)
            return;
        // Written as a negation so that a NaN delay takes this branch too, along with 0 and
        // negative values.
        if (!(delay > 0.0f))
        {
            DisableAtOnce(*object);
            // Disabling may have run handlers that destroyed the object, so the old pointer must
            // not be used again.
            object = InstanceIDToObject(instanceID);
            if (object == nullptr)
                return;
        }
        // Even a delay of 0 goes through DestroyObjectDelayed; only the disabling above happens
        // directly.
        if (CanDestroyObjectNow(object))
            DestroyObjectDelayed(object, delay);
    }

    void DestroyObjectFromScriptImmediate(Object* object)
    {
        if (object != nullptr && CanDestroyObjectNow(object))
            DestroyObjectImmediate(object);
    }

    void UnloadAssetFromScript(Object* object)
    {
        if (object == nullptr)
            return;
        // Objects that are not persistent have no file to be loaded from again, so they are
        // refused with an error.
        if (!object->IsPersistent())
        {
            ErrorString("UnloadAsset can only be used on assets;", object->GetInstanceID());
            return;
        }
        // Worked out first because a ScriptableObject also derives from Component and would
        // otherwise be refused below.
        const bool scriptable = IsScriptableObjectBehaviour(*object);
        if (object->IsDerivedFrom(&TypeRecords::GameObject) || object->IsDerivedFrom(AssetBundle::GetStaticTypeRecord()) ||
            (object->IsDerivedFrom(&TypeRecords::Component) && !scriptable))
        {
            ErrorString("UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components or AssetBundles",
                object->GetInstanceID());
            return;
        }
        // The ScriptableObject is told before it is destroyed, and a false answer leaves it
        // loaded.
        if (scriptable && !static_cast<MonoBehaviour*>(object)->WillUnloadScriptableObject())
            return;
        DestroySingleObject(object);
    }
}
