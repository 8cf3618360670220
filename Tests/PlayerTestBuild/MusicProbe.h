#pragma once
// "PlayerTests.MusicProbe": the persistent music player, every frame:
//   Update  "music F OBJECT CLIP playing" (or "stopped") for the object of
//           MusicPlayer.Instance and its source's clip ("none" without
//           one), or "music F none" while no player is registered. On the
//           music object itself it lives as long as the persistent player.
#include "Scripts/Engine/EngineObject.h"
#include "Tests/PlayerTestBuild/PlayerTestScripts.h"

class ScriptRegistration;

namespace PlayerTests
{
    class MusicProbe : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(MusicProbe, TarvoEngine::MonoBehaviour, "MusicProbe", kNamespace, kImage)
    public:
        void Update();
    };

    void RegisterMusicProbe(ScriptRegistration& r);
}
