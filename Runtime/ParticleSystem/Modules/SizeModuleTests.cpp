// The size over lifetime module and the size-by-speed module's contract:
// the default ramp, the axes each scales, negative factors hidden, the
// per-particle random factor shared by the axes, the curve time of a
// particle at rest, and the single-particle forms.
#include <gtest/gtest.h>
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderTestSupport.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Each test gets its own module set, created with the fixture and destroyed with it, so
    // settings made in one test don't reach the next.
    struct SizeModulesFixture : testing::Test
    {
        SizeModulesFixture() : modules(ParticleSystemModules::Create()) {}
        ~SizeModulesFixture() override { ParticleSystemModules::Destroy(modules); }

        void Render()
        {
            // The buffers point straight into the fixture's vectors, so a test reads its results
            // from particles.sizeX, sizeY and sizeZ. The pointers are taken again on each call, as
            // Set may have refilled the vectors since the last one.
            ParticleRenderBuffers buffers;
            buffers.colors = particles.colors.data();
            buffers.sizeX = particles.sizeX.data();
            buffers.sizeY = particles.sizeY.data();
            buffers.sizeZ = particles.sizeZ.data();
            UpdateModulesForRendering(*modules, *particles.storage, buffers);
        }

        ParticleSystemModules* modules;
        RenderTestParticles particles;
    };

    TEST_F(SizeModulesFixture, ANewModuleGrowsParticlesFromNothingToFullSize)
    {
        modules->size.SetEnabled(true);
        // The start size is 2 and the ages are percentages: the ramp gives 0, 0.5 and 1, so the
        // drawn sizes are 0, 1 and 2.
        particles.Set({ { 0 }, { 50 }, { 100 } });
        Render();
        EXPECT_EQ(0.0f, particles.sizeX[0]);
        EXPECT_FLOAT_EQ(1.0f, particles.sizeX[1]);
        EXPECT_FLOAT_EQ(2.0f, particles.sizeX[2]);
        EXPECT_EQ(2.0f, particles.storage->sizeX[0]) << "the stored size keeps its start value";
        ParticleExportRecord record = particles.Record(1);
        float single = 2.0f;
        modules->size.EvaluateParticle(record, false, &single);
        EXPECT_FLOAT_EQ(1.0f, single);
        // With no lifetime there is no age to normalize. The time falls back to 0, where the ramp
        // is 0 and the size vanishes.
        record.startLifetime = 0.0f;
        single = 2.0f;
        modules->size.EvaluateParticle(record, false, &single);
        EXPECT_EQ(0.0f, single) << "no start lifetime: time 0";
    }

    TEST_F(SizeModulesFixture, TheAxesFollowThe3DSizesAndTheSeparateCurves)
    {
        SizeModule& size = modules->size;
        size.SetEnabled(true);
        size.curve.Reset(MinMaxCurve::ModeConstant, 0.5f);
        size.y.Reset(MinMaxCurve::ModeConstant, 3.0f);
        size.z.Reset(MinMaxCurve::ModeConstant, 4.0f);
        // The sizes start at 2 and the factors are 0.5, 3 and 4. Without 3D sizes just x is
        // scaled, giving 1, 2, 2 even with separate curves. With 3D sizes and one curve each axis
        // takes 0.5, giving 1, 1, 1. With both, the result is 1, 6, 8.
        struct Case
        {
            bool separate, size3D;
            float x, y, z;
        } cases[] = { { true, false, 1, 2, 2 }, { false, true, 1, 1, 1 }, { true, true, 1, 6, 8 } };
        for (const Case& c : cases)
        {
            size.separateAxes = c.separate;
            // Rendering multiplies in place, so the particle is set again for each case to start
            // from 2 and not from the last result.
            particles.Set({ { 40 } });
            particles.storage->Set3DSize(c.size3D);
            Render();
            EXPECT_EQ((std::vector<float>{ c.x, c.y, c.z }), (std::vector<float>{ particles.sizeX[0], particles.sizeY[0], particles.sizeZ[0] }))
                << c.separate << c.size3D;
        }
    }

    TEST_F(SizeModulesFixture, NegativeFactorsHideAndRandomConstantsHoldForALife)
    {
        SizeModule& size = modules->size;
        size.SetEnabled(true);
        size.curve.Reset(MinMaxCurve::ModeConstant, -2.0f);
        particles.Set({ { 30 } });
        Render();
        EXPECT_EQ(0.0f, particles.sizeX[0]);

        // The second argument is the upper constant and minScalar the lower one, so factors lie in
        // 0.5 to 1.5 and sizes of 2 end between 1 and 3.
        size.curve.Reset(MinMaxCurve::ModeRandomBetweenConstants, 1.5f);
        size.curve.minScalar = 0.5f;
        // The first two particles share seed 900 at ages 5 and 95, while the third has seed 901.
        // The seed alone must decide the factor.
        particles.Set({ { 5, {}, 900 }, { 95, {}, 900 }, { 50, {}, 901 } });
        Render();
        EXPECT_EQ(particles.sizeX[0], particles.sizeX[1]) << "one factor a particle, whatever its age";
        EXPECT_NE(particles.sizeX[0], particles.sizeX[2]);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_GE(particles.sizeX[i], 1.0f);
            EXPECT_LE(particles.sizeX[i], 3.0f);
        }
        // The factor is 0.5 + r × (1.5 − 0.5). The literal repeats the random offset of
        // SizeModule.cpp and has to change along with it.
        EXPECT_FLOAT_EQ(2.0f * (0.5f + ParticleRandom(900, 0x8D2C8431u)), particles.sizeX[0]);
    }

    TEST_F(SizeModulesFixture, SizeBySpeedSharesOneRandomAcrossAxesAndReadsRestAtItsMappedTime)
    {
        SizeBySpeedModule& bySpeed = modules->sizeBySpeed;
        bySpeed.SetEnabled(true);
        // At rest the ramp is read at −x / (y − x) = 0.25.
        bySpeed.range = Vector2f(-1, 3);
        particles.Set({ { 0 } });
        Render();
        // Start size 2 times the ramp's 0.25.
        EXPECT_FLOAT_EQ(0.5f, particles.sizeX[0]);

        bySpeed.separateAxes = true;
        for (MinMaxCurve* axis : { &bySpeed.curve, &bySpeed.y, &bySpeed.z })
        {
            // Between 0 and 1 the random factor is r itself, so a size of 2 becomes 2r. Raising
            // z's upper constant to 2 makes its factor 2r and its size 4r. The three checks hold
            // just when the axes use the same r.
            axis->Reset(MinMaxCurve::ModeRandomBetweenConstants, 1.0f);
            axis->minScalar = 0.0f;
        }
        bySpeed.z.scalar = 2.0f;
        particles.Set({ { 0, {}, 4242 } });
        particles.storage->Set3DSize(true);
        Render();
        const float r = ParticleRandom(4242, 0xF3857F6Fu);
        EXPECT_FLOAT_EQ(2.0f * r, particles.sizeX[0]);
        EXPECT_FLOAT_EQ(2.0f * r, particles.sizeY[0]);
        EXPECT_FLOAT_EQ(4.0f * r, particles.sizeZ[0]);

        // The single form's speed is the exact root: |(3, 4, 0)| is 5, the
        // top of the range.
        bySpeed.separateAxes = false;
        bySpeed.curve.Reset(MinMaxCurve::ModeCurve, 1.0f);
        bySpeed.range = Vector2f(0, 5);
        float single = 1.0f;
        // Speed 5 in the range 0 to 5 maps to time 1, where the ramp leaves the size as it is.
        bySpeed.EvaluateSingle(Vector3f(3, 4, 0), Vector3f(), 1, false, &single);
        EXPECT_EQ(1.0f, single);

        // A range without width has no usable slope, so the check moves x 0.001 below y, from 5 to
        // 4.999.
        bySpeed.range = Vector2f(5, 5);
        bySpeed.CheckConsistency();
        EXPECT_FLOAT_EQ(4.999f, bySpeed.range.x);
    }

    TEST(SizeModuleSerialization, TheStoredFormRoundTrips)
    {
        SizeModule written;
        // These values differ from the defaults of a new module (disabled, scalar 1, one curve for
        // all axes), so the checks on the read copy can't pass on defaults alone.
        written.SetEnabled(true);
        written.z.Reset(MinMaxCurve::ModeConstant, 3.0f);
        written.separateAxes = true;
        const TypeTree tree = StoredTreeOf(written, "SizeModule");
        std::vector<std::string> names;
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
            names.push_back(child.Name());
        EXPECT_EQ((std::vector<std::string>{ "enabled", "curve", "y", "z", "separateAxes" }), names);
        SizeModule read;
        SafeReadObject(tree, WriteValue(written), read, "SizeModule");
        EXPECT_TRUE(read.GetEnabled());
        EXPECT_TRUE(read.separateAxes);
        EXPECT_EQ(3.0f, read.z.scalar);
    }
}
