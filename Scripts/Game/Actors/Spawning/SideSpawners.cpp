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

    namespace
    {
        void FollowPlayer(MonoBehaviour& spawner)
        {
            if (Ref<Player> player = Player::get_Instance())
                spawner.get_transform()->set_position(player->get_transform()->get_position());
        }

        // One tick of either spawner; originX is added to the edges' x.
        // The three draws come before the chance test: their order fixes
        // the seeded results.
        template<class S>
        void SpawnAtSide(S& spawner, float originX)
        {
            const Ref<Transform> own = spawner.get_transform();
            const float r = Random::get_value();
            const int32_t side = Random::Range(0, 2);
            const float y0 = own->get_position().y;
            const int32_t offset = Random::Range(spawner.heightMin, spawner.heightMax);
            if (spawner.spawnChance < r)
                return;
            const Ref<Transform> instance = Object::Instantiate(spawner.prefab, own->get_position(), own->get_rotation())->get_transform();
            const float y = y0 + static_cast<float>(offset);
            if (side == 1)
                instance->set_position(Vector3(originX + static_cast<float>(spawner.rightX), y, 0.0f));
            else if (side == 0)
            {
                instance->set_position(Vector3(originX + static_cast<float>(spawner.leftX), y, 0.0f));
                instance->set_rotation(Quaternion::Euler(0.0f, 0.0f, 180.0f));
            }
            const float s = Random::Range(spawner.scaleMin, spawner.scaleMax);
            instance->set_localScale(Vector3(s, s, s));
        }
    }

    void SideSpawner::Start() { SpawnTimer::Start(*this, startDelay, interval); }
    void SideSpawner::Update() { FollowPlayer(*this); }
    void SideSpawner::Spawn() { SpawnAtSide(*this, 0.0f); }

    void SideSpawnerRelative::Start() { SpawnTimer::Start(*this, startDelay, interval); }
    void SideSpawnerRelative::Update() { FollowPlayer(*this); }
    void SideSpawnerRelative::Spawn() { SpawnAtSide(*this, get_transform()->get_position().x); }
}
