// The lights module's choice of lit particles at birth (by chance or by
// the carried share, the particles past the new ones cleared), its seed,
// its stored order and its load repairs.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/ParticleSystem/Modules/LightsModule.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    struct LightsFixture : testing::Test
    {
        LightsFixture() : particles(ParticleStorage::Create()) { particles->EnableLightFlags(); }
        ~LightsFixture() override { ParticleStorage::Release(particles); }

        // An emission of count particles, the group padded to four, every
        // bit set first; the lit bits of the new particles.
        std::vector<int> Emit(size_t count)
        {
            const size_t first = particles->Count();
            const size_t padded = (count + 3) / 4 * 4;
            particles->Resize(first + padded);
            for (size_t i = first; i < first + padded; ++i)
                SetBit(particles->lightFlags.data(), i);
            lights.StartNewParticles(*particles, first, count);
            std::vector<int> lit;
            for (size_t i = first; i < first + padded; ++i)
                lit.push_back(IsBitSet(particles->lightFlags.data(), i) ? 1 : 0);
            return lit;
        }

        LightsModule lights;
        ParticleStorage* particles;
    };

    TEST_F(LightsFixture, TheRatioChoosesTheLitParticlesInBothDistributions)
    {
        struct Case { bool random; float ratio; std::vector<int> lit; } cases[] = {
            { true, 0.0f, { 0, 0, 0, 0, 0, 0, 0, 0 } },
            { false, 0.0f, { 0, 0, 0, 0, 0, 0, 0, 0 } },
            { true, 1.0f, { 1, 1, 1, 1, 1, 1, 0, 0 } },
            { false, 1.0f, { 1, 1, 1, 1, 1, 1, 0, 0 } },
        };
        for (const Case& c : cases)
        {
            lights.Seed(3);
            lights.randomDistribution = c.random;
            lights.ratio = c.ratio;
            const Rand before = lights.random;
            EXPECT_EQ(c.lit, Emit(6)) << c.random << " " << c.ratio << ": the two past the new ones are cleared";
            EXPECT_EQ(c.random && c.ratio != 0.0f, lights.random.x != before.x) << "ratio 0 draws nothing";
            particles->Resize(0);
        }

        // The share carries over: every second new particle across three
        // emissions.
        lights.Seed(3);
        lights.randomDistribution = false;
        lights.ratio = 0.5f;
        EXPECT_EQ((std::vector<int>{ 0, 1, 0, 0 }), Emit(3));
        EXPECT_EQ((std::vector<int>{ 1, 0, 1, 0 }), Emit(3));
        EXPECT_EQ((std::vector<int>{ 0, 1, 0, 0 }), Emit(2));
    }

    TEST_F(LightsFixture, TheRandomDrawsFollowTheSeed)
    {
        lights.ratio = 0.5f;
        lights.Seed(1234);
        Rand expected(1234);
        std::vector<int> want;
        for (int k = 0; k < 8; ++k)
            want.push_back(0.5f >= float(expected.Get() & 0x7FFFFFu) * 1.1920930e-07f ? 1 : 0);
        EXPECT_EQ(want, Emit(8));
        lights.ratioAccumulator = 0.7f;
        lights.Seed(1234);
        EXPECT_EQ(0.0f, lights.ratioAccumulator);
        EXPECT_EQ(want, Emit(8)) << "a reseed repeats the choice";
    }

    TEST(LightsModuleStoredForm, TheOrderAndTheLoadRepairs)
    {
        LightsModule written;
        written.ratio = 1.5f;
        written.rangeCurve.scalar = -1.0f;
        written.intensityCurve.scalar = 0.25f;
        written.maxLights = -3;
        written.randomDistribution = false;
        const TypeTree tree = StoredTreeOf(written, "LightsModule");
        std::vector<std::string> names;
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
        {
            names.push_back(child.Name());
            if (names.back() == "light")
            {
                EXPECT_STREQ("PPtr<Light>", child.Type());
            }
        }
        EXPECT_EQ((std::vector<std::string>{ "enabled", "ratio", "light", "randomDistribution", "color", "range", "intensity", "rangeCurve",
                      "intensityCurve", "maxLights" }),
            names);
        LightsModule read;
        SafeReadObject(tree, WriteValue(written), read, "LightsModule");
        read.CheckConsistency();
        EXPECT_EQ(1.0f, read.ratio);
        EXPECT_EQ(0.0f, read.rangeCurve.scalar);
        EXPECT_EQ(0.25f, read.intensityCurve.scalar);
        EXPECT_EQ(0, read.maxLights);
        EXPECT_FALSE(read.randomDistribution);
        LightsModule fresh;
        EXPECT_EQ(20, fresh.maxLights);
        EXPECT_EQ(0.0f, fresh.ratio);
        EXPECT_EQ(1900727103u, fresh.random.w) << "seeded with 0";
    }
}
