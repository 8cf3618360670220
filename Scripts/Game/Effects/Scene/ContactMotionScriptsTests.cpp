// The contact, motion and display scripts: the hazard's cooldown, the push
// zones' bodies, the z lock, the blink's rhythm.
#include <cmath>
#include "Scripts/Engine/Math/Mathf.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "Scripts/Game/Effects/Scene/ContactScripts.h"
#include "Scripts/Game/Effects/Scene/DisplayScripts.h"
#include "Scripts/Game/Effects/Scene/MotionScripts.h"
#include "Scripts/Game/Effects/Scene/SceneScriptsTestSupport.h"

namespace
{
    using namespace SceneScriptsTests;

    class ContactMotionScriptsTest : public SceneScriptsTest
    {
    protected:
        // A collision with a new object carrying the tag and a sphere.
        Ref<TE::Collision> TouchBy(const char* tag)
        {
            Ref<TE::GameObject> toucher = MakeGameObject("Toucher");
            toucher->set_tag(Text(tag));
            Ref<TE::Collision> collision = New<TE::Collision>();
            // Only the collider is filled in, as the tests hand the collision straight to
            // OnCollisionEnter without a physics contact.
            collision->m_Collider = toucher->AddComponent<TE::SphereCollider>();
            return collision;
        }
    };

    TEST_F(ContactMotionScriptsTest, EnemiesReachingTheHazardCostThePlayerOnePointPerCooldown)
    {
        MakeCameraMover();
        Ref<Player> player = MakeTargetPlayer(Vector3(4.0f, 2.0f, 0.0f));
        const int32_t health = player->get_Health();
        Ref<TE::GameObject> effect = MakeGameObject("Ouch");
        Ref<EnemyContactPenalty> hazard = MakeComponent<EnemyContactPenalty>("Hazard");
        hazard->effect = effect;
        // Longer than the 2 s cooldown, so the first touch cannot fall within it even if it counts
        // from the scene's start.
        RunFor(2.1);
        // Comes first to show that an ignored touch does not start the cooldown either: the enemy
        // right after it still costs a point.
        hazard->OnCollisionEnter(TouchBy(GameTexts::kSidekickTag));
        EXPECT_EQ(health, player->get_Health()) << "only enemies count";
        hazard->OnCollisionEnter(TouchBy(GameTexts::kEnemyTag));
        EXPECT_EQ(health - 1, player->get_Health());
        Ref<TE::GameObject> shown = FindNamed("Ouch(Clone)");
        ASSERT_TRUE(shown);
        EXPECT_EQ(Describe(Vector3(4.0f, 2.0f, 0.0f)), Describe(shown->get_transform()->get_position())) << "at the player";
        RunFor(1.0);
        hazard->OnCollisionEnter(TouchBy(GameTexts::kEnemyTag));
        EXPECT_EQ(health - 1, player->get_Health()) << "two enemies within 2 s";
        // 2.2 s after the touch that counted but only 1.2 s after the ignored one, so the ignored
        // touch has not restarted the cooldown.
        RunFor(1.2);
        hazard->OnCollisionEnter(TouchBy(GameTexts::kEnemyTag));
        EXPECT_EQ(health - 2, player->get_Health());
    }

    TEST_F(ContactMotionScriptsTest, PushZonesPushBodiesAlongTheirAxisAndIgnoreCollidersWithoutOne)
    {
        Ref<TE::GameObject> updraft = MakeGameObject("Updraft");
        updraft->AddComponent<TE::BoxCollider>();
        Ref<UpwardPushZone> up = updraft->AddComponent<UpwardPushZone>();
        Ref<ForwardPushZone> forward = MakeComponent<ForwardPushZone>("Conveyor");
        RunFor(0.02);
        Ref<TE::GameObject> crate = MakeGameObject("Crate");
        Ref<TE::Collider> crateCollider = crate->AddComponent<TE::SphereCollider>();
        Ref<TE::Rigidbody> body = AddBody(crate);
        Ref<TE::Collider> wall = MakeGameObject("Wall")->AddComponent<TE::BoxCollider>();
        up->strength = 50.0f;
        forward->strength = 20.0f;
        up->OnTriggerStay(crateCollider);
        forward->OnTriggerStay(crateCollider);
        // The wall has no rigidbody; the call only has to pass without failing.
        up->OnTriggerStay(wall);
        RunFor(0.02);
        // The collider was added as a solid one, so the zone itself made it a trigger.
        EXPECT_TRUE(up->GetComponent<TE::Collider>()->get_isTrigger());
        const Vector3 velocity = body->get_velocity();
        EXPECT_GT(velocity.y, 0.0f);
        EXPECT_GT(velocity.z, 0.0f);
        // Both push the same body over the same time, so mass and step length cancel and the ratio
        // is 50 / 20 = 2.5.
        EXPECT_NEAR(50.0f / 20.0f, velocity.y / velocity.z, 1e-3f) << "each along its own axis, by its strength";
    }

    TEST_F(ContactMotionScriptsTest, ALockOfZAloneKeepsZWhileXAndYFollowOtherTurns)
    {
        Ref<LockLocalEuler> lock = MakeComponent<LockLocalEuler>("Upright");
        lock->lockZ = true;
        lock->angleZ = 0.0f;
        // Set but not locked, so a lock that wrote these axes would show 90 instead of 10 and 20.
        lock->angleX = lock->angleY = 90.0f;
        lock->get_transform()->set_localEulerAngles(Vector3(10.0f, 20.0f, 30.0f));
        RunFor(0.02);
        const Vector3 angles = lock->get_transform()->get_localEulerAngles();
        EXPECT_NEAR(10.0f, angles.x, 1e-3f);
        EXPECT_NEAR(20.0f, angles.y, 1e-3f);
        // An angle read back as 360 counts as 0, since 720 leaves no remainder.
        EXPECT_NEAR(0.0f, std::fmod(angles.z + 360.0f, 360.0f), 1e-3f);
    }

    TEST_F(ContactMotionScriptsTest, TheBlinkGoesOpaqueToClearAndBackEveryTwoPeriods)
    {
        Ref<Effects::SpriteBlink> blink = MakeGameObject("Pickup")->AddComponent<Effects::SpriteBlink>();
        Ref<TE::SpriteRenderer> sprite = blink->get_gameObject()->AddComponent<TE::SpriteRenderer>();
        blink->colorB = TE::Color(1, 0, 0, 0);
        int32_t opaqueRuns = 0;
        bool wasOpaque = false;
        for (int32_t frame = 0; frame < 100; ++frame)
        {
            RunFor(0.01, 0.01);
            // PingPong climbs to 0.1 and returns in 0.2 s: alpha is 1 at 0 s, 0.5 at 0.05 s, 0 at
            // 0.1 s and 1 again at 0.2 s.
            const float expected = 1.0f - TE::Mathf::PingPong(TE::Time::get_time(), 0.1f) / 0.1f;
            ASSERT_NEAR(expected, sprite->get_color().a, 1e-4f) << "frame " << frame;
            const bool opaque = sprite->get_color().a > 0.95f;
            // Counts the frames where the sprite turns opaque, so neighbouring frames above 0.95
            // make one run.
            opaqueRuns += opaque && !wasOpaque;
            wasOpaque = opaque;
        }
        // 100 frames of 0.01 s at 0.2 s a blink give 5; the tolerance allows for where the first
        // and last runs fall.
        EXPECT_NEAR(5, opaqueRuns, 1) << "one blink every 0.2 s over a second";
        EXPECT_FLOAT_EQ(0.0f, blink->colorB.g);
        // This brings the total to 4.5 s, by which time the script itself has changed colorB.
        RunFor(3.5);
        EXPECT_FLOAT_EQ(1.0f, blink->colorB.g) << "the colours settle after the blink time";
    }
}
