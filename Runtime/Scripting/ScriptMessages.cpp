/*
 * Delivers a named message to the script behaviours of a GameObject, and on request to its
 * ancestors or its whole subtree. The overloads taking text build a Name once and pass it on, so
 * the upward and downward walks reuse its hash for each object they visit. Both walks go through
 * SendMessage for each object and combine the results, so true means that at least one handler was
 * called. Handlers are free to destroy objects, which is why instance IDs are kept across calls.
 */
#include "Runtime/Scripting/ScriptMessages.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/ScriptMethodLookupCache.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
    // Through the main thread's lookup cache while it exists; the name's
    // hash is worked out once for all the components.
    ScriptingMethod FindMessageMethod(const MonoBehaviour& behaviour, const ScriptClass* klass, const ScriptMethodLookupCache::Name& methodName)
    {
        // Without the cache the behaviour searches by the plain text of the name.
        if (ScriptMethodLookupCache* cache = GetScriptMethodLookupCache())
            return cache->FindMethod(klass, methodName);
        return behaviour.FindMethod(methodName.text);
    }

}

namespace Scripting
{
    // The pair's type index decides, so that other components are not
    // touched.
    MonoBehaviour* ScriptBehaviourAt(GameObject& gameObject, int32_t index)
    {
        // The index is not checked here; the caller keeps it below the component count.
        const ComponentPair& pair = gameObject.GetComponentContainer()[static_cast<size_t>(index)];
        if (pair.component == nullptr || static_cast<uint32_t>(pair.typeIndex) != TypeRecords::MonoBehaviour.runtimeTypeIndex)
            return nullptr;
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(pair.component);
        // A behaviour without a script instance has nothing to call the method on and is treated
        // as absent.
        return behaviour->GetInstance() != nullptr ? behaviour : nullptr;
    }

    bool SendMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
    {
        return SendMessage(gameObject, ScriptMethodLookupCache::Name(methodName), value);
    }

    bool SendMessageUpwards(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
    {
        return SendMessageUpwards(gameObject, ScriptMethodLookupCache::Name(methodName), value);
    }

    bool BroadcastMessage(GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
    {
        return BroadcastMessage(gameObject, ScriptMethodLookupCache::Name(methodName), value);
    }

    bool SendMessage(GameObject& gameObject, const ScriptMethodLookupCache::Name& name, ScriptingObjectPtr value)
    {
        // An inactive object receives nothing itself, but the upward and downward walks still go
        // on past it.
        if (!gameObject.IsActive())
            return false;
        // This only warns; the message is delivered all the same.
        if ((IsImmediateDestructionDisabled() & kAwakeFromLoadInProgress) != 0)
            WarningString("SendMessage cannot be called during Awake, CheckConsistency, or OnValidate.", gameObject.GetInstanceID());
        // Read before any handler runs, because the object may no longer exist when the ID is
        // needed.
        const int32_t instanceID = gameObject.GetInstanceID();
        GameObject* current = &gameObject;
        bool received = false;
        // Behaviours of one class next to each other find the same method:
        // the last class's answer is kept for the next.
        const ScriptClass* lastClass = nullptr;
        ScriptingMethod method;
        // A handler may add or remove components: the count is read anew.
        for (int32_t i = 0; i < current->GetComponentCount(); ++i)
        {
            MonoBehaviour* behaviour = ScriptBehaviourAt(*current, i);
            if (behaviour == nullptr)
                continue;
            const ScriptClass* klass = behaviour->GetScriptClass();
            // For classes A, A, B, A the method is looked up three times, at the first, third and
            // fourth behaviour. A null class never counts as a repeat and is looked up each time.
            if (klass != lastClass || lastClass == nullptr)
            {
                lastClass = klass;
                method = FindMessageMethod(*behaviour, klass, name);
            }
            if (method.IsNull())
                continue;
            // Taken right before the call, so that the comparison afterwards covers just this
            // handler.
            const uint64_t destructions = ObjectDestructionCount();
            behaviour->CallMethodOrStartCoroutine(method, value);
            received = true;
            // The handler may have destroyed the GameObject; while nothing
            // was destroyed it is still there without looking it up.
            if (ObjectDestructionCount() == destructions)
                continue;
            current = static_cast<GameObject*>(FindObjectInMemory(instanceID));
            // The object is gone, and its components with it. The answer is true because a handler
            // has already run.
            if (current == nullptr)
                return true;
        }
        return received;
    }

    bool SendMessageUpwards(GameObject& gameObject, const ScriptMethodLookupCache::Name& methodName, ScriptingObjectPtr value)
    {
        bool received = SendMessage(gameObject, methodName, value);
        Transform* transform = gameObject.FindTransform();
        // The object itself was served first; its ancestors follow from the nearest to the root.
        // Without a transform the loop does not start.
        for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
            if (GameObject* above = parent->GetGameObject())
                received |= SendMessage(*above, methodName, value);
        // A handler on a lower object does not stop the message from reaching those above.
        return received;
    }

    // Goes depth first: for A with children B and D, where B has a child C, the order is A, B, C,
    // D.
    bool BroadcastMessage(GameObject& gameObject, const ScriptMethodLookupCache::Name& methodName, ScriptingObjectPtr value)
    {
        bool received = SendMessage(gameObject, methodName, value);
        Transform* transform = gameObject.FindTransform();
        if (transform == nullptr)
            return received;
        // Handlers may change the hierarchy: the children are noted by ID first.
        dynamic_array<int32_t> children(kMemTempAlloc);
        children.reserve(transform->GetChildrenCount());
        for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
            if (GameObject* child = transform->GetChild(i)->GetGameObject())
                children.push_back(child->GetInstanceID());
        // The IDs were fixed before the first child was served, so a child added by a handler is
        // not visited, while one moved elsewhere still is. A child that no longer resolves is
        // passed over.
        for (int32_t id : children)
            if (Object* child = InstanceIDToObject(id))
                received |= BroadcastMessage(*static_cast<GameObject*>(child), methodName, value);
        return received;
    }
}
