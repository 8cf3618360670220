#pragma once
// "TarvoGame.SideSpawner" and "TarvoGame.SideSpawnerRelative": they keep
// to the live player's position and, with spawnChance per tick of the
// repeating spawn call, create the prefab at the left or the right edge at
// a random height above their own, flipped on the left side, with a random
// uniform scale. SideSpawner's edges are the absolute x of leftX and
// rightX, the relative one's are offsets from its own x.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class SideSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SideSpawner, TarvoEngine::MonoBehaviour, "SideSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();
        void Spawn();

    protected:
        // One tick; originX is added to the edges' x.
        void SpawnAtSide(float originX);

    public:
        float startDelay = 5.0f;
        float interval = 5.0f;
        float spawnChance = 0.5f;
        int32_t heightMax = 200;
        int32_t heightMin = 0;
        int32_t leftX = -80;
        int32_t rightX = 80;
        float scaleMin = 0.8f;
        float scaleMax = 1.2f;
        Ref<TarvoEngine::GameObject> prefab;
    };

    // The same settings; only the edges' x differ.
    class SideSpawnerRelative : public SideSpawner
    {
        TARVO_CLASS_NAMED(SideSpawnerRelative, SideSpawner, "SideSpawnerRelative", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Spawn();
    };
}
