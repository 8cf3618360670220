/*
 * Keeps one spot stocked with instances. Start arms the timer through SpawnTimer, and each tick
 * draws a limit, drops destroyed instances from the spawned list and adds at most one new
 * instance. Enabling and disabling keep the static registry current, which RestartAll hands to
 * SpawnTimer.
 */
#include "Scripts/Game/Actors/Spawning/FreeSpotSpawner.h"

#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Spawning/SpawnTimer.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void FreeSpotSpawner::Ctor() { spawned = New<List<Ref<GameObject>>>(); }

    void FreeSpotSpawner::Start() { SpawnTimer::Start(*this, startDelay, interval); }

    void FreeSpotSpawner::OnEnable() { get_Registry()->Add(RefTo(this)); }

    void FreeSpotSpawner::OnDisable() { get_Registry()->Remove(RefTo(this)); }

    // (layer - 1) mod 32 as a shift that stays in range: layer 0 is bit 31.
    int32_t FreeSpotSpawner::BlockingMask(int32_t layer) { return static_cast<int32_t>(1u << ((static_cast<uint32_t>(layer) - 1u) & 31u)); }

    void FreeSpotSpawner::Spawn()
    {
        // The upper bound is exclusive, but equal bounds give that value: 5 and 5 give 5, while 5
        // and 8 give 5 to 7.
        aliveLimit = Random::Range(aliveMin, aliveMax);
        // Pruning must precede the count, or destroyed instances would keep their places and block
        // new ones.
        SpawnTimer::RemoveDestroyed(spawned);
        if (spawned->get_Count() >= aliveLimit)
            return;
        chosenIndex = Random::Range(0, prefabs->GetLength());
        const Ref<GameObject> prefab = (*prefabs)[chosenIndex];
        const Vector3 position = get_transform()->get_position();
        // A blocked spot just skips this tick; the next one tries again with new draws.
        if (Physics2D::OverlapCircle(Vector2(position.x, position.y), kFreeRadius, BlockingMask(prefab->get_layer())))
            return;
        spawned->Add(Object::Instantiate(prefab, position, Quaternion::Euler(0.0f, 0.0f, 0.0f)));
    }

    void FreeSpotSpawner::RestartAll() { SpawnTimer::RestartAll(registry); }

    Ref<HashSet<Ref<FreeSpotSpawner>>> FreeSpotSpawner::get_Registry() { return SpawnTimer::Registry(registry); }
}
