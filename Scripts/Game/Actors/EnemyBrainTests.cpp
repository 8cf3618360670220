// The armed enemy's routine on the manual clock: its cycle of walking,
// aiming, firing and waiting, bursts, weapon volleys and their counters,
// an unknown weapon, sight tested once per cycle, and the cached waits.
#include <cmath>
#include "Scripts/Engine/Coroutines/YieldInstructions.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Actors/AnimatorParameterIds.h"
#include "Scripts/Game/Actors/EnemyTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Shots are never hooked directly: each one is a live scene copy named "Shot" under the
    // spawned tag, and the cases count those copies after every frame. The player stands at (0,
    // 40, 0), so an enemy near the origin has a clear line along y until a case puts something in
    // between.
    class EnemyBrainTest : public EnemyTest
    {
    protected:
        // Frames of 1/16 s, exact in binary, so the waits add up exactly.
        static constexpr double kStep = 0.0625;

        void SetUp() override
        {
            // The base comes first, because the bullet prefab and the player are built with the
            // fixture's tags and manager already in place.
            EnemyTest::SetUp();
            s_Bullet = Loose("Shot", kSpawnedTagName);
            MakeBoxedPlayer(Vector3(0, 40, 0));
        }

        void TearDown() override
        {
            // The reference is static and would outlive the case, so it is released before the
            // base takes the scene down.
            s_Bullet = Ref<TE::GameObject>();
            EnemyTest::TearDown();
        }

        static int32_t Shots() { return CopiesNamed(kSpawnedTagName, "Shot"); }

        // The frames (from 1) in which new shots appeared, up to frames.
        std::vector<int32_t> ShotFrames(int32_t frames)
        {
            // The count after a frame is compared with the count before it. A frame with three new
            // shots adds its number three times, so the result gives both the timing and the
            // number of bullets.
            std::vector<int32_t> found;
            int32_t before = Shots();
            for (int32_t frame = 1; frame <= frames; ++frame)
            {
                RunFor(kStep, kStep);
                const int32_t now = Shots();
                for (int32_t i = before; i < now; ++i)
                    found.push_back(frame);
                // The new count becomes the baseline, so a shot is reported only in the frame it
                // appeared in, however long its copy lives.
                before = now;
            }
            return found;
        }

        static inline StaticRef<TE::GameObject> s_Bullet;
    };

    TEST_F(EnemyBrainTest, AStationaryEnemyAimsFiresAndWaitsEveryCycle)
    {
        // 0.25 s of aiming is 4 frames and 0.5 s of delay is 8. The first shot falls in frame 1 +
        // 4 = 5, and each later cycle takes 8 + 1 + 4 = 13 frames: 18, then 31. A fourth shot
        // would come in frame 44, after the 40 observed.
        Ref<Enemy> enemy = MakeEnemy(Vector3(0, 0, 0), [&](const Ref<Enemy>& e) {
            e->stationary = true;
            e->bulletPrefab = s_Bullet.Get();
            e->aimTime = 0.25f;
            e->shotDelay = 0.5f;
        });
        // Start and the first look in frame 1; 4 aiming frames; the shot;
        // 8 frames of shot wait, one more frame, the next look and 4 aiming frames.
        EXPECT_EQ((std::vector<int32_t>{ 5, 18, 31 }), ShotFrames(40));
        EXPECT_EQ(Describe(Vector3(0, 0, 0)), Describe(enemy->get_transform()->get_position())) << "no walking";
        EXPECT_EQ(0.0f, enemy->moveSpeed);
    }

    TEST_F(EnemyBrainTest, TheShotFollowsTheWalkAfterTheAimTime)
    {
        // With no aim time the shot falls in the very frame in which the walk ends; with 0.25 s it
        // comes 4 frames later.
        struct Case { float aimTime; int32_t framesAfterWalk; } cases[] = { { 0.0f, 0 }, { 0.25f, 4 } };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            Ref<Enemy> enemy = MakeEnemy(Vector3(x += 10.0f, 0, 0), [&](const Ref<Enemy>& e) {
                e->bulletPrefab = s_Bullet.Get();
                e->aimTime = c.aimTime;
                e->minMoveTime = e->maxMoveTime = 0.25f;
                e->aggressive = true;
            });
            int32_t walkEnded = -1;
            int32_t shot = -1;
            const int32_t before = Shots();
            // The loop ends at the first shot. If none comes within 20 frames, shot stays -1 and
            // the comparison below fails.
            for (int32_t frame = 1; frame <= 20 && shot < 0; ++frame)
            {
                RunFor(kStep, kStep);
                // Frame 1 is left out because the walk only begins there, so a speed of 0 in it
                // does not mean that a walk has ended. A walk of 0.25 s is 4 frames, which puts
                // its end in frame 5 and the shots in frames 5 and 9.
                if (walkEnded < 0 && frame > 1 && enemy->motor->get_Speed() == 0.0f)
                    walkEnded = frame;
                if (Shots() > before)
                    shot = frame;
            }
            EXPECT_EQ(5, walkEnded) << "4 walking frames after the look of frame 1 (aim " << c.aimTime << ")";
            EXPECT_EQ(walkEnded + c.framesAfterWalk, shot) << "aim " << c.aimTime;
            TE::Object::DestroyImmediate(enemy->get_gameObject());
        }
    }

    TEST_F(EnemyBrainTest, ABurstTurnsThePivotByItsShareOfTheArcPerBulletAndGoesOnFromThere)
    {
        struct Case { bool waits; } cases[] = { { true }, { false } };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            // Declared outside the configure step, which captures it by reference, so that the
            // colour can still be read after the bursts.
            Ref<TE::SpriteRenderer> flash;
            Ref<Enemy> enemy = MakeEnemy(Vector3(x += 10.0f, 0, 0), [&](const Ref<Enemy>& e) {
                e->stationary = true;
                e->aimTime = 0.0f;
                e->bulletPrefab = s_Bullet.Get();
                e->burstCount = 3;
                e->burstArc = 90.0f;
                e->waitBetweenBurstShots = c.waits;
                e->burstShotInterval = 0.125f;
                e->shotDelay = 1.0f;
                e->burstPivot = Child(e->get_gameObject(), "Pivot")->get_transform();
                flash = Child(e->get_gameObject(), "Flash")->AddComponent<TE::SpriteRenderer>();
                e->flashSprite = flash;
            });
            // Two bursts: 16 frames of shot wait and one more frame after each.
            const std::vector<int32_t> frames = ShotFrames(30);
            // With waits, 0.125 s puts 2 frames after every bullet, the last one included: the
            // burst fires in 1, 3 and 5, and the next begins in 5 + 2 + 16 + 1 = 24. Without waits
            // all three bullets share a frame, and the next burst begins in 1 + 16 + 1 = 18.
            const std::vector<int32_t> expected = c.waits ? std::vector<int32_t>{ 1, 3, 5, 24, 26, 28 } : std::vector<int32_t>{ 1, 1, 1, 18, 18, 18 };
            EXPECT_EQ(expected, frames) << (c.waits ? "2 frames per burst wait" : "one frame per burst");
            std::vector<int32_t> angles;
            for (Ref<TE::GameObject> shot : SpawnedCopies(kSpawnedTagName))
                angles.push_back(static_cast<int32_t>(std::lround(shot->get_transform()->get_eulerAngles().z)));
            // Each bullet's share is 90 / 3 = 30 degrees. The first angle is 30 and not 0, so the
            // pivot turns before each bullet is made, and the second burst starts from the 90
            // where the first stopped. Rounding removes the float error of the Euler angles.
            EXPECT_EQ((std::vector<int32_t>{ 30, 60, 90, 120, 150, 180 }), angles);
            EXPECT_TRUE(TE::Color::op_Equality(TE::Color::get_white(), flash->get_color())) << "white after the burst";
            TE::Object::DestroyImmediate(enemy->get_gameObject());
            // The angles are read from every live shot, so this case's shots must go before the
            // next case, whose new pivot starts again at 0.
            for (Ref<TE::GameObject> shot : SpawnedCopies(kSpawnedTagName))
                TE::Object::DestroyImmediate(shot);
        }
    }

    TEST_F(EnemyBrainTest, AVolleyPlaysItsSoundFiresItsTriggerAndCountsItsPooledBulletsOnItsWeaponsCounter)
    {
        // Counters 49-53: weapons 0-3, 4, 5, 6 and 8. Triggers: 8 the attack
        // (throw) id, 5 and 6 none, the others the shot id.
        const int32_t shoot = AnimatorParameterIds::Get(AnimatorParameterIds::kShoot);
        const int32_t attack = AnimatorParameterIds::Get(AnimatorParameterIds::kThrow);
        constexpr int32_t kNone = 0; // the ids are hashes of non-empty names
        struct Case { int32_t weapon; bool pooled; int32_t bullets; std::vector<int32_t> counts; int32_t trigger; };
        // Weapons 2 and 3 fire 3 and 5 bullets and add as many to the first counter. Weapons 7 and
        // 9 fire but count nowhere. The last row repeats weapon 3 with new instances in place of
        // pooled ones: five bullets still appear, yet no counter moves.
        const Case cases[] = {
            { 0, true, 1, { 1, 0, 0, 0, 0 }, shoot }, { 1, true, 1, { 1, 0, 0, 0, 0 }, shoot }, { 2, true, 3, { 3, 0, 0, 0, 0 }, shoot },
            { 3, true, 5, { 5, 0, 0, 0, 0 }, shoot }, { 4, true, 1, { 0, 1, 0, 0, 0 }, shoot }, { 5, true, 1, { 0, 0, 1, 0, 0 }, kNone },
            { 6, true, 1, { 0, 0, 0, 1, 0 }, kNone }, { 7, true, 1, { 0, 0, 0, 0, 0 }, shoot }, { 8, true, 1, { 0, 0, 0, 0, 1 }, attack },
            { 9, true, 1, { 0, 0, 0, 0, 0 }, shoot }, { 3, false, 5, { 0, 0, 0, 0, 0 }, shoot },
        };
        // The pooled bullet shares the spawned tag with "Shot" but has its own name, so the two
        // kinds can be counted apart.
        Ref<TE::GameObject> pooledBullet = PoolPrefab("Pellet", [](const Ref<TE::GameObject>& p) { p->set_tag(Text(kSpawnedTagName)); });
        float x = 0.0f;
        for (const Case& c : cases)
        {
            // The counters run on from case to case, so each case compares differences: after
            // weapon 0 has added 1, weapon 1 must add 1 more to the same counter.
            std::vector<int32_t> before;
            for (int32_t i = 0; i < 5; ++i)
                before.push_back(Counter(kEnemyShots + i));
            const int32_t pelletsBefore = CopiesNamed(kSpawnedTagName, "Pellet");
            const int32_t shotsBefore = Shots();
            // Cleared before the enemy exists, so that the record holds only the sounds and
            // triggers of this weapon.
            Record().calls.clear();
            Ref<Enemy> enemy = MakeEnemy(Vector3(x += 10.0f, 0, 0), [&](const Ref<Enemy>& e) {
                e->stationary = true;
                e->aimTime = 0.0f;
                e->useWeapons = true;
                e->poolBullets = c.pooled;
                e->defaultWeapon = c.weapon;
                // All five spawn points are filled, enough for the largest volley of 5 bullets.
                Ref<TE::Transform>* const points[] = { &e->spawnPoint1, &e->spawnPoint2, &e->spawnPoint3, &e->spawnPoint4, &e->spawnPoint5 };
                for (Ref<TE::Transform>* point : points)
                    *point = Child(e->get_gameObject(), "Muzzle")->get_transform();
                EnemyWeapon* const weapons[] = { &e->weapon0, &e->weapon1, &e->weapon2, &e->weapon3, &e->weapon4, &e->weapon5, &e->weapon6, &e->weapon7, &e->weapon8, &e->weapon9 };
                // Only the weapon under test gets a bullet and a sound, so what appears can come
                // from no other slot.
                weapons[c.weapon]->bullet = c.pooled ? pooledBullet : s_Bullet.Get();
                weapons[c.weapon]->sound = StandIn<TE::AudioSource>("weapon sound");
            });
            // The routine starts in the next frame, so an animator set here is in place before the
            // first volley.
            enemy->animator = StandIn<TE::Animator>("enemy animator");
            // One frame is enough: the enemy neither walks nor aims, so its look and its volley
            // both fall in frame 1.
            RunFor(kStep, kStep);
            std::vector<int32_t> counts;
            for (int32_t i = 0; i < 5; ++i)
                counts.push_back(Counter(kEnemyShots + i) - before[i]);
            EXPECT_EQ(c.counts, counts) << "weapon " << c.weapon << (c.pooled ? " pooled" : " new");
            const int32_t fired = c.pooled ? CopiesNamed(kSpawnedTagName, "Pellet") - pelletsBefore : Shots() - shotsBefore;
            EXPECT_EQ(c.bullets, fired) << "weapon " << c.weapon;
            // The enemy's own shotDelay is replaced by the delay of the weapon it fired, which
            // then sets the wait between cycles.
            EXPECT_EQ(enemy->GetWeapon(c.weapon).fireDelay, enemy->shotDelay) << "the weapon's delay, weapon " << c.weapon;
            // The sound plays once per volley, not once per bullet: weapon 3 fires five bullets
            // and still leaves a single entry.
            EXPECT_EQ((std::vector<std::string>{ "weapon sound play" }), Record().Texts("weapon sound")) << "weapon " << c.weapon;
            const std::vector<std::string> triggers = c.trigger == kNone ? std::vector<std::string>{} : std::vector<std::string>{ "enemy animator trigger " + std::to_string(c.trigger) };
            EXPECT_EQ(triggers, Record().Texts("enemy animator trigger")) << "weapon " << c.weapon;
            TE::Object::DestroyImmediate(enemy->get_gameObject());
        }
    }

    // The error does not stop the routine. A delay of 0.25 s is 4 frames, so a cycle lasts 5 and
    // the message returns in 1, 6, 11 and 16; the next would be in 21, after the last frame run.
    TEST_F(EnemyBrainTest, AnUnknownWeaponLogsEveryCycleAndStillWaitsTheShotDelay)
    {
        LogCapture log(LogCapture::kAllowErrors);
        MakeEnemy(Vector3(0, 0, 0), [](const Ref<Enemy>& e) {
            e->stationary = true;
            e->aimTime = 0.0f;
            e->useWeapons = true;
            e->defaultWeapon = 12;
            e->shotDelay = 0.25f;
        });
        std::vector<int32_t> errorFrames;
        for (int32_t frame = 1; frame <= 20; ++frame)
        {
            // Emptied before each frame, so that a message found afterwards belongs to that frame
            // alone.
            log.Clear();
            RunFor(kStep, kStep);
            for (const CapturedLogMessage& message : log.GetMessages())
                if (message.type == kLogTypeError && message.message == "Invalid weapon type 12.")
                    errorFrames.push_back(frame);
        }
        // 4 frames of shot wait and one more frame per cycle.
        EXPECT_EQ((std::vector<int32_t>{ 1, 6, 11, 16 }), errorFrames);
    }

    TEST_F(EnemyBrainTest, SightIsTestedOnlyWhenACycleBegins)
    {
        // The walk lasts 0.5 s, or 8 frames, but its speed is 0, so the enemy stays at the origin
        // and the wall at y = 20 stays between it and the player at y = 40.
        Ref<Enemy> enemy = MakeEnemy(Vector3(0, 0, 0), [&](const Ref<Enemy>& e) {
            e->bulletPrefab = s_Bullet.Get();
            e->minMoveTime = e->maxMoveTime = 0.5f;
            e->aimTime = 0.0f;
            e->minSpeed = e->maxSpeed = 0.0f;
        });
        RunFor(2 * kStep, kStep);
        Wall(Vector3(0, 20, 0));
        // Two frames have already run, so frame 7 here is the ninth in all: the look in frame 1
        // plus 8 frames of walk. The 33 frames that follow cover several more cycles, each of
        // which begins without sight.
        EXPECT_EQ((std::vector<int32_t>{ 7 }), ShotFrames(40)) << "the walk begun in sight ends with its shot, then none";
        EXPECT_FALSE(enemy->CanSeePlayer());
    }

    TEST_F(EnemyBrainTest, CachedWaitsAreMadeAgainOnlyWhenTheirSecondsChange)
    {
        Ref<Enemy> enemy = MakeEnemy(Vector3(0, 0, 0), [](const Ref<Enemy>& e) { e->canShoot = false; });
        // A pointer to the seconds and a pointer to the getter let both cached waits go through
        // the same steps.
        struct Case { float* seconds; Ref<TE::WaitForSeconds> (Enemy::*get)(); const char* name; };
        const Case cases[] = { { &enemy->shotDelay, &Enemy::GetShotWait, "shot" }, { &enemy->burstShotInterval, &Enemy::GetBurstWait, "burst" } };
        for (const Case& c : cases)
        {
            *c.seconds = 0.0f;
            EXPECT_FALSE(((*enemy).*c.get)()) << c.name << ": a first 0 is no wait (the next frame)";
            *c.seconds = 0.5f;
            Ref<TE::WaitForSeconds> first = ((*enemy).*c.get)();
            ASSERT_TRUE(first) << c.name;
            EXPECT_EQ(0.5f, first->m_Seconds);
            // The objects themselves are compared, not their seconds: a new wait of equal length
            // would fail here.
            EXPECT_EQ(first.GetObject(), ((*enemy).*c.get)().GetObject()) << c.name << ": kept while the seconds stay";
            *c.seconds = 0.25f;
            Ref<TE::WaitForSeconds> second = ((*enemy).*c.get)();
            // The first wait is still held here, so the two objects exist side by side and must
            // differ.
            EXPECT_NE(first.GetObject(), second.GetObject()) << c.name;
            EXPECT_EQ(0.25f, second->m_Seconds);
        }
    }
}
