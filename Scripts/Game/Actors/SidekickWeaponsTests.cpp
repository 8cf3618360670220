// The sidekick's weapons: firing on the player's fire controls, the eight
// types' bullets, pool names and shot counters, and the cadence.
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace SidekickTests;

    // Every test here runs one frame for the sidekick's start before it presses anything, then
    // clears the call record, so that the checks see the shot's frame alone.
    class SidekickWeaponsTest : public SidekickTest
    {
    protected:
        // A free sidekick that never moves, beside an idle player, its
        // weapons' bullets known to the pool (weapons 0-3 under name +
        // suffix) and sounding through labelled sources.
        // The bullets are the pool's first eight prefab pools, in type order.
        // The sidekick starts in the next frame.
        Ref<Sidekick> MakeGunner(bool pooled)
        {
            // MakeGunner runs many times in a test, eighteen in the first one. Registering the
            // prefabs only once keeps the pool index equal to the bullet type, which ClearShots
            // and the spawn counts rely on.
            if (!s_Bullets.Get())
            {
                s_Bullets = Array<Ref<TE::GameObject>>::New(Sidekick::kWeaponCount);
                for (int32_t type = 0; type < Sidekick::kWeaponCount; ++type)
                {
                    const std::string name = "Shot" + std::to_string(type);
                    // Type 2 is registered as "Shot2" plus the suffix, type 5 as plain "Shot5".
                    const std::string registered = type <= 3 ? name + GameTexts::kSidekickBulletSuffix : name;
                    s_Bullets.Get()->Set(type, PoolPrefab(name.c_str(), registered.c_str()));
                }
            }
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(0.0f, 0.0f, 0.0f), [&](const Ref<Sidekick>& s) {
                s->holdPosition = true;
                s->poolBullets = pooled;
            });
            PlayerWeapon* const weapons[] = { &sidekick->weapon0, &sidekick->weapon1, &sidekick->weapon2, &sidekick->weapon3,
                &sidekick->weapon4, &sidekick->weapon5, &sidekick->weapon6, &sidekick->weapon7 };
            for (int32_t type = 0; type < Sidekick::kWeaponCount; ++type)
            {
                weapons[type]->bullet = s_Bullets.Get()->Get(type);
                weapons[type]->sound = StandIn<TE::AudioSource>(("sound " + std::to_string(type)).c_str());
            }
            return sidekick;
        }

        // Pooled bullets back to the pool, new ones destroyed, the sidekick gone.
        void ClearShots(const Ref<Sidekick>& sidekick)
        {
            // Taking entry 0 until the count is zero avoids walking a list that each despawn
            // shortens.
            for (int32_t type = 0; type < Sidekick::kWeaponCount; ++type)
                while (PoolSpawned(type) > 0)
                    s_Pool.Get()->Despawn(s_Pool.Get()->prefabPools->get_Item(type)->get_spawned()->get_Item(0));
            // This comes after the despawns because the lookup also finds bullets the pool has
            // out. Destroying one of those would leave the pool listing a dead object as spawned.
            for (Ref<TE::GameObject> copy : SpawnedCopies("Effect"))
                TE::Object::DestroyImmediate(copy);
            TE::Object::DestroyImmediate(sidekick->get_gameObject());
        }

        void TearDown() override
        {
            // The static outlives the fixture object. Clearing it makes the next test's first
            // MakeGunner see null and register its own prefabs.
            s_Bullets = Ref<Array<Ref<TE::GameObject>>>();
            SidekickTest::TearDown();
        }

        static inline StaticRef<Array<Ref<TE::GameObject>>> s_Bullets;

        // The trigger is recorded under its numeric id, so the expected text is built from the
        // same lookup.
        static std::string ShotTrigger() { return "animator trigger " + std::to_string(AnimatorParameterIds::Get(AnimatorParameterIds::kShoot)); }
    };

    TEST_F(SidekickWeaponsTest, EachTypeFiresItsBulletsUnderItsPoolNameAndCountsItsShots)
    {
        InputKitDevice& pad = AddPad();
        MakeIdlePlayer(Vector3(0.0f, -5.0f, 0.0f));
        Ref<GameCamera> camera = MakeComponent<GameCamera>("GameCamera");
        camera->set_enabled(false); // no decay of the recoil between frames
        // counter is the index of the shot counter the type adds to, or -1 for none: types 0 to 3
        // share counter 0, types 4 to 6 have one each and type 7 has none. Type 9 is no known
        // weapon; it makes no bullet, sound or recoil but still gives the muzzle flash and the
        // animator trigger.
        struct Case { int32_t type; int32_t bullets; int32_t counter; bool trigger; } cases[] = {
            { 0, 1, 0, true }, { 1, 1, 0, true }, { 2, 3, 0, true }, { 3, 5, 0, true },
            { 4, 1, 1, true }, { 5, 1, 2, false }, { 6, 1, 3, false }, { 7, 1, -1, true }, { 9, 0, -1, true },
        };
        for (bool pooled : { true, false })
        {
            for (const Case& c : cases)
            {
                const std::string name = (pooled ? "pooled type " : "new type ") + std::to_string(c.type);
                Ref<Sidekick> sidekick = MakeGunner(pooled);
                // Start has not run yet, so it picks this value up in the first frame below.
                sidekick->startWeapon = c.type;
                LogCapture log; // an error of types 0-7 fails the case
                RunFor(kStep, kStep);
                // The unknown type is reported once at start and once more before the shot, so the
                // message is expected separately at both places.
                if (c.type == 9)
                {
                    EXPECT_TRUE(log.ExpectMessage("Sidekick: unknown weapon type 9; the fire interval is kept.", kLogTypeError)) << name << ": at start";
                }
                sidekick->animator = StandIn<TE::Animator>("animator"); // Start found none
                // Only the growth since this point is compared, so shots counted by earlier cases
                // do not matter.
                const std::vector<int32_t> before = Counters(kSidekickShots, 4);
                // The camera serves all the cases and, being disabled, does not settle by itself.
                // Without the reset the magnitude checked below would include the previous case's
                // recoil.
                camera->shakeOffset = Vector3(0.0f, 0.0f, 0.0f);
                Record().calls.clear();
                // The button is down for a single frame, which allows one shot, and is up again
                // before the next case's sidekick starts.
                m_Pads->SetButton(pad, kInputControlAction1, true);
                RunFor(kStep, kStep);
                m_Pads->SetButton(pad, kInputControlAction1, false);

                int32_t spawned = 0;
                for (int32_t type = 0; type < Sidekick::kWeaponCount; ++type)
                    spawned += PoolSpawned(type);
                // The lookup finds pooled and newly created bullets alike, so taking off the
                // pool's own leaves the new ones.
                const int32_t created = SpawnedCopies("Effect")->get_Count() - spawned;
                EXPECT_EQ(pooled ? c.bullets : 0, spawned) << name;
                EXPECT_EQ(pooled ? 0 : c.bullets, created) << name;
                std::vector<int32_t> expected = before;
                // Counters grow by bullets, not by trigger pulls, and only for pooled ones: type 3
                // adds 5 to counter 0 when pooled and nothing when its bullets are created anew.
                if (pooled && c.counter >= 0)
                    expected[c.counter] += c.bullets;
                EXPECT_EQ(expected, Counters(kSidekickShots, 4)) << name;
                EXPECT_EQ(1u, Record().Starting("muzzle flash emit 10").size()) << name;
                EXPECT_EQ(c.trigger ? 1u : 0u, Record().Starting(ShotTrigger()).size()) << name;
                EXPECT_EQ(c.bullets > 0 ? 1u : 0u, Record().Starting("sound " + std::to_string(c.type) + " play").size()) << name;
                // For types 0 to 7 the remainder is the type itself. Type 9 has no bullets and
                // takes the 0 branch, so its weapon is not looked up.
                EXPECT_NEAR(c.bullets > 0 ? sidekick->GetWeapon(c.type % 8).cameraRecoil : 0.0f, camera->shakeOffset.get_magnitude(), 1e-5f) << name << ": the recoil";
                if (c.type == 9)
                {
                    EXPECT_TRUE(log.ExpectMessage("Sidekick: unknown weapon type 9; the fire interval is kept.", kLogTypeError)) << name << ": before the shot";
                }
                ClearShots(sidekick);
            }
        }
    }

    // The comparison is strict: a stick exactly at the threshold of 0.5 does not fire, 0.5001
    // does. The silent case comes first, so no earlier shot has started a fire interval that could
    // hold back the second.
    TEST_F(SidekickWeaponsTest, TheRightStickFiresOnlyPastThePlayersThreshold)
    {
        InputKitDevice& pad = AddPad();
        Ref<Player> player = MakeIdlePlayer(Vector3(0.0f, -5.0f, 0.0f));
        player->fireStickThreshold = 0.5f;
        MakeGunner(false);
        RunFor(kStep, kStep);
        struct Case { float x; size_t shots; } cases[] = { { 0.5f, 0 }, { 0.5001f, 1 } };
        for (const Case& c : cases)
        {
            Record().calls.clear();
            m_Pads->SetStick(pad, kInputKitRightStick, Vector2f(c.x, 0.0f));
            RunFor(kStep, kStep);
            EXPECT_EQ(c.shots, Record().Starting("muzzle flash emit").size()) << "right stick at " << c.x;
        }
    }

    TEST_F(SidekickWeaponsTest, AnUnarmedSidekickKeepsTheCadenceAndTheFireRateSlotDividesIt)
    {
        InputKitDevice& pad = AddPad();
        MakeIdlePlayer(Vector3(0.0f, -5.0f, 0.0f));
        // Being unarmed suppresses the shot but not the wait: nextFireTime still moves on by 0.1
        // s. With the slot active the interval is divided by the multiplier, 0.1 / 2 = 0.05 s.
        struct Case { const char* name; bool unarmed; bool slot; float interval; size_t shots; } cases[] = {
            { "unarmed", true, false, 0.1f, 0 },
            { "weapon 1", false, false, 0.1f, 1 },
            { "weapon 1 in the fire-rate slot x 2", false, true, 0.05f, 1 },
        };
        for (const Case& c : cases)
        {
            Ref<Sidekick> sidekick = MakeGunner(false);
            sidekick->startWeapon = 1;
            sidekick->unarmed = c.unarmed;
            // These settings belong to the class and not to one sidekick, so each case writes them
            // all instead of inheriting the last case's. The duration of 100 s far outlasts the
            // two frames run here.
            Sidekick::statics.fireRateActive = c.slot;
            Sidekick::statics.fireRateMultiplier = 2.0f;
            Sidekick::statics.fireRateDuration = 100.0f;
            RunFor(kStep, kStep);
            Record().calls.clear();
            m_Pads->SetButton(pad, kInputControlAction1, true);
            RunFor(kStep, kStep);
            m_Pads->SetButton(pad, kInputControlAction1, false);
            // The clock still shows the time of the frame that fired, so the difference is the
            // whole interval added by that frame.
            EXPECT_NEAR(c.interval, sidekick->nextFireTime - TE::Time::get_time(), 1e-4f) << c.name;
            EXPECT_EQ(c.shots, Record().Starting("muzzle flash emit").size()) << c.name;
            ClearShots(sidekick);
        }
    }
}
