#pragma once
// "TarvoGame.RingSpawner" and "TarvoGame.RingSpawnerFacing": when they
// start, count instances of the prefab on a ring of the radius around the
// parent (or the spawner), the first along the spawner's up axis and each
// next one turned 360 / count degrees about its forward axis. The
// instances become children of the parent (or of the spawner); the facing
// variant turns each towards the parent.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class RingSpawner : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(RingSpawner, TarvoEngine::MonoBehaviour, "RingSpawner", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

    protected:
        // faceParent turns each instance towards the parent when there is one.
        void SpawnRing(bool faceParent);

    public:
        int32_t count = 8;
        float radius = 1.0f;
        Ref<TarvoEngine::GameObject> prefab;
        Ref<TarvoEngine::Transform> parent;
    };

    class RingSpawnerFacing : public RingSpawner
    {
        TARVO_CLASS_NAMED(RingSpawnerFacing, RingSpawner, "RingSpawnerFacing", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
    };
}
