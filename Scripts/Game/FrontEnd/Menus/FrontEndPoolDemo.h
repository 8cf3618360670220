#pragma once
// "TarvoGame.FrontEnd.PoolDemo": exercises two spawn pools of the scene: it
// spawns a row of instances one by one and despawns them last first, and
// spawns a particle effect, re-spawning it once it has died out.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

class IEnumerator;

namespace TarvoEngine
{
    class ParticleSystem;
}

namespace TarvoGame::FrontEnd
{
    constexpr const char* kFrontEndNamespace = "TarvoGame.FrontEnd";

    class PoolDemo : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(PoolDemo, TarvoEngine::MonoBehaviour, "PoolDemo", kFrontEndNamespace, KitTexts::kGameImage)
    public:
        // The seconds between the checks of the first effect, and the second
        // one's life before the third.
        static constexpr float kCheckInterval = 3.0f;
        static constexpr float kSecondLifetime = 2.0f;

        void Start();
        Ref<IEnumerator> SpawnRow();
        Ref<IEnumerator> DespawnRow();
        Ref<IEnumerator> CycleParticles();

        Ref<String> rowPoolName;
        Ref<TarvoEngine::Transform> rowPrefab;
        int32_t rowCount = 50;
        float stepDelay = 0.25f;
        Ref<String> particlePoolName;
        Ref<TarvoEngine::ParticleSystem> particlePrefab;
        Ref<TarvoEngine::ParticleSystem> firstParticles;
        Ref<TarvoEngine::ParticleSystem> secondParticles;
    };
}
