/*
 * Answers the script calls about scenes by asking the runtime scene manager afresh each time, so
 * no scene state is kept here. A handle is resolved by searching the loaded scenes, and the
 * operation of an accepted load is handed to a new script object. Without a manager the calls give
 * -1, handle 0 or null instead of raising.
 */
#include "Runtime/Scripting/Bindings/SceneBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/Loading/LoadSceneOperation.h"
#include "Runtime/Player/Scenes/RuntimeSceneManager.h"
#include "Runtime/Scripting/Bindings/AsyncOperationObjects.h"

namespace
{
    // The result -1 has two meanings: no loaded scene has the handle, or the scene has it but is
    // not from the build, such as an empty scene made at run time.
    int32_t GetBuildIndexInternal(int32_t handle)
    {
        RuntimeSceneManager* manager = GetRuntimeSceneManager();
        if (manager == nullptr)
            return -1;
        dynamic_array<TarvoScene*> scenes(kMemTempAlloc);
        manager->GetLoadedScenes(scenes);
        for (TarvoScene* scene : scenes)
            if (scene->GetHandle() == handle)
                return scene->GetBuildIndex();
        return -1;
    }

    void GetActiveScene(int32_t* sceneHandle)
    {
        RuntimeSceneManager* manager = GetRuntimeSceneManager();
        TarvoScene* active = manager != nullptr ? manager->GetActiveScene() : nullptr;
        *sceneHandle = active != nullptr ? active->GetHandle() : 0;
    }

    // Build index -1 loads by name; the scene manager logs why a request
    // names no scene.
    ScriptObject* LoadSceneAsyncNameIndexInternal(ScriptObject* name, int32_t buildIndex, bool additive, bool mustCompleteNextFrame)
    {
        RuntimeSceneManager* manager = GetRuntimeSceneManager();
        if (manager == nullptr)
            return nullptr;
        // A refused load gives a null operation, which becomes a null script object. Otherwise the
        // reference returned here passes to the object, so it is not released in this function.
        LoadSceneOperation* operation = manager->LoadSceneAsync(Scripting::StringToUTF8(ToScriptingObject(name)), buildIndex, additive, mustCompleteNextFrame);
        return ToScriptObject(Scripting::NewAsyncOperationObject(operation));
    }
}

void RegisterSceneBindings()
{
    RegisterInternalCall("TarvoEngine.SceneManagement.Scene::GetBuildIndexInternal(System.Int32)", &GetBuildIndexInternal);
    RegisterInternalCall("TarvoEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(TarvoEngine.SceneManagement.Scene&)", &GetActiveScene);
    RegisterInternalCall("TarvoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System.Boolean,System.Boolean)",
        &LoadSceneAsyncNameIndexInternal);
}
