#pragma once
// "TarvoEngine.SceneManagement.SceneManager": the active scene and scene
// loads. A load always completes in the next frame; a scene that is not in
// the build is logged and nothing else happens.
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
    };
}

// Scene, LoadSceneMode and SceneManager into "TarvoEngine.dll".
void RegisterSceneScriptClasses(ScriptRegistration& r);
