#include "Runtime/Player/Loading/UnloadCurrentWorld.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"

namespace
{
GameObject* FindGameObject(int32_t instanceID)
{
    Object* object = FindObjectInMemory(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::GameObject) ? static_cast<GameObject*>(object) : nullptr;
}
}

void UnloadCurrentWorld()
{
    GfxWaitAsyncRenderJobs();
    const uint64_t start = GetAbsoluteTicks();
    dynamic_array<int32_t> all(kMemTempAlloc);
    Object::FindInstanceIDsOfType(&TypeRecords::GameObject, all, false);
    dynamic_array<int32_t> world(kMemTempAlloc);
    for (int32_t instanceID : all)
    {
        const GameObject* gameObject = FindGameObject(instanceID);
        if (gameObject != nullptr && (gameObject->GetHideFlags() & kKeptAcrossWorldUnloadHideFlag) == 0 && !gameObject->IsPersistent())
            world.push_back(instanceID);
    }
    for (int32_t instanceID : world)
    {
        GameObject* gameObject = FindGameObject(instanceID);
        Transform* transform = gameObject != nullptr ? gameObject->FindTransform() : nullptr;
        if (transform != nullptr && transform->GetParent() == nullptr)
            DestroyObjectImmediate(gameObject);
    }
    for (int32_t instanceID : world)
        if (GameObject* gameObject = FindGameObject(instanceID))
            DestroyObjectImmediate(gameObject);
    if (RuntimeSceneManager* scenes = GetRuntimeSceneManager())
        scenes->RemoveLoadedScenes();
    GetGlobalCallbacks().didUnloadScenes.Invoke();
    const double elapsedMs = static_cast<double>(MachTicksToNanoseconds(GetAbsoluteTicks() - start)) / 1000000.0;
    PrintToConsole("UnloadTime: %f ms\n", elapsedMs);
}
