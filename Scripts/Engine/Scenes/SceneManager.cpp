/*
 * Gives scripts the active scene and scene loading, and registers the scene types with the script
 * runtime. The four LoadScene overloads narrow down to one internal call: the one-argument forms
 * add Single mode, the two-argument forms turn the mode into an additive flag, and both kinds meet
 * in LoadSceneAsyncNameIndexInternal. A scene is identified there either by name with index -1 or
 * by build index with a null name. No state is kept here apart from the call objects.
 */
#include "Scripts/Engine/Scenes/SceneManager.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Coroutines/YieldInstructions.h"

namespace TarvoEngine::SceneManagement
{
    namespace
    {
        // Build index -1 loads by name. The operation is not kept.
        void LoadSceneAsyncNameIndexInternal(const Ref<String>& sceneName, int32_t sceneBuildIndex, bool isAdditive, bool mustCompleteNextFrame)
        {
            // A function-local static, so the call object is built once, on first use. The text
            // must match the signature under which the native side registers the call, parameter
            // types included.
            static ICall<Ref<AsyncOperation>(Ref<String>, int32_t, bool, bool)> s_Call{
                "TarvoEngine.SceneManagement.SceneManager::LoadSceneAsyncNameIndexInternal(System.String,System.Int32,System.Boolean,System.Boolean)" };
            s_Call(sceneName, sceneBuildIndex, isAdditive, mustCompleteNextFrame);
        }
    }

    Scene SceneManager::GetActiveScene()
    {
        static ICall<void(int32_t*)> s_Call{ "TarvoEngine.SceneManagement.SceneManager::INTERNAL_CALL_GetActiveScene(TarvoEngine.SceneManagement.Scene&)" };
        Scene scene;
        // The native side writes the handle straight into the local Scene through this pointer, so
        // the scene must exist before the call and is returned after it.
        s_Call(&scene.m_Handle);
        return scene;
    }

    void SceneManager::LoadScene(const Ref<String>& sceneName) { LoadScene(sceneName, LoadSceneMode::Single); }

    void SceneManager::LoadScene(const Ref<String>& sceneName, LoadSceneMode mode)
    {
        // With -1 as index the name decides. The final true asks for completion in the next frame,
        // although the call underneath is the asynchronous one.
        LoadSceneAsyncNameIndexInternal(sceneName, -1, mode == LoadSceneMode::Additive, true);
    }

    void SceneManager::LoadScene(int32_t sceneBuildIndex) { LoadScene(sceneBuildIndex, LoadSceneMode::Single); }

    void SceneManager::LoadScene(int32_t sceneBuildIndex, LoadSceneMode mode)
    {
        // The null name leaves the choice to the index, so LoadScene(2, Additive) sends null, 2,
        // true, true.
        LoadSceneAsyncNameIndexInternal(nullptr, sceneBuildIndex, mode == LoadSceneMode::Additive, true);
    }
}

void RegisterSceneScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::SceneManagement;
    // The handle is registered as private for scripts, yet C++ needs access to it, here for its
    // member pointer and in GetActiveScene for its address.
    r.Class<Scene>("TarvoEngine.SceneManagement", "Scene")
        .Field("m_Handle", &Scene::m_Handle, kFieldPrivate)
        .Method<&Scene::get_handle>("get_handle")
        .Method<&Scene::get_buildIndex>("get_buildIndex")
        .Method<&Scene::GetHashCode>("GetHashCode")
        .Method<&Scene::Equals>("Equals");
    r.Class<LoadSceneMode>("TarvoEngine.SceneManagement", "LoadSceneMode").Value("Single", LoadSceneMode::Single).Value("Additive", LoadSceneMode::Additive);
    // LoadScene is overloaded, so its bare address is ambiguous; each cast picks one overload by
    // its exact parameter list. A new overload needs its own line here to be registered.
    r.Class<SceneManager>("TarvoEngine.SceneManagement", "SceneManager")
        .Method<&SceneManager::GetActiveScene>("GetActiveScene")
        .Method<static_cast<void (*)(const Ref<String>&)>(&SceneManager::LoadScene)>("LoadScene")
        .Method<static_cast<void (*)(const Ref<String>&, LoadSceneMode)>(&SceneManager::LoadScene)>("LoadScene")
        .Method<static_cast<void (*)(int32_t)>(&SceneManager::LoadScene)>("LoadScene")
        .Method<static_cast<void (*)(int32_t, LoadSceneMode)>(&SceneManager::LoadScene)>("LoadScene");
}
