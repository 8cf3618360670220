// The damage entry's tables and the bullet: spawn set-up, flight, ray hits
// with their counters and effects, piercing, the fuse and its blast, and
// contact explosions.
#include <vector>
#include "Runtime/Rendering/Lines/LineRenderer.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/Bullet.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Actors/DamageKinds.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Actors/UnarmedEnemy.h"
#include "Scripts/Game/Effects/Scene/LockableGate.h"
#include "Scripts/Game/Pooling/PoolManager.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Pooling/SpawnPool.h"

namespace
{
    using namespace ActorTests;

    // Where the hit counter groups start; each group is in projectile-kind order.
    constexpr int32_t kPlayerHits = 8;
    // The groups start 23 entries apart (8, 31, 54). A hit's index is the group's start plus the
    // projectile kind, so a sidekick's hit with kind 1 is counted at 32.
    constexpr int32_t kSidekickHits = 31;
    constexpr int32_t kEnemyHits = 54;

    // Runs bullets through a real level manager and effects pool. A case makes a prefab with
    // BulletPrefab, places a Target in its way, calls Fire and steps the frames. It then compares
    // the recorded hits, the counters and whether the bullet was parked or destroyed.
    class BulletTest : public CombatTest
    {
    protected:
        // One frame. At the default speed of 20 a bullet covers 0.4 in it, and a run of 0.1 is
        // five frames.
        static constexpr double kStep = 0.02;
        // More than a case keeps in flight at once from one prefab, so Fire gets a reused instance
        // that wakes properly. The explosion case goes past this number on purpose.
        static constexpr int32_t kParkedBullets = 8;

        void SetUp() override
        {
            CombatTest::SetUp();
            MakeManager();
            MakeEffectsPool();
            // BulletPrefab copies this reference into the bullets it makes, so it has to be set
            // before a case builds its first prefab.
            s_Impact = PoolPrefab("Impact");
        }

        void TearDown() override
        {
            // A static reference outlives the fixture object, so it is released by hand before the
            // level is torn down.
            s_Impact = Ref<TE::GameObject>();
            CombatTest::TearDown();
        }

        // A pooled bullet prefab with a small sphere collider; configure
        // sets it up before the pool first spawns it.
        template<class Configure>
        Ref<TE::GameObject> BulletPrefab(Configure configure)
        {
            Ref<TE::GameObject> prefab = MakeGameObject(("Bullet" + std::to_string(++m_PrefabCount)).c_str());
            // The prefab itself stays out of the frames.
            prefab->SetActive(false);
            prefab->AddComponent<TE::SphereCollider>()->set_radius(0.1f);
            Ref<Bullet> bullet = prefab->AddComponent<Bullet>();
            bullet->pooled = true;
            // All bits are set, so the ray can hit objects on every layer. Cases that want physics
            // contacts alone set the mask to 0.
            bullet->hitLayers = TE::LayerMask{ -1 };
            bullet->impactEffectPrefab = s_Impact.Get();
            bullet->poolImpactEffect = true;
            // Runs after the defaults, so a case can override them, and before the pool makes its
            // copies, so the parked bullets carry the case's settings.
            configure(bullet);
            return PoolPrefabOf(prefab);
        }

        // Copies of an inactive prefab wake only when the pool reuses them,
        // so the pool parks a few first.
        Ref<TE::GameObject> PoolPrefabOf(const Ref<TE::GameObject>& prefab)
        {
            // All eight are taken out before the first goes back. Returning each one at once would
            // let the pool hand out the same instance again and leave fewer than eight parked.
            Ref<TE::Transform> parked[kParkedBullets];
            for (Ref<TE::Transform>& instance : parked)
                instance = s_Pool.Get()->Spawn(prefab);
            for (Ref<TE::Transform>& instance : parked)
                s_Pool.Get()->Despawn(instance);
            return prefab;
        }

        // A bullet from the pool at the position, flying up the y axis.
        Ref<Bullet> Fire(const Ref<TE::GameObject>& prefab, Vector3 position = Vector3(0.0f, 0.0f, 0.0f))
        {
            // With no rotation the bullet's up is the world's y axis, so a target at a greater y
            // and the same x lies in its path.
            return s_Pool.Get()->Spawn(prefab, position, TE::Quaternion::get_identity())->GetComponent<Bullet>();
        }

        // A target with a box collider at the position, the tag, and unless
        // told otherwise a recording receiver: an enemy one for the enemy
        // tags, which contacts and blasts damage through their class.
        Ref<TE::GameObject> Target(Vector3 position, const char* tag, bool receives = true)
        {
            Ref<TE::GameObject> target = MakeGameObject("Target");
            target->set_tag(Text(tag));
            // The box is one unit wide, so a target placed at y 1.5 has its lower face at y 1,
            // where the rays from below meet it.
            target->AddComponent<TE::BoxCollider>();
            target->get_transform()->set_position(position);
            const std::string tagText = tag;
            if (!receives)
                return target;
            // Contacts and blasts look for an Enemy component, which a plain receiver would not
            // satisfy. The component is disabled to keep its own frame updates out of the case;
            // direct TakeDamage calls are still recorded.
            if (tagText == GameTexts::kArmedEnemyTag || tagText == GameTexts::kUnarmedEnemyTag)
                target->AddComponent<RecordingEnemy>()->set_enabled(false);
            else
                target->AddComponent<RecordingReceiver>();
            return target;
        }

        static std::vector<int32_t> Counters(int32_t first, int32_t count)
        {
            // Copies the values out, so a snapshot taken before a shot stays as it was when the
            // counters change.
            Ref<Array<int32_t>> counters = LevelManager::GetStatCounters();
            std::vector<int32_t> values;
            for (int32_t i = 0; i < count; ++i)
                values.push_back((*counters)[first + i]);
            return values;
        }

        // Tells a bullet returned to the pool, which is inactive but alive, from one in flight.
        // Destroyed bullets are checked through the reference itself.
        static bool Parked(const Ref<Bullet>& bullet) { return !bullet->get_gameObject()->get_activeSelf(); }

        int32_t m_PrefabCount = 0;
        static inline StaticRef<TE::GameObject> s_Impact;
    };

    TEST_F(BulletTest, ProjectileKindsGiveDamageTypesAndShootersGiveOwnersAndTags)
    {
        // Pairs of projectile kind and expected damage type. Kinds 2 and 3 map to types 4 and 3,
        // so the order is not simply kind plus one, and kinds outside 0 to 5, here 9 and -1, fall
        // back to type 7.
        const int32_t types[][2] = { { 0, 1 }, { 1, 2 }, { 2, 4 }, { 3, 3 }, { 4, 5 }, { 5, 6 }, { 9, 7 }, { -1, 7 } };
        for (const auto& t : types)
            EXPECT_EQ(t[1], DamageKinds::DamageTypeOfProjectile(t[0])) << "projectile kind " << t[0];
        // Shooter, owner kind and tag. Shooter 7 stands for a value outside the known ones and
        // gets the neutral owner.
        struct { int32_t shooter; int32_t owner; const char* tag; } owners[] = {
            { 0, 1, GameTexts::kPlayerTag }, { 1, 2, GameTexts::kSidekickTag }, { 2, 3, GameTexts::kArmedEnemyTag }, { 7, 4, GameTexts::kNeutralAttackerTag }
        };
        for (const auto& o : owners)
        {
            // Goes through the pool so that OnSpawned does the mapping. Kind 2 is the same for all
            // the owners, which shows that the damage type does not depend on the shooter.
            Ref<Bullet> bullet = Fire(BulletPrefab([&](const Ref<Bullet>& b) { b->shooter = o.shooter; b->projectileKind = 2; }));
            EXPECT_EQ(o.owner, bullet->ownerKind) << "shooter " << o.shooter;
            EXPECT_EQ(o.tag, Utf8(bullet->attackerTag)) << "shooter " << o.shooter;
            EXPECT_EQ(4, bullet->damageType);
        }
    }

    TEST_F(BulletTest, SpawningDrawsTheSpeedScalesEnemyBulletsByDifficultyAndSizesEveryBullet)
    {
        // The default shooter 0 is the player, so no difficulty factor applies and the speed stays
        // at 20.
        Ref<TE::GameObject> playerPrefab = BulletPrefab([](const Ref<Bullet>&) {});
        EXPECT_EQ(20.0f, Fire(playerPrefab)->speed);
        Ref<TE::GameObject> enemyPrefab = BulletPrefab([](const Ref<Bullet>& b) { b->shooter = 2; });
        // Difficulty and expected speed from a base of 20: 20 * 0.5 = 10 at 1, 20 * 1.15 = 23 at
        // 3. Difficulty 0 gets the same 0.75 as difficulty 2.
        const float speeds[][2] = { { 0, 15.0f }, { 1, 10.0f }, { 2, 15.0f }, { 3, 23.0f }, { 4, 30.0f } };
        for (const auto& s : speeds)
        {
            // Set before Fire, because the bullet reads the preference while it spawns.
            TE::PlayerPrefs::SetInt(Text(GameTexts::kDifficultyKey), static_cast<int32_t>(s[0]));
            Ref<Bullet> bullet = Fire(enemyPrefab);
            EXPECT_FLOAT_EQ(s[1], bullet->speed) << "difficulty " << s[0];
            EXPECT_EQ(static_cast<int32_t>(s[0]), bullet->difficulty);
        }
        Player::statics.sizeActive = true;
        Player::statics.sizeScale = 2.0f;
        // The size bonus widens x and y and leaves z at the normal scale, for enemy bullets as
        // well as the player's.
        for (const Ref<TE::GameObject>& prefab : { playerPrefab, enemyPrefab })
            EXPECT_EQ(Describe(Vector3(2.0f, 2.0f, 1.0f)), Describe(Fire(prefab)->get_transform()->get_localScale()));
        Ref<Bullet> fuse = Fire(BulletPrefab([](const Ref<Bullet>& b) { b->fuse = true; }));
        EXPECT_FALSE(fuse->GetComponent<TE::Collider>()->get_enabled());
    }

    TEST_F(BulletTest, ARayHitPassesTheHitShowsTheImpactAndRemovesTheBullet)
    {
        Player::statics.damageBonus = 2;
        // An impact that is not pooled is a plain copy, so the case can find it by its tag and
        // watch it expire.
        Ref<TE::GameObject> impact = MakeGameObject("LooseImpact");
        impact->set_tag(Text("Effect"));
        Ref<TE::GameObject> prefab = BulletPrefab([&](const Ref<Bullet>& b) {
            b->damage = 3;
            b->impactEffectPrefab = impact;
            b->poolImpactEffect = false;
        });
        Target(Vector3(0.0f, 1.5f, 0.0f), GameTexts::kArmedEnemyTag);
        // The second flight reuses pooled bullets. If the bonus were added into the stored damage,
        // a reused instance would deal 7 instead of 3 + 2 = 5.
        for (int32_t flight = 0; flight < 2; ++flight)
        {
            Ref<Bullet> bullet = Fire(prefab);
            // Two free steps bring the bullet to y 0.8. The third ray reaches from 0.8 to 1.2 and
            // meets the target's face at 1, within the five frames run.
            RunFor(0.1, kStep);
            ASSERT_TRUE(Parked(bullet)) << "flight " << flight;
            ASSERT_EQ(static_cast<size_t>(flight + 1), RecordingReceiver::Hits().size());
            const ReceivedHit& hit = RecordingReceiver::Hits().back();
            EXPECT_EQ(5, hit.amount) << "damage + bonus on every flight, flight " << flight;
            EXPECT_EQ(GameTexts::kPlayerTag, hit.attackerTag);
            EXPECT_EQ(1, hit.damageType);
            EXPECT_EQ(Describe(Vector3(0.0f, 1.0f, 0.0f)), Describe(hit.hitPoint));
            EXPECT_EQ(Describe(Vector3(0.0f, 20.0f, 0.0f)), Describe(hit.force));
            EXPECT_EQ(3, bullet->damage) << "the stored damage never grows";
            // The effect sits one unit nearer along z than the place where the bullet stopped. The
            // parked bullet still holds that position, so the two can be compared.
            EXPECT_EQ(Describe(bullet->get_transform()->get_position() - Vector3(0.0f, 0.0f, 1.0f)),
                Describe(SpawnedCopies("Effect")->get_Item(flight)->get_transform()->get_position()));
        }
        RunFor(1.0, kStep);
        EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "new impacts live 1 s";

        // Instantiated directly, so OnSpawned does not run and the bullet flies with its default
        // speed of 20. It needs waking by hand because the prefab is inactive, and it meets the
        // same target as the flights before.
        Ref<TE::GameObject> loose = TE::Object::Instantiate(BulletPrefab([](const Ref<Bullet>& b) { b->pooled = false; }));
        loose->SetActive(true);
        RunFor(0.1, kStep);
        EXPECT_FALSE(loose) << "a bullet not from the pool is destroyed";
    }

    TEST_F(BulletTest, OnlyHitsOfTypesOneToFiveCountOnTheShootersGroup)
    {
        struct Case { int32_t shooter; int32_t kind; const char* tag; bool receives; int32_t group; int32_t offset; };
        // The offset is the projectile kind, not the damage type: kind 2 deals type 4 and still
        // counts at offset 2. A group of -1 means that nothing may change, as for type 6, a bullet
        // hitting its own side or a target without a receiver.
        const Case cases[] = {
            { 0, 0, GameTexts::kArmedEnemyTag, true, kPlayerHits, 0 },
            { 0, 2, GameTexts::kArmedEnemyTag, true, kPlayerHits, 2 },
            { 0, 3, GameTexts::kArmedEnemyTag, true, kPlayerHits, 3 },
            { 0, 4, GameTexts::kArmedEnemyTag, true, kPlayerHits, 4 },
            { 0, 5, GameTexts::kArmedEnemyTag, true, -1, 0 },
            { 1, 1, GameTexts::kArmedEnemyTag, true, kSidekickHits, 1 },
            { 2, 1, GameTexts::kPlayerTag, true, kEnemyHits, 1 },
            { 2, 0, GameTexts::kSidekickTag, true, kEnemyHits, 0 },
            { 2, 0, GameTexts::kArmedEnemyTag, true, -1, 0 },
            { 0, 0, GameTexts::kPlayerTag, true, -1, 0 },
            { 0, 0, GameTexts::kArmedEnemyTag, false, -1, 0 },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            // Three units between cases keep the earlier targets out of the new bullet's path.
            x += 3.0f;
            // Covers 51 entries, from the first player counter to the fifth enemy one, so a hit
            // counted in the wrong group fails the case too.
            const std::vector<int32_t> before = Counters(kPlayerHits, kEnemyHits + 5 - kPlayerHits);
            Target(Vector3(x, 1.5f, 0.0f), c.tag, c.receives);
            Ref<Bullet> bullet = Fire(BulletPrefab([&](const Ref<Bullet>& b) { b->shooter = c.shooter; b->projectileKind = c.kind; }), Vector3(x, 0.0f, 0.0f));
            RunFor(0.1, kStep);
            EXPECT_TRUE(Parked(bullet)) << "shooter " << c.shooter << " kind " << c.kind << ": removed, receiver or not";
            std::vector<int32_t> expected = before;
            if (c.group >= 0)
                ++expected[c.group - kPlayerHits + c.offset];
            // Compares the whole range: a sidekick's kind 1 hit, for example, must raise entry 31
            // - 8 + 1 = 24 of the copy and nothing else.
            EXPECT_EQ(expected, Counters(kPlayerHits, kEnemyHits + 5 - kPlayerHits)) << "shooter " << c.shooter << " kind " << c.kind << " on " << c.tag;
        }
    }

    TEST_F(BulletTest, APiercingBulletHitsAnArmedEnemyEveryFrameWithoutMoving)
    {
        Target(Vector3(0.0f, 1.5f, 0.0f), GameTexts::kArmedEnemyTag);
        // From y 0.7 a step of 0.4 reaches 1.1, past the face at y 1, so the first ray already
        // hits. As the bullet does not move, the five frames give five hits.
        Ref<Bullet> bullet = Fire(BulletPrefab([](const Ref<Bullet>& b) { b->piercesArmedEnemies = true; }), Vector3(0.0f, 0.7f, 0.0f));
        RunFor(0.1, kStep);
        EXPECT_EQ(5u, RecordingReceiver::Hits().size());
        EXPECT_FALSE(Parked(bullet));
        EXPECT_EQ(Describe(Vector3(0.0f, 0.7f, 0.0f)), Describe(bullet->get_transform()->get_position()));
        // SetUp pools the impact prefab before a case pools its bullets, so index 0 is the
        // impact's pool.
        EXPECT_EQ(0, s_Pool.Get()->prefabPools->get_Item(0)->get_spawned()->get_Count()) << "no impact spawned";
    }

    TEST_F(BulletTest, AMissedStepMovesAlongUpAndBackToZZeroAndAPauseHoldsTheBullet)
    {
        // Starts off the plane to show both moves of one step: y goes from 0 to 0.4 and z from 0.5
        // to 0.
        Ref<Bullet> bullet = Fire(BulletPrefab([](const Ref<Bullet>&) {}), Vector3(1.0f, 0.0f, 0.5f));
        RunFor(kStep, kStep);
        EXPECT_EQ(Describe(Vector3(1.0f, 0.4f, 0.0f)), Describe(bullet->get_transform()->get_position()));
        // A time scale of 0 makes the frame time 0, and a step of 0 skips the flight. The scale is
        // put back before the check, since it is shared by whatever runs next.
        TE::Time::set_timeScale(0.0f);
        RunFor(0.1, kStep);
        TE::Time::set_timeScale(1.0f);
        EXPECT_EQ(Describe(Vector3(1.0f, 0.4f, 0.0f)), Describe(bullet->get_transform()->get_position()));
    }

    TEST_F(BulletTest, AFuseFliesThroughEverythingThenBlastsForOneFrameAndGoes)
    {
        struct Case { int32_t kind; bool damagesArmed; int32_t counted; };
        // Types 3 and 5 (kinds 3 and 4) count a player hit; kind 0 does not.
        const Case cases[] = { { 3, true, 3 }, { 0, true, -1 }, { 4, false, -1 } };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 10.0f;
            // The list of hits is shared by all the receivers, so each case starts by emptying it.
            RecordingReceiver::Hits().clear();
            Ref<TE::GameObject> enemy = Target(Vector3(x, 1.0f, 0.0f), GameTexts::kArmedEnemyTag);
            // The blast reads the velocity of the enemy's body when it damages an armed enemy.
            AddBody(enemy);
            Ref<TE::GameObject> prefab = BulletPrefab([&](const Ref<Bullet>& b) {
                b->fuse = true;
                // At speed 1 the bullet rises about one unit during its fuse of 1 s, so it opens
                // its collider near the enemy's centre at y 1. It has by then flown into the
                // enemy's box without a ray hit.
                b->minSpeed = b->maxSpeed = 1.0f;
                b->projectileKind = c.kind;
                b->triggerDamagesArmedEnemies = c.damagesArmed;
                b->GetComponent<TE::SphereCollider>()->set_radius(0.6f);
                // A trigger sends OnTriggerEnter instead of colliding, and the kinematic body lets
                // it take part in physics without being pushed off its path.
                b->GetComponent<TE::Collider>()->set_isTrigger(true);
                Native<::Rigidbody>(AddBody(b->get_gameObject()))->SetIsKinematic(true);
            });
            // A bullet waiting to be set off beside the enemy.
            Ref<Bullet> mine = Fire(BulletPrefab([](const Ref<Bullet>& b) {
                b->explodesOnContact = true;
                b->detonatedByBlasts = true;
                b->minSpeed = b->maxSpeed = 0.0f;
            }), Vector3(x - 0.65f, 1.0f, 0.0f));
            AddBody(mine->get_gameObject());
            const std::vector<int32_t> before = Counters(kPlayerHits, 5);
            Ref<Bullet> bullet = Fire(prefab, Vector3(x, 0.0f, 0.0f));
            Ref<TE::Collider> collider = bullet->GetComponent<TE::Collider>();
            int32_t frames = 0;
            int32_t framesOn = 0;
            // The limit of 100 frames ends the loop if the bullet fails to go away; the frame
            // checks below then report it.
            while (!Parked(bullet) && frames < 100)
            {
                RunFor(kStep, kStep);
                ++frames;
                // Looks after each frame, so it sees the one frame that ends with the collider
                // open.
                if (!Parked(bullet) && collider->get_enabled())
                    ++framesOn;
            }
            // 1 s of fuse (plus a frame of rounding), one frame on, then gone.
            EXPECT_GE(frames, 52) << "kind " << c.kind;
            // The fuse counts for 50 or 51 frames of 0.02, the next one opens the collider and the
            // one after parks the bullet, which makes 52 or 53.
            EXPECT_LE(frames, 53) << "kind " << c.kind;
            EXPECT_EQ(1, framesOn);
            EXPECT_FALSE(collider->get_enabled()) << "parked with its collider off";
            EXPECT_EQ(c.damagesArmed ? 1u : 0u, RecordingReceiver::Hits().size()) << "kind " << c.kind << ": no ray hit on the way, only the blast";
            std::vector<int32_t> expected = before;
            // Kind 3 deals type 3, a blast type, and counts at offset 3. Kind 4 is a blast type as
            // well, but with armed-enemy damage switched off the counting is skipped along with
            // the damage.
            if (c.counted >= 0)
                ++expected[c.counted];
            EXPECT_EQ(expected, Counters(kPlayerHits, 5)) << "kind " << c.kind;
            // An explosion destroys its bullet after a tiny delay, so one more frame has to pass
            // before the reference reads as gone.
            RunFor(kStep, kStep);
            EXPECT_FALSE(mine) << "the blast sets off a waiting bullet (kind " << c.kind << ")";
        }
    }

    TEST_F(BulletTest, ARayHitAndAFuseBlastTellAGateOnAHitReactorTheirDamageTypeAndOwnerKind)
    {
        // Only an armed enemy's bullet of damage type 2 (projectile kind 1)
        // breaks the gates.
        const struct
        {
            const char* what;
            int32_t shooter;
            bool fuse;
            bool breaks;
        } cases[] = { { "an armed enemy's ray hit", 2, false, true }, { "the player's ray hit", 0, false, false }, { "an armed enemy's fuse blast", 2, true, true },
            { "the player's fuse blast", 0, true, false } };
        float x = 0.0f;
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.what);
            x += 10.0f;
            // No receiver is added: the gate hears of the shot through the target's tag, whether
            // or not something there takes damage.
            Ref<TE::GameObject> target = Target(Vector3(x, 1.5f, 0.0f), GameTexts::kHitReactorTag, false);
            Ref<LockableGate> gate = target->AddComponent<LockableGate>();
            (*gate->breakByEnemyShot)[1] = true;
            AddBody(target);
            // Gives the gate a frame in the level before the bullet is fired at it.
            RunFor(kStep, kStep);
            Ref<Bullet> bullet = Fire(BulletPrefab([&](const Ref<Bullet>& b) {
                b->shooter = c.shooter;
                b->projectileKind = 1;
                if (!c.fuse)
                    return;
                b->fuse = true;
                b->fuseTime = 0.05f;
                b->minSpeed = b->maxSpeed = 0.0f;
                // The fuse bullet stays at y 0, and the target's lower face is at y 1, so a radius
                // of 1.2 is enough for the blast to reach it.
                b->GetComponent<TE::SphereCollider>()->set_radius(1.2f);
                b->GetComponent<TE::Collider>()->set_isTrigger(true);
                Native<::Rigidbody>(AddBody(b->get_gameObject()))->SetIsKinematic(true);
            }), Vector3(x, 0.0f, 0.0f));
            // The ray bullets are parked on their hit and the fuse ones after their blast. Both
            // happen well inside 20 frames, since a fuse of 0.05 needs about five.
            for (int32_t frame = 0; frame < 20 && !Parked(bullet); ++frame)
                RunFor(kStep, kStep);
            ASSERT_TRUE(Parked(bullet));
            RunFor(kStep, kStep);
            // A broken gate takes its object with it, so the target's reference tells whether the
            // shot broke it.
            EXPECT_EQ(!c.breaks, bool(target)) << "the gate breaks only for its damage type and owner kind";
        }
    }

    TEST_F(BulletTest, AnExplosionDestroysAPooledBulletAndThePoolGoesOn)
    {
        Ref<TE::GameObject> blast = MakeGameObject("Blast");
        blast->set_tag(Text("Effect"));
        Ref<TE::GameObject> prefab = BulletPrefab([&](const Ref<Bullet>& b) {
            b->contactEffectPrefab = blast;
            // Without speed the bullet stays where it was fired, which makes the effect's position
            // exact.
            b->minSpeed = b->maxSpeed = 0.0f;
        });
        Ref<Bullet> bullet = Fire(prefab, Vector3(2.0f, 3.0f, 0.0f));
        bullet->Explode();
        ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count());
        // The effect is one unit nearer along z than the bullet, as with the impacts.
        EXPECT_EQ(Describe(Vector3(2.0f, 3.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
        EXPECT_TRUE(bullet) << "not at once";
        RunFor(kStep, kStep);
        EXPECT_FALSE(bullet);
        // One of the eight parked bullets was destroyed, which leaves seven. Nine spawns use those
        // up and make the pool create more, so a dead entry left in the pool would show.
        for (int32_t i = 0; i < kParkedBullets + 1; ++i)
            EXPECT_TRUE(Fire(prefab)) << "spawn " << i << " after the destroyed instance";
    }

    TEST_F(BulletTest, ACollisionDamagesEnemiesOnlyWhenTheBulletSaysSo)
    {
        struct Case { bool collisionDamages; bool explodes; bool contactDamages; const char* tag; size_t hits; bool exploded; };
        // The flags are separate permissions. Exploding on contact does nothing to an enemy unless
        // contactDamagesEnemies is set too, and even then an unarmed enemy neither takes damage
        // nor sets off the bullet.
        const Case cases[] = {
            { false, false, false, GameTexts::kArmedEnemyTag, 0, false },
            { true, false, false, GameTexts::kArmedEnemyTag, 1, false },
            { true, false, false, GameTexts::kUnarmedEnemyTag, 1, false },
            { false, true, false, GameTexts::kArmedEnemyTag, 0, false },
            { false, true, true, GameTexts::kArmedEnemyTag, 1, true },
            { false, true, true, GameTexts::kUnarmedEnemyTag, 0, false },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 5.0f;
            RecordingReceiver::Hits().clear();
            // The box reaches down to y 0, where the bullet's sphere of radius 0.1 is centred, so
            // the two overlap from the first physics step. The target has the body here, as the
            // bullet has none.
            AddBody(Target(Vector3(x, 0.5f, 0.0f), c.tag));
            // No ray layers and no speed: only the physics contact reaches the target.
            Ref<Bullet> bullet = Fire(BulletPrefab([&](const Ref<Bullet>& b) {
                b->hitLayers = TE::LayerMask{ 0 };
                b->minSpeed = b->maxSpeed = 0.0f;
                b->collisionDamagesEnemies = c.collisionDamages;
                b->explodesOnContact = c.explodes;
                b->contactDamagesEnemies = c.contactDamages;
            }), Vector3(x, 0.0f, 0.0f));
            // Read before the frames run, because an exploding bullet no longer exists when the
            // hit is compared.
            const Vector3 position = bullet->get_transform()->get_position();
            // Leaves time for the physics contact and then for the delayed destruction after an
            // explosion.
            RunFor(2 * kStep, kStep);
            EXPECT_EQ(c.hits, RecordingReceiver::Hits().size()) << "case at " << x;
            if (!RecordingReceiver::Hits().empty())
            {
                EXPECT_EQ(Describe(position), Describe(RecordingReceiver::Hits()[0].hitPoint)) << "the bullet's position";
                EXPECT_EQ(GameTexts::kPlayerTag, RecordingReceiver::Hits()[0].attackerTag);
            }
            EXPECT_EQ(c.exploded, !bullet) << "case at " << x;
        }
    }

    TEST_F(BulletTest, ASquadDamagingBlastOrContactSparesAWaitingCaptive)
    {
        struct Case { const char* name; bool fuse; bool captive; bool freed; int32_t health; } cases[] = {
            { "blast on a free sidekick", true, false, false, 9 },
            { "blast on a waiting captive", true, true, false, 10 },
            { "blast on a freed captive", true, true, true, 10 },
            { "contact on a free sidekick", false, false, false, 9 },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 10.0f;
            // The sidekick is a damage receiver itself, so no recording one is added; its health
            // shows the result.
            Ref<TE::GameObject> holder = Target(Vector3(x, 1.0f, 0.0f), GameTexts::kSidekickTag, false);
            // Kept inactive while its fields are filled in, so the sidekick wakes with its health,
            // captive state and parts already set.
            holder->SetActive(false);
            AddBody(holder);
            Ref<Sidekick> sidekick = holder->AddComponent<Sidekick>();
            sidekick->maxHealth = 10;
            sidekick->captive = c.captive;
            sidekick->freed = c.freed;
            sidekick->pathDistance = 1e6f;
            sidekick->aimLine = Child(holder, "AimLine")->AddComponent<TE::LineRenderer>();
            sidekick->weaponObject = Child(holder, "Weapon");
            holder->SetActive(true);
            // Offset 3 is the counter of projectile kind 3, which the bullet below uses. It deals
            // damage type 3, one of the two blast types.
            const int32_t hitsBefore = Counters(kEnemyHits, 5)[3];
            Ref<Bullet> bullet = Fire(BulletPrefab([&](const Ref<Bullet>& b) {
                b->shooter = 2;
                b->projectileKind = 3;
                b->damagesPlayerAndSidekicks = true;
                b->hitLayers = TE::LayerMask{ 0 };
                b->minSpeed = b->maxSpeed = c.fuse ? 1.0f : 0.0f;
                b->fuse = c.fuse;
                b->fuseTime = 0.1f;
                // The two ways exclude each other here: a fuse bullet reaches the sidekick through
                // its trigger, the other one through a solid contact.
                b->explodesOnContact = !c.fuse;
                if (c.fuse)
                {
                    b->GetComponent<TE::SphereCollider>()->set_radius(0.6f);
                    b->GetComponent<TE::Collider>()->set_isTrigger(true);
                    Native<::Rigidbody>(AddBody(b->get_gameObject()))->SetIsKinematic(true);
                }
            }), Vector3(x, c.fuse ? 0.0f : 0.5f, 0.0f));
            RunFor(0.3, kStep);
            // The bullet's default damage of 1 takes a free sidekick from 10 to 9; a captive,
            // freed or not, keeps its 10.
            EXPECT_EQ(c.health, sidekick->health) << c.name;
            // Contacts add nothing to the counters, since the collision handler does no counting.
            EXPECT_EQ(hitsBefore + (c.fuse ? 1 : 0), Counters(kEnemyHits, 5)[3]) << c.name << ": a blast of type 3 counts an enemy hit on the squad either way";
            if (!c.fuse)
            {
                EXPECT_FALSE(bullet) << c.name << ": the contact explodes it";
            }
        }
    }
}

namespace
{
    using namespace ActorTests;

    // Targets here carry two entries, an UnarmedEnemy with health and a recording armed enemy. A
    // hit shows on exactly one of them: as lost health on the first, or as a recorded hit on the
    // second.
    class BulletOnUnarmedTest : public BulletTest
    {
    protected:
        // A target as above with an UnarmedEnemy added after its recording
        // armed enemy, so a lookup by the damage entry alone finds the other.
        Ref<UnarmedEnemy> UnarmedTarget(Vector3 position, const char* tag, bool body)
        {
            Ref<TE::GameObject> target = Target(position, tag);
            if (body)
                AddBody(target);
            Ref<UnarmedEnemy> unarmed = target->AddComponent<UnarmedEnemy>();
            unarmed->maxHealth = 10;
            return unarmed;
        }
    };

    TEST_F(BulletOnUnarmedTest, CollisionsReachAnUnarmedEnemyBeforeTheOtherEntryExceptContactExplosions)
    {
        struct Case { const char* tag; bool collisionDamages; bool contactExplodes; bool unarmedHit; };
        // The third case is the exception. A contact explosion asks for the armed-enemy component
        // directly, so the UnarmedEnemy keeps its health and the recorder gets the hit.
        const Case cases[] = {
            { GameTexts::kArmedEnemyTag, true, false, true },
            { GameTexts::kUnarmedEnemyTag, true, false, true },
            { GameTexts::kArmedEnemyTag, false, true, false },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 5.0f;
            RecordingReceiver::Hits().clear();
            Ref<UnarmedEnemy> unarmed = UnarmedTarget(Vector3(x, 0.5f, 0.0f), c.tag, true);
            RunFor(kStep, kStep);
            Fire(BulletPrefab([&](const Ref<Bullet>& b) {
                // Ray hits are ruled out by the empty mask and the missing speed, so the entry is
                // chosen by the collision handler alone.
                b->hitLayers = TE::LayerMask{ 0 };
                b->minSpeed = b->maxSpeed = 0.0f;
                b->damage = 3;
                b->collisionDamagesEnemies = c.collisionDamages;
                b->explodesOnContact = c.contactExplodes;
                b->contactDamagesEnemies = c.contactExplodes;
            }), Vector3(x, 0.0f, 0.0f));
            RunFor(2 * kStep, kStep);
            // Damage 3 leaves 7 of 10 if the UnarmedEnemy was hit. The recorder's count below has
            // to be the opposite, so a hit dealt to both would fail.
            EXPECT_EQ(c.unarmedHit ? 7 : 10, unarmed->GetHealth()) << c.tag << (c.contactExplodes ? " contact explosion" : "");
            EXPECT_EQ(c.unarmedHit ? 0u : 1u, RecordingReceiver::Hits().size()) << c.tag;
        }
    }

    TEST_F(BulletOnUnarmedTest, AFuseBlastReachesAnUnarmedEnemyFirstPushingABodilessOneByTheBulletsPosition)
    {
        struct Case { const char* tag; bool body; };
        // The two tags take different branches of the trigger handler, and both have to end at the
        // UnarmedEnemy. The second target has no body, which selects the fallback force.
        const Case cases[] = { { GameTexts::kArmedEnemyTag, true }, { GameTexts::kUnarmedEnemyTag, false } };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 10.0f;
            RecordingReceiver::Hits().clear();
            Ref<UnarmedEnemy> unarmed = UnarmedTarget(Vector3(x, 1.0f, 0.0f), c.tag, c.body);
            RunFor(kStep, kStep);
            Ref<Bullet> bullet = Fire(BulletPrefab([&](const Ref<Bullet>& b) {
                b->fuse = true;
                b->fuseTime = 0.05f;
                b->minSpeed = b->maxSpeed = 0.0f;
                b->damage = 4;
                b->GetComponent<TE::SphereCollider>()->set_radius(0.6f);
                b->GetComponent<TE::Collider>()->set_isTrigger(true);
                // A trigger message needs a body on one side at least, and the second target has
                // none, so the bullet has to bring it.
                Native<::Rigidbody>(AddBody(b->get_gameObject()))->SetIsKinematic(true);
            }), Vector3(x, 0.0f, 0.0f));
            for (int32_t frame = 0; frame < 20 && !Parked(bullet); ++frame)
                RunFor(kStep, kStep);
            ASSERT_TRUE(Parked(bullet)) << c.tag;
            EXPECT_EQ(6, unarmed->GetHealth()) << c.tag;
            EXPECT_TRUE(RecordingReceiver::Hits().empty()) << c.tag;
            // The target with a body is at rest, so its velocity and the force are zero. For the
            // one without a body the force is the bullet's position, for example (20, 0, 0) in the
            // second case.
            EXPECT_EQ(Describe(c.body ? Vector3() : Vector3(x, 0.0f, 0.0f)), Describe(unarmed->lastHitForce)) << c.tag;
        }
    }
}

namespace
{
    using namespace ActorTests;

    // Bullets on a real player: the hit reaches the player's own entry.
    class BulletOnPlayerTest : public BulletTest
    {
    protected:
        void SetUp() override
        {
            BulletTest::SetUp();
            MakeCameraMover();
        }

        // A fuse or contact bullet of the shooter and kind, damage 2, that
        // damages the squad and casts no ray.
        Ref<TE::GameObject> SquadBullet(int32_t shooter, int32_t kind, bool fuse, bool explodes, bool damagesSquad)
        {
            return BulletPrefab([&](const Ref<Bullet>& b) {
                b->shooter = shooter;
                b->projectileKind = kind;
                b->damage = 2;
                // With no ray layers and no speed, the squad can be reached through the collider
                // alone.
                b->hitLayers = TE::LayerMask{ 0 };
                b->minSpeed = b->maxSpeed = 0.0f;
                b->damagesPlayerAndSidekicks = damagesSquad;
                b->explodesOnContact = explodes;
                b->fuse = fuse;
                b->fuseTime = 0.05f;
                if (fuse)
                {
                    // The larger trigger is for the fuse variant. A contact bullet keeps its small
                    // solid sphere, since a trigger would not send the collision message it
                    // explodes on.
                    b->GetComponent<TE::SphereCollider>()->set_radius(0.6f);
                    b->GetComponent<TE::Collider>()->set_isTrigger(true);
                    Native<::Rigidbody>(AddBody(b->get_gameObject()))->SetIsKinematic(true);
                }
            });
        }
    };

    TEST_F(BulletOnPlayerTest, AnEnemyBulletsRayHitHurtsThePlayerAndCountsAnEnemyHitForTypesOneToFive)
    {
        float x = 0.0f;
        // Runs through the six projectile kinds that have a damage type of their own, so type 6 is
        // checked beside the five counted ones.
        for (int32_t kind = 0; kind <= 5; ++kind)
        {
            x += 5.0f;
            Ref<Player> player = MakeTargetPlayer(Vector3(x, 1.5f, 0.0f));
            const std::vector<int32_t> before = Counters(kEnemyHits, 5);
            Ref<Bullet> bullet = Fire(BulletPrefab([&](const Ref<Bullet>& b) {
                b->shooter = 2;
                b->projectileKind = kind;
                b->damage = 2;
            }), Vector3(x, 0.0f, 0.0f));
            RunFor(0.2, kStep);
            ASSERT_TRUE(Parked(bullet)) << "kind " << kind;
            // The player starts with 10 health and the bullet's damage is 2. An enemy bullet gets
            // no bonus, so 8 are left.
            EXPECT_EQ(8, player->health) << "kind " << kind << ": the hit goes through the player's entry";
            // Compared with the bullet's own speed instead of a fixed number, because the
            // difficulty factor changes it when it spawns.
            EXPECT_EQ(Describe(Vector3(0.0f, bullet->speed, 0.0f)), Describe(player->lastHitForce)) << "kind " << kind;
            std::vector<int32_t> expected = before;
            // Type 6 (kind 5) counts nothing.
            if (kind < 5)
                ++expected[kind];
            EXPECT_EQ(expected, Counters(kEnemyHits, 5)) << "kind " << kind;
        }
    }

    TEST_F(BulletOnPlayerTest, AContactExplosiveSquadBulletHurtsThePlayerAndExplodes)
    {
        // Both flags are needed for a contact to hurt the player. With one missing the player
        // keeps 10 health and the bullet stays where it is.
        struct Case { bool explodes; bool damagesSquad; bool hurts; } cases[] = { { true, true, true }, { true, false, false }, { false, true, false } };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 5.0f;
            Ref<Player> player = MakeTargetPlayer(Vector3(x, 1.5f, 0.0f));
            Ref<Bullet> bullet = Fire(SquadBullet(2, 0, false, c.explodes, c.damagesSquad), Vector3(x, 1.0f, 0.0f));
            RunFor(2 * kStep, kStep);
            const std::string what = std::string(c.explodes ? "explodes" : "does not explode") + (c.damagesSquad ? ", damages the squad" : "");
            EXPECT_EQ(c.hurts ? 8 : 10, player->health) << what;
            // The damage and the explosion go together in this branch, so a single flag covers
            // both checks.
            EXPECT_EQ(c.hurts, !bullet) << what;
        }
    }

    TEST_F(BulletOnPlayerTest, ASquadBulletsTriggerHurtsThePlayerAndAnEnemyBlastCountsOnlyTypesThreeAndFive)
    {
        // The last number is the enemy counter expected to rise, or -1 for none. Kinds 3 and 4
        // deal types 3 and 5; kinds 0 and 2 deal types 1 and 4, which a blast does not count.
        // Shooter 0 is the player, whose bullets do not count as enemy hits.
        struct Case { int32_t shooter; int32_t kind; int32_t counted; } cases[] = {
            { 2, 3, 3 }, { 2, 4, 4 }, { 2, 0, -1 }, { 2, 2, -1 }, { 0, 3, -1 },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 5.0f;
            Ref<Player> player = MakeTargetPlayer(Vector3(x, 1.5f, 0.0f));
            const std::vector<int32_t> before = Counters(kEnemyHits, 5);
            // Fired at the player's own position, so the collider overlaps the player as soon as
            // the fuse opens it.
            Ref<Bullet> bullet = Fire(SquadBullet(c.shooter, c.kind, true, false, true), Vector3(x, 1.5f, 0.0f));
            for (int32_t frame = 0; frame < 20 && !Parked(bullet); ++frame)
                RunFor(kStep, kStep);
            ASSERT_TRUE(Parked(bullet)) << "shooter " << c.shooter << " kind " << c.kind;
            // The health falls by 2 in each case, the player's own bullet included:
            // damagesPlayerAndSidekicks decides who is hurt, and the owner matters for the
            // counters alone.
            EXPECT_EQ(8, player->health) << "shooter " << c.shooter << " kind " << c.kind;
            std::vector<int32_t> expected = before;
            if (c.counted >= 0)
                ++expected[c.counted];
            EXPECT_EQ(expected, Counters(kEnemyHits, 5)) << "shooter " << c.shooter << " kind " << c.kind;
        }
    }
}
