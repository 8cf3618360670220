// The player's weapons: the fire interval and one shot of each type, with
// its projectiles (pooled or new), origins, spreads, counters, trigger,
// sound and recoil.
#include <algorithm>
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Game/Actors/ActorTestSupport.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/SpawnPool.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Fixture for the weapon tests. SetUp builds the manager, camera, effects pool and player that
    // a shot touches, so a case only has to call Shoot and read the results back: Pooled and
    // NewInstances for the projectiles, ShotCounters for the statistics, the call record for
    // animator, flash and sound, and the camera's shakeOffset for the recoil. Clear puts these
    // back to empty between shots, since several shots share one SetUp.
    class PlayerWeaponsTest : public ActorTest
    {
    protected:
        void SetUp() override
        {
            ActorTest::SetUp();
            MakeManager();
            s_Camera = MakeComponent<GameCamera>("GameCamera");
            s_Pool = PoolManager::get_Pools()->Create(Text(GameTexts::kEffectsPoolName), MakeGameObject("PoolOwner"));
            s_Player = MakePlayer();
            RunFrames(1);
            s_Player.Get()->animator = StandIn<TE::Animator>("animator");
            Ref<TE::GameObject> bullet = Prefab("Bullet");
            Ref<TE::GameObject> sideBullet = Prefab("SideBullet");
            for (int32_t type = 0; type < Player::kWeaponCount; ++type)
            {
                PlayerWeapon& weapon = WeaponField(type);
                // Type 2 alone holds the side bullet. Type 3 holds the plain one, so the
                // SideBullet entries in its expected row show that it borrows type 2's slot.
                weapon.bullet = type == 2 ? sideBullet : bullet;
                weapon.sound = StandIn<TE::AudioSource>(("sound " + std::to_string(type)).c_str());
            }
            // The search itself leaves one counter raised by a shot, so a test that compares
            // counters has to call Clear first.
            m_ShotCounterBase = FindShotCounterBase();
        }

        void TearDown() override
        {
            // The static handles and the pool registry outlast the fixture object. Both are
            // emptied here so that the next SetUp can create a pool under the same name and no
            // case sees another's objects.
            s_Camera = Ref<GameCamera>();
            s_Pool = Ref<SpawnPool>();
            s_Player = Ref<Player>();
            PoolManager::get_Pools()->poolsByName->Clear();
            PoolManager::get_Pools()->createdCallbacks->Clear();
            ActorTest::TearDown();
        }

        PlayerWeapon& WeaponField(int32_t type)
        {
            // The weapons are separate fields of the player, so this table gives them an index.
            // The result refers into the live player, and writes through it change the next shot.
            // The index isn't checked: type must be 0 to 9.
            PlayerWeapon* const weapons[] = { &s_Player.Get()->weapon0, &s_Player.Get()->weapon1, &s_Player.Get()->weapon2, &s_Player.Get()->weapon3, &s_Player.Get()->weapon4,
                &s_Player.Get()->weapon5, &s_Player.Get()->weapon6, &s_Player.Get()->weapon7, &s_Player.Get()->weapon8, &s_Player.Get()->weapon9 };
            return *weapons[type];
        }

        // A prefab the effects pool knows by name (its copies go with the case).
        Ref<TE::GameObject> Prefab(const char* name)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(name);
            // SpawnedCopies looks copies up by this tag, which is how NewInstances finds the
            // projectiles made outside the pool.
            prefab->set_tag(Text(kSpawnedTagName));
            // One spawn and despawn makes the prefab known to the pool and leaves no instance
            // counted as spawned. A bullet that skips this step ends the shot with a
            // KeyNotFoundException, as the unknown bullet test shows.
            s_Pool.Get()->Despawn(s_Pool.Get()->Spawn(prefab));
            return prefab;
        }

        // Where the player-shot counters start: the one counter that kind 0 moves.
        static int32_t FindShotCounterBase()
        {
            // Takes a snapshot, counts one shot of kind 0 and returns the first index whose value
            // differs. If the entry at index 12 went from 4 to 5, the result would be 12. If
            // nothing moved it is -1, which ShotCounters can't use as a base.
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            std::vector<int32_t> before(counters->GetLength());
            for (int32_t i = 0; i < counters->GetLength(); ++i)
                before[i] = (*counters)[i];
            LevelManager::CountPlayerShot(0);
            for (int32_t i = 0; i < counters->GetLength(); ++i)
                if ((*counters)[i] != before[i])
                    return i;
            return -1;
        }

        std::vector<int32_t> ShotCounters() const
        {
            // Reads five neighbouring counters, one per shot kind, starting at the base found in
            // SetUp. Type 3 is expected to give { 5, 0, 0, 0, 0 }: five shots of kind 0.
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            std::vector<int32_t> kinds;
            for (int32_t kind = 0; kind < 5; ++kind)
                kinds.push_back((*counters)[m_ShotCounterBase + kind]);
            return kinds;
        }

        static void ClearCounters()
        {
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            for (int32_t i = 0; i < counters->GetLength(); ++i)
                (*counters)[i] = 0;
        }

        // "<prefab> at <x>" for the pooled instances, in the pool's order.
        std::vector<std::string> Pooled() const
        {
            std::vector<std::string> pooled;
            for (int32_t i = 0; i < s_Pool.Get()->get_Count(); ++i)
            {
                Ref<TE::Transform> instance = s_Pool.Get()->get_Item(i);
                const std::string name = Utf8(instance->get_name());
                // The name is cut at its first '(' so that copies compare equal to their prefab's
                // name; a name without one stays whole. Rounding rather than truncating keeps an x
                // of -0.9999 at -1 instead of 0.
                pooled.push_back(name.substr(0, name.find('(')) + " at " + std::to_string(static_cast<int32_t>(std::lround(instance->get_position().x))));
            }
            return pooled;
        }

        // The copies made as new instances (the pooled ones sit under the pool).
        Ref<List<Ref<TE::GameObject>>> NewInstances() const
        {
            Ref<List<Ref<TE::GameObject>>> made = New<List<Ref<TE::GameObject>>>();
            // Copies into a list of its own, so that Clear can destroy the objects while walking
            // the result.
            for (Ref<TE::GameObject> copy : SpawnedCopies(kSpawnedTagName))
                if (!copy->get_transform()->get_parent())
                    made->Add(copy);
            return made;
        }

        void Clear()
        {
            s_Pool.Get()->DespawnAll();
            // Destroyed at once, because no frame runs between two shots of a test; with a delayed
            // destroy, the next count would still include these copies.
            for (Ref<TE::GameObject> copy : NewInstances())
                TE::Object::DestroyImmediate(copy);
            ClearCounters();
            Record().calls.clear();
            // The recoil checks compare the whole offset with one shot's recoil, so what an
            // earlier shot left behind has to go.
            s_Camera.Get()->shakeOffset = Vector3(0, 0, 0);
        }

        // The cadence's two calls.
        void Shoot(int32_t type)
        {
            // The type is static state, and it must be set before the two calls:
            // ApplyWeaponSettings takes the fire interval from it and Fire picks the shot by it.
            Player::statics.currentWeapon = type;
            s_Player.Get()->ApplyWeaponSettings();
            s_Player.Get()->Fire();
        }

        // Statics: a fixture lives outside the script heap.
        static inline StaticRef<GameCamera> s_Camera;
        static inline StaticRef<SpawnPool> s_Pool;
        static inline StaticRef<Player> s_Player;
        int32_t m_ShotCounterBase = -1;
    };

    // Fires each type once and compares the traces it leaves with a table row. The pooled texts
    // are compared in pool order, so the order of spawning is checked along with the origins.
    // Types 7 to 9 also make an instance outside the pool, and types 7 and 9 move none of the five
    // counters.
    TEST_F(PlayerWeaponsTest, EachTypeFiresItsProjectilesAndCountsItsShots)
    {
        const std::string shoot = "animator trigger " + std::to_string(AnimatorParameterIds::Get(AnimatorParameterIds::kShoot));
        const std::string throwing = "animator trigger " + std::to_string(AnimatorParameterIds::Get(AnimatorParameterIds::kThrow));
        typedef std::vector<std::string> Texts;
        typedef std::vector<int32_t> Counts;
        // Spawn points 1-5 sit at x -2..2.
        struct Case { int32_t type; Texts pooled; int32_t made; Counts counters; std::string trigger; float recoil; } cases[] = {
            { 0, { "Bullet at 0" }, 0, { 1, 0, 0, 0, 0 }, shoot, 0.1f },
            { 1, { "Bullet at 0" }, 0, { 1, 0, 0, 0, 0 }, shoot, 0.1f },
            { 2, { "SideBullet at 0", "SideBullet at -1", "SideBullet at 1" }, 0, { 3, 0, 0, 0, 0 }, shoot, 0.2f },
            { 3, { "Bullet at 0", "SideBullet at -2", "SideBullet at -1", "SideBullet at 1", "SideBullet at 2" }, 0, { 5, 0, 0, 0, 0 }, shoot, 0.3f },
            { 4, { "Bullet at 0" }, 0, { 0, 1, 0, 0, 0 }, shoot, 0.1f },
            { 5, { "Bullet at 0" }, 0, { 0, 0, 1, 0, 0 }, "", 0.0f },
            { 6, { "Bullet at 0" }, 0, { 0, 0, 0, 1, 0 }, "", 0.1f },
            { 7, { "Bullet at 0" }, 1, { 0, 0, 0, 0, 0 }, shoot, 0.1f },
            { 8, {}, 1, { 0, 0, 0, 0, 1 }, throwing, 0.0f },
            { 9, {}, 1, { 0, 0, 0, 0, 0 }, shoot, 0.0f },
        };
        for (const Case& c : cases)
        {
            Clear();
            // No frame runs between the shot and the checks, so the positions are those the shot
            // itself gave and the shake hasn't had a frame to change.
            Shoot(c.type);
            const std::string sound = "sound " + std::to_string(c.type);
            EXPECT_EQ(c.pooled, Pooled()) << "type " << c.type;
            EXPECT_EQ(c.made, NewInstances()->get_Count()) << "type " << c.type;
            EXPECT_EQ(c.counters, ShotCounters()) << "type " << c.type;
            // An empty trigger in the table stands for no animator call at all, as for types 5 and
            // 6.
            EXPECT_EQ(c.trigger.empty() ? Texts{} : Texts{ c.trigger }, Record().Texts("animator")) << "type " << c.type;
            EXPECT_EQ((Texts{ "muzzle flash emit 10" }), Record().Texts("muzzle flash")) << "type " << c.type;
            EXPECT_EQ(1u, Record().Starting(sound + " play").size()) << "type " << c.type;
            // The length of the difference covers the three axes at once: a sideways offset fails
            // just as a wrong height does.
            EXPECT_NEAR(0.0f, (s_Camera.Get()->shakeOffset - Vector3(0, c.recoil, 0)).get_magnitude(), 1e-6f) << "type " << c.type << ": recoil along up";
        }

        Clear();
        LogCapture log;
        // Type 12 has no weapon. The shot still flashes and triggers the animator, but it leaves
        // no projectile, counter, sound or recoil, and the interval lookup logs an error.
        Shoot(12);
        EXPECT_TRUE(log.ExpectMessage("Unknown weapon type 12: the fire interval is kept.", kLogTypeError));
        EXPECT_TRUE(Pooled().empty());
        EXPECT_EQ(0, NewInstances()->get_Count());
        EXPECT_EQ((Counts{ 0, 0, 0, 0, 0 }), ShotCounters());
        EXPECT_EQ((Texts{ "muzzle flash emit 10", shoot }), Record().Texts("")) << "only the flash and the trigger";
        EXPECT_EQ(Vector3(0, 0, 0), s_Camera.Get()->shakeOffset);
    }

    TEST_F(PlayerWeaponsTest, SpreadsStayWithinTheirAngleAndTypeSevenFiresTwoAlike)
    {
        struct Case { int32_t type; float spread; } cases[] = { { 5, 30.0f }, { 6, 30.0f }, { 7, 15.0f } };
        for (const Case& c : cases)
        {
            // Ties the table to the weapon's own setting, so that a changed spread fails here and
            // not as an odd random angle below.
            EXPECT_EQ(c.spread, s_Player.Get()->GetWeapon(c.type).spread);
            // Starting values beyond the reachable angles, so the first shot replaces both.
            float lowest = 360.0f, highest = -360.0f;
            for (int32_t shot = 0; shot < 40; ++shot)
            {
                Clear();
                Shoot(c.type);
                const TE::Quaternion rotation = s_Pool.Get()->get_Item(0)->get_rotation();
                float angle = rotation.get_eulerAngles().z;
                // Euler angles come back as 0 to 360. Mapping the upper half below zero turns 345
                // into -15, so that a spread around 0 is one unbroken range.
                angle = angle > 180.0f ? angle - 360.0f : angle;
                lowest = std::min(lowest, angle);
                highest = std::max(highest, angle);
                if (c.type == 7)
                {
                    Ref<TE::Transform> made = NewInstances()->get_Item(0)->get_transform();
                    // A quaternion and its negation are the same rotation, so the dot product may
                    // be 1 or -1; its absolute value is what counts.
                    EXPECT_NEAR(1.0f, std::fabs(TE::Quaternion::Dot(rotation, made->get_rotation())), 1e-5f) << "one angle for both";
                    EXPECT_EQ(made->get_position(), s_Pool.Get()->get_Item(0)->get_position());
                }
            }
            EXPECT_GE(lowest, -c.spread) << c.type;
            EXPECT_LE(highest, c.spread) << c.type;
            // The allowed range is twice the spread wide, -30 to 30 for type 5. Forty draws must
            // cover more than half of it, which a constant or one-sided angle can't do.
            EXPECT_GT(highest - lowest, c.spread) << c.type << ": the angles vary";
        }
    }

    TEST_F(PlayerWeaponsTest, RapidFirePlaysItsSoundOnAShareOfItsShots)
    {
        // At 0.05 s between 70 and 130 of 200 shots may sound; at 0.1 s each one must. The wide
        // band allows for chance: at odds of one half the deviation is about 7 shots, so the
        // limits lie some four deviations out.
        struct Case { float interval; size_t fewest; size_t most; } cases[] = { { 0.05f, 70, 130 }, { 0.1f, 200, 200 } };
        for (const Case& c : cases)
        {
            s_Player.Get()->weapon5.fireInterval = c.interval;
            Record().calls.clear();
            for (int32_t shot = 0; shot < 200; ++shot)
            {
                // Type 5 spawns from the pool only, so emptying the pool is enough here. The call
                // record has to survive the loop, because the sounds are counted over the 200
                // shots together.
                s_Pool.Get()->DespawnAll();
                Shoot(5);
            }
            const size_t played = Record().Starting("sound 5 play").size();
            EXPECT_GE(played, c.fewest) << c.interval;
            EXPECT_LE(played, c.most) << c.interval;
        }
    }

    TEST_F(PlayerWeaponsTest, AShotStopsAtAnUnknownBulletAfterItsRecoilAndItsCounters)
    {
        Ref<TE::GameObject> unknown = MakeGameObject("Unpooled");
        // Shows how far a shot gets before the exception. Type 0 fails at its single bullet,
        // before its counter moves. Type 3 has already spawned its middle bullet and counted five
        // shots when the side bullets fail, hence one pooled instance.
        struct Case { int32_t type; const char* slot; std::vector<int32_t> counters; size_t pooled; } cases[] = {
            { 0, "its own bullet", { 0, 0, 0, 0, 0 }, 0 },
            { 3, "the side bullets", { 5, 0, 0, 0, 0 }, 1 },
        };
        for (const Case& c : cases)
        {
            Clear();
            // Type 3 takes its side bullets from type 2's slot, so that is the slot to break.
            WeaponField(c.type == 3 ? 2 : c.type).bullet = unknown;
            bool raised = false;
            try
            {
                Shoot(c.type);
            }
            catch (KeyNotFoundException*)
            {
                HandledScriptException handled;
                raised = true;
            }
            EXPECT_TRUE(raised) << c.slot;
            EXPECT_GT(s_Camera.Get()->shakeOffset.y, 0.0f) << c.slot << ": the recoil came first";
            EXPECT_EQ(c.counters, ShotCounters()) << c.slot;
            EXPECT_EQ(c.pooled, static_cast<size_t>(s_Pool.Get()->get_Count())) << c.slot;
        }
    }

    TEST_F(PlayerWeaponsTest, TheFireRateSkillShortensEachIntervalOnce)
    {
        // A reduction of 0.2 leaves 0.08 s of a 0.1 s interval. Applying the settings three times
        // must keep giving 0.08; if the result were written back to the weapon, the second pass
        // would give 0.064.
        s_Player.Get()->fireRateReduction = 0.2f;
        for (int32_t shot = 0; shot < 3; ++shot)
        {
            Player::statics.currentWeapon = 1;
            s_Player.Get()->ApplyWeaponSettings();
            EXPECT_NEAR(0.08f, s_Player.Get()->currentFireInterval, 1e-6f) << "shot " << shot;
        }
        s_Player.Get()->startWeapon = 6;
        // The reset takes the player's startWeapon as both current and default weapon and applies
        // its settings too: 0.4 s is a 0.5 s interval less a fifth.
        Player::ResetWeapon();
        EXPECT_EQ(6, Player::statics.currentWeapon);
        EXPECT_EQ(6, s_Player.Get()->defaultWeapon);
        EXPECT_NEAR(0.4f, s_Player.Get()->currentFireInterval, 1e-6f);
    }
}
