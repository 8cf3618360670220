#pragma once
// "PlayerTests.SceneProbe": which scene runs, once per load.
//   Start  "scene F INDEX": the frame and the active scene's build index
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class SceneProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SceneProbe, TarvoEngine::MonoBehaviour, "SceneProbe", kNamespace, kImage)
    public:
        void Start();
    };

    void RegisterSceneProbe(ScriptRegistration& r);
}
