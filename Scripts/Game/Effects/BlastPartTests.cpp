// The explosion parts: the particle parts' bursts, the force on real
// bodies and its fire objects, the light's fade, the heatwave plane, the
// near and far sounds, the spray, and the randomly timed emitter.
#include "Scripts/Game/Effects/BlastTestSupport.h"

#include "Runtime/Shaders/Materials/Material.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Engine/Shader.h"
#include "Scripts/Game/Effects/RandomTimedEmitter.h"

namespace
{
    using namespace BlastTests;

    // The draw flag holds back only the shadow's particles. Its object is still moved into place,
    // and flame A fires as usual.
    TEST_F(BlastTest, AFireballWithoutItsShadowStillPlacesIt)
    {
        Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) { b->size = 30.0f; });
        blast->fireball->drawShadow = false;
        blast->Explode();
        EXPECT_EQ(0, Emitted(blast->fireball->shadowBurst));
        EXPECT_EQ(Vector3(0.0f, 0.0f, -1.0f), blast->fireball->shadow->get_transform()->get_localPosition());
        EXPECT_EQ(2, Emitted(blast->fireball->flameABurst));
        EXPECT_FLOAT_EQ(1.5f, blast->fireball->flameABurst->duration) << "half the fireball's 3 s";
    }

    // 25 sparks at detail 0.5 means 50 for full detail. At 0.01 that would be half a spark, and
    // the case pins that one still comes out.
    TEST_F(BlastTest, SparksFollowTheDetailAndFallUnderAThirdOfGravity)
    {
        struct Case
        {
            float detail;
            int32_t emitted;
        };
        for (const Case& c : { Case{ 0.5f, 25 }, Case{ 0.01f, 1 } })
        {
            SCOPED_TRACE(c.detail);
            Ref<Blast> blast = MakeBlast([&](const Ref<Blast>& b) {
                b->size = 30.0f;
                b->detail = c.detail;
            });
            blast->Explode();
            EXPECT_EQ(c.emitted, Emitted(blast->sparks->sparksBurst));
            // The force is compared with the physics module's own gravity rather than a fixed
            // number, so the test holds for whatever gravity the fixture sets.
            EXPECT_EQ(TE::Physics::get_gravity() / 3.0f, blast->sparks->sparksBurst->force);
        }
    }

    // Both clouds get half of the smoke's default 8 s, so 4 s each. Smoke A is passed the part's
    // time scale, here 2, and ends at 8 s; smoke B is passed its own burst's time scale and stays
    // at 4 s.
    TEST_F(BlastTest, SmokeBKeepsItsLifetimeWhenTheDurationChangesAndSmokeAFollows)
    {
        Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) { b->duration = 6.0f; });
        blast->Explode();
        EXPECT_FLOAT_EQ(8.0f, blast->smoke->smokeABurst->scaledDuration) << "8 s x 0.5, twice as long";
        EXPECT_FLOAT_EQ(4.0f, blast->smoke->smokeBBurst->scaledDuration);
    }

    // The direction and the low detail are set only to show that they have no effect: a count
    // scaled by 0.3 or a velocity taken from the direction would fail here.
    TEST_F(BlastTest, AGlowIsOneStillParticleWhateverTheDirectionAndDetail)
    {
        Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) {
            b->direction = Vector3(5.0f, 5.0f, 5.0f);
            b->detail = 0.3f;
        });
        blast->Explode();
        EXPECT_EQ(1, Emitted(blast->glow->glowBurst));
        EXPECT_EQ(Vector3(0, 0, 0), blast->glow->glowBurst->velocity);
        EXPECT_EQ(Vector3(0, 0, 0), blast->glow->glowBurst->particleVelocity);
    }

    // Two bodies beside the explosion and a collider without one.
    struct ForceScene
    {
        Ref<TE::Rigidbody> left;
        Ref<TE::Rigidbody> right;
        Ref<BlastForce> force;
    };

    // Extends the explosion fixture with physics bodies placed around the blast.
    class BlastForceTest : public BlastTest
    {
    protected:
        // The position is set before the collider and the body are added, so both start out at the
        // right place.
        Ref<TE::Rigidbody> Body(const char* name, Vector3 position)
        {
            Ref<TE::GameObject> holder = MakeGameObject(name);
            holder->get_transform()->set_position(position);
            holder->AddComponent<TE::SphereCollider>();
            return AddBody(holder);
        }

        // The two bodies stand 2 units either side of the centre, well inside the radius of 5. The
        // wall has a collider but no body, so it can be found but not pushed.
        ForceScene MakeScene()
        {
            ForceScene scene;
            scene.left = Body("Left", Vector3(-2, 0, 0));
            scene.right = Body("Right", Vector3(2, 0, 0));
            MakeGameObject("Wall")->AddComponent<TE::BoxCollider>();
            Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) { b->size = 30.0f; });
            scene.force = blast->force;
            // Set on the part itself after the composer has woken; the tests then fire the part
            // directly instead of going through the composer's Explode.
            scene.force->radius = 5.0f;
            scene.force->power = 10.0f;
            return scene;
        }
    };

    TEST_F(BlastForceTest, TheForcePushesRealBodiesAwayFromTheCentre)
    {
        ForceScene scene = MakeScene();
        scene.force->Explode();
        // A force changes a body's velocity only when physics steps, so some time has to run
        // before the velocities are read.
        RunFor(0.04);
        EXPECT_LT(scene.left->get_velocity().x, 0.0f);
        EXPECT_GT(scene.right->get_velocity().x, 0.0f);
        // Three colliders: the spheres of the two bodies and the box of the wall.
        EXPECT_EQ(3, scene.force->hitColliders->GetLength()) << "the wall is found and passed by";
    }

    TEST_F(BlastForceTest, ASecondExplosionStopsAtAnObjectThatStillBurns)
    {
        ForceScene scene = MakeScene();
        Ref<TE::GameObject> fire = MakeGameObject("Fire");
        scene.force->fireObject = fire;
        // Much shorter than the half second run below, so the first fire object has outlived its
        // life by the time it is checked.
        scene.force->fireObjectLife = 0.1f;
        scene.force->Explode();
        Ref<TE::GameObject> firstFire = scene.force->lastFireObject;
        ASSERT_TRUE(firstFire);
        // The counts after the first explosion are the baseline that the second one must leave
        // unchanged.
        const int32_t leftChildren = scene.left->get_transform()->get_childCount();
        const int32_t rightChildren = scene.right->get_transform()->get_childCount();
        EXPECT_EQ(1, leftChildren) << "one fire object on each body";
        EXPECT_EQ(1, rightChildren);
        RunFor(0.5);
        EXPECT_TRUE(firstFire) << "a fire object without an emitter is never destroyed";

        // Delayed: the early end clears the delay too, or it fires every frame.
        scene.force->delayMin = scene.force->delayMax = 0.1f;
        // With equal ends the random delay is exactly 0.1 s. This call only starts the wait; the
        // explosion itself comes from the countdown during the 0.2 s run that follows.
        scene.force->Explode();
        RunFor(0.2);
        EXPECT_FALSE(scene.force->delayPending);
        EXPECT_EQ(leftChildren + rightChildren, scene.left->get_transform()->get_childCount() + scene.right->get_transform()->get_childCount())
            << "no body got a second fire object";
    }

    // Follows the light through its whole life: off before any flash, full at the flash, half way
    // down at half the fade time, and off at the end.
    TEST_F(BlastTest, TheLightStaysOffUntilAFlashThenFadesToNothingAndGoesOff)
    {
        Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) { b->size = 15.0f; });
        Ref<BlastLight> part = blast->light;
        blast->UpdateComponents();
        ::Light& light = *Native<::Light>(part->pointLight);
        RunFor(0.1);
        EXPECT_FALSE(part->pointLight->get_enabled());
        // Set after UpdateComponents, so that the fade lasts the test's own 0.5 s.
        part->duration = 0.5f;
        part->Explode();
        EXPECT_TRUE(part->pointLight->get_enabled());
        // A composer size of 30 gives a part size of 1, so 15 gives 0.5 and a range of 0.5 x 50 =
        // 25.
        EXPECT_FLOAT_EQ(0.5f * 50.0f, light.GetRange());
        EXPECT_FLOAT_EQ(1.0f, light.GetIntensity());
        RunFor(0.25);
        // Half of the 0.5 s fade has passed. The tolerance leaves room for one frame's step, 0.02
        // / 0.5 = 0.04.
        EXPECT_NEAR(0.5f, light.GetIntensity(), 0.05f);
        // Brings the total to 0.51 s, just past the end of the fade.
        RunFor(0.26);
        EXPECT_LE(light.GetIntensity(), 0.04f + 1e-4f) << "at most the last frame's step is left";
        EXPECT_FALSE(part->pointLight->get_enabled()) << "off once the fade time has passed";
    }

    // The plane exists only while the effect runs: Explode makes it, and it is gone once the
    // duration is over.
    TEST_F(BlastTest, TheHeatwavePlaneHalfwayHasHalfItsEndScaleAndHalfTheDistortion)
    {
        Ref<Blast> blast = MakeBlast([](const Ref<Blast>& b) {
            // Switched on before the composer wakes; the heatwave part is then expected to be
            // there.
            b->createHeatwave = true;
            b->size = 30.0f;
        });
        Ref<BlastHeatwave> part = blast->heatwave;
        ASSERT_TRUE(part);
        blast->UpdateComponents();
        part->duration = 1.0f;
        part->Explode();
        ASSERT_TRUE(part->plane);
        RunFor(0.5);
        EXPECT_NEAR(0.5f, part->progress, 1e-4f);
        // Size 30 gives a part size of 1 and so an end scale of 10, which is 5 at half progress.
        EXPECT_NEAR(5.0f, part->plane->get_transform()->get_localScale().x, 1e-3f) << "the end scale is size x 10";
        ::Material& material = *Native<::Material>(part->planeMaterial);
        EXPECT_NEAR(32.0f, material.GetFloat(TE::Shader::PropertyToID(Text(GameTexts::kBlastDistortionProperty))), 1e-3f);
        // The plane is there only to be drawn; with a collider it would take part in physics and
        // could be found by the force part.
        EXPECT_TRUE(part->plane->GetComponent<TE::Collider>().IsNull());
        // 1.1 s in total, past the duration of 1 s.
        RunFor(0.6);
        EXPECT_FALSE(part->plane);
    }

    // Pins the edge of the near range: the comparison is strict, so 49 units is near and exactly
    // 50 is already far.
    TEST_F(BlastTest, ACameraAtTheNearDistanceHearsAFarClip)
    {
        struct Case
        {
            float distance;
            const char* clip;
        };
        Ref<TE::GameObject> camera = MakeGameObject("Camera");
        // The main camera is looked up by this tag; without it the sound would count as far in
        // both cases.
        camera->set_tag(Text("MainCamera"));
        camera->AddComponent<TE::Camera>();
        for (const Case& c : { Case{ 49.0f, "near" }, Case{ 50.0f, "far" } })
        {
            SCOPED_TRACE(c.distance);
            SoundLog().clear();
            camera->get_transform()->set_position(Vector3(0.0f, 0.0f, -c.distance));
            // The object is already active, so Awake runs inside AddComponent and the audio source
            // exists before Explode needs it.
            Ref<BlastSound> sound = MakeBlast()->get_gameObject()->AddComponent<BlastSound>();
            // One clip in each array makes the random choice certain, so the log shows only which
            // array was used.
            sound->nearClips = Array<Ref<TE::AudioClip>>::New(1);
            sound->nearClips->Set(0, Labelled<TE::AudioClip>("near"));
            sound->farClips = Array<Ref<TE::AudioClip>>::New(1);
            sound->farClips->Set(0, Labelled<TE::AudioClip>("far"));
            sound->Explode();
            ASSERT_EQ(1u, SoundLog().size());
            EXPECT_EQ(std::string("play ") + c.clip + " at 1.000000", SoundLog()[0]);
        }
        TE::Time::set_timeScale(0.5f);
        // The pitch is set in Update, so a frame has to run. The sound parts of both cases are
        // alive and log the same pitch, so it doesn't matter which one updates last.
        RunFor(0.02);
        // The time scale is global and would carry over into later tests.
        TE::Time::set_timeScale(1.0f);
        EXPECT_EQ("pitch 0.500000", SoundLog().back()) << "the pitch follows the game's time scale";
    }

    // Fires the spray directly, without the composer's Explode, so the children counted here are
    // the thrown copies alone.
    TEST_F(BlastTest, TheSprayThrowsItsDetailsShareOfCopiesFromTheCentre)
    {
        Ref<TE::GameObject> pellet = MakeGameObject("Pellet");
        AddBody(pellet);
        pellet->AddComponent<TE::SphereCollider>();
        Ref<BlastSpray> spray = MakeBlast([](const Ref<Blast>& b) { b->size = 30.0f; })->get_gameObject()->AddComponent<BlastSpray>();
        spray->sprayObject = pellet;
        // Not zero, so that the zero speed checked below can only come from the missing direction.
        spray->velocity = Vector3(15, 15, 15);
        spray->detail = 0.25f;
        spray->Explode();
        Ref<TE::Transform> own = spray->get_transform();
        ASSERT_EQ(2, own->get_childCount()) << "the other parts build their children only with the composer's first pass";
        for (int32_t i = 0; i < own->get_childCount(); ++i)
        {
            Ref<TE::Rigidbody> body = own->GetChild(i)->get_gameObject()->GetComponent<TE::Rigidbody>();
            ASSERT_TRUE(body);
            EXPECT_EQ(own->get_position(), own->GetChild(i)->get_position());
            EXPECT_EQ(Vector3(0, 0, 0), body->get_velocity()) << "start radius 0: no direction, no speed";
        }
    }

    // A stop at 0.2 s comes before the start at 0.5 s, and the late start must not switch the
    // emitter on.
    TEST_F(BlastTest, AnEmitterWhoseStopComesBeforeItsStartNeverEmits)
    {
        Ref<TE::GameObject> holder = MakeGameObject("Fire");
        // Kept inactive until the delays and the emitter are set up, so the component wakes with
        // the test's values.
        holder->SetActive(false);
        holder->AddComponent<TE::EllipsoidParticleEmitter>();
        Ref<RandomTimedEmitter> timed = holder->AddComponent<RandomTimedEmitter>();
        // Equal ends turn the random delays into exact ones.
        timed->startDelayMin = timed->startDelayMax = 0.5f;
        timed->stopDelayMin = timed->stopDelayMax = 0.2f;
        // The emitter is on beforehand, so the part has to switch it off itself as well as
        // remember that it was on.
        Native<::ParticleEmitter>(holder->GetComponent<TE::ParticleEmitter>())->SetEmit(true);
        holder->SetActive(true);
        bool everOn = false;
        // 50 frames of 0.02 s make 1 s, past both delays. Checking after each frame also catches
        // emission that starts and stops again.
        for (int32_t frame = 0; frame < 50; ++frame)
        {
            RunFor(0.02);
            everOn |= holder->GetComponent<TE::ParticleEmitter>()->get_emit();
        }
        EXPECT_FALSE(everOn);
        EXPECT_TRUE(timed->emitWhenStarted);
    }
}
