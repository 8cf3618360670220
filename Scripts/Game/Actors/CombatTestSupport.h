#pragma once
// The combat tests: the actor fixture with the physics module up (collision
// messages carry their record only through it), the damage tags, the
// effects pool, a component that records every hit it takes through the
// damage entry, an armed enemy that only records its hits, a player that
// records its hits before taking them, and a player that hits can reach.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/DamageReceiver.h"
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace ActorTests
{
    struct ReceivedHit
    {
        int32_t amount;
        std::string attackerTag;
        int32_t damageType;
        Vector3 hitPoint;
        Vector3 force;
    };

    // Records every hit it takes.
    class RecordingReceiver : public TE::MonoBehaviour, public DamageReceiver
    {
        TARVO_CLASS_NAMED(RecordingReceiver, TE::MonoBehaviour, "RecordingReceiver", "ActorTests", KitTexts::kGameImage, DamageReceiver)
    public:
        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, Vector3 hitPoint, Vector3 force) override
        {
            Hits().push_back({ amount, Utf8(attackerTag), damageType, hitPoint, force });
        }
        static std::vector<ReceivedHit>& Hits()
        {
            static std::vector<ReceivedHit> s_Hits;
            return s_Hits;
        }
    };

    // An armed enemy (for what finds one by its class) that records its
    // hits beside the receivers' and does nothing else; it is added
    // disabled, so its routine and frame steps never run.
    class RecordingEnemy : public Enemy
    {
        TARVO_CLASS_NAMED(RecordingEnemy, Enemy, "RecordingEnemy", "ActorTests", KitTexts::kGameImage)
    public:
        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, Vector3 hitPoint, Vector3 force) override
        {
            RecordingReceiver::Hits().push_back({ amount, Utf8(attackerTag), damageType, hitPoint, force });
        }
    };

    // A player that records every hit beside the receivers' and then takes
    // it through the player's own entry.
    class RecordingPlayer : public Player
    {
        TARVO_CLASS_NAMED(RecordingPlayer, Player, "RecordingPlayer", "ActorTests", KitTexts::kGameImage)
    public:
        void TakeDamage(int32_t amount, const Ref<String>& attackerTag, int32_t damageType, Vector3 hitPoint, Vector3 force) override
        {
            RecordingReceiver::Hits().push_back({ amount, Utf8(attackerTag), damageType, hitPoint, force });
            Player::TakeDamage(amount, attackerTag, damageType, hitPoint, force);
        }
    };

    inline void EnsureReceiverRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(KitTexts::kGameImage);
            r.Class<RecordingReceiver>("ActorTests", "RecordingReceiver").Implements<DamageReceiver>();
            r.Class<RecordingEnemy>("ActorTests", "RecordingEnemy");
            r.Class<RecordingPlayer>("ActorTests", "RecordingPlayer");
            MonoScript::CreateForClass(RecordingReceiver::StaticClass());
            MonoScript::CreateForClass(RecordingEnemy::StaticClass());
            MonoScript::CreateForClass(RecordingPlayer::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class CombatTest : public ActorTest
    {
    protected:
        static constexpr uint32_t kSidekickTag = TagManager::kFirstUserTag + 6;
        static constexpr uint32_t kUnarmedTag = TagManager::kFirstUserTag + 7;
        static constexpr uint32_t kDestructibleTag = TagManager::kFirstUserTag + 10;
        static constexpr uint32_t kHitReactorTag = TagManager::kFirstUserTag + 12;

        void SetUp() override
        {
            ActorTest::SetUp();
            if (!GetIPhysics())
            {
                PhysicsModuleInitialize();
                m_OwnsPhysicsModule = true;
            }
            EnsureReceiverRegistered();
            RecordingReceiver::Hits().clear();
            m_Tags->RegisterTag(kSidekickTag, GameTexts::kSidekickTag);
            m_Tags->RegisterTag(kUnarmedTag, GameTexts::kUnarmedEnemyTag);
            m_Tags->RegisterTag(kDestructibleTag, GameTexts::kDestructibleTag);
            // Bullets ask every object they hit whether it reacts to hits.
            m_Tags->RegisterTag(kHitReactorTag, GameTexts::kHitReactorTag);
        }

        void TearDown() override
        {
            s_Pool = Ref<SpawnPool>();
            PoolManager::get_Pools()->poolsByName->Clear();
            PoolManager::get_Pools()->createdCallbacks->Clear();
            ActorTest::TearDown();
            if (m_OwnsPhysicsModule)
                PhysicsModuleCleanup();
        }

        // The effects pool, emptied with the case.
        void MakeEffectsPool() { s_Pool = PoolManager::get_Pools()->Create(Text(GameTexts::kEffectsPoolName), MakeGameObject("PoolOwner")); }

        // A prefab the effects pool knows by name; configure sets it up
        // before the pool first copies it.
        template<class Configure>
        Ref<TE::GameObject> PoolPrefab(const char* name, Configure configure)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            configure(prefab);
            s_Pool.Get()->Despawn(s_Pool.Get()->Spawn(prefab));
            return prefab;
        }

        Ref<TE::GameObject> PoolPrefab(const char* name)
        {
            return PoolPrefab(name, [](const Ref<TE::GameObject>&) {});
        }

        // The still camera mover on the main camera that the player's entry
        // asks about.
        void MakeCameraMover()
        {
            Ref<TE::GameObject> camera = MakeGameObject("Camera");
            camera->set_tag(Text(GameTexts::kMainCameraTag));
            camera->AddComponent<CameraMover>();
        }

        // A started player (health 10) at the position with the player tag
        // and a unit box; the case makes the camera mover first.
        template<class P = Player>
        Ref<P> MakeTargetPlayer(Vector3 position)
        {
            Ref<P> player = MakePlayer<P>([&](const Ref<Player>& p) {
                p->get_gameObject()->set_tag(Text(GameTexts::kPlayerTag));
                p->get_gameObject()->AddComponent<TE::BoxCollider>();
                p->get_transform()->set_position(position);
            });
            RunFrames(1);
            // Whatever the skills gave at the start.
            player->health = 10;
            return player;
        }

        bool m_OwnsPhysicsModule = false;
        static inline StaticRef<SpawnPool> s_Pool;
    };
}
