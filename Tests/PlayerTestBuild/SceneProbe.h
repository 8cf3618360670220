#pragma once
// "PlayerTests.SceneProbe": which scene runs, once per load, and the level's
// XP so far.
//   Start       "scene F INDEX": the frame and the active scene's build index
//   LateUpdate  "xp F N": the level's XP counter, when it differs from the
//               last this probe logged (first on its first frame)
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
        void LateUpdate();

    private:
        int64_t loggedXp = -1;
    };

    void RegisterSceneProbe(ScriptRegistration& r);
}
