/*
 * Lets scripts query, steer and let go of native load operations through the script objects that
 * hold them. GetRef turns the receiver into its operation for every call except InternalDestroy,
 * which clears the field that GetRef depends on. The bundle and asset getters finish a pending
 * load through the preload manager on the caller's time, then turn instance IDs into script
 * wrappers. GetAsset and GetAllAssets share one matching step and differ in how many matches they
 * keep.
 */
#include "Runtime/Scripting/Bindings/AsyncOperationBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/BundleAssetLoadOperation.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/Preload/PreloadManager.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"

namespace
{
    // The raise must not return: callers use the result without a null test.
    template<class T = AsyncOperation>
    T* GetRef(ScriptObject* self)
    {
        AsyncOperation* operation = self != nullptr ? Scripting::GetAsyncOperationOfObject(ToScriptingObject(self)) : nullptr;
        if (operation == nullptr)
            Scripting::RaiseNullException("GetRef");
        // Unchecked cast: T has to be the operation type that the script class holds, so a
        // function must be registered only under the class it was written for.
        return static_cast<T*>(operation);
    }

    void InternalDestroy(ScriptObject* self)
    {
        if (self == nullptr)
            return;
        // A reference to the field, so that it can be cleared after the release. A second destroy
        // then finds null and does not release the operation twice.
        AsyncOperation*& operation = *ScriptObjectFirstField<AsyncOperation*>(ToScriptingObject(self));
        if (operation == nullptr)
            return;
        operation->Release();
        operation = nullptr;
    }

    bool GetIsDone(ScriptObject* self) { return GetRef(self)->IsDone(); }
    float GetProgress(ScriptObject* self) { return GetRef(self)->GetProgress(); }
    int32_t GetPriority(ScriptObject* self) { return GetRef(self)->GetPriority(); }

    void SetPriority(ScriptObject* self, int32_t priority)
    {
        // Checked before the receiver, so a negative value on a dead
        // operation still logs.
        if (priority < 0)
        {
            // Logged, not raised: a value of -5 goes on as 0 and is still stored.
            ErrorString("Priority can't be set to negative value");
            priority = 0;
        }
        GetRef(self)->SetPriority(priority);
    }

    bool GetAllowSceneActivation(ScriptObject* self) { return GetRef(self)->GetAllowSceneActivation(); }
    void SetAllowSceneActivation(ScriptObject* self, bool allow) { GetRef(self)->SetAllowSceneActivation(allow); }

    // Reading the bundle finishes the load on the spot: the preload manager
    // steps until the operation is done. An operation the manager no longer
    // runs cannot finish, and gives null rather than a hang.
    ScriptObject* GetAssetBundle(ScriptObject* self)
    {
        AssetBundleLoadFromAsyncOperation* operation = GetRef<AssetBundleLoadFromAsyncOperation>(self);
        PreloadManager& preload = GetPreloadManager();
        while (!operation->IsDone())
        {
            // Tested before each step, since with nothing loading or queued no further step could
            // bring this operation to its end.
            if (!preload.IsLoadingOrQueued())
                return nullptr;
            // One step at a time, with IsDone read again after each, so the loop ends with this
            // operation and need not empty the queue.
            preload.UpdatePreloading();
        }
        // A refused load is done as well; the script then gets null instead of a bundle.
        return ToScriptObject(Scripting::GetScriptingWrapperForInstanceID(operation->GetAssetBundleInstanceID()));
    }

    // Sets a flag for the load to read, so it has to be called before the load reaches its checks,
    // and so before the bundle is read.
    void DisableCompatibilityChecks(ScriptObject* self) { GetRef<AssetBundleLoadFromAsyncOperation>(self)->SetPerformCompatibilityChecks(false); }

    // The wrappers of the loaded objects of the requested class, in load
    // order; only the first in first-only mode.
    void MatchLoadedAssets(BundleAssetLoadOperation& operation, bool firstOnly, dynamic_array<ScriptingObjectPtr>& matches)
    {
        // Waits for all queued operations, not just this one, so the first read of a request can
        // take as long as everything in the queue.
        if (!operation.IsDone())
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        const ScriptClass* requested = Scripting::ClassFromSystemType(ToScriptingObject(operation.GetRequestedType()));
        for (int32_t instanceID : operation.GetLoadedAssets())
        {
            ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapperForInstanceID(instanceID);
            // An ID whose object is gone has no wrapper and is skipped. The class test accepts the
            // requested class itself as well as classes derived from it.
            if (wrapper == nullptr || !Scripting::IsSubclassOf(Scripting::GetObjectClass(wrapper), requested))
                continue;
            matches.push_back(wrapper);
            if (firstOnly)
                return;
        }
    }

    ScriptObject* GetAsset(ScriptObject* self)
    {
        dynamic_array<ScriptingObjectPtr> matches(kMemTempAlloc);
        MatchLoadedAssets(*GetRef<BundleAssetLoadOperation>(self), true, matches);
        // No match gives null, whereas GetAllAssets gives an empty array.
        return matches.empty() ? nullptr : ToScriptObject(matches[0]);
    }

    ScriptObject* GetAllAssets(ScriptObject* self)
    {
        dynamic_array<ScriptingObjectPtr> matches(kMemTempAlloc);
        MatchLoadedAssets(*GetRef<BundleAssetLoadOperation>(self), false, matches);
        // The element type is the engine's Object whatever class was requested, and the length is
        // the number of matches, not of loaded assets.
        ScriptingObjectPtr array = Scripting::NewArray(GetEngineScriptClasses().Class(kEngineScript_Object), sizeof(ScriptingObjectPtr), static_cast<int32_t>(matches.size()));
        for (size_t i = 0; i < matches.size(); ++i)
            Scripting::SetArrayObjectElement(array, static_cast<int32_t>(i), matches[i]);
        return ToScriptObject(array);
    }
}

// These names belong to the base script class; the calls of the two bundle requests are bound
// separately below.
void RegisterAsyncOperationBindings()
{
    RegisterInternalCall("TarvoEngine.AsyncOperation::InternalDestroy", &InternalDestroy);
    RegisterInternalCall("TarvoEngine.AsyncOperation::get_isDone", &GetIsDone);
    RegisterInternalCall("TarvoEngine.AsyncOperation::get_progress", &GetProgress);
    RegisterInternalCall("TarvoEngine.AsyncOperation::get_priority", &GetPriority);
    RegisterInternalCall("TarvoEngine.AsyncOperation::set_priority", &SetPriority);
    RegisterInternalCall("TarvoEngine.AsyncOperation::get_allowSceneActivation", &GetAllowSceneActivation);
    RegisterInternalCall("TarvoEngine.AsyncOperation::set_allowSceneActivation", &SetAllowSceneActivation);
}

void RegisterAssetBundleRequestBindings()
{
    RegisterInternalCall("TarvoEngine.AssetBundleCreateRequest::get_assetBundle", &GetAssetBundle);
    RegisterInternalCall("TarvoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks", &DisableCompatibilityChecks);
    RegisterInternalCall("TarvoEngine.AssetBundleRequest::get_asset", &GetAsset);
    RegisterInternalCall("TarvoEngine.AssetBundleRequest::get_allAssets", &GetAllAssets);
}
