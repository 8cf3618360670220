#pragma once
// "TarvoEngine.SceneManagement.SceneManager": the active scene, scene
// loads, and the scene events the engine raises by method name. A load
// always completes in the next frame; a scene that is not in the build is
// logged and nothing else happens.
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/Events/TarvoAction.h"
#include "Scripts/Engine/Scenes/Scene.h"

class ScriptRegistration;

namespace TarvoEngine::SceneManagement
{
    class SceneManager : public ScriptObject
    {
        TARVO_CLASS_NAMED(SceneManager, ScriptObject, "SceneManager", "TarvoEngine.SceneManagement", kEngineImage)
    public:
        // Handle 0 when there is none.
        static Scene GetActiveScene();
        static void LoadScene(const Ref<String>& sceneName);
        static void LoadScene(const Ref<String>& sceneName, LoadSceneMode mode);
        static void LoadScene(int32_t sceneBuildIndex);
        static void LoadScene(int32_t sceneBuildIndex, LoadSceneMode mode);

        using SceneLoadedAction = Events::TarvoAction<Scene, LoadSceneMode>;
        using SceneUnloadedAction = Events::TarvoAction<Scene>;
        using ActiveSceneChangedAction = Events::TarvoAction<Scene, Scene>;

        // The events' accessors: compare-and-swap retry loops, so concurrent
        // adds and removes keep one another.
        static void add_sceneLoaded(const Ref<SceneLoadedAction>& value) { CombineAtomically(sceneLoaded, value); }
        static void remove_sceneLoaded(const Ref<SceneLoadedAction>& value) { RemoveAtomically(sceneLoaded, value); }
        static void add_sceneUnloaded(const Ref<SceneUnloadedAction>& value) { CombineAtomically(sceneUnloaded, value); }
        static void remove_sceneUnloaded(const Ref<SceneUnloadedAction>& value) { RemoveAtomically(sceneUnloaded, value); }
        static void add_activeSceneChanged(const Ref<ActiveSceneChangedAction>& value) { CombineAtomically(activeSceneChanged, value); }
        static void remove_activeSceneChanged(const Ref<ActiveSceneChangedAction>& value) { RemoveAtomically(activeSceneChanged, value); }

        // Called by the engine after a scene finished loading or unloading
        // and when the active scene changed; a handler's exception goes back
        // to the engine's call.
        static void Internal_SceneLoaded(Scene scene, LoadSceneMode mode);
        static void Internal_SceneUnloaded(Scene scene);
        static void Internal_ActiveSceneChanged(Scene previousActiveScene, Scene newActiveScene);

        static inline StaticRef<SceneLoadedAction> sceneLoaded;
        static inline StaticRef<SceneUnloadedAction> sceneUnloaded;
        static inline StaticRef<ActiveSceneChangedAction> activeSceneChanged;
    };
}

// Scene, LoadSceneMode and SceneManager into "TarvoEngine.dll".
void RegisterSceneScriptClasses(ScriptRegistration& r);
