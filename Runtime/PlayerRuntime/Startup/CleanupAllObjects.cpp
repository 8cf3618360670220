/*
 * Tears down the engine's objects in an order that lets each stage still use what the next one
 * destroys. The passes share one pattern: take a list of instance IDs, then look each ID up again
 * right before use, because destroying one object can take others with it. The hierarchy passes
 * and the script notices run without the instance-ID lock being held across them; the plain passes
 * and the managers run under it.
 */
#include "Runtime/PlayerRuntime/Startup/CleanupAllObjects.h"

#include <algorithm>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Objects/Modules/TextRenderingModule.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"

// The hide flag that keeps an object through the first plain pass.
static constexpr uint32_t kHideFlagKeptAcrossScenes = 4;

// The scoped lock covers the lookup alone, so the returned pointer is not guarded once this
// returns. The plain passes call this while CleanupAllObjects already holds the lock, so it has to
// allow a second acquisition by the same thread.
static Object* FindLiveObject(int32_t instanceID)
{
    InstanceIDMapLock lock;
    const InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->Find(instanceID) : nullptr;
}

static dynamic_array<int32_t> InstanceIDsOf(const TypeRecord* type)
{
    dynamic_array<int32_t> ids(kMemTempAlloc);
    Object::FindInstanceIDsOfType(type, ids, true);
    return ids;
}

static bool IsKeptAcrossScenes(const Object& object)
{
    return (object.GetHideFlags() & kHideFlagKeptAcrossScenes) != 0;
}

static bool IsGameManager(const Object& object)
{
    return object.IsDerivedFrom(&TypeRecords::GameManager);
}

// Guarded destruction of whole hierarchies: a root GameObject takes its
// children with it.
static void DestroySceneHierarchies(bool keepFlagged, bool withoutTransform)
{
    // The list is complete before the first destruction, so objects that vanish during the loop
    // don't disturb the iteration; their IDs just resolve to null.
    for (int32_t id : InstanceIDsOf(&TypeRecords::GameObject))
    {
        Object* object = FindLiveObject(id);
        if (object == nullptr || object->IsPersistent() || (keepFlagged && IsKeptAcrossScenes(*object)))
            continue;
        GameObject& gameObject = static_cast<GameObject&>(*object);
        const Transform* transform = gameObject.FindTransform();
        // A child with a parent is skipped whatever the flags. If child C is listed before its
        // root P, C is passed over and goes with P; if P comes first, C's lookup gives null.
        // withoutTransform matters just for a GameObject that has no Transform.
        if (transform != nullptr ? transform->GetParent() == nullptr : withoutTransform)
            DestroyObjectImmediate(object);
    }
}

static void NotifyScriptBehavioursOfUnload()
{
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr)
        return;
    const dynamic_array<int32_t> ids = InstanceIDsOf(&TypeRecords::MonoBehaviour);
    struct OrderedBehaviour
    {
        int32_t executionOrder;
        int32_t instanceID;
    };
    dynamic_array<OrderedBehaviour> ordered(kMemTempAlloc);
    ordered.reserve(ids.size());
    for (int32_t id : ids)
        ordered.push_back(OrderedBehaviour{ bridge->GetExecutionOrder(id, &TypeRecords::MonoBehaviour), id });
    // Lower orders are told first, and the stable sort keeps equal ones in listing order: 5, -10,
    // 5 becomes -10, then the first 5, then the second.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const OrderedBehaviour& a, const OrderedBehaviour& b) { return a.executionOrder < b.executionOrder; });
    for (const OrderedBehaviour& entry : ordered)
    {
        // A notice sent earlier in this loop may have destroyed this behaviour, hence the second
        // lookup. Behaviours still added to their manager get no notice here.
        Object* object = FindLiveObject(entry.instanceID);
        if (object != nullptr && !static_cast<Behaviour*>(object)->IsAddedToManager())
            bridge->WillUnloadScriptableObject(*object);
    }
}

// Plain destruction of one object at a time; the caller holds the lock.
template<class Predicate>
static void DestroyObjectsWhere(Predicate keep)
{
    // Unlike the hierarchy passes, this doesn't look at IsPersistent, so persistent objects go
    // here unless the predicate keeps them.
    for (int32_t id : InstanceIDsOf(&TypeRecords::Object))
    {
        Object* object = FindLiveObject(id);
        if (object != nullptr && !keep(*object))
            DestroySingleObject(object);
    }
}

static void DestroyGlobalManagers()
{
    // Entry 0, the player settings, goes with the last pass.
    for (int32_t slot = kManagerCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerByIndex(slot);
        if (manager == nullptr)
            continue;
        // The slot is emptied before the manager is destroyed, so code that runs during the
        // destruction finds null there and not a half-destroyed manager.
        SetManager(slot, nullptr);
        DestroyOneObject(manager);
    }
}

void CleanupAllObjects()
{
    GetGlobalCallbacks().beforeEngineCleanup.Invoke();
    // The first call spares flagged GameObjects and takes those without a Transform; the second
    // takes flagged roots too but leaves any without a Transform to the plain passes.
    DestroySceneHierarchies(true, true);
    DestroySceneHierarchies(false, false);
    NotifyScriptBehavioursOfUnload();

    // Taken by hand, not by a scoped object, so any return added before the matching unlock would
    // leave the map locked.
    LockInstanceIDMap();
    if (TextRendering::ITextRendering* text = GetITextRendering())
        text->FlushTextGenerators();
    if (IRenderLoop* renderLoop = GetRenderLoop())
        renderLoop->CleanupRenderBuffers();
    DestroyObjectsWhere([](const Object& object) { return IsKeptAcrossScenes(object) || IsGameManager(object); });
    GetGlobalCallbacks().afterSceneObjectsDestroyed.Invoke();
    DestroyObjectsWhere([](const Object& object) { return IsGameManager(object); });
    DestroyGlobalManagers();
    // Nothing is kept now, so this also takes the manager in slot 0, which DestroyGlobalManagers
    // leaves alone.
    DestroyObjectsWhere([](const Object&) { return false; });
    if (IShaderModule* shaders = GetShaderModule())
        shaders->ClearBuiltMaterialProperties();
    // The caching manager's worker belongs to the module that brings it.
    UnlockInstanceIDMap();
}
