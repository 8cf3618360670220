// Making and attaching the components an accepted request lists, and the
// requests by class name.
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageData.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

using Tarvo::Component;

namespace
{
// Sets the reason and yields null in one expression, so a refusing caller can return it directly.
// It replaces the text rather than adding to it, which is why AddComponent gives each entry a
// string of its own before appending.
Component* Fail(core::string* error, const core::string& text)
{
    if (error != nullptr)
        *error = text;
    return nullptr;
}

// Callbacks of a new component may destroy it (or its GameObject with it).
bool IsAlive(int32_t instanceID)
{
    // Asks by ID because a pointer to a destroyed component must not be touched; the ID therefore
    // has to be read before the first callback can run.
    return InstanceIDToObject(instanceID) != nullptr;
}

// A Transform-type component takes over from the GameObject's Transform, or
// becomes its first one.
void AttachTransform(GameObject& gameObject, Transform& transform)
{
    if (gameObject.FindTransform() != nullptr)
    {
        // ResetAfterReplace is called here in place of Reset, because the new Transform has taken
        // over a place in the tree and its local position has to survive.
        gameObject.ReplaceTransform(transform);
        transform.ResetAfterReplace();
        return;
    }
    gameObject.AddComponentAtFront(&transform);
    transform.Reset();
    transform.ContextualReset();
}

// Attaches any other component; false when its callbacks destroyed it.
bool AttachComponent(GameObject& gameObject, Component& component, const ScriptClass* scriptClass)
{
    // Read before attaching: afterwards the component may be gone and could no longer be asked for
    // its ID.
    const int32_t instanceID = component.GetInstanceID();
    gameObject.AddComponentInternal(&component);
    if (!IsAlive(instanceID))
        return false;
    // The script class is set between attaching and Reset, so the reset calls already find the
    // behaviour with its class.
    if (component.IsDerivedFrom(&TypeRecords::MonoBehaviour))
    {
        if (ScriptingBridge* bridge = GetScriptingBridge())
            bridge->SetBehaviourScript(component, scriptClass);
        if (!IsAlive(instanceID))
            return false;
    }
    // This is the second Reset of a new component. AddComponentOfEntry ran the first before
    // attaching, and this one can take the GameObject into account.
    component.Reset();
    component.ContextualReset();
    return IsAlive(instanceID);
}
}

Component* AddComponentOfEntry(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass, core::string* error)
{
    // The match is exact, so a derived class such as RectTransform is not stopped here and goes on
    // to AttachTransform.
    if (type == &TypeRecords::Transform && gameObject.FindComponentOfExactType(type) != nullptr)
        return Fail(error, Format("Can't add a %s component because one is already added.", type->className));

    Object* object = Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault);
    // Nothing is attached yet, so failing here leaves the GameObject untouched. The class ID is
    // printed as eight hex digits: 81 reads 0x00000051.
    if (object == nullptr)
        return Fail(error, Format("Failure to create component of type '%s' (0x%08X)", type->className, static_cast<uint32_t>(type->classID)));
    object->Reset();
    Component* component = static_cast<Component*>(object);
    const int32_t instanceID = component->GetInstanceID();

    if (type->IsDerivedFrom(&TypeRecords::Transform))
        AttachTransform(gameObject, static_cast<Transform&>(*component));
    else if (!AttachComponent(gameObject, *component, scriptClass))
        return nullptr;
    // AttachTransform reports no result, so this check covers that branch before the pointer goes
    // into the message.
    if (!IsAlive(instanceID))
        return nullptr;

    MessageData data = {};
    data.type = &TypeRecords::Component;
    data.value.pointerValue = component;
    gameObject.SendComponentMessage(EngineMessages::OnDidAddComponent, data);
    if (!IsAlive(instanceID))
        return nullptr;
    // Awake comes last, after the handlers have heard of the component. It may destroy the
    // component too, hence one more check before the pointer is returned.
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return IsAlive(instanceID) ? component : nullptr;
}

Component* AddComponent(GameObject& gameObject, const TypeRecord* type, const ScriptClass* scriptClass, core::string* error)
{
    ComponentAddList addList(kMemTempAlloc);
    ComponentAddList pending(kMemTempAlloc);
    if (!CollectComponentsToAdd(gameObject, type, scriptClass, addList, pending, error))
        return nullptr;

    // Callbacks of one entry may destroy the GameObject, so its ID is kept to test it before the
    // next entry uses the reference.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    Component* result = nullptr;
    for (const ComponentToAdd& entry : addList)
    {
        if (!IsAlive(gameObjectID))
            return nullptr;
        core::string entryError;
        // Each pass overwrites result. The requested component stands last in addList, so its
        // outcome is what the caller gets, even if a required one failed.
        result = AddComponentOfEntry(gameObject, entry.type, entry.scriptClass, &entryError);
        if (error != nullptr && !entryError.empty())
            *error += entryError;
    }
    return result;
}

Component* AddComponentByName(GameObject& gameObject, const char* className, core::string* error)
{
    const char* name = className != nullptr ? className : "";
    // The prefix is 12 characters long: "TarvoEngine.BoxCollider" becomes "BoxCollider". The error
    // texts below quote the shortened name too.
    if (StrStartsWith(name, "TarvoEngine."))
        name += 12;
    const TypeRecord* type = GetTypeRegistry().FindTypeByName(name);
    // An engine class that is no component does not end the search, since a script class may bear
    // the same name. It is refused further down, after that look-up.
    if (type != nullptr && type->IsDerivedFrom(&TypeRecords::Component))
        return AddComponent(gameObject, type, nullptr, error);
    if (ScriptingBridge* bridge = GetScriptingBridge())
        if (const ScriptClass* scriptClass = bridge->FindScriptClassByName(name))
            return AddComponent(gameObject, &TypeRecords::MonoBehaviour, scriptClass, error);
    if (type != nullptr)
        return Fail(error, Format("Can't add component because '%s' is not derived from Component.", name));
    return Fail(error, Format("Can't add component because class '%s' doesn't exist!", name));
}

void AddComponentsByName(GameObject& gameObject, std::initializer_list<const char*> classNames)
{
    const int32_t gameObjectID = gameObject.GetInstanceID();
    for (const char* className : classNames)
    {
        if (!IsAlive(gameObjectID))
            return;
        // A fresh text for each name keeps one failure out of the next name's log line. The text
        // is tested rather than the result, so a failed required component is logged even when the
        // requested one was made.
        core::string error;
        AddComponentByName(gameObject, className, &error);
        if (!error.empty())
            ErrorString(error.c_str());
    }
}
