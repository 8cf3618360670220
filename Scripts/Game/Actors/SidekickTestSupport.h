#pragma once
// The sidekick tests: the combat fixture with a level manager (its
// counters), the effects pool, recorded text meshes, a player that neither
// moves nor fires (its component disabled after waking), sidekicks with
// every reference set, tile maps written as text for the path service, and
// the sidekicks' class-wide record reset around every case.
#include <string>
#include <vector>
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Scripts/Engine/Rendering/TextMesh.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Pathfinding/PathfindingTestSupport.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace SidekickTests
{
    using namespace ActorTests;

    // Where the counter groups the sidekicks advance start.
    constexpr int32_t kFreedPrisoners = 1;
    constexpr int32_t kXp = 2;
    constexpr int32_t kSidekickShots = 26;
    constexpr int32_t kSidekickDeaths = 41;
    constexpr int32_t kDeathsByEnemies = 60;

    class SidekickTest : public CombatTest
    {
    protected:
        static constexpr double kStep = 0.02;

        void SetUp() override
        {
            CombatTest::SetUp();
            AddTextRecorder(m_Recorders);
            MakeManager();
            s_Pool = PoolManager::get_Pools()->Create(Text(GameTexts::kEffectsPoolName), MakeGameObject("PoolOwner"));
            Sidekick::statics = SidekickStatics();
            Sidekick::instance = Ref<Sidekick>();
        }

        void TearDown() override
        {
            s_Pool = Ref<SpawnPool>();
            PoolManager::get_Pools()->poolsByName->Clear();
            PoolManager::get_Pools()->createdCallbacks->Clear();
            Sidekick::statics = SidekickStatics();
            Sidekick::instance = Ref<Sidekick>();
            CombatTest::TearDown();
        }

        // A prefab the effects pool knows under registeredAs (its name when
        // none; the bullets of weapons 0-3 differ), set up by configure
        // before the pool copies it. Its copies carry the effect tag.
        template<class Configure>
        Ref<TE::GameObject> PoolPrefab(const char* name, const char* registeredAs, Configure configure)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(registeredAs ? registeredAs : name);
            prefab->set_tag(Text("Effect"));
            configure(prefab);
            s_Pool.Get()->Despawn(s_Pool.Get()->Spawn(prefab));
            prefab->set_name(Text(name));
            return prefab;
        }

        Ref<TE::GameObject> PoolPrefab(const char* name, const char* registeredAs = nullptr)
        {
            return PoolPrefab(name, registeredAs, [](const Ref<TE::GameObject>&) {});
        }

        // How many instances of the prefab pool at index are out.
        int32_t PoolSpawned(int32_t index) { return s_Pool.Get()->prefabPools->get_Item(index)->get_spawned()->get_Count(); }

        // A player at the position, tagged and with a box collider, whose
        // component is switched off once awake (the sidekicks still find it
        // through Player.Instance); its reticle stands at reticle.
        Ref<Player> MakeIdlePlayer(Vector3 position, Vector3 reticle = Vector3(0.0f, 10.0f, 0.0f))
        {
            Ref<Player> player = MakePlayer([&](const Ref<Player>& p) {
                p->get_gameObject()->set_tag(Text(GameTexts::kPlayerTag));
                p->get_gameObject()->AddComponent<TE::BoxCollider>();
                p->get_transform()->set_position(position);
            });
            player->set_enabled(false);
            player->reticle->set_parent(Ref<TE::Transform>());
            player->reticle->set_position(reticle);
            return player;
        }

        // A sidekick at the position with a box collider, a weightless body,
        // a motor, maxHealth 10, an aim line, a weapon object, a meter with
        // its bar, five spawn points, a muzzle flash and a hurt source with
        // one clip; configure changes it before it wakes. It starts in the
        // next frame.
        template<class Configure>
        Ref<Sidekick> MakeSidekick(Vector3 position, Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Sidekick");
            holder->SetActive(false);
            holder->set_tag(Text(GameTexts::kSidekickTag));
            holder->get_transform()->set_position(position);
            holder->AddComponent<TE::BoxCollider>();
            AddBody(holder);
            holder->AddComponent<MovementMotor>();
            Ref<Sidekick> sidekick = holder->AddComponent<Sidekick>();
            sidekick->maxHealth = 10;
            sidekick->aimLine = Child(holder, "AimLine")->AddComponent<TE::LineRenderer>();
            sidekick->weaponObject = Child(holder, "Weapon");
            sidekick->healthBar = Child(Child(holder, "Meter"), "Bar");
            Ref<TE::Transform>* const points[] = { &sidekick->spawnPoint1, &sidekick->spawnPoint2, &sidekick->spawnPoint3, &sidekick->spawnPoint4, &sidekick->spawnPoint5 };
            for (int32_t i = 0; i < 5; ++i)
            {
                *points[i] = Child(holder, ("SpawnPoint" + std::to_string(i + 1)).c_str())->get_transform();
                (*points[i])->set_localPosition(Vector3(static_cast<float>(i - 2), 1.0f, 0.0f));
            }
            sidekick->muzzleFlash = StandIn<TE::ParticleSystem>("muzzle flash");
            sidekick->hurtSource = StandIn<TE::AudioSource>("hurt source");
            sidekick->hurtClips = Array<Ref<TE::AudioClip>>::New(1);
            sidekick->hurtClips->Set(0, Labelled<TE::AudioClip>("ouch"));
            configure(sidekick);
            holder->SetActive(true);
            return sidekick;
        }

        Ref<Sidekick> MakeSidekick(Vector3 position)
        {
            return MakeSidekick(position, [](const Ref<Sidekick>&) {});
        }

        // A path service over a map written as text (see PaintMap): tile
        // (r, c) spans x c..c+1 and y -r..-(r+1).
        Ref<TilePathService> MakePathMap(const std::vector<std::string>& rows)
        {
            Ref<TileMapKit::TileSystem> system = MakeGameObject("TileMap")->AddComponent<TileMapKit::TileSystem>();
            PathfindingTests::PaintMap(system, rows);
            system->get_gameObject()->AddComponent<JumpPointGrid>();
            return system->get_gameObject()->AddComponent<TilePathService>();
        }

        static std::vector<int32_t> Counters(int32_t first, int32_t count)
        {
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            std::vector<int32_t> values;
            for (int32_t i = 0; i < count; ++i)
                values.push_back((*counters)[first + i]);
            return values;
        }

        static int32_t Counter(int32_t index) { return (*LevelManager::GetStatCounters())[index]; }

        static inline StaticRef<SpawnPool> s_Pool;
    };
}
