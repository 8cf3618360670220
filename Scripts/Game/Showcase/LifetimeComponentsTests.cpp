// The effect lifetime components over frames: the alive check's timing and
// its pooled form, the delayed stop, the light fade with and without a
// delay, the random and steady spins, the random mover.
#include <cmath>
#include "Runtime/Core/Math/Random.h"
#include "Scripts/Engine/Particles/ParticleSystem.h"
#include "Scripts/Engine/Rendering/Light.h"
#include "Scripts/Game/FrontEnd/ScreensTestSupport.h"
#include "Scripts/Game/Showcase/LifetimeComponents.h"

namespace LifetimeComponentTests
{
    using namespace FrontEndTests;
    using TE::Vector3;

    // Adds only the signed reading of an angle; objects, components and frames come from the
    // ScreensTest fixture.
    class LifetimeComponentTest : public ScreensTest
    {
    protected:
        // Expects an angle of 0 to 360 and maps its upper half below zero, 350 to -10, so that a
        // spin backwards from 0 compares as a small negative turn.
        static float Signed(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }
    };

    TEST_F(LifetimeComponentTest, TheAliveCheckWaitsHalfASecondBetweenChecksAndStartsAnewWhenEnabledAgain)
    {
        // No system: nothing is ever removed.
        Ref<ParticleAutoDestroy> bare = MakeComponent<ParticleAutoDestroy>("Bare");
        // A stopped system without particles is not alive: the first check
        // (at 0.5 s) removes its object.
        Ref<TE::GameObject> pooled = MakeGameObject("Pooled");
        pooled->AddComponent<TE::ParticleSystem>()->Stop(true, TE::ParticleSystemStopBehavior::StopEmittingAndClear);
        // Set before the first frame runs, so the first check already finds the flag; the object
        // below leaves it unset.
        pooled->AddComponent<ParticleAutoDestroy>()->deactivateInstead = true;
        Ref<TE::GameObject> destroyed = MakeGameObject("Destroyed");
        destroyed->AddComponent<TE::ParticleSystem>()->Stop(true, TE::ParticleSystemStopBehavior::StopEmittingAndClear);
        destroyed->AddComponent<ParticleAutoDestroy>();
        // The second round shows that enabling starts the wait anew: the time already counted in
        // the first round must not bring the next check forward.
        for (int32_t round = 0; round < 2; ++round)
        {
            SCOPED_TRACE(round);
            // 0.4 s stays below the 0.5 s of the first check and the next run ends at 0.6 s, so
            // the check falls between the two expectations with 0.1 s to spare on either side.
            RunFor(0.4, 0.05);
            EXPECT_TRUE(pooled->get_activeSelf()) << "before the first check";
            RunFor(0.2, 0.05);
            EXPECT_FALSE(pooled->get_activeSelf()) << "deactivated at the first check";
            // Enabled again (its system plays on enable; stopped here), it
            // waits its whole first half second anew.
            pooled->SetActive(true);
            pooled->GetComponent<TE::ParticleSystem>()->Stop(true, TE::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
        // The reference is still held here; op_Implicit tells whether the object behind it still
        // exists.
        EXPECT_FALSE(TE::Object::op_Implicit(destroyed)) << "without deactivateInstead it is destroyed";
        // Long enough for several checks, so an object without a particle system is shown to
        // outlast more than the first one.
        RunFor(2.0, 0.1);
        EXPECT_TRUE(TE::Object::op_Implicit(bare->get_gameObject()) && bare->get_gameObject()->get_activeSelf());
    }

    TEST_F(LifetimeComponentTest, TheDelayedStopActsInTheFrameItsDelayRunsOutAndStopsTheMover)
    {
        Ref<TE::GameObject> effect = MakeGameObject("Effect");
        effect->AddComponent<TE::ParticleSystem>();
        Ref<RandomDirectionMover> mover = effect->AddComponent<RandomDirectionMover>();
        mover->speed = 1.0f;
        // The delay keeps its default, which the run lengths below take to be 2.5 s: 2.4 s ends
        // just before it and 0.2 s more just after it.
        Ref<DelayedParticleStop> stop = effect->AddComponent<DelayedParticleStop>();
        RunFor(2.4, 0.1);
        EXPECT_TRUE(mover->get_enabled()) << "still moving before 2.5 s";
        const Vector3 moved = effect->get_transform()->get_position();
        // The margin of 0.15 covers one frame of 0.1 s more or less at a speed of 1.
        EXPECT_NEAR(2.4f, moved.get_magnitude(), 0.15f) << "1 a second along its own z";
        RunFor(0.2, 0.1);
        EXPECT_FALSE(mover->get_enabled());
        EXPECT_LE(stop->timer, 0.0f);
        // Read after the stop, so whatever the mover did up to that frame is included and the
        // later comparison can be exact.
        const Vector3 stopped = effect->get_transform()->get_position();
        RunFor(0.5, 0.1);
        EXPECT_EQ(stopped, effect->get_transform()->get_position()) << "it stops moving when it stops emitting";
    }

    TEST_F(LifetimeComponentTest, TheLightFadesFromItsFirstFrameWithoutADelayAndIsOffUntilADelayRunsOut)
    {
        struct Case
        {
            float delay;
            // offFrames counts the frames that end with the light off; firstDimmed is the index,
            // from 0, of the first frame that ends below the full intensity.
            int32_t offFrames, firstDimmed;
        };
        // Frames of 0.1 s: a delay of 0.25 keeps the light off for two
        // frames and switches it on in the third, which does nothing else;
        // the first fade step (elapsed 0) keeps the intensity, the next dims.
        for (const Case& c : { Case{ 0.0f, 0, 1 }, Case{ 0.25f, 2, 4 } })
        {
            SCOPED_TRACE(c.delay);
            Ref<TE::GameObject> flash = MakeGameObject("Flash");
            Ref<TE::Light> light = flash->AddComponent<TE::Light>();
            light->set_intensity(2.0f);
            // The component is added while its object is inactive, so delay and destroyWhenDone
            // are in place before it is first enabled.
            flash->SetActive(false);
            Ref<LightFade> fade = flash->AddComponent<LightFade>();
            fade->delay = c.delay;
            fade->destroyWhenDone = true;
            flash->SetActive(true);
            int32_t off = 0;
            float firstDimmed = -1.0f;
            // At most 2.4 s: a fade that never ends fails the last expectation instead of looping
            // forever.
            for (int32_t frame = 0; frame < 24 && TE::Object::op_Implicit(flash); ++frame)
            {
                RunFor(0.1, 0.1);
                // The frame just run may have destroyed the object, and its light must not be read
                // after that.
                if (!TE::Object::op_Implicit(flash))
                    break;
                off += !light->get_enabled();
                if (firstDimmed < 0.0f && light->get_intensity() < 2.0f)
                    firstDimmed = static_cast<float>(frame);
            }
            EXPECT_EQ(c.offFrames, off);
            EXPECT_EQ(static_cast<float>(c.firstDimmed), firstDimmed);
            EXPECT_FALSE(TE::Object::op_Implicit(flash)) << "gone once faded";
        }
    }

    TEST_F(LifetimeComponentTest, SpinsTurnAtTheirSpeedsAndARandomSpinTakesEitherSignAboutHalfTheTime)
    {
        // A fixed seed gives the same signs in each run, so the bounds on their count below cannot
        // fail by chance.
        GetGlobalRandom() = Rand(5);
        int32_t negative = 0;
        for (int32_t i = 0; i < 40; ++i)
        {
            Ref<RandomSpinZ> spin = MakeComponent<RandomSpinZ>("Spin");
            // Equal bounds leave only the sign to the draw.
            spin->minSpeed = spin->maxSpeed = 90.0f;
            // The speed is drawn once frames run, so it is read only after this short run.
            RunFor(0.02);
            ASSERT_NEAR(90.0f, std::fabs(spin->speed), 1e-3f);
            negative += spin->speed < 0.0f;
            // The spin has already turned a little by now, so the turn is measured from here and
            // not from 0.
            const float before = Signed(spin->get_transform()->get_localEulerAngles().z);
            RunFor(0.5, 0.1);
            // Half a second at 90 a second is 45 degrees either way; from a start near 0 that
            // stays well inside 180, where Signed would jump.
            EXPECT_NEAR(before + spin->speed * 0.5f, Signed(spin->get_transform()->get_localEulerAngles().z), 0.5f);
            TE::Object::DestroyImmediate(spin->get_gameObject());
        }
        EXPECT_GT(negative, 10);
        EXPECT_LT(negative, 30);

        Ref<ConstantRotation> rotation = MakeComponent<ConstantRotation>("Rotation");
        Ref<SpinZ> spinZ = MakeComponent<SpinZ>("SpinZ");
        spinZ->speed = 30.0f;
        RunFor(1.0, 0.1);
        EXPECT_NEAR(40.0f, rotation->get_transform()->get_localEulerAngles().y, 0.5f) << "40 a second about y by default";
        EXPECT_NEAR(30.0f, spinZ->get_transform()->get_localEulerAngles().z, 0.5f);
    }
}
