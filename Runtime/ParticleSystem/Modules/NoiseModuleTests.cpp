// The noise module: the job split, the range and scroll of a start step,
// the settings that change nothing, the default remap's limit, the offsets
// from the seed, the load repairs and a quality no kernel has.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/ParticleSystem/Modules/NoiseModule.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // The scroll uses only the first lane.
    const float kFrameSteps[4] = { 0.02f, 0.02f, 0.02f, 0.02f };

    // Each test gets its own storage, released in the destructor, and a fixed system seed, so its
    // noise is repeatable.
    struct NoiseFixture : testing::Test
    {
        NoiseFixture() : p(ParticleStorage::Create())
        {
            module.SetEnabled(true);
            settings.randomSeed = 12345;
        }
        ~NoiseFixture() override { ParticleStorage::Release(p); }

        // n particles spread over a few units, their animated velocities 0.
        void Spread(size_t n)
        {
            // Ages run through 0 to 99 percent and the multiplier spreads the seeds. With the
            // velocities at 0, what an update leaves in them is the noise alone.
            p->Resize(n);
            for (size_t i = 0; i < n; ++i)
            {
                p->positionX[i] = float(i) * 0.37f;
                p->positionY[i] = float(i % 7) * 0.9f;
                p->positionZ[i] = float(i % 5) * 1.3f;
                p->agePercent[i] = float(i % 100);
                p->randomSeed[i] = uint32_t(i) * 2654435761u;
                p->animatedVelocityX[i] = p->animatedVelocityY[i] = p->animatedVelocityZ[i] = 0.0f;
            }
        }
        // Returns the velocities interleaved, so component a of particle i is at i × 3 + a. Each
        // call spreads the particles again; only the module's own state, such as the scroll,
        // carries over.
        std::vector<float> Noise(size_t n, size_t first = 0, size_t end = SIZE_MAX, bool perFrame = true)
        {
            Spread(n);
            module.Update(settings, *p, first, std::min(end, n), kFrameSteps, perFrame, 1.0f);
            std::vector<float> v;
            for (size_t i = 0; i < n; ++i)
                v.insert(v.end(), { p->animatedVelocityX[i], p->animatedVelocityY[i], p->animatedVelocityZ[i] });
            return v;
        }

        NoiseModule module;
        ParticleSystemMainSettings settings;
        ParticleStorage* p;
    };

    TEST_F(NoiseFixture, JobsSplitByFiveHundredAndGiveTheSameNoiseAsOneRange)
    {
        // 1000 fills two jobs exactly. One particle more needs three, and a share of 334 rounded
        // up to 336. 7 rounds up to 8, more than there are particles, which Update cuts back to
        // the end.
        struct Case { size_t count, size; } cases[] = { { 1000, 500 }, { 1001, 336 }, { 500, 500 }, { 7, 8 } };
        for (const Case& c : cases)
            EXPECT_EQ(c.size, NoiseModule::JobSize(c.count)) << c.count;
        // The full range runs as three scheduled jobs, while each of the three ranges below fits
        // into one job and runs directly on the caller.
        const std::vector<float> all = Noise(1001);
        Noise(1001, 0, 336);
        for (size_t from : { size_t(336), size_t(672) })
        {
            // Update is called directly because Noise would set the velocities of the earlier
            // ranges back to 0.
            module.Update(settings, *p, from, std::min<size_t>(from + 336, 1001), kFrameSteps, false, 1.0f);
        }
        for (size_t i = 0; i < 1001; ++i)
            ASSERT_EQ(all[i * 3 + 1], p->animatedVelocityY[i]) << i;
    }

    TEST_F(NoiseFixture, AStartStepNoisesOnlyItsParticlesAndLeavesTheScroll)
    {
        module.scrollSpeed.Reset(MinMaxCurve::ModeConstant, 2.0f);
        // The range starts and ends off a multiple of four, so a group that began before 5 or ran
        // on past 8 would show up in the particles outside.
        const std::vector<float> v = Noise(12, 5, 9, false);
        EXPECT_EQ(0.0f, module.scrollOffset);
        for (size_t i = 0; i < 12; ++i)
        {
            const bool inside = i >= 5 && i < 9;
            EXPECT_EQ(inside, v[i * 3] != 0.0f || v[i * 3 + 1] != 0.0f || v[i * 3 + 2] != 0.0f) << i;
        }
        // The regular update does move the scroll: 0.02 × 2 = 0.04.
        Noise(12);
        EXPECT_FLOAT_EQ(0.04f, module.scrollOffset) << "the frame step times the scroll speed";
    }

    TEST_F(NoiseFixture, SettingsThatMustNotMatterChangeNothing)
    {
        const std::vector<float> plain = Noise(40);
        // With one octave the weights cancel and the scale has no next octave to act on. The Y
        // strength and the Z remap are skipped while the axes are shared and the remap is off.
        module.octaveMultiplier = 0.9f;
        module.octaveScale = 3.5f;
        module.strengthY.Reset(MinMaxCurve::ModeConstant, 7.0f);
        module.remapZ.Reset(MinMaxCurve::ModeConstant, 3.0f);
        EXPECT_EQ(plain, Noise(40)) << "one octave, one set of axes";

        // The default remap: the noise limited to ±2f.
        module.frequency = 3.0f;
        // Without damping and with strength 1 the velocity is the raw noise, so at f = 3 the
        // remap's limit of 2f shows directly as ±6.
        module.damping = false;
        const std::vector<float> loud = Noise(40);
        module.remapEnabled = true;
        const std::vector<float> limited = Noise(40);
        for (size_t i = 0; i < loud.size(); ++i)
            EXPECT_NEAR(std::clamp(loud[i], -6.0f, 6.0f), limited[i], 1e-3f) << i;

        // The strength multiplies after the remap, so 0 silences the noise whatever the remap
        // gives.
        module.strength.Reset(MinMaxCurve::ModeConstant, 0.0f);
        for (float v : Noise(40))
            EXPECT_EQ(0.0f, v);
    }

    TEST_F(NoiseFixture, TheSeedFixesTheSamplingOffsets)
    {
        // The particles' own seeds are the same in all three runs and the strength is constant, so
        // a difference can come only from the sampling offsets.
        const std::vector<float> first = Noise(16);
        EXPECT_EQ(first, Noise(16));
        settings.randomSeed = 777;
        EXPECT_NE(first, Noise(16));
    }

    TEST(NoiseModuleRepairs, LoadingClampsAndAnUnknownQualityIsReported)
    {
        NoiseModule module;
        // Each value lies outside its range and must come back as the nearest bound: 7 octaves as
        // 4, quality 5 as 2, frequency 0 as 0.0001.
        module.octaves = 7;
        module.quality = 5;
        module.frequency = 0.0f;
        module.octaveScale = 9.0f;
        module.strength.scalar = 1e9f;
        module.CheckConsistency();
        EXPECT_EQ(4, module.octaves);
        EXPECT_EQ(2, module.quality);
        EXPECT_EQ(0.0001f, module.frequency);
        EXPECT_EQ(4.0f, module.octaveScale);
        EXPECT_EQ(100000.0f, module.strength.scalar);

        // Set after CheckConsistency, which would have clamped it to 2. Update must then report
        // the value and return before it writes a velocity.
        module.quality = 3;
        ParticleStorage* p = ParticleStorage::Create();
        p->Resize(4);
        ParticleSystemMainSettings settings;
        LogCapture log;
        module.Update(settings, *p, 0, 4, kFrameSteps, true, 0.0f);
        EXPECT_TRUE(log.ExpectMessage("Unexpected number of dimensions passed to particle noise", kLogTypeError));
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(0.0f, p->animatedVelocityX[i]);
        ParticleStorage::Release(p);
    }
}
