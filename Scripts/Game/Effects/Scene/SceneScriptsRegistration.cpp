#include "Scripts/Game/Effects/Scene/SceneScriptsRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Game/Effects/Scene/FrameTimeSmoother.h"

namespace TarvoGame
{
    namespace
    {
        constexpr uint32_t kSceneSetting = kFieldPublic;

        void RegisterDisplayScripts(ScriptRegistration& r, const char* ns)
        {
            r.Class<FrameTimeSmoother>(ns, "FrameTimeSmoother").TARVO_FIELD(FrameTimeSmoother, smoothedDeltaTime, kSceneSetting).MessageMethods();
        }
    }

    void RegisterGameSceneScriptClasses(ScriptRegistration& r)
    {
        const char* ns = GameTexts::kGameNamespace;
        RegisterDisplayScripts(r, ns);
    }
}
