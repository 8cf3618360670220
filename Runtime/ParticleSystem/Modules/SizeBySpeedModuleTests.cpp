// The size-by-speed module: the default ramp over the speed range, the
// clamped multiplier, the axes it scales, the random constants, the single
// particle form beside the batch, the range repair and the stored form.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // A seed whose size random keeps all 23 bits set: exactly 1.
    constexpr uint32_t kFullRandomSeed = 21795;

    // Holds a storage, a module and three size buffers. Moving fills the particles and resets the
    // buffers to 2, so it has to run again before each Update whose result is compared with fresh
    // sizes.
    struct SizeBySpeedFixture : testing::Test
    {
        SizeBySpeedFixture() : particles(ParticleStorage::Create()) {}
        ~SizeBySpeedFixture() override { ParticleStorage::Release(particles); }

        // Particles moving at the speeds (along x, half of it as animated
        // velocity), all sizes 2.
        void Moving(const std::vector<float>& speeds)
        {
            particles->Resize(speeds.size());
            for (size_t i = 0; i < speeds.size(); ++i)
            {
                // Splitting the speed over both velocities makes a result right only if the module
                // adds them.
                particles->velocityX[i] = speeds[i] * 0.5f;
                particles->animatedVelocityX[i] = speeds[i] * 0.5f;
                // Seeds differ from particle to particle but repeat between runs.
                particles->randomSeed[i] = uint32_t(i) * 7919u;
            }
            // Rounded up to whole groups because the batch writes four lanes at a time: five
            // particles get eight sizes.
            for (std::vector<float>* axis : { &sizeX, &sizeY, &sizeZ })
                axis->assign((speeds.size() + 3) / 4 * 4, 2.0f);
        }

        void Update() { module.Update(*particles, sizeX.data(), sizeY.data(), sizeZ.data()); }

        ParticleStorage* particles;
        SizeBySpeedModule module;
        std::vector<float> sizeX, sizeY, sizeZ;
    };

    // With range (0, 1) the curve time is the speed, capped at 1: speed 0.5 turns size 2 into 1,
    // and speed 2 leaves it at 2. Five particles also exercise a partly filled second group.
    TEST_F(SizeBySpeedFixture, TheDefaultRampScalesBySpeedWithinTheRange)
    {
        EXPECT_FALSE(module.GetEnabled());
        Moving({ 0.5f, 2.0f, 0.0f, 0.25f, 1.0f });
        Update();
        EXPECT_EQ((std::vector<float>{ 1.0f, 2.0f, 0.0f, 0.5f, 2.0f }), std::vector<float>(sizeX.begin(), sizeX.begin() + 5));
        EXPECT_EQ(2.0f, sizeY[0]) << "without 3D sizes only x";
    }

    // Both forms start from size 2 with the same speeds and seeds, in the mode that uses speed and
    // random value together.
    TEST_F(SizeBySpeedFixture, TheSingleParticleFormMatchesTheBatch)
    {
        module.curve.Reset(MinMaxCurve::ModeRandomBetweenCurves, 1.5f);
        Keyframe keys[3] = { Keyframe(0.0f, 0.2f), Keyframe(0.5f, 0.9f), Keyframe(1.0f, 0.4f) };
        module.curve.GetOrCreateMaxCurve().Assign(keys, keys + 3);
        // The keys were replaced directly, so the two-segment forms must be rebuilt to match them.
        // The flag picks the path in ScaleSizesByCurve: four lanes at once when set, otherwise
        // each key curve evaluated lane by lane.
        module.curve.twoSegmentFormsValid = module.curve.BuildTwoSegmentForms() ? 1 : 0;
        // Speeds 0.1 and 3.5 fall outside this range, so both clamped ends are compared too.
        module.range = Vector2f(0.5f, 3.0f);
        const std::vector<float> speeds{ 0.1f, 0.7f, 1.3f, 2.2f, 2.9f, 3.5f };
        Moving(speeds);
        Update();
        for (size_t i = 0; i < speeds.size(); ++i)
        {
            float single = 2.0f;
            module.EvaluateSingle(Vector3f(speeds[i] * 0.5f, 0, 0), Vector3f(speeds[i] * 0.5f, 0, 0), particles->randomSeed[i], false, &single);
            EXPECT_FLOAT_EQ(single, sizeX[i]) << i;
        }
    }

    // The two modes clamp in different places: a constant once before the loop, a curve in each
    // lane. The constant gives max(-2, 0) = 0, and the curve at speed 0.5 gives -0.5, also cut to
    // 0.
    TEST_F(SizeBySpeedFixture, ANegativeMultiplierLeavesNoSize)
    {
        struct Case
        {
            const char* name;
            uint16_t mode;
            float value;
        } cases[] = { { "constant", MinMaxCurve::ModeConstant, -2.0f }, { "curve", MinMaxCurve::ModeCurve, -1.0f } };
        for (const Case& c : cases)
        {
            module.curve.Reset(c.mode, c.value);
            Moving({ 0.5f });
            Update();
            EXPECT_EQ(0.0f, sizeX[0]) << c.name;
        }
    }

    // Sizes start at 2 and the constants are 0.5, 3 and 4. Separate curves without 3D sizes scale
    // x alone, giving 1, 2, 2; 3D sizes with a shared curve give 1, 1, 1; both together give 1, 6,
    // 8.
    TEST_F(SizeBySpeedFixture, TheAxesFollowTheSizesAndTheSeparateCurves)
    {
        module.curve.Reset(MinMaxCurve::ModeConstant, 0.5f);
        module.y.Reset(MinMaxCurve::ModeConstant, 3.0f);
        module.z.Reset(MinMaxCurve::ModeConstant, 4.0f);
        struct Case
        {
            bool separate, size3D;
            float x, y, z;
        } cases[] = { { true, false, 1, 2, 2 }, { false, true, 1, 1, 1 }, { true, true, 1, 6, 8 } };
        for (const Case& c : cases)
        {
            module.separateAxes = c.separate;
            particles->Set3DSize(c.size3D);
            Moving({ 1.0f });
            Update();
            EXPECT_EQ((std::vector<float>{ c.x, c.y, c.z }), (std::vector<float>{ sizeX[0], sizeY[0], sizeZ[0] })) << c.separate << c.size3D;
        }
    }

    // The factor is 1 + r * (3 - 1), which is 3 when r is exactly 1. This mode ignores curve time,
    // so a speed of 0 does not matter.
    TEST_F(SizeBySpeedFixture, RandomConstantsReachTheUpperOneExactly)
    {
        // Checks the premise of the test first. The number repeats the module's random offset,
        // which is local to its source file, so the two have to change together.
        ASSERT_EQ(1.0f, ParticleRandom(kFullRandomSeed, 4085612399u));
        module.curve.Reset(MinMaxCurve::ModeRandomBetweenConstants, 3.0f);
        module.curve.minScalar = 1.0f;
        Moving({ 0.0f });
        // Set after Moving, which would overwrite both the seed and the size.
        particles->randomSeed[0] = kFullRandomSeed;
        sizeX[0] = 1.0f;
        Update();
        EXPECT_EQ(3.0f, sizeX[0]);
        float single = 1.0f;
        module.EvaluateSingle(Vector3f(), Vector3f(), kFullRandomSeed, false, &single);
        EXPECT_EQ(3.0f, single);
    }

    // Covers equal ends, reversed ends, a range already wide enough, and ends that are not finite.
    // In the finite cases only x moves: (5, 1) becomes (0.999, 1).
    TEST_F(SizeBySpeedFixture, TheRangeIsRepairedIntoAFiniteRemap)
    {
        const float nan = std::nanf("");
        struct Case
        {
            Vector2f stored;
            Vector2f repaired;
        } cases[] = {
            { Vector2f(2, 2), Vector2f(2.0f - 0.001f, 2) },
            { Vector2f(5, 1), Vector2f(1.0f - 0.001f, 1) },
            { Vector2f(0.25f, 4), Vector2f(0.25f, 4) },
            { Vector2f(nan, 1), Vector2f(0, 1) },
            { Vector2f(0, INFINITY), Vector2f(0, 1) },
        };
        for (const Case& c : cases)
        {
            module.range = c.stored;
            module.CheckConsistency();
            // Within a unit in the last place of the mark: lowered until the
            // gap computed in float is there.
            EXPECT_NEAR(c.repaired.x, module.range.x, 1e-7f) << c.stored.x << ", " << c.stored.y;
            EXPECT_EQ(c.repaired.y, module.range.y) << c.stored.x << ", " << c.stored.y;
            EXPECT_GE(module.range.y - module.range.x, 0.001f) << c.stored.x << ", " << c.stored.y;
        }
        module.range = Vector2f(2, 2);
        module.CheckConsistency();
        EXPECT_EQ(1.999f, module.range.x);
        // At 1e9 one float below y is 64 less: still a finite remap.
        for (const Vector2f stored : { Vector2f(1e9f, 1e9f), Vector2f(nan, nan) })
        {
            // For the large pair, subtracting 0.001 from 1e9 rounds back to 1e9 in float, so x has
            // to step down to a neighbouring float for any gap to appear.
            module.range = stored;
            module.CheckConsistency();
            EXPECT_GE(module.range.y - module.range.x, 0.001f);
            // The speed 1e9 squares to 1e18, still well inside float, so a result that is not
            // finite would come from the remap and not from the length.
            Moving({ 1e9f, 1.0f });
            Update();
            EXPECT_TRUE(std::isfinite(sizeX[0]) && std::isfinite(sizeX[1])) << sizeX[0] << " " << sizeX[1];
        }
    }

    // The values set here differ from the defaults, so a field that was skipped would show up as
    // its default after reading.
    TEST(SizeBySpeedModuleSerialization, TheStoredFormRoundTrips)
    {
        SizeBySpeedModule written;
        written.SetEnabled(true);
        written.y.Reset(MinMaxCurve::ModeRandomBetweenConstants, 4.0f);
        written.range = Vector2f(1.0f, 6.0f);
        written.separateAxes = true;
        const Bytes bytes = WriteValue(written);
        SizeBySpeedModule read;
        // The reader must consume exactly the bytes written.
        EXPECT_EQ(bytes.size(), ReadValue<StreamedReader>(bytes, read));
        EXPECT_TRUE(read.GetEnabled());
        EXPECT_EQ(MinMaxCurve::ModeRandomBetweenConstants, read.y.minMaxState);
        EXPECT_EQ(4.0f, read.y.scalar);
        EXPECT_EQ(6.0f, read.range.y);
        EXPECT_TRUE(read.separateAxes);
        // The first curve was left at its default mode, so this fails if y's data lands in it.
        EXPECT_EQ(MinMaxCurve::ModeCurve, read.curve.minMaxState);
    }
}
