/*
 * Produces a GameObject, gives it its settings and name, optionally activates it and then attaches
 * components by class name; the public functions differ only in what they pass to one helper.
 */
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
GameObject* MakeGameObject(const char* name, bool activate, const uint32_t* hideFlags, std::initializer_list<const char*> classNames)
{
    GameObject* gameObject = static_cast<GameObject*>(Object::Produce(&TypeRecords::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    if (gameObject == nullptr)
        return nullptr;
    if (hideFlags != nullptr)
        gameObject->SetHideFlags(*hideFlags);
    gameObject->Reset();
    gameObject->SetName(name != nullptr ? name : "");
    // Brings the mask and the active-list link up to date before the first component arrives.
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Active first, so that every component is attached with after-load
    // mode 8.
    if (activate)
        gameObject->Activate();
    // Taken now, because after the components are added the pointer may no longer be valid to
    // read.
    const int32_t instanceID = gameObject->GetInstanceID();
    AddComponentsByName(*gameObject, classNames);
    // A component's callbacks may have destroyed it.
    return InstanceIDToObject(instanceID) != nullptr ? gameObject : nullptr;
}
}

GameObject* CreateGameObject(const char* name, std::initializer_list<const char*> classNames)
{
    // A null flags pointer leaves the hide flags as produced.
    return MakeGameObject(name, true, nullptr, classNames);
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags, std::initializer_list<const char*> classNames)
{
    return MakeGameObject(name, activate, &hideFlags, classNames);
}

GameObject* ScriptCreateGameObject(const char* name)
{
    // Only a null name gets the default; an empty one is kept.
    return CreateGameObject(name != nullptr ? name : "New Game Object", { "Transform" });
}
