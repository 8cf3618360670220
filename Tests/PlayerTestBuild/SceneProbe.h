#pragma once
// "PlayerTests.SceneProbe": which scene runs, once per load, and the level's
// XP and the player's health so far.
//   Start       "scene F INDEX": the frame and the active scene's build index
//   LateUpdate  "xp F N": the level's XP counter, when it differs from the
//               last this probe logged (first on its first frame)
//               "health F N": the player's health, likewise, while a player
//               lives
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
        int32_t loggedHealth = -1;
    };

    void RegisterSceneProbe(ScriptRegistration& r);
}
