/*
 * Looks up a scene's build index natively and compares scenes by handle.
 */
#include "Scripts/Engine/Scenes/Scene.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptArray.h"

namespace TarvoEngine::SceneManagement
{
    int32_t Scene::get_buildIndex() const
    {
        static ICall<int32_t(int32_t)> s_Call{ "TarvoEngine.SceneManagement.Scene::GetBuildIndexInternal(System.Int32)" };
        return s_Call(m_Handle);
    }

    // The Is check must come first, so that Unbox only ever sees a boxed Scene.
    bool Scene::Equals(const Ref<ScriptObject>& other) const { return Is<Scene>(other) && Unbox<Scene>(other).m_Handle == m_Handle; }
}
