// The combat support and props: the burst and follow damagers, inertia
// zones, the scale grower, the start shake, the fixed rotation, the camera
// bounds setter, the magnet and the touch pickup.
#include <algorithm>
#include <cmath>
#include <vector>
#include "Scripts/Engine/RectTransform.h"
#include "Scripts/Game/Actors/EnemyTestSupport.h"
#include "Scripts/Game/Actors/Props/CombatSupport.h"
#include "Scripts/Game/Actors/Props/Pickups.h"
#include "Scripts/Kits/Camera2D/Boundaries.h"
#include "Scripts/Kits/Camera2D/ConstraintComponents.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using namespace ActorTests;

    // Fixture for the prop tests. It adds the magnet tag to the enemy fixture's set-up, plus
    // helpers for counting log lines and for putting a body in contact with a box at the origin.
    class PropTest : public EnemyTest
    {
    protected:
        static constexpr double kStep = 0.02;
        static constexpr uint32_t kMagnetTag = TagManager::kFirstUserTag + 14;

        void SetUp() override
        {
            // The base set-up goes first, because m_Tags belongs to the base fixture and is used
            // right after it.
            EnemyTest::SetUp();
            m_Tags->RegisterTag(kMagnetTag, GameTexts::kMagnetTag);
        }

        // Counts messages, not occurrences: a message that holds the text twice still adds one.
        static int32_t Lines(const LogCapture& log, const std::string& text)
        {
            int32_t count = 0;
            for (const CapturedLogMessage& message : log.GetMessages())
                count += message.message.find(text) != std::string::npos ? 1 : 0;
            return count;
        }

        // A body of the tag overlapping the unit box at the origin: it
        // touches it in the next physics step.
        Ref<TE::GameObject> Dropped(const char* name, const char* tag)
        {
            Ref<TE::GameObject> body = MakeGameObject(name);
            // With a null tag the body keeps the tag it was created with.
            if (tag)
                body->set_tag(Text(tag));
            body->AddComponent<TE::SphereCollider>();
            AddBody(body);
            // The centre is 0.1 above the top face of the unit box, which lies at 0.5, so any
            // sphere with a radius over 0.1 reaches into it.
            body->get_transform()->set_position(Vector3(0.0f, 0.6f, 0.0f));
            return body;
        }
    };

    TEST_F(PropTest, TheBurstLeavesFiveProjectilesSeventyTwoDegreesApartAndAFiftiethOfASecondApart)
    {
        Ref<TE::GameObject> holder = MakeGameObject("Burst");
        // The holder stays inactive until its pivot and projectile are set, so the component's
        // start code can't run with empty fields.
        holder->SetActive(false);
        holder->get_transform()->set_position(Vector3(1.0f, 2.0f, 0.0f));
        Ref<BurstFollowDamager> burst = holder->AddComponent<BurstFollowDamager>();
        burst->burstPivot = Child(holder, "Pivot")->get_transform();
        burst->projectilePrefab = Loose("Bolt");
        holder->SetActive(true);
        std::vector<int32_t> counts;
        // Thirty frames of 0.01 s cover 0.3 s. The fifth projectile is due after four waits, at
        // about 0.2 s, so the last sample also shows that no sixth one follows. counts[i] is taken
        // after frame i + 1.
        for (int frame = 0; frame < 30; ++frame)
        {
            RunFor(0.01, 0.01);
            counts.push_back(SpawnedCopies("Effect")->get_Count());
        }
        // One at Start, then one after each wait of 0.05 s (five frames).
        EXPECT_EQ(1, counts[0]);
        EXPECT_EQ(1, counts[3]);
        EXPECT_EQ(2, counts[6]);
        EXPECT_EQ(5, counts[29]);
        std::vector<float> angles;
        for (Ref<TE::GameObject> bolt : SpawnedCopies("Effect"))
        {
            EXPECT_EQ(Describe(Vector3(1.0f, 2.0f, 0.0f)), Describe(bolt->get_transform()->get_position()));
            // Adding 360 before the remainder brings negative angles into range, for example -72
            // to 288, and rounding removes the float error so that the exact comparison below can
            // hold.
            angles.push_back(std::round(std::fmod(bolt->get_transform()->get_eulerAngles().z + 360.0f, 360.0f)));
        }
        // Sorted so that the result doesn't depend on the order in which the copies are listed.
        std::sort(angles.begin(), angles.end());
        EXPECT_EQ((std::vector<float>{ 0.0f, 72.0f, 144.0f, 216.0f, 288.0f }), angles);
    }

    TEST_F(PropTest, FollowDamagersStayOnThePlayerAndHurtOnlyArmedEnemiesWithTheNeutralTag)
    {
        // Both damagers go through the same two checks, first damage on contact, then following
        // the player. They differ in set-up and in the contact log.
        for (bool bursting : { false, true })
        {
            LogCapture log;
            Ref<TE::GameObject> holder = MakeGameObject("Damager");
            holder->AddComponent<TE::BoxCollider>();
            if (bursting)
            {
                Ref<BurstFollowDamager> burst = holder->AddComponent<BurstFollowDamager>();
                burst->damage = 3;
                burst->burstPivot = holder->get_transform();
                burst->projectilePrefab = Loose("Bolt");
            }
            else
                holder->AddComponent<FollowDamager>()->damage = 3;
            // The health limit is set in the callback that MakeStartedEnemy takes, so that the
            // enemy starts with 10 points.
            Ref<Enemy> enemy = MakeStartedEnemy(Vector3(0.0f, 0.6f, 0.0f), [](const Ref<Enemy>& e) { e->maxHealth = 10; });
            // The crate overlaps the damager just as the enemy does, but it carries a receiver
            // instead of an Enemy component. It shows that contact alone doesn't deal damage.
            Ref<TE::GameObject> crate = Dropped("Crate", nullptr);
            crate->AddComponent<RecordingReceiver>();
            RunFor(3 * kStep, kStep);
            // 10 - 3 = 7: one hit is counted, although three steps were run.
            EXPECT_EQ(7, enemy->health) << bursting;
            EXPECT_TRUE(RecordingReceiver::Hits().empty()) << "only Enemy components are hurt";
            // Two contacts, the enemy and the crate, give two lines for the burst. The plain
            // follower logs none.
            EXPECT_EQ(bursting ? 2 : 0, Lines(log, "Destructible object collision: Damager with")) << "the burst logs every contact";
            TE::Object::DestroyImmediate(enemy->get_gameObject());
            TE::Object::DestroyImmediate(crate);

            // The player is created only now, after the contact check, so the damager had nobody
            // to follow while it was being hit.
            Ref<Player> player = MakeBoxedPlayer(Vector3(5.0f, 6.0f, 0.0f));
            player->get_gameObject()->set_tag(Text(GameTexts::kPlayerTag));
            Ref<TE::GameObject> follower = MakeGameObject("Follower");
            if (bursting)
            {
                Ref<BurstFollowDamager> burst = follower->AddComponent<BurstFollowDamager>();
                burst->burstPivot = follower->get_transform();
                burst->projectilePrefab = Loose("Bolt");
            }
            else
                follower->AddComponent<FollowDamager>();
            RunFor(2 * kStep, kStep);
            // The follower was never given a position, so sharing the player's (5, 6, 0) must come
            // from following. Comparing the described text makes a failure print both vectors.
            EXPECT_EQ(Describe(player->get_transform()->get_position()), Describe(follower->get_transform()->get_position())) << bursting;
            // Everything is removed before the next pass, which builds its own player and damager
            // under the same names and tag.
            TE::Object::DestroyImmediate(player->get_gameObject());
            TE::Object::DestroyImmediate(holder);
            TE::Object::DestroyImmediate(follower);
        }
    }

    TEST_F(PropTest, LeavingAnInertiaZoneTurnsTheLimitsOffAndKeepsTheRatesAndASecondZoneOverwritesThem)
    {
        Ref<TE::GameObject> walker = MakeGameObject("Walker");
        Ref<MovementMotor> motor = walker->AddComponent<MovementMotor>();
        Ref<TE::Collider> collider = walker->AddComponent<TE::SphereCollider>();
        // The trigger callbacks are called directly further down, so the test sets the order of
        // entering and leaving without any physics step.
        Ref<InertiaZone> ice = MakeGameObject("Ice")->AddComponent<InertiaZone>();
        ice->acceleration = 2.0f;
        ice->deceleration = 3.0f;
        Ref<InertiaZone> mud = MakeGameObject("Mud")->AddComponent<InertiaZone>();
        // Only the acceleration is set here. The deceleration stays at its default, which the
        // check for 10 below relies on.
        mud->acceleration = 5.0f;
        ice->OnTriggerEnter(collider);
        EXPECT_TRUE(motor->useAcceleration && motor->useDeceleration);
        EXPECT_EQ(2.0f, motor->acceleration);
        EXPECT_EQ(3.0f, motor->deceleration);
        // The walker enters the mud without having left the ice, and both rates are replaced,
        // including the deceleration of 3.
        mud->OnTriggerEnter(collider);
        EXPECT_EQ(5.0f, motor->acceleration);
        EXPECT_EQ(10.0f, motor->deceleration);
        mud->OnTriggerExit(collider);
        // One exit turns both limits off even though the ice was never left: the zones aren't
        // counted or stacked.
        EXPECT_FALSE(motor->useAcceleration || motor->useDeceleration);
        EXPECT_EQ(5.0f, motor->acceleration) << "the rates stay";
        // The limits are off at this point, so a zone that wrongly reached the walker's motor
        // would show up as a flag turned on.
        ice->OnTriggerEnter(MakeGameObject("Rock")->AddComponent<TE::SphereCollider>());
        EXPECT_FALSE(motor->useAcceleration) << "an object without a motor changes nothing";
    }

    TEST_F(PropTest, TheGrowerDoublesInAboutSevenFramesAndTheFixedRotationHoldsIdentity)
    {
        Ref<ScaleGrower> grower = MakeGameObject("Grower")->AddComponent<ScaleGrower>();
        Ref<FixedRotation> fixed = MakeGameObject("Fixed")->AddComponent<FixedRotation>();
        fixed->get_transform()->set_rotation(TE::Quaternion::Euler(0.0f, 0.0f, 40.0f));
        // Seven frames multiply the scale by 1.1 each: 1.1^7 is about 1.949, still under 2.
        RunFor(7 * kStep, kStep);
        EXPECT_LT(grower->get_transform()->get_localScale().x, 2.0f);
        EXPECT_NEAR(std::pow(1.1f, 7.0f), grower->get_transform()->get_localScale().y, 1e-4f);
        // A single frame, but five times as long as the ones before. One more factor gives about
        // 2.144, which passes 2.
        RunFor(0.1, 0.1);
        EXPECT_GT(grower->get_transform()->get_localScale().z, 2.0f) << "frames, not time";
        // A quaternion and its negative are the same rotation, so the sign of w is ignored.
        // Identity has |w| = 1, while the 40 degrees set above would give cos 20°, about 0.94.
        EXPECT_NEAR(1.0f, std::fabs(fixed->get_transform()->get_rotation().w), 1e-6f);
    }

    TEST_F(PropTest, TheStartShakeNeedsAnEnabledGameCamera)
    {
        for (bool enabled : { false, true })
        {
            Ref<TE::GameObject> cameraObject = MakeGameObject("Camera");
            // The camera is tagged in both passes, so the enabled flag is the only difference
            // between them.
            cameraObject->set_tag(Text(GameTexts::kMainCameraTag));
            Ref<GameCamera> camera = cameraObject->AddComponent<GameCamera>();
            camera->set_enabled(enabled);
            // The camera gets a frame of its own before the shaker exists, so it has started by
            // the time the shake is asked for.
            RunFor(kStep, kStep);
            MakeGameObject("Shaker")->AddComponent<ShakeOnStart>()->shakeMagnitude = 2.0f;
            RunFor(2 * kStep, kStep);
            EXPECT_EQ(enabled, camera->shakeOffset.get_magnitude() > 0.0f) << enabled;
            // Without this the second pass would have two objects with the main camera tag.
            TE::Object::DestroyImmediate(cameraObject);
        }
    }

    TEST_F(PropTest, TheBoundsSetterConstrainsTheMainPixelCameraOrWarnsAndStays)
    {
        Ref<Camera2DKit::PixelCamera> camera = MakePixelCamera();
        LogCapture log;
        // This object has no boundary component, which is the case that warns.
        Ref<CameraBoundsSetter> lone = MakeGameObject("Lone")->AddComponent<CameraBoundsSetter>();
        RunFor(kStep, kStep);
        EXPECT_EQ(1, Lines(log, GameTexts::kNoBoxBoundaryLog));
        // A reference to a destroyed object tests false, so this shows that the setter is still
        // there after the warning.
        EXPECT_TRUE(lone);
        // Checked before the second half, so that a constraint found later must come from the
        // second setter.
        EXPECT_FALSE(camera->get_PositionConstraint());

        Ref<TE::GameObject> room = MakeGameObject("Room");
        room->AddComponent<TE::RectTransform>();
        Ref<Camera2DKit::BoxBoundary> boundary = room->AddComponent<Camera2DKit::BoxBoundary>();
        Ref<CameraBoundsSetter> setter = room->AddComponent<CameraBoundsSetter>();
        RunFor(kStep, kStep);
        EXPECT_FALSE(setter) << "removed itself";
        // The constraint is looked up on the camera's own object, not on the room, which holds
        // only the boundary it points to.
        Ref<Camera2DKit::BoundaryConstraint> constraint = camera->GetComponent<Camera2DKit::BoundaryConstraint>();
        ASSERT_TRUE(constraint);
        EXPECT_EQ(Ref<Camera2DKit::BoundaryComponent>(boundary), constraint->get_Boundary());
        EXPECT_TRUE(camera->get_PositionConstraint());
    }

    TEST_F(PropTest, TheMagnetPullsHarderPerUnitOfOffsetAsTheDistanceShrinks)
    {
        // The velocity after one applied force, per unit of offset.
        auto pullPerUnit = [&](float distance, bool release) {
            Ref<TE::GameObject> holder = MakeGameObject("Magnet");
            holder->SetActive(false);
            AddBody(holder);
            Ref<RigidbodyMagnet> magnet = holder->AddComponent<RigidbodyMagnet>();
            // The release flag is a parameter so that the three calls below also cover both exit
            // behaviours.
            magnet->releaseOnExit = release;
            holder->SetActive(true);
            Ref<TE::GameObject> lodestone = MakeGameObject("Lodestone");
            lodestone->set_tag(Text(GameTexts::kMagnetTag));
            lodestone->get_transform()->set_position(Vector3(distance, 0.0f, 0.0f));
            Ref<TE::Collider> collider = lodestone->AddComponent<TE::SphereCollider>();
            // An untagged collider goes first, while the magnet is still idle, so that the flag
            // can't be left over from a real attraction.
            magnet->OnTriggerEnter(MakeGameObject("Plain")->AddComponent<TE::SphereCollider>());
            EXPECT_FALSE(magnet->attracting) << "another tag";
            magnet->OnTriggerEnter(collider);
            RunFor(2 * kStep, kStep);
            // The lower limit on the divisor keeps the zero-distance case from becoming 0 / 0:
            // with no velocity it gives 0 / 1e-9 = 0.
            const float pull = holder->GetComponent<TE::Rigidbody>()->get_velocity().x / std::max(distance, 1e-9f);
            const TE::Vector3 velocity = holder->GetComponent<TE::Rigidbody>()->get_velocity();
            // Catches a direction worked out from a zero offset, which would leave NaN in the
            // velocity.
            EXPECT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z)) << distance;
            magnet->OnTriggerExit(collider);
            // Leaving the trigger ends the attraction only when releaseOnExit is set; otherwise
            // the flag stays on.
            EXPECT_EQ(!release, magnet->attracting);
            TE::Object::DestroyImmediate(holder);
            TE::Object::DestroyImmediate(lodestone);
            return pull;
        };
        const float far = pullPerUnit(4.0f, true);
        const float near = pullPerUnit(2.0f, false);
        // The lodestone lies on the positive x side, so a positive value means a pull towards it.
        // It also keeps the division below valid.
        ASSERT_GT(far, 0.0f);
        // A ratio of 2 at half the distance means the speed gained is the same at both: v / 2
        // against v / 4.
        EXPECT_NEAR(2.0f, near / far, 1e-3f);
        EXPECT_EQ(0.0f, pullPerUnit(0.0f, true)) << "no force at the magnet's own position";
    }

    TEST_F(PropTest, APickupTouchedInItsFirstFrameWaitsForItsColliderThenShowsItsEffectForASecond)
    {
        LogCapture log;
        Ref<TE::GameObject> holder = MakeGameObject("Gem");
        holder->SetActive(false);
        // The collider starts disabled, so the player's overlap can't collect the pickup until the
        // pickup itself turns it on.
        holder->AddComponent<TE::BoxCollider>()->set_enabled(false);
        Ref<TouchEffectPickup> pickup = holder->AddComponent<TouchEffectPickup>();
        pickup->effectPrefab = Loose("Glint");
        holder->SetActive(true);
        Ref<Player> player = MakeBoxedPlayer(Vector3(0.0f, 0.6f, 0.0f));
        player->get_gameObject()->set_tag(Text(GameTexts::kPlayerTag));
        RunFor(kStep, kStep);
        EXPECT_TRUE(pickup) << "collider still off";
        EXPECT_FALSE(holder->GetComponent<TE::Collider>()->get_enabled());
        // Three more steps leave room for the collider to come on and for the contact to be
        // reported.
        RunFor(3 * kStep, kStep);
        EXPECT_FALSE(pickup);
        EXPECT_EQ(1, Lines(log, GameTexts::kTouchPickupLog));
        ASSERT_EQ(1, CopiesNamed("Effect", "Glint"));
        // Slightly over the effect's second, so a rounded frame can't leave it alive.
        RunFor(1.1, kStep);
        EXPECT_EQ(0, CopiesNamed("Effect", "Glint")) << "the effect lives 1 s";

        Ref<TE::GameObject> timed = MakeGameObject("Timed");
        timed->SetActive(false);
        timed->AddComponent<TE::BoxCollider>();
        Ref<TouchEffectPickup> lasting = timed->AddComponent<TouchEffectPickup>();
        lasting->destroyAfterDelay = true;
        lasting->destroyDelay = 0.5f;
        // Far from the player, who still stands at the origin, so only the delay can remove this
        // one.
        timed->get_transform()->set_position(Vector3(50.0f, 0.0f, 0.0f));
        timed->SetActive(true);
        // 0.4 s is short of the 0.5 s delay, and the 0.2 s that follow bring the total to 0.6 s,
        // past it.
        RunFor(0.4, kStep);
        EXPECT_TRUE(lasting);
        RunFor(0.2, kStep);
        EXPECT_FALSE(lasting);
    }
}
