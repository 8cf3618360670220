// The particle burst: how many particles a burst emits, how the upward bias
// bends their velocities, the delayed explosion, the growth curve and the
// plain fade.
#include "Scripts/Game/Effects/BlastTestSupport.h"

#include "Runtime/Core/Math/Random.h"
#include "Scripts/Engine/Time/Time.h"

namespace
{
    using namespace BlastTests;

    TEST_F(BlastTest, ABurstEmitsItsCountTimesItsDetailAndNeverFewerThanOne)
    {
        struct Case
        {
            float count;
            float detail;
            int32_t emitted;
        };
        // 4 * 0.3 = 1.2 and 2.5 * 1 = 2.5 show that the fraction is dropped, not rounded up.
        for (const Case& c : { Case{ 4.0f, 0.3f, 1 }, Case{ 50.0f, 0.5f, 25 }, Case{ 2.5f, 1.0f, 2 }, Case{ 1.0f, 1.0f, 1 } })
        {
            SCOPED_TRACE(c.count);
            Ref<ParticleBurst> burst = MakeBurst();
            burst->count = c.count;
            burst->detail = c.detail;
            burst->Explode();
            EXPECT_EQ(c.emitted, Emitted(burst));
        }
    }

    TEST_F(BlastTest, TheUpwardBiasTriplesRisingSamplesAndTurnsFallingOnesUp)
    {
        // The same samples twice: without the bias, then with it.
        auto velocities = [&](float bias) {
            // Reseeded for each run, and the bias draws no random numbers, so particle i gets the
            // same sample both times.
            GetGlobalRandom() = Rand(11);
            Ref<ParticleBurst> burst = MakeBurst();
            burst->velocity = Vector3(0.0f, 10.0f, 0.0f);
            burst->count = 40.0f;
            burst->upwardBias = bias;
            burst->Explode();
            std::vector<float> ys;
            for (const auto& particle : Native<::ParticleEmitter>(burst->emitter)->GetParticles())
                ys.push_back(particle.velocity.y);
            return ys;
        };
        const std::vector<float> plain = velocities(0.0f);
        const std::vector<float> biased = velocities(1.0f);
        ASSERT_EQ(plain.size(), biased.size());
        bool sawFalling = false;
        for (size_t i = 0; i < plain.size(); ++i)
        {
            sawFalling |= plain[i] < 0.0f;
            // At a bias of 1, y + 2 * |y| is 3y for a rising sample and -y for a falling one.
            EXPECT_NEAR(plain[i] > 0.0f ? 3.0f * plain[i] : -plain[i], biased[i], 1e-4f) << i;
        }
        // Without a falling sample the second half of the rule would go untested.
        EXPECT_TRUE(sawFalling) << "the seed draws falling samples too";
    }

    TEST_F(BlastTest, ADelayedBurstFiresOnceWhenItsDelayRunsOut)
    {
        Ref<ParticleBurst> burst = MakeBurst();
        burst->count = 3.0f;
        // Equal bounds leave the random delay no room, so it is exactly 0.5 s.
        burst->delayMin = burst->delayMax = 0.5f;
        burst->Explode();
        EXPECT_EQ(0, Emitted(burst));
        EXPECT_TRUE(burst->delayPending);
        // 0.44 s is short of the delay and 0.54 s is past it, with room for the frame length on
        // both sides.
        RunFor(0.44);
        EXPECT_EQ(0, Emitted(burst));
        RunFor(0.1);
        EXPECT_EQ(3, Emitted(burst));
        EXPECT_FALSE(burst->delayPending);
        RunFor(1.0);
        EXPECT_EQ(3, Emitted(burst)) << "once";
    }

    TEST_F(BlastTest, GrowthFollowsTheSizeCurveOnlyWhenItIsUsed)
    {
        Ref<ParticleBurst> burst = MakeBurst();
        burst->useSizeCurve = false;
        burst->sizeGrow = 7.0f;
        // Update hands the rate to the animator, so a frame has to run before it can be read.
        RunFor(0.04);
        EXPECT_FLOAT_EQ(7.0f, AnimatorOf(burst).sizeGrow);
        burst->useSizeCurve = true;
        burst->Explode();
        RunFor(0.2);
        const float t = TE::Time::get_time() - burst->emitTime;
        // The curve written out with the default start of 0.1 and rate of 3; at t = 0.2 it gives a
        // growth of about 2.5 per second.
        auto curve = [](float x) { return 0.1f + 0.9f * (1.0f - 1.0f / (3.0f * x + 1.0f)); };
        EXPECT_NEAR((curve(t) / curve(t - 0.01f) - 1.0f) / 0.01f, AnimatorOf(burst).sizeGrow, 1e-3f);
        EXPECT_GT(AnimatorOf(burst).sizeGrow, 0.0f);
    }

    TEST_F(BlastTest, ThePlainFadeScalesTheColoursAlphaAndAnExplicitAnimationIsCopied)
    {
        Ref<ParticleBurst> burst = MakeBurst();
        burst->color = TE::Color(1.0f, 0.5f, 0.0f, 1.0f);
        burst->Explode();
        const float alphas[] = { 0.7f, 1.0f, 0.5f, 0.3f, 0.0f };
        for (int32_t i = 0; i < 5; ++i)
        {
            // The animator keeps its colours in bytes, so 0.7 becomes 178.5 and the tolerance of 1
            // covers the rounding either way.
            EXPECT_NEAR(alphas[i] * 255.0f, AnimatorOf(burst).colorAnimation[i].a, 1.0f) << i;
            EXPECT_NEAR(128.0f, AnimatorOf(burst).colorAnimation[i].g, 1.0f) << i;
        }
        burst->useColorAnimation = true;
        (*burst->colorAnimation)[2] = TE::Color(0.0f, 0.0f, 1.0f, 0.25f);
        burst->Explode();
        // The plain fade left this key at blue 0 and an alpha of about 127.5, so the new values
        // can only come from the list.
        EXPECT_EQ(255, AnimatorOf(burst).colorAnimation[2].b);
        EXPECT_NEAR(0.25f * 255.0f, AnimatorOf(burst).colorAnimation[2].a, 1.0f);
    }
}
