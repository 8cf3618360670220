#pragma once
// "PlayerTests.PlayerDeathProbe": the player's death on cue.
//   Update  in killFrame, the player's health drops to 0 (its hurt, its
//           death and the level's game over follow as in play): "death F",
//           or "death F none" without a player
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class PlayerDeathProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PlayerDeathProbe, TarvoEngine::MonoBehaviour, "PlayerDeathProbe", kNamespace, kImage)
    public:
        void Update();

        int32_t killFrame = 0;
    };

    void RegisterPlayerDeathProbe(ScriptRegistration& r);
}
