#pragma once
// The combat tests: the actor fixture with the physics module up (collision
// messages carry their record only through it), the damage tags, and a
// component that records every hit it takes through the damage entry.
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/DamageReceiver.h"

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

    inline void EnsureReceiverRegistered()
    {
        static const int32_t s_Errors = [] {
            ScriptRegistration r(KitTexts::kGameImage);
            r.Class<RecordingReceiver>("ActorTests", "RecordingReceiver").Implements<DamageReceiver>();
            MonoScript::CreateForClass(RecordingReceiver::StaticClass());
            return r.GetErrorCount();
        }();
        EXPECT_EQ(0, s_Errors);
    }

    class CombatTest : public ActorTest
    {
    protected:
        static constexpr uint32_t kSidekickTag = TagManager::kFirstUserTag + 6;
        static constexpr uint32_t kUnarmedTag = TagManager::kFirstUserTag + 7;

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
        }

        void TearDown() override
        {
            ActorTest::TearDown();
            if (m_OwnsPhysicsModule)
                PhysicsModuleCleanup();
        }

        bool m_OwnsPhysicsModule = false;
    };
}
