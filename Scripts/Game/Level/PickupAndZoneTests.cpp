// The level's touch objects: item pickups, damage zones and the damager,
// once each through real contacts and otherwise with collision records.
#include "Scripts/Game/Actors/CameraMover.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Level/DamageZones.h"
#include "Scripts/Game/Level/ItemPickup.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace SidekickTests;

    // A touch is made in one of two ways: a body is dropped so that the physics step calls the
    // handler, or a test passes a Contact record to OnCollisionEnter itself. The second way lets
    // the test choose the tag and the velocity exactly.
    class TouchObjectTest : public SidekickTest
    {
    protected:
        static constexpr double kStep = 0.02;

        void TearDown() override
        {
            // The flag is class-wide and the damager test ends with it off, so it is switched on
            // again here, even when a failed assertion has left the test early.
            Damager::enabled = true;
            SidekickTest::TearDown();
        }

        // A box at (3, 2, 0) with the component.
        template<class T>
        Ref<T> MakeTouchObject()
        {
            Ref<TE::GameObject> holder = MakeGameObject("TouchObject");
            holder->AddComponent<TE::BoxCollider>();
            holder->get_transform()->set_position(Vector3(3.0f, 2.0f, 0.0f));
            // The component comes last, so the collider and the position are already in place when
            // it wakes.
            return holder->AddComponent<T>();
        }

        // A tagged sphere; with a body it is dropped onto the box and
        // touches it in the next physics step.
        Ref<TE::GameObject> Toucher(const char* tag, bool dropped = false)
        {
            Ref<TE::GameObject> toucher = MakeGameObject("Toucher");
            toucher->set_tag(Text(tag));
            toucher->AddComponent<TE::SphereCollider>();
            // The box reaches up to y 2.5 and a sphere of radius 0.5 at y 2.6 reaches down to 2.1,
            // so the two overlap by 0.4 at once. The other position is far from the box, so no
            // physics contact can add to a record passed by hand.
            toucher->get_transform()->set_position(dropped ? Vector3(3.0f, 2.6f, 0.0f) : Vector3(-4.0f, 1.0f, 0.0f));
            if (dropped)
                AddBody(toucher);
            return toucher;
        }

        // A collision record of the toucher moving at the relative velocity.
        static Ref<TE::Collision> Contact(const Ref<TE::GameObject>& toucher, Vector3 relativeVelocity = Vector3(0.5f, -1.0f, 0.0f))
        {
            Ref<TE::Collision> collision = New<TE::Collision>();
            // The lookup by the base type finds the sphere that Toucher or MakeHurtablePlayer
            // added.
            collision->m_Collider = toucher->GetComponent<TE::Collider>();
            collision->m_RelativeVelocity = relativeVelocity;
            return collision;
        }

        // A started player (with its body) under the camera mover, with
        // health 10.
        Ref<Player> MakeHurtablePlayer(Vector3 position)
        {
            Ref<CameraMover> mover = MakeComponent<CameraMover>("Camera");
            mover->get_gameObject()->set_tag(Text(GameTexts::kMainCameraTag));
            Ref<Player> player = MakePlayer();
            player->get_gameObject()->set_tag(Text(GameTexts::kPlayerTag));
            player->get_transform()->set_position(position);
            RunFrames(1);
            // Health is set after the frame that starts the player, so the tests count down from
            // 10 whatever start-up stored. The sphere follows, so a zone at the same place cannot
            // be touched through it any earlier.
            player->health = 10;
            player->get_gameObject()->AddComponent<TE::SphereCollider>();
            return player;
        }

        // Tags the object and adds a recorder whose hits the tests read from
        // RecordingReceiver::Hits(). Disabling the component stops the engine's per-frame calls
        // but not direct ones, so hits still arrive. Despite the method's name the tag may be any,
        // and the tests also use it for objects that must not be hurt.
        static Ref<TE::GameObject> RecordingArmedEnemy(Ref<TE::GameObject> enemy, const char* tag)
        {
            enemy->set_tag(Text(tag));
            enemy->AddComponent<RecordingEnemy>()->set_enabled(false);
            return enemy;
        }
    };

    TEST_F(TouchObjectTest, APickupTouchedByAPlayerOrASidekickShowsItsEffectRecordsItsItemAndGoes)
    {
        Ref<CollectedItems> column = MakeColumn(32);
        RunFrames(1);
        Ref<ItemPickup> touched = MakeTouchObject<ItemPickup>();
        touched->effect = MakeGameObject("PickupEffect");
        touched->effect->set_tag(Text("Effect"));
        touched->kind = 5;
        // The component woke inside MakeTouchObject, before its kind was set, so Awake is called
        // again to take kind 5 into account.
        touched->Awake();
        Toucher(GameTexts::kSidekickTag, true);
        RunFor(kStep, kStep);
        EXPECT_TRUE((*CollectedItems::collected.Get())[5]) << "kind 5 is item 6";
        ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count());
        EXPECT_EQ(Describe(Vector3(3.0f, 2.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
        EXPECT_FALSE(touched) << "the pickup's object is destroyed";
        RunFor(1.0, kStep);
        EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "the effect lives 1 s";

        // With 0 stored, a kind from 0 to 31 records item kind + 1, so 31 gives 32. Kind 40 is
        // past the end and the stored 3 counts instead; kind -1 with a stored 33, outside 1 to 32,
        // ends as item 1. The last row has a usable kind but an enemy's tag, so nothing may be
        // recorded.
        const struct
        {
            int32_t kind;
            int32_t storedNumber;
            const char* tag;
            int32_t recorded; // 0 for none
        } cases[] = {
            { 0, 0, GameTexts::kPlayerTag, 1 },
            { 31, 0, GameTexts::kSidekickTag, 32 },
            { 40, 3, GameTexts::kPlayerTag, 3 },
            { -1, 33, GameTexts::kPlayerTag, 1 },
            { 7, 0, GameTexts::kArmedEnemyTag, 0 },
        };
        for (const auto& c : cases)
        {
            const std::string label = "kind " + std::to_string(c.kind) + " touched by " + c.tag;
            // Clears the item of the row before, which would otherwise fail the check of every
            // flag below.
            CollectedItems::Reset();
            Ref<TE::GameObject> holder = MakeGameObject("Pickup");
            // While the holder is inactive the component does not wake, so both fields are set
            // before SetActive(true) runs its Awake.
            holder->SetActive(false);
            Ref<ItemPickup> pickup = holder->AddComponent<ItemPickup>();
            pickup->kind = c.kind;
            pickup->itemNumber = c.storedNumber;
            holder->SetActive(true);
            pickup->OnCollisionEnter(Contact(Toucher(c.tag)));
            Ref<Array<bool>> collected = CollectedItems::collected.Get();
            // All 32 flags are compared, so an extra item fails as well as a missing one. An
            // expected 0 equals no item number and so requires every flag to be clear.
            for (int32_t item = 1; item <= 32; ++item)
                EXPECT_EQ(item == c.recorded, (*collected)[item - 1]) << label << ", item " << item;
            // Destroy takes effect at the end of a frame, so the pickup is checked only after one
            // has run.
            RunFrames(1);
            EXPECT_EQ(c.recorded == 0, static_cast<bool>(pickup)) << label;
        }
        TE::Object::DestroyImmediate(column->get_gameObject());
    }

    TEST_F(TouchObjectTest, AZoneHurtsThePlayerTheArmedEnemyAndNothingElseWithTheHazardTag)
    {
        Ref<DamageZone> zone = MakeTouchObject<DamageZone>();
        zone->damage = 3;
        Ref<Player> player = MakeHurtablePlayer(Vector3(3.0f, 2.6f, 0.0f));
        RunFor(kStep, kStep);
        EXPECT_EQ(7, player->health) << "through a real contact";

        // Back to 10, so that the next 7 can only come from the record and not from the physics
        // contact above.
        player->health = 10;
        zone->OnCollisionEnter(Contact(player->get_gameObject()));
        EXPECT_EQ(7, player->health);
        Player::statics.damagerActive = true;
        zone->OnCollisionEnter(Contact(player->get_gameObject()));
        // A second hit would have left 4.
        EXPECT_EQ(7, player->health) << "not while the damager power-up runs";
        Player::statics.damagerActive = false;

        zone->OnCollisionEnter(Contact(RecordingArmedEnemy(Toucher("Untagged"), GameTexts::kArmedEnemyTag), Vector3(0.0f, 2.0f, 0.0f)));
        ASSERT_EQ(1u, RecordingReceiver::Hits().size());
        const ReceivedHit& hit = RecordingReceiver::Hits()[0];
        EXPECT_EQ(3, hit.amount);
        EXPECT_EQ(GameTexts::kDamageZoneAttackerTag, hit.attackerTag);
        EXPECT_EQ(0, hit.damageType);
        EXPECT_EQ(Describe(Vector3(3.0f, 2.0f, 0.0f)), Describe(hit.hitPoint)) << "the zone's position";
        EXPECT_EQ(Describe(Vector3(0.0f, 2.0f, 0.0f)), Describe(hit.force)) << "the relative velocity";

        // The sidekick stands away from the zone's box, so the frame that starts it brings no
        // contact. Its health is read after that frame, which keeps the check independent of the
        // starting value.
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(6.0f, 5.0f, 0.0f));
        RunFrames(1);
        const int32_t sidekickHealth = sidekick->health;
        zone->OnCollisionEnter(Contact(sidekick->get_gameObject()));
        EXPECT_EQ(sidekickHealth - 3, sidekick->health) << "a sidekick";
        EXPECT_EQ(Describe(Vector3(0.5f, -1.0f, 0.0f)), Describe(sidekick->lastHitForce));

        for (const char* tag : { GameTexts::kUnarmedEnemyTag, GameTexts::kNeutralAttackerTag })
            zone->OnCollisionEnter(Contact(RecordingArmedEnemy(Toucher("Untagged"), tag)));
        // Still the single hit of the armed enemy: neither tag in the loop added one, and the
        // sidekick's damage went to its own health.
        EXPECT_EQ(1u, RecordingReceiver::Hits().size()) << "other tags are not hurt";
    }

    TEST_F(TouchObjectTest, TheDamagerGrowsWithTheSizePowerUpAndHurtsEnemiesWhileSwitchedOn)
    {
        Ref<Damager> damager = MakeTouchObject<Damager>();
        damager->damage = 4;
        Player::statics.normalScale = 1.5f;
        Player::statics.sizeScale = 3.0f;
        // With the power-up off all three axes take the normal scale of 1.5; with it on x and y
        // take 3 and z stays at 1.5. Each pass needs a frame for the damager to apply the change.
        for (bool sizeActive : { false, true })
        {
            Player::statics.sizeActive = sizeActive;
            RunFrames(1);
            EXPECT_EQ(Describe(sizeActive ? Vector3(3.0f, 3.0f, 1.5f) : Vector3(1.5f, 1.5f, 1.5f)), Describe(damager->get_transform()->get_localScale()));
        }

        LogCapture log;
        Ref<TE::GameObject> armed = RecordingArmedEnemy(Toucher("Untagged"), GameTexts::kArmedEnemyTag);
        // Moved away from the damager at (3, 2, 0), so the hit point checked below shows whose
        // position was used.
        armed->get_transform()->set_position(Vector3(5.0f, 6.0f, 0.0f));
        Ref<TE::GameObject> secondTag = RecordingArmedEnemy(Toucher("Untagged"), GameTexts::kUnarmedEnemyTag);
        Ref<TE::GameObject> player = Toucher(GameTexts::kPlayerTag);
        damager->OnCollisionEnter(Contact(armed, Vector3(1.0f, 0.0f, 0.0f)));
        damager->OnCollisionEnter(Contact(secondTag));
        damager->OnCollisionEnter(Contact(player));
        ASSERT_EQ(2u, RecordingReceiver::Hits().size()) << "both enemy tags, not the player";
        const ReceivedHit& hit = RecordingReceiver::Hits()[0];
        EXPECT_EQ(4, hit.amount);
        EXPECT_EQ(GameTexts::kNeutralAttackerTag, hit.attackerTag);
        EXPECT_EQ(0, hit.damageType);
        EXPECT_EQ(Describe(Vector3(5.0f, 6.0f, 0.0f)), Describe(hit.hitPoint)) << "the enemy's position";
        EXPECT_EQ(Describe(Vector3(1.0f, 0.0f, 0.0f)), Describe(hit.force));
        EXPECT_TRUE(log.ExpectMessage(GameTexts::kDamagerHitLog, kLogTypeLog)) << "after the hit of the second tag";

        // An enemy with an unarmed enemy's component takes the hit there.
        Ref<TE::GameObject> both = RecordingArmedEnemy(Toucher("Untagged"), GameTexts::kArmedEnemyTag);
        // The object now has both the recorder and this component. Only the component may lose
        // health, by 4, while the recorder's count stays at 2.
        Ref<UnarmedEnemy> unarmed = both->AddComponent<UnarmedEnemy>();
        unarmed->maxHealth = 10;
        RunFrames(1);
        const int32_t unarmedHealth = unarmed->health;
        damager->OnCollisionEnter(Contact(both));
        EXPECT_EQ(unarmedHealth - 4, unarmed->health);
        EXPECT_EQ(2u, RecordingReceiver::Hits().size()) << "not the armed entry";

        // The same enemy was hit above, so only the switch can explain that the count stays at 2.
        Damager::enabled = false;
        damager->OnCollisionEnter(Contact(armed));
        EXPECT_EQ(2u, RecordingReceiver::Hits().size()) << "switched off";
    }
}
