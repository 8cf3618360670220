// The power-ups: who may collect each kind, what each writes into the
// player's class-wide record, when a pick-up declines and stays, healing by
// difficulty, and the collection effect and lifetimes.
// The prefab pool first: the sidekick fixture reads it.
#include "Scripts/Game/Pooling/PrefabPool.h"
#include <functional>
#include "Scripts/Game/Actors/Enemy.h"
#include "Scripts/Game/Actors/PowerUps/PowerUps.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"

namespace
{
    using namespace SidekickTests;

    // Fixture helpers that build pick-ups, countable effect templates and enemies. The tests
    // mostly call TryApply directly to see a kind's answer, and go through OnTriggerEnter when the
    // collecting itself matters.
    class PowerUpTest : public SidekickTest
    {
    protected:
        // The default position matters to the tests below: effects appear one unit in front of it,
        // so (2, 3, 0) gives the expected (2, 3, -1).
        template<class T>
        Ref<T> MakePowerUp(Vector3 position = Vector3(2.0f, 3.0f, 0.0f))
        {
            Ref<TE::GameObject> holder = MakeGameObject("PowerUp");
            holder->get_transform()->set_position(position);
            holder->AddComponent<TE::SphereCollider>()->set_isTrigger(true);
            return holder->AddComponent<T>();
        }

        // The tag, not the name, is what the tests count by: a copy carries its template's tag, so
        // SpawnedCopies("Effect") finds copies of any template made here.
        Ref<TE::GameObject> Loose(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            prefab->set_tag(Text("Effect"));
            return prefab;
        }

        // The holder is inactive while it is assembled, so the enemy wakes only once its body,
        // collider, motor and death effect are in place. With tagged false the enemy is complete
        // but cannot be found by the armed-enemy tag.
        Ref<Enemy> MakeArmed(bool tagged)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Enemy");
            holder->SetActive(false);
            if (tagged)
                holder->set_tag(Text(GameTexts::kArmedEnemyTag));
            AddBody(holder);
            holder->AddComponent<TE::BoxCollider>();
            holder->AddComponent<MovementMotor>();
            Ref<Enemy> enemy = holder->AddComponent<Enemy>();
            enemy->deathEffectPrefab = Loose("DeathEffect");
            holder->SetActive(true);
            return enemy;
        }
    };

    // Runs every kind against three touchers: an untagged crate, a sidekick and the player.
    // TryApply is called without Collect, so only the answer and the effect on the toucher are
    // under test.
    TEST_F(PowerUpTest, OnlyThePlayerCollectsExceptHealthWhichASidekickMayTake)
    {
        Ref<Player> player = MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        Ref<Sidekick> sidekick = MakeSidekick(Vector3(20.0f, 0.0f, 0.0f));
        Ref<TE::GameObject> other = MakeGameObject("Crate");
        RunFrames(1);
        // Health must be below the maximum for both the player and the sidekick, or the health
        // kind would decline for being full and not because of who touched it.
        Player::statics.maxHealth = 100;
        player->SetHealth(50);
        sidekick->SetHealth(3);
        Ref<TE::GameObject> damager = Loose("Damager");
        struct Row
        {
            const char* kind;
            // A factory and not a finished pick-up: each touch gets a new instance, so nothing one
            // touch wrote into its pick-up reaches the next.
            std::function<Ref<PowerUp>()> make;
            bool sidekickAccepted;
        };
        const Row rows[] = {
            { "weapon", [&] { return MakePowerUp<WeaponPowerUp>(); }, false },
            { "invulnerability", [&] { return MakePowerUp<InvulnerabilityPowerUp>(); }, false },
            { "clear enemies", [&] { return MakePowerUp<ClearEnemiesPowerUp>(); }, false },
            { "health", [&] { Ref<HealthPowerUp> p = MakePowerUp<HealthPowerUp>(); p->hitPointsToAdd = 2; return p; }, true },
            { "damager", [&] { Ref<DamagerPowerUp> p = MakePowerUp<DamagerPowerUp>(); p->damagerPrefab = damager; return p; }, false },
            { "fire rate", [&] { return MakePowerUp<FireRatePowerUp>(); }, false },
            { "size", [&] { return MakePowerUp<SizePowerUp>(); }, false },
            { "spawn object", [&] { Ref<SpawnObjectPowerUp> p = MakePowerUp<SpawnObjectPowerUp>(); p->damagerPrefab = damager; return p; }, false },
        };
        for (const Row& row : rows)
        {
            // Invulnerability and damager share this slot. Without the reset, the invulnerability
            // row would leave it running and the damager row's player touch would be refused.
            Player::statics.damagerActive = false;
            EXPECT_FALSE(row.make()->TryApply(other)) << row.kind;
            EXPECT_EQ(row.sidekickAccepted, row.make()->TryApply(sidekick->get_gameObject())) << row.kind;
            EXPECT_TRUE(row.make()->TryApply(player->get_gameObject())) << row.kind;
        }
        // The sidekick was set to 3 and only the health row touches it successfully: 3 + 2 = 5.
        EXPECT_EQ(5, sidekick->health) << "healed by 2 without the factor";
    }

    // Works through one shared record from top to bottom, so later blocks depend on what earlier
    // ones left. Elapsed times are seeded with non-zero values first, to tell a slot that restarts
    // from one that keeps its time.
    TEST_F(PowerUpTest, EachKindWritesItsSlotAndTheDamagerSlotRefusesWhileItRuns)
    {
        Ref<Player> player = MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        RunFrames(1);
        Ref<TE::GameObject> toucher = player->get_gameObject();
        // A reference to the live record, not a copy, so each check after TryApply reads the
        // current values.
        PlayerStatics& s = Player::statics;

        Ref<WeaponPowerUp> weapon = MakePowerUp<WeaponPowerUp>();
        weapon->weaponType = 4;
        weapon->LengthOfPowerupInSeconds = 8.0f;
        // Stands for weapon 2 already running for 3 seconds; the pick-up must replace type,
        // duration and elapsed time together.
        s.weaponActive = true;
        s.currentWeapon = 2;
        s.weaponElapsed = 3.0f;
        ASSERT_TRUE(weapon->TryApply(toucher));
        EXPECT_TRUE(s.weaponActive);
        EXPECT_EQ(4, s.currentWeapon) << "a running weapon is replaced";
        EXPECT_EQ(8.0f, s.weaponDuration);
        EXPECT_EQ(0.0f, s.weaponElapsed);

        Ref<FireRatePowerUp> fireRate = MakePowerUp<FireRatePowerUp>();
        fireRate->fireRateMultiplier = 3.0f;
        fireRate->LengthOfPowerupInSeconds = 6.0f;
        // With 4 seconds already elapsed and a new duration of 6, about 2 seconds are left and not
        // the full 6.
        s.fireRateElapsed = 4.0f;
        ASSERT_TRUE(fireRate->TryApply(toucher));
        EXPECT_TRUE(s.fireRateActive);
        EXPECT_EQ(3.0f, s.fireRateMultiplier);
        EXPECT_EQ(6.0f, s.fireRateDuration);
        EXPECT_EQ(4.0f, s.fireRateElapsed) << "the elapsed time is kept";

        Ref<SizePowerUp> size = MakePowerUp<SizePowerUp>();
        size->LengthOfPowerupInSeconds = 7.0f;
        // The contrast to the fire rate: these 2 seconds must be dropped, giving the new size its
        // full 7 seconds.
        s.sizeElapsed = 2.0f;
        ASSERT_TRUE(size->TryApply(toucher));
        EXPECT_TRUE(s.sizeActive);
        EXPECT_EQ(0.0f, s.sizeElapsed) << "restarted";
        EXPECT_EQ(1.5f, s.sizeScale);
        EXPECT_EQ(7.0f, s.sizeDuration);

        Ref<TE::GameObject> damagerPrefab = Loose("Damager");
        Ref<DamagerPowerUp> damager = MakePowerUp<DamagerPowerUp>();
        damager->damagerPrefab = damagerPrefab;
        damager->LengthOfPowerupInSeconds = 9.0f;
        ASSERT_TRUE(damager->TryApply(toucher));
        EXPECT_TRUE(s.damagerActive);
        EXPECT_EQ(9.0f, s.damagerDuration);
        // One copy so far, the object the damager kind creates itself; the weapon, fire-rate and
        // size kinds only wrote the record.
        ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count());
        EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));

        // While the damager slot runs both kinds refuse and stay.
        Ref<DamagerPowerUp> second = MakePowerUp<DamagerPowerUp>();
        second->damagerPrefab = damagerPrefab;
        Ref<InvulnerabilityPowerUp> invulnerability = MakePowerUp<InvulnerabilityPowerUp>();
        // Different from the running 9 seconds, so a refused pick-up that still wrote its duration
        // would show up in the check below.
        invulnerability->LengthOfPowerupInSeconds = 2.0f;
        EXPECT_FALSE(second->TryApply(toucher));
        EXPECT_FALSE(invulnerability->TryApply(toucher));
        // The same refusals by way of the trigger, where a wrong answer would lead to Collect and
        // remove the pick-up.
        second->OnTriggerEnter(player->GetComponent<TE::Collider>());
        invulnerability->OnTriggerEnter(player->GetComponent<TE::Collider>());
        // Destroy takes effect at the end of a frame, so the references prove survival only after
        // one has run.
        RunFrames(1);
        EXPECT_TRUE(second);
        EXPECT_TRUE(invulnerability);
        EXPECT_EQ(9.0f, s.damagerDuration);
        EXPECT_EQ(1, SpawnedCopies("Effect")->get_Count());
        // Frees the slot by hand in place of waiting for its time to run out; the pick-up that was
        // refused must now be accepted.
        s.damagerActive = false;
        ASSERT_TRUE(invulnerability->TryApply(toucher));
        EXPECT_TRUE(s.damagerActive);
        EXPECT_EQ(2.0f, s.damagerDuration);

        Ref<SpawnObjectPowerUp> spawn = MakePowerUp<SpawnObjectPowerUp>();
        spawn->damagerPrefab = damagerPrefab;
        // The slot is running again at this point, yet this kind accepts because it never looks at
        // it.
        ASSERT_TRUE(spawn->TryApply(toucher));
        // One copy from the damager and one from this kind; invulnerability took the slot without
        // creating an object.
        EXPECT_EQ(2, SpawnedCopies("Effect")->get_Count());
        EXPECT_EQ(2.0f, s.damagerDuration) << "no slot armed";
    }

    // Separates the two halves of a size change: TryApply records the scale, and the player's own
    // frame step puts it on the transform.
    TEST_F(PowerUpTest, ASizePickUpTakesItsScaleOnTheNextFrame)
    {
        Ref<Player> player = MakePlayer();
        // Pick-ups recognise the player by this tag alone, so it has to be set before the touch.
        player->get_gameObject()->set_tag(Text(GameTexts::kPlayerTag));
        RunFrames(2);
        Ref<SizePowerUp> size = MakePowerUp<SizePowerUp>();
        size->newPlayerScale = 2.0f;
        size->LengthOfPowerupInSeconds = 5.0f;
        ASSERT_TRUE(size->TryApply(player->get_gameObject()));
        // No frame has run since the touch, so the transform still has its old scale.
        EXPECT_EQ(Describe(Vector3(1.0f, 1.0f, 1.0f)), Describe(player->get_transform()->get_localScale()));
        RunFrames(1);
        // Only x and y take the scale of 2; z stays at 1.
        EXPECT_EQ(Describe(Vector3(2.0f, 2.0f, 1.0f)), Describe(player->get_transform()->get_localScale()));
    }

    // Covers both conditions for being killed, the tag and an Enemy component: one enemy lacks the
    // tag and the prop lacks the component.
    TEST_F(PowerUpTest, ClearEnemiesKillsEveryTaggedArmedEnemyOnce)
    {
        Ref<Player> player = MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        Ref<Enemy> first = MakeArmed(true);
        Ref<Enemy> second = MakeArmed(true);
        Ref<Enemy> untagged = MakeArmed(false);
        Ref<TE::GameObject> taggedProp = MakeGameObject("Prop");
        // The search by tag returns this prop too, so the sweep has to step over an object without
        // an Enemy.
        taggedProp->set_tag(Text(GameTexts::kArmedEnemyTag));
        RunFrames(1);
        ASSERT_TRUE(MakePowerUp<ClearEnemiesPowerUp>()->TryApply(player->get_gameObject()));
        EXPECT_TRUE(first->dead);
        EXPECT_TRUE(second->dead);
        EXPECT_FALSE(untagged->dead);
        // Each armed enemy was given its own death effect template, so the number of copies equals
        // the number of deaths.
        EXPECT_EQ(2, SpawnedCopies("Effect")->get_Count()) << "two death effects";
        // A second sweep in the same frame must add no further effect, so the count stays at 2.
        MakePowerUp<ClearEnemiesPowerUp>()->TryApply(player->get_gameObject());
        EXPECT_EQ(2, SpawnedCopies("Effect")->get_Count()) << "a dead enemy dies once";
    }

    // Checks the scaling, the cap and both refusals. Amounts are cut to whole points: 10 x 0.85 =
    // 8.5 heals 8, and 10 x 1.15 = 11.5 heals 11.
    TEST_F(PowerUpTest, HealthScalesByDifficultyCapsAtTheMaximumAndRefusesAtFullHealth)
    {
        Ref<Player> player = MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        RunFrames(1);
        Player::statics.maxHealth = 100;
        const struct
        {
            int32_t difficulty;
            int32_t before;
            int32_t after;
            // The scaled amount left in the pick-up, not the health gained: in the last row the
            // player gains 5, from 95 to the cap of 100, while 11 is stored.
            int32_t stored;
        } rows[] = { { 4, 50, 58, 8 }, { 2, 50, 61, 11 }, { 0, 50, 61, 11 }, { 1, 50, 63, 13 }, { 3, 50, 60, 10 }, { 2, 95, 100, 11 } };
        for (const auto& row : rows)
        {
            SetPreference(GameTexts::kDifficultyKey, row.difficulty);
            player->SetHealth(row.before);
            // A new pick-up for each row, because the scaled amount is written back and would be
            // scaled again on reuse.
            Ref<HealthPowerUp> health = MakePowerUp<HealthPowerUp>();
            health->hitPointsToAdd = 10;
            ASSERT_TRUE(health->TryApply(player->get_gameObject())) << row.difficulty;
            EXPECT_EQ(row.after, player->get_Health()) << row.difficulty;
            EXPECT_EQ(row.stored, health->hitPointsToAdd) << "stored back, difficulty " << row.difficulty;
        }
        // The last row left the player at 100, so this one meets a full player and must decline
        // before it scales anything.
        Ref<HealthPowerUp> refused = MakePowerUp<HealthPowerUp>();
        refused->hitPointsToAdd = 10;
        EXPECT_FALSE(refused->TryApply(player->get_gameObject()));
        EXPECT_EQ(10, refused->hitPointsToAdd) << "unscaled when it declines";

        Ref<Sidekick> sidekick = MakeSidekick(Vector3(20.0f, 0.0f, 0.0f));
        RunFrames(1);
        sidekick->SetHealth(3);
        // The expected values below rest on this maximum, so it is confirmed first.
        ASSERT_EQ(10, sidekick->meterMaximum);
        Ref<HealthPowerUp> forSidekick = MakePowerUp<HealthPowerUp>();
        forSidekick->hitPointsToAdd = 10;
        SetPreference(GameTexts::kDifficultyKey, 4);
        // 3 + 10 = 13 is cut to the meter's maximum of 10, which also sets up the refusal that
        // follows.
        ASSERT_TRUE(forSidekick->TryApply(sidekick->get_gameObject()));
        EXPECT_EQ(10, sidekick->health);
        EXPECT_FALSE(MakePowerUp<HealthPowerUp>()->TryApply(sidekick->get_gameObject())) << "full";
    }

    // First follows a collected pick-up's effect through its half second, then checks that a
    // pick-up removes itself only when both its flag and a positive time are set.
    TEST_F(PowerUpTest, CollectionShowsTheEffectForItsLifetimeAndLifetimesRemoveThePickUp)
    {
        Ref<Player> player = MakeIdlePlayer(Vector3(0.0f, 0.0f, 0.0f));
        RunFrames(1);
        Ref<WeaponPowerUp> weapon = MakePowerUp<WeaponPowerUp>();
        weapon->explodeAnimPrefab = Loose("Sparkle");
        weapon->effectLifetime = 0.5f;
        // Enters through the trigger because TryApply alone neither shows the effect nor removes
        // the pick-up.
        weapon->OnTriggerEnter(player->GetComponent<TE::Collider>());
        RunFor(kStep, kStep);
        EXPECT_FALSE(weapon) << "collected";
        ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count());
        EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
        // Just over 0.4 seconds in, the effect of 0.5 seconds must still be there; after 0.2 more
        // it must be gone.
        RunFor(0.4, kStep);
        EXPECT_EQ(1, SpawnedCopies("Effect")->get_Count());
        RunFor(0.2, kStep);
        EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count());

        // The rows are: flag without a time, time without the flag, and both. Only the last
        // removes the pick-up.
        const struct
        {
            bool disappear;
            float seconds;
            bool kept;
        } rows[] = { { true, 0.0f, true }, { false, 0.5f, true }, { true, 0.5f, false } };
        for (const auto& row : rows)
        {
            Ref<SizePowerUp> lasting = MakePowerUp<SizePowerUp>();
            // Set before the first frame, because Start reads the flag and the time once.
            lasting->disappearAfterSomeTime = row.disappear;
            lasting->DestroyInSeconds = row.seconds;
            // One second is well past the 0.5 in the table, so a pick-up still present was never
            // scheduled to go.
            RunFor(1.0, kStep);
            EXPECT_EQ(row.kept, static_cast<bool>(lasting)) << row.disappear << " " << row.seconds;
        }
    }
}
