#pragma once
// "TarvoEngine.SceneManagement.Scene": a value naming a loaded scene by its
// handle (0: no scene). It stays a valid name after its scene is unloaded.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine::SceneManagement
{
    struct Scene
    {
        TARVO_STRUCT_NAMED(Scene, "Scene", "TarvoEngine.SceneManagement", kEngineImage)
        int32_t m_Handle = 0;

        int32_t get_handle() const { return m_Handle; }
        // The scene's index in the build settings; -1 once no loaded scene
        // has the handle.
        int32_t get_buildIndex() const;
        int32_t GetHashCode() const { return m_Handle; }
        // Only a boxed Scene with the same handle.
        bool Equals(const Ref<ScriptObject>& other) const;
    };
    static_assert(sizeof(Scene) == sizeof(int32_t), "a scene crosses to native code as its handle");

    enum class LoadSceneMode : int32_t
    {
        Single = 0,
        Additive = 1
    };
}
