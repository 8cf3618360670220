#pragma once
// The armed enemy's tests: the combat fixture with a level manager, the
// effects pool, the alert and white-piece tags, enemies built with every
// required part, a player that bodies and rays can touch, and walls.
#include <string>
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Level/LevelManager.h"

namespace ActorTests
{
    class EnemyTest : public CombatTest
    {
    protected:
        static constexpr uint32_t kAlertTag = TagManager::kFirstUserTag + 8;
        static constexpr uint32_t kWhitePiecesTag = TagManager::kFirstUserTag + 9;
        // Where the statistics groups start (LevelStatistics.cpp); each
        // type group is in the damage-type order 1, 2, 4, 3, 5, 6, 7.
        static constexpr int32_t kKillCounter = 0;
        static constexpr int32_t kXpCounter = 2;
        static constexpr int32_t kPlayerKills = 13;
        static constexpr int32_t kSidekickKills = 36;
        static constexpr int32_t kEnemyShots = 49;
        static constexpr int32_t kEnemyDeaths = 66;

        void SetUp() override
        {
            CombatTest::SetUp();
            m_Tags->RegisterTag(kAlertTag, GameTexts::kAlertTriggerTag);
            m_Tags->RegisterTag(kWhitePiecesTag, GameTexts::kWhitePiecesTag);
            MakeManager();
            MakeEffectsPool();
        }

        // An armed enemy at the position: enemy tag, a weightless body, a
        // unit box, a motor and a new-instance hit effect; configure changes
        // it before it wakes. Its routine starts in the next frame.
        template<class Configure>
        Ref<Enemy> MakeEnemy(Vector3 position, Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Enemy");
            holder->SetActive(false);
            holder->set_tag(Text(GameTexts::kArmedEnemyTag));
            holder->get_transform()->set_position(position);
            AddBody(holder);
            holder->AddComponent<TE::BoxCollider>();
            holder->AddComponent<MovementMotor>();
            Ref<Enemy> enemy = holder->AddComponent<Enemy>();
            enemy->hitEffectPrefab = Loose("HitEffect");
            configure(enemy);
            holder->SetActive(true);
            return enemy;
        }

        // As MakeEnemy, after its first frame (health full, difficulty read).
        template<class Configure>
        Ref<Enemy> MakeStartedEnemy(Vector3 position, Configure configure)
        {
            Ref<Enemy> enemy = MakeEnemy(position, configure);
            RunFrames(1);
            return enemy;
        }

        // A prefab whose new copies the case counts and removes.
        Ref<TE::GameObject> Loose(const char* name, const char* tag = "Effect")
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            prefab->set_tag(Text(tag));
            return prefab;
        }

        // A player with a unit box at the position.
        Ref<Player> MakeBoxedPlayer(Vector3 position)
        {
            Ref<Player> player = MakePlayer([](const Ref<Player>& p) { p->get_gameObject()->AddComponent<TE::BoxCollider>(); });
            player->get_transform()->set_position(position);
            return player;
        }

        Ref<TE::GameObject> Wall(Vector3 position)
        {
            Ref<TE::GameObject> wall = MakeGameObject("Wall");
            wall->AddComponent<TE::BoxCollider>();
            wall->get_transform()->set_position(position);
            return wall;
        }

        // The live copies of the tag whose names start with the prefix.
        static int32_t CopiesNamed(const char* tag, const std::string& prefix)
        {
            int32_t count = 0;
            for (Ref<TE::GameObject> copy : SpawnedCopies(tag))
                if (Utf8(copy->get_name()).compare(0, prefix.size(), prefix) == 0)
                    ++count;
            return count;
        }

        static int32_t Counter(int32_t index) { return (*LevelManager::GetStatCounters())[index]; }

        // The counter of a damage type in a group ordered 1, 2, 4, 3, 5, 6, 7; -1 for none.
        static int32_t TypeOffset(int32_t damageType, int32_t groupSize)
        {
            const int32_t order[] = { 1, 2, 4, 3, 5, 6, 7 };
            for (int32_t i = 0; i < groupSize; ++i)
                if (order[i] == damageType)
                    return i;
            return -1;
        }
    };
}
