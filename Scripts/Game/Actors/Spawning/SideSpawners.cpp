/*
 * Creates instances at the left or right edge on a timer. Update moves the spawner onto the
 * player, and SpawnAtSide, called by each tick's Spawn, takes its height from that position. The
 * two classes share everything but the x origin they pass in.
 */
#include "Scripts/Game/Actors/Spawning/SideSpawners.h"

#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Random/Random.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/Player.h"
#include "Scripts/Game/Actors/Spawning/SpawnTimer.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    // The three draws come before the chance test: their order fixes the
    // seeded results.
    void SideSpawner::SpawnAtSide(float originX)
    {
        const Ref<Transform> own = get_transform();
        const float r = Random::get_value();
        const int32_t side = Random::Range(0, 2);
        const float y0 = own->get_position().y;
        const int32_t offset = Random::Range(heightMin, heightMax);
        // A draw equal to the chance still spawns, and a chance of 1 spawns on every tick, as the
        // draw never exceeds 1.
        if (spawnChance < r)
            return;
        const Ref<Transform> instance = Object::Instantiate(prefab, own->get_position(), own->get_rotation())->get_transform();
        const float y = y0 + static_cast<float>(offset);
        if (side == 1)
            instance->set_position(Vector3(originX + static_cast<float>(rightX), y, 0.0f));
        else if (side == 0)
        {
            instance->set_position(Vector3(originX + static_cast<float>(leftX), y, 0.0f));
            instance->set_rotation(Quaternion::Euler(0.0f, 0.0f, 180.0f));
        }
        // This fourth draw happens only when something spawns, so a tick uses up three or four
        // random values.
        const float s = Random::Range(scaleMin, scaleMax);
        instance->set_localScale(Vector3(s, s, s));
    }

    void SideSpawner::Start() { SpawnTimer::Start(*this, startDelay, interval); }

    void SideSpawner::Update()
    {
        // Without a player the spawner stays where it last was.
        if (Ref<Player> player = Player::get_Instance())
            get_transform()->set_position(player->get_transform()->get_position());
    }

    void SideSpawner::Spawn() { SpawnAtSide(0.0f); }

    // With the spawner at x 10 and leftX at -7, the left edge is at 3; the base class would put it
    // at -7.
    void SideSpawnerRelative::Spawn() { SpawnAtSide(get_transform()->get_position().x); }
}
