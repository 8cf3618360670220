// The texture sheet module: the position over a particle's life through
// the whole sheet or one row, cycles, start frames, random rows, the load
// repairs and the sheet buffer the renderer may not have.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/ParticleSystem/Modules/ParticleRenderModules.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderTestSupport.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Runs the sheet module as rendering does, through UpdateModulesForRendering on a full set of
    // modules, so the tests also cover how the result reaches the renderer's buffer.
    struct UVModuleFixture : testing::Test
    {
        UVModuleFixture() : modules(ParticleSystemModules::Create()) { modules->uv.SetEnabled(true); }
        ~UVModuleFixture() override { ParticleSystemModules::Destroy(modules); }

        // The positions of particles of the ages, seeds 1, 2, ...
        std::vector<float> Positions(const std::vector<float>& ages, bool withSheet = true)
        {
            std::vector<RenderTestParticle> set;
            for (size_t i = 0; i < ages.size(); ++i)
                set.push_back({ ages[i], {}, uint32_t(i + 1) });
            particles.Set(set);
            ParticleRenderBuffers buffers;
            buffers.colors = particles.colors.data();
            buffers.sizeX = particles.sizeX.data();
            // A null pointer stands for a renderer without a sheet. The values returned then are
            // those the buffer held before the update, -1 in these tests.
            buffers.sheetPositions = withSheet ? particles.sheet.data() : nullptr;
            UpdateModulesForRendering(*modules, *particles.storage, buffers);
            // Only the particles asked for are returned; the update writes whole groups of four.
            return std::vector<float>(particles.sheet.begin(), particles.sheet.begin() + ages.size());
        }

        ParticleSystemModules* modules;
        RenderTestParticles particles;
    };

    TEST_F(UVModuleFixture, TheDefaultRunsThroughTheSheetOnceAndCyclesWrap)
    {
        // Halfway through life the ramp gives 0.5 × 0.9999 = 0.49995.
        const std::vector<float> p = Positions({ 0, 50, 100 });
        EXPECT_EQ(0.0f, p[0]);
        EXPECT_FLOAT_EQ(0.49995f, p[1]);
        EXPECT_FLOAT_EQ(0.9999f, p[2]) << "the end of life does not wrap";

        // Three cycles raise the time to 3 × 0.9999 = 2.9997. It passes 1 and 2 but not 3, so the
        // position falls back twice over the life.
        modules->uv.cycles = 3.0f;
        std::vector<float> ages;
        for (int age = 0; age <= 100; ++age)
            ages.push_back(float(age));
        const std::vector<float> cycled = Positions(ages);
        int wraps = 0;
        for (size_t i = 1; i < cycled.size(); ++i)
        {
            wraps += cycled[i] < cycled[i - 1] ? 1 : 0;
            EXPECT_TRUE(cycled[i] >= 0.0f && cycled[i] < 1.0f) << cycled[i];
        }
        EXPECT_EQ(2, wraps);
        EXPECT_EQ(std::vector<float>(3, -1.0f), Positions({ 10, 20, 30 }, false)) << "no sheet buffer, no sheet";
    }

    TEST_F(UVModuleFixture, ASingleRowRunsWithinItsRowAndARandomRowStaysPut)
    {
        // Four rows of two tiles, each row a quarter of the sheet. Row 2 starts at 0.5, and with
        // both curves constant at 0 every age stays there.
        UVModule& uv = modules->uv;
        uv.tilesX = 2;
        uv.tilesY = 4;
        uv.animationType = 1;
        uv.randomRow = false;
        uv.rowIndex = 2;
        uv.frameOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
        EXPECT_EQ(std::vector<float>(3, 0.5f), Positions({ 0, 40, 90 }));

        uv.randomRow = true;
        uv.frameOverTime.Reset(MinMaxCurve::ModeCurve, 0.9999f);
        // Particles come in pairs with one seed and two ages, 5 and 95. What differs within a pair
        // is the animation time, so both must land in the same row.
        std::vector<RenderTestParticle> set;
        // The multiplication, wrapping at 32 bits, spreads the small numbers over the seed range.
        // The seeds are fixed, so the rows drawn are the same on each run.
        for (uint32_t seed = 1; seed <= 40; ++seed)
            for (float age : { 5.0f, 95.0f })
                set.push_back({ age, {}, seed * 2654435761u });
        particles.Set(set);
        // Calls the module directly, without the other rendering modules.
        uv.Update(*particles.storage, particles.sheet.data());
        bool rowsSeen[4] = {};
        for (size_t i = 0; i < set.size(); i += 2)
        {
            // Undoes the row mapping: a position of 0.6 times 4 gives 2.4, row 2.
            const int row = int(std::floor(particles.sheet[i] * 4.0f));
            EXPECT_EQ(row, int(std::floor(particles.sheet[i + 1] * 4.0f))) << "a particle keeps its row";
            // Stops the test before a bad row could index outside rowsSeen.
            ASSERT_TRUE(row >= 0 && row < 4) << particles.sheet[i];
            rowsSeen[row] = true;
        }
        EXPECT_TRUE(rowsSeen[0] && rowsSeen[1] && rowsSeen[2] && rowsSeen[3]);
    }

    TEST_F(UVModuleFixture, ANegativeStartStillGivesAPositionWithinTheSheet)
    {
        UVModule& uv = modules->uv;
        // Both ends of the random range are -0.25, so the outcome does not depend on the draw:
        // -0.25 minus its floor of -1 is 0.75.
        uv.startFrame.Reset(MinMaxCurve::ModeRandomBetweenConstants, -0.25f);
        uv.startFrame.minScalar = -0.25f;
        uv.frameOverTime.Reset(MinMaxCurve::ModeConstant, 0.0f);
        EXPECT_FLOAT_EQ(0.75f, Positions({ 30 })[0]);
        // So close to zero that subtracting the floor of -1 rounds to exactly 1 in a float, which
        // the module has to turn into 0.
        uv.startFrame.Reset(MinMaxCurve::ModeConstant, -1e-9f);
        const float p = Positions({ 30 })[0];
        EXPECT_TRUE(p >= 0.0f && p < 1.0f) << p;
    }

    TEST(UVModuleRepairs, LoadingKeepsTheSheetWithinWhatTheRendererDraws)
    {
        // The first five values go in, the last five must come out. The rows cover counts below 1,
        // a row past the last with fractional cycles, a count above 4095 with negative values, and
        // cycles too large for an int together with NaN.
        struct Case
        {
            int32_t tilesX, tilesY, rowIndex;
            float cycles, frameOverTime;
            int32_t expectedX, expectedY, expectedRow;
            float expectedCycles, expectedFrame;
        } cases[] = {
            { 0, -2, 0, 1.0f, 0.5f, 1, 1, 0, 1.0f, 0.5f },
            { 3, 4, 7, 2.7f, 1.5f, 3, 4, 3, 2.0f, 0.9999f },
            { 5000, 2, -3, -1.0f, -1.0f, 4095, 2, 0, 1.0f, 0.0f },
            { 1, 1, 0, 1e30f, NAN, 1, 1, 0, 2147483520.0f, 0.0f },
        };
        for (const Case& c : cases)
        {
            UVModule uv;
            uv.tilesX = c.tilesX;
            uv.tilesY = c.tilesY;
            uv.rowIndex = c.rowIndex;
            uv.cycles = c.cycles;
            uv.frameOverTime.scalar = c.frameOverTime;
            // Types above 1 become 1, the single row, and a flip of 2 becomes 1; both are the same
            // for all cases.
            uv.animationType = 5;
            uv.flipU = 2.0f;
            uv.CheckConsistency();
            EXPECT_EQ(c.expectedX, uv.tilesX) << c.tilesX;
            EXPECT_EQ(c.expectedY, uv.tilesY) << c.tilesY;
            EXPECT_EQ(c.expectedRow, uv.rowIndex) << c.rowIndex;
            EXPECT_EQ(c.expectedCycles, uv.cycles) << c.cycles;
            EXPECT_EQ(c.expectedFrame, uv.frameOverTime.scalar) << c.frameOverTime;
            EXPECT_EQ(1, uv.animationType);
            EXPECT_EQ(1.0f, uv.flipU);
        }
    }

    TEST(UVModuleSerialization, TheStoredOrderPutsTheRandomRowLast)
    {
        UVModule written;
        // Values other than the defaults, so a field lost on the way would read back as its
        // default and be noticed. uvChannelMask is left at -1 to check that a negative number
        // survives too.
        written.tilesX = 2;
        written.tilesY = 3;
        written.randomRow = false;
        written.flipV = 0.5f;
        const TypeTree tree = StoredTreeOf(written, "UVModule");
        std::vector<std::string> names;
        // Walks the direct children of the root, which are the module's fields in stored order.
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
            names.push_back(child.Name());
        EXPECT_EQ((std::vector<std::string>{ "enabled", "frameOverTime", "startFrame", "tilesX", "tilesY", "animationType", "rowIndex", "cycles",
                      "uvChannelMask", "flipU", "flipV", "randomRow" }),
            names);
        UVModule read;
        SafeReadObject(tree, WriteValue(written), read, "UVModule");
        EXPECT_EQ(3, read.tilesY);
        EXPECT_FALSE(read.randomRow);
        EXPECT_EQ(0.5f, read.flipV);
        EXPECT_EQ(-1, read.uvChannelMask);
    }
}
