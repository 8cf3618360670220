// The raycast projectiles (flight, hits, passing through armed enemies, the
// trail, a paused game) and the destructible object (hit points, collisions,
// firing while the button is held).
#include <string>
#include <vector>
#include "Runtime/Player/Input/KeyNames.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Game/Actors/CombatTestSupport.h"
#include "Scripts/Game/Actors/DestructibleObject.h"
#include "Scripts/Game/Actors/EnemyTestSupport.h"
#include "Scripts/Game/Actors/RaycastProjectiles.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Compares the whole message, so a line built from a format must have its placeholders filled
    // in first.
    bool Logged(const LogCapture& log, const std::string& text)
    {
        for (const CapturedLogMessage& message : log.GetMessages())
            if (message.message == text)
                return true;
        return false;
    }

    class RaycastProjectileTest : public CombatTest
    {
    protected:
        static constexpr double kStep = 0.02;

        // The time scale and the button state outlive a test, so they are restored here, before
        // the base class takes down its own state. A test that stops early at an ASSERT is covered
        // as well.
        void TearDown() override
        {
            TE::Time::set_timeScale(1.0f);
            if (InputManager* input = GetInputManager())
                input->SetKeyState(kFirstMouseButtonKey, false);
            CombatTest::TearDown();
        }

        // A target with a unit box collider at the position, the tag, and a
        // recording receiver unless told otherwise.
        Ref<TE::GameObject> Target(Vector3 position, const char* tag, bool receives = true)
        {
            Ref<TE::GameObject> target = MakeGameObject("Target");
            // Without a tag the object keeps the one it was created with.
            if (tag)
                target->set_tag(Text(tag));
            // The box reaches half a unit from its centre, so a target at y 1.5 is met from below
            // at y 1.0.
            target->AddComponent<TE::BoxCollider>();
            target->get_transform()->set_position(position);
            // Receivers write to one shared list, RecordingReceiver::Hits(), which tests clear
            // before counting again.
            if (receives)
                target->AddComponent<RecordingReceiver>();
            return target;
        }

        // A projectile at the position flying up the y axis against every
        // layer, with a child trail; configure sets it up before its first frame.
        template<class T, class Configure>
        Ref<T> Launch(Vector3 position, Configure configure)
        {
            Ref<TE::GameObject> holder = MakeGameObject("Projectile");
            // Kept inactive while it is being set up, so no Update can run with the default mask,
            // trail or speed.
            holder->SetActive(false);
            holder->get_transform()->set_position(position);
            Ref<T> projectile = holder->AddComponent<T>();
            // -1 has every bit set, which selects all layers.
            projectile->hitLayers = TE::LayerMask{ -1 };
            projectile->trail = Child(holder, "Trail")->get_transform();
            configure(projectile);
            holder->SetActive(true);
            return projectile;
        }

        template<class T>
        Ref<T> Launch(Vector3 position)
        {
            return Launch<T>(position, [](const Ref<T>&) {});
        }
    };

    TEST_F(RaycastProjectileTest, AHitPassesTheDamageFromNoOneAndEndsTheProjectileLeavingItsTrailForASecond)
    {
        // Both projectile classes must treat a hit alike; they differ in the distance per frame,
        // the speed set here and the log line.
        for (const bool stepping : { false, true })
        {
            LogCapture log(LogCapture::kAllowErrors);
            RecordingReceiver::Hits().clear();
            // The first round's target stays in the scene, so the second round runs 10 units to
            // the side.
            const float x = stepping ? 10.0f : 0.0f;
            // The stepping projectile covers 10 a frame and meets the face at y 5.0 in its first.
            // The other covers 20 x 0.02 = 0.4 a frame, stands at 0.8 after two and meets the face
            // at 1.0 in the third.
            Target(Vector3(x, stepping ? 5.5f : 1.5f, 0.0f), GameTexts::kPlayerTag);
            // Held as base types so that the checks below serve both classes.
            Ref<TE::Component> trail;
            Ref<TE::MonoBehaviour> projectile;
            if (stepping)
            {
                Ref<StepRaycastProjectile> p = Launch<StepRaycastProjectile>(Vector3(x, 0.0f, 0.0f), [](const Ref<StepRaycastProjectile>& s) {
                    s->damage = 4;
                    // This speed shows up only in the force; the distance per frame does not
                    // depend on it.
                    s->speed = 7.0f;
                });
                trail = p->trail;
                projectile = p;
            }
            else
            {
                Ref<RaycastProjectile> p = Launch<RaycastProjectile>(Vector3(x, 0.0f, 0.0f), [](const Ref<RaycastProjectile>& r) { r->damage = 4; });
                trail = p->trail;
                projectile = p;
            }
            RunFor(0.1, kStep);
            // The Ref tests false once the engine has destroyed the object.
            EXPECT_FALSE(projectile) << "stepping " << stepping;
            ASSERT_EQ(1u, RecordingReceiver::Hits().size()) << "stepping " << stepping;
            const ReceivedHit& hit = RecordingReceiver::Hits()[0];
            EXPECT_EQ(4, hit.amount);
            EXPECT_EQ(GameTexts::kNeutralAttackerTag, hit.attackerTag);
            EXPECT_EQ(0, hit.damageType);
            // The hit point comes from a ray cast in floats, so it is compared within a small
            // tolerance.
            EXPECT_LT((Vector3(x, stepping ? 5.0f : 1.0f, 0.0f) - hit.hitPoint).get_magnitude(), 1e-5f) << Describe(hit.hitPoint);
            EXPECT_EQ(Describe(Vector3(0.0f, stepping ? 7.0f : 20.0f, 0.0f)), Describe(hit.force)) << "up x speed";
            EXPECT_EQ(stepping, Logged(log, GameTexts::kStepProjectileHitLog));
            ASSERT_TRUE(trail) << "stepping " << stepping;
            // Destroying an object takes its children along, so the trail survives only because it
            // was detached first.
            EXPECT_FALSE(trail->get_transform()->get_parent()) << "detached";
            RunFor(1.0, kStep);
            EXPECT_FALSE(trail) << "gone a second after the hit";
        }

        // No tag and no receiver: the damage step finds nothing to call, and the projectile must
        // end all the same.
        Target(Vector3(20.0f, 1.5f, 0.0f), nullptr, false);
        Ref<RaycastProjectile> unanswered = Launch<RaycastProjectile>(Vector3(20.0f, 0.0f, 0.0f));
        RunFor(0.1, kStep);
        EXPECT_FALSE(unanswered) << "a hit without a damage entry still ends the projectile";
    }

    TEST_F(RaycastProjectileTest, PausedTheTimedProjectileHoldsWhileTheSteppingOneMovesTenAFrame)
    {
        // Both start at z 0.5 while the expected positions have z 0, so this also checks that
        // flying pulls a projectile back to the plane.
        Ref<RaycastProjectile> timed = Launch<RaycastProjectile>(Vector3(0.0f, 0.0f, 0.5f));
        Ref<StepRaycastProjectile> stepping = Launch<StepRaycastProjectile>(Vector3(5.0f, 0.0f, 0.5f));
        RunFor(kStep, kStep);
        EXPECT_EQ(Describe(Vector3(0.0f, 0.4f, 0.0f)), Describe(timed->get_transform()->get_position()));
        EXPECT_EQ(Describe(Vector3(5.0f, 10.0f, 0.0f)), Describe(stepping->get_transform()->get_position()));
        // At scale 0 the frame time is 0, which makes the timed projectile's step 0. The stepping
        // one uses no frame time and adds 3 x 10 to its 10.
        TE::Time::set_timeScale(0.0f);
        RunFor(3 * kStep, kStep);
        EXPECT_EQ(Describe(Vector3(0.0f, 0.4f, 0.0f)), Describe(timed->get_transform()->get_position()));
        EXPECT_EQ(Describe(Vector3(5.0f, 40.0f, 0.0f)), Describe(stepping->get_transform()->get_position()));
    }

    TEST_F(RaycastProjectileTest, PassingThroughItStrikesAnArmedEnemyEveryFrameUntilItsColliderGoes)
    {
        struct Case { const char* tag; bool passes; bool stays; };
        // Staying needs both the flag and the armed enemy tag; the second and third rows each lack
        // one of them.
        const Case cases[] = {
            { GameTexts::kArmedEnemyTag, true, true },
            { GameTexts::kArmedEnemyTag, false, false },
            { GameTexts::kUnarmedEnemyTag, true, false },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            // Each case gets its own column, away from the colliders left by earlier ones.
            x += 5.0f;
            RecordingReceiver::Hits().clear();
            Ref<TE::GameObject> enemy = Target(Vector3(x, 1.5f, 0.0f), c.tag);
            // From y 0.7 the face at 1.0 is 0.3 away, within the first step of 0.4, so the first
            // frame already strikes.
            Ref<RaycastProjectile> projectile = Launch<RaycastProjectile>(Vector3(x, 0.7f, 0.0f), [&](const Ref<RaycastProjectile>& p) { p->passThroughArmedEnemies = c.passes; });
            RunFor(5 * kStep, kStep);
            const std::string what = std::string(c.tag) + (c.passes ? " passing" : "");
            // A projectile that stays strikes in each of the five frames; one that ends strikes
            // once.
            EXPECT_EQ(c.stays ? 5u : 1u, RecordingReceiver::Hits().size()) << what;
            EXPECT_EQ(c.stays, static_cast<bool>(projectile)) << what;
            if (!c.stays)
                continue;
            EXPECT_EQ(Describe(Vector3(x, 0.7f, 0.0f)), Describe(projectile->get_transform()->get_position())) << "it neither moves nor ends";
            // Removed at once rather than at the end of the frame, so the next ray already finds
            // the way free.
            TE::Object::DestroyImmediate(enemy->GetComponent<TE::BoxCollider>());
            RunFor(kStep, kStep);
            EXPECT_EQ(5u, RecordingReceiver::Hits().size());
            // 0.7 plus one step of 0.4.
            EXPECT_EQ(Describe(Vector3(x, 1.1f, 0.0f)), Describe(projectile->get_transform()->get_position())) << "then it flies on";
        }
    }

    TEST_F(RaycastProjectileTest, ADestructibleObjectKeepsOnlyPositiveHitPoints)
    {
        // Here kept is the hitPoints field after the hit and left is the number in the log. They
        // differ when the hit destroys: 3 - 5 is logged as -2 while the field stays at 3.
        struct Case { int32_t amount; int32_t kept; bool destroyed; const char* left; };
        const Case cases[] = { { 1, 2, false, "2" }, { 3, 3, true, "0" }, { 5, 3, true, "-2" } };
        for (const Case& c : cases)
        {
            LogCapture log(LogCapture::kAllowErrors);
            Ref<DestructibleObject> crate = MakeComponent<DestructibleObject>("Crate");
            crate->hitPoints = 3;
            crate->hitEffectPrefab = MakeGameObject("Splinters");
            // The tag is how SpawnedCopies finds the effects. The template has it too but is not
            // counted, as the final count of 0 shows.
            crate->hitEffectPrefab->set_tag(Text("Effect"));
            crate->TakeDamage(c.amount, Text(GameTexts::kPlayerTag), 1, Vector3(1.0f, 2.0f, 0.0f), Vector3());
            // Read before any frame runs, while an object marked for destruction still exists.
            EXPECT_EQ(c.kept, crate->hitPoints) << "amount " << c.amount;
            std::string line = GameTexts::kDestructibleHitLogFormat;
            line.replace(line.find("{0}"), 3, c.left);
            EXPECT_TRUE(Logged(log, line)) << line;
            ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count());
            // The effect appears at the hit point but at z -1, one unit off the plane.
            EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, -1.0f)), Describe(SpawnedCopies("Effect")->get_Item(0)->get_transform()->get_position()));
            // Destroy takes effect at the end of a frame, so one frame has to pass before the
            // crate can be gone.
            RunFor(kStep, kStep);
            EXPECT_EQ(c.destroyed, !crate) << "amount " << c.amount;
            RunFor(1.0, kStep);
            EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "the effect lives 1 s";
        }
        Ref<DestructibleObject> bare = MakeComponent<DestructibleObject>("Bare");
        bare->hitPoints = 2;
        bare->TakeDamage(1, Text(GameTexts::kPlayerTag), 0, Vector3(), Vector3());
        EXPECT_EQ(1, bare->hitPoints) << "without a hit effect the hit still counts";
    }

    TEST_F(RaycastProjectileTest, ACollisionWithSomethingOtherThanAnArmedEnemyOnlyLogs)
    {
        LogCapture log(LogCapture::kAllowErrors);
        Ref<DestructibleObject> crate = MakeComponent<DestructibleObject>("Crate");
        Ref<TE::GameObject> rock = Target(Vector3(), GameTexts::kPlayerTag);
        rock->set_name(Text("Rock"));
        // The collision record is filled in by hand and passed straight to the handler, so the
        // test does not depend on the physics step.
        Ref<TE::Collision> collision = New<TE::Collision>();
        collision->m_Collider = rock->GetComponent<TE::Collider>();
        crate->OnCollisionEnter(collision);
        std::string line = GameTexts::kDestructibleCollisionLogFormat;
        // The first placeholder takes the crate's own name, the second the name of what it
        // touched.
        line.replace(line.find("{0}"), 3, "Crate");
        line.replace(line.find("{1}"), 3, "Rock");
        EXPECT_TRUE(Logged(log, line)) << line;
        // The rock has a receiver, so an empty list proves that no damage was passed on.
        EXPECT_TRUE(RecordingReceiver::Hits().empty());

        crate->touchDamage = 2;
        // Moved away from the origin so that the hit point below can be told apart from a zero
        // vector.
        crate->get_transform()->set_position(Vector3(4.0f, 1.0f, 0.0f));
        Ref<TE::GameObject> enemy = MakeGameObject("Grunt");
        enemy->AddComponent<TE::BoxCollider>();
        // A disabled component is still found by GetComponent, so it can take damage without
        // running its own updates.
        enemy->AddComponent<RecordingEnemy>()->set_enabled(false);
        collision->m_Collider = enemy->GetComponent<TE::Collider>();
        collision->m_RelativeVelocity = Vector3(0.0f, 3.0f, 0.0f);
        crate->OnCollisionEnter(collision);
        ASSERT_EQ(1u, RecordingReceiver::Hits().size()) << "an armed enemy is hurt";
        const ReceivedHit& hit = RecordingReceiver::Hits()[0];
        EXPECT_EQ(2, hit.amount);
        EXPECT_EQ(GameTexts::kNeutralAttackerTag, hit.attackerTag);
        EXPECT_EQ(0, hit.damageType);
        EXPECT_EQ(Describe(Vector3(4.0f, 1.0f, 0.0f)), Describe(hit.hitPoint)) << "the object's position";
        // The force is the collision's relative velocity, handed on unchanged.
        EXPECT_EQ(Describe(Vector3(0.0f, 3.0f, 0.0f)), Describe(hit.force));
    }

    TEST_F(RaycastProjectileTest, HoldingTheButtonFiresAtOnceThenOncePerIntervalAndNotWhilePaused)
    {
        Ref<DestructibleObject> turret = MakeComponent<DestructibleObject>("Turret");
        // A quarter turn about z carries up from (0, 1, 0) to (-1, 0, 0), the direction checked on
        // the shot.
        turret->get_transform()->set_rotation(TE::Quaternion::Euler(0.0f, 0.0f, 90.0f));
        turret->fireInterval = 0.05f;
        turret->projectilePrefab = MakeGameObject("Shot");
        turret->projectilePrefab->set_tag(Text("Effect"));
        turret->firePoint = Child(turret->get_gameObject(), "Muzzle")->get_transform();
        // Set as a world position after the turn, so the parent's rotation does not move it.
        turret->firePoint->set_position(Vector3(1.0f, 2.0f, 0.0f));
        RunFor(3 * kStep, kStep);
        EXPECT_EQ(0, SpawnedCopies("Effect")->get_Count()) << "not held";
        GetInputManager()->SetKeyState(kFirstMouseButtonKey, true);
        RunFor(kStep, kStep);
        ASSERT_EQ(1, SpawnedCopies("Effect")->get_Count()) << "the first frame held fires";
        // The shot takes its place from the fire point and its rotation from the turret.
        Ref<TE::Transform> shot = SpawnedCopies("Effect")->get_Item(0)->get_transform();
        EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, 0.0f)), Describe(shot->get_position()));
        EXPECT_LT((shot->get_up() - Vector3(-1.0f, 0.0f, 0.0f)).get_magnitude(), 1e-5f) << "the object's rotation";
        // 0.05 s between shots: every third frame of 0.02 s.
        RunFor(9 * kStep, kStep);
        // Shots already fired stay in the scene, so the count is a running total: the first one
        // plus one in every third of nine frames.
        EXPECT_EQ(4, SpawnedCopies("Effect")->get_Count());
        TE::Time::set_timeScale(0.0f);
        RunFor(6 * kStep, kStep);
        EXPECT_EQ(4, SpawnedCopies("Effect")->get_Count()) << "none while paused";
        TE::Time::set_timeScale(1.0f);
        GetInputManager()->SetKeyState(kFirstMouseButtonKey, false);
        // Six frames are long enough for two shots if the button still counted as held.
        RunFor(6 * kStep, kStep);
        EXPECT_EQ(4, SpawnedCopies("Effect")->get_Count()) << "released";

        // With the button held again, only the missing prefab can keep the count at 4.
        turret->projectilePrefab = Ref<TE::GameObject>();
        GetInputManager()->SetKeyState(kFirstMouseButtonKey, true);
        RunFor(6 * kStep, kStep);
        EXPECT_EQ(4, SpawnedCopies("Effect")->get_Count()) << "no prefab, no shot";
    }

    TEST_F(EnemyTest, AnArmedEnemyHurtsADestructibleOnFirstContactAndOnlyLogsOnContinuedContact)
    {
        LogCapture log(LogCapture::kAllowErrors);
        Ref<Enemy> enemy = MakeStartedEnemy(Vector3(1.0f, 0.0f, 0.0f), [](const Ref<Enemy>& e) {
            // A short interval, so the 0.1 s runs below are enough to make the enemy ready to hurt
            // again.
            e->touchDamageInterval = 0.05f;
            e->touchDamage = 2;
        });
        Ref<DestructibleObject> crate = MakeComponent<DestructibleObject>("Crate");
        crate->get_gameObject()->set_tag(Text(GameTexts::kDestructibleTag));
        crate->hitPoints = 5;
        // Out of the enemy's reach: only the records below touch it.
        crate->get_transform()->set_position(Vector3(10.0f, 0.0f, 0.0f));
        Ref<TE::Collision> contact = New<TE::Collision>();
        // The contact names the crate's own collider, which is how the enemy's handlers reach the
        // crate.
        contact->m_Collider = crate->get_gameObject()->AddComponent<TE::BoxCollider>();
        RunFor(0.1, 0.02);
        enemy->OnCollisionStay(contact);
        EXPECT_EQ(5, crate->hitPoints) << "continued contact";
        EXPECT_TRUE(Logged(log, GameTexts::kEnemyDestructibleContactLog));
        // Continued contact deals no damage but does restart the timer, so another wait is needed
        // before first contact can hurt.
        EXPECT_EQ(0.0f, enemy->touchTimer);
        RunFor(0.1, 0.02);
        enemy->OnCollisionEnter(contact);
        EXPECT_EQ(3, crate->hitPoints) << "first contact";
        EXPECT_EQ(0.0f, enemy->touchTimer);
        // No frame has run since the last hit, so the timer is still 0 and the second contact is
        // refused.
        enemy->OnCollisionEnter(contact);
        EXPECT_EQ(3, crate->hitPoints) << "within the interval";
    }
}
