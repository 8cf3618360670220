// The custom data module: vector streams over the particles updated,
// colour streams over every particle, the random values per component,
// the stored names and counts, and a playing system keeping the streams.
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/GameObject/ComponentAdding.h"
#include "Runtime/Objects/GameObject/DestroyObjects.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/GameObject/GameObjectCreation.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleRenderTestSupport.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemRegistry.h"
#include "Runtime/ParticleSystem/Simulation/ParticleSystemUpdate.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Shared set-up for tests that call the module directly on a particle storage. The value 7
    // marks slots Update has not written, since no test here expects 7 as a result.
    struct CustomDataFixture : testing::Test
    {
        // Particles of the ages and seeds, both streams' arrays made and
        // holding 7.
        void Set(const std::vector<RenderTestParticle>& set)
        {
            particles.Set(set);
            // Both streams get arrays whatever the module's modes are, so an untouched stream is
            // the work of the mode and not of missing arrays.
            for (int32_t k = 0; k < 2; ++k)
            {
                particles.storage->EnableCustomData(k);
                for (ParticleFloatStream& component : particles.storage->customData[k])
                    std::fill(component.begin(), component.end(), 7.0f);
            }
        }
        float At(int32_t k, int32_t component, size_t i) const { return particles.storage->customData[k][component][i]; }

        CustomDataModule module;
        RenderTestParticles particles;
    };

    TEST_F(CustomDataFixture, AVectorStreamWritesItsComponentsOfTheRangeOnly)
    {
        module.SetEnabled(true);
        // An empty range before any particles are set has to return without trouble.
        module.Update(*particles.storage, 0, 0);
        Set({ { 0 }, { 50 }, { 100 } });
        module.Update(*particles.storage, 0, 3);
        EXPECT_EQ(7.0f, At(0, 0, 0)) << "the defaults do nothing";

        module.modes[1] = CustomDataModule::kModeVector;
        module.vectorComponentCounts[1] = 2;
        // The expected values follow from the scalar 4 times the curve at the normalized age: 4 *
        // 0.5 = 2 for age 50 and 4 * 1 = 4 for age 100.
        module.vectors[1][0].Reset(MinMaxCurve::ModeCurve, 4.0f);
        module.vectors[1][1].Reset(MinMaxCurve::ModeConstant, -3.0f);
        // The range starts at 1, so the group of four is not aligned and only two of its lanes may
        // be written.
        module.Update(*particles.storage, 1, 3);
        EXPECT_EQ(7.0f, At(1, 0, 0)) << "outside the range";
        EXPECT_FLOAT_EQ(2.0f, At(1, 0, 1));
        EXPECT_FLOAT_EQ(4.0f, At(1, 0, 2));
        EXPECT_EQ(-3.0f, At(1, 1, 2));
        EXPECT_EQ(7.0f, At(1, 2, 2)) << "z and w past the count keep their values";
        EXPECT_EQ(7.0f, At(1, 3, 1));
        EXPECT_EQ(7.0f, At(0, 0, 1)) << "stream 0 stays off";
    }

    TEST_F(CustomDataFixture, RandomComponentsFollowTheSeedAndDifferByComponent)
    {
        module.SetEnabled(true);
        module.modes[0] = CustomDataModule::kModeVector;
        for (MinMaxCurve& component : module.vectors[0])
        {
            // Between 0 and 1 the curve's result is the random value itself, so it can be compared
            // with ParticleRandom directly.
            component.Reset(MinMaxCurve::ModeRandomBetweenConstants, 1.0f);
            component.minScalar = 0.0f;
        }
        // The first two particles share a seed but not an age, the first and third an age but not
        // a seed. This separates what the seed does from what the age does.
        Set({ { 10, {}, 31 }, { 80, {}, 31 }, { 10, {}, 32 } });
        module.Update(*particles.storage, 0, 3);
        for (int32_t j = 0; j < 4; ++j)
        {
            EXPECT_EQ(At(0, j, 0), At(0, j, 1)) << "equal seeds, component " << j;
            // The offset is written out as a number instead of taken from the module, so a changed
            // constant there fails the test. Stream 0 adds only the component index.
            EXPECT_EQ(ParticleRandom(31, 0x73A7F7BBu + uint32_t(j)), At(0, j, 0)) << j;
        }
        EXPECT_NE(At(0, 0, 0), At(0, 1, 0));
        EXPECT_NE(At(0, 0, 0), At(0, 0, 2));
    }

    TEST_F(CustomDataFixture, AColourStreamCoversEveryParticleOnEveryCall)
    {
        module.SetEnabled(true);
        module.modes[0] = CustomDataModule::kModeColor;
        MinMaxGradient& color = module.colors[0];
        color.SetMode(MinMaxGradient::ModeGradient);
        // Red runs from 0 to 1 and green from 0 to 0.5, so age 50 gives 0.5 and 0.25.
        const Gradient::ColorKey keys[2] = { { ColorRGBAf(0, 0, 0, 1), 0.0f }, { ColorRGBAf(1, 0.5f, 0, 1), 1.0f } };
        color.GetOrCreateMaxGradient()->SetColorKeys(keys, 2);
        Set({ { 0 }, { 50 }, { 100 } });
        // Only particle 2 is in the range, yet the checks below read particles 0 and 1 as well,
        // which must no longer hold 7.
        module.Update(*particles.storage, 2, 3);
        EXPECT_FLOAT_EQ(0.5f, At(0, 0, 1)) << "recomputed though only the last particle is new";
        EXPECT_FLOAT_EQ(0.25f, At(0, 1, 1));
        EXPECT_FLOAT_EQ(1.0f, At(0, 0, 2));
        EXPECT_FLOAT_EQ(1.0f, At(0, 3, 0));

        color.SetMode(MinMaxGradient::ModeRandomBetweenTwoColors);
        // From all zeros to all ones, each component equals the particle's random value; the check
        // takes blue as a sample.
        color.minColor = ColorRGBAf(0, 0, 0, 0);
        color.maxColor = ColorRGBAf(1, 1, 1, 1);
        // A single particle also covers a group with just one lane in use.
        Set({ { 0, {}, 12 } });
        module.Update(*particles.storage, 0, 1);
        EXPECT_FLOAT_EQ(ParticleRandom(12, 0x73A7F7BAu), At(0, 2, 0));
    }

    TEST(CustomDataModuleSerialization, TheBuiltNamesAndTheCountRepair)
    {
        CustomDataModule written;
        written.modes[1] = CustomDataModule::kModeVector;
        // One count lies below the valid range and one above it, so both ends of the clamp are
        // tested.
        written.vectorComponentCounts[0] = 0;
        written.vectorComponentCounts[1] = 7;
        written.vectors[1][2].Reset(MinMaxCurve::ModeConstant, 5.0f);
        const TypeTree tree = StoredTreeOf(written, "CustomDataModule");
        std::vector<std::string> names;
        for (TypeTreeIterator child = TypeTreeIterator(&tree, 0).Children(); !child.IsNull(); child = child.Next())
            names.push_back(child.Name());
        // Names and order both matter to this comparison: the flag, then for each stream its mode,
        // count, colour and four vector components.
        EXPECT_EQ((std::vector<std::string>{ "enabled", "mode0", "vectorComponentCount0", "color0", "vector0_0", "vector0_1", "vector0_2", "vector0_3", "mode1",
                      "vectorComponentCount1", "color1", "vector1_0", "vector1_1", "vector1_2", "vector1_3" }),
            names);
        CustomDataModule read;
        SafeReadObject(tree, WriteValue(written), read, "CustomDataModule");
        // Reading leaves the counts as stored, so the repair is called by hand. It turns 0 into 1
        // and 7 into 4 and leaves the mode and the curves alone.
        read.CheckConsistency();
        EXPECT_EQ(1, read.vectorComponentCounts[0]);
        EXPECT_EQ(4, read.vectorComponentCounts[1]);
        EXPECT_EQ(CustomDataModule::kModeVector, read.modes[1]);
        EXPECT_EQ(5.0f, read.vectors[1][2].scalar);
    }

    // A playing system: the module's streams are made for it and filled
    // every step; a stored system comes back with its module repairs run.
    TEST(CustomDataModuleInASystem, ThePlayingSystemKeepsAndFillsTheStreams)
    {
        GameObject* gameObject = CreateGameObject("Custom", { "Transform" });
        ParticleSystem& system = *static_cast<ParticleSystem*>(AddComponent(*gameObject, &TypeRecords::ParticleSystem, nullptr, nullptr));
        system.Stop(0);
        CustomDataModule& custom = system.GetModules().customData;
        custom.SetEnabled(true);
        custom.modes[1] = CustomDataModule::kModeVector;
        custom.vectorComponentCounts[1] = 1;
        custom.vectors[1][0].Reset(MinMaxCurve::ModeCurve, 10.0f);
        // Both values are out of range on purpose and are looked at only after the load further
        // down, where 0 must become 1 and 9 must become 4.
        system.GetModules().uv.tilesX = 0;
        system.GetModules().noise.octaves = 9;
        system.Emit(3);
        system.Play();
        // The module is set up before this point, and the update steps then run by hand in this
        // order, with one step of half a second.
        PrepareEmitter(system);
        UpdateSystem(system, 0, 0, 0.5f);
        PostUpdate(system);
        const ParticleStorage& p = system.GetParticles();
        ASSERT_TRUE(p.hasCustomData[1]);
        // Arrays exist only for the stream in use; stream 0 is still disabled and gets none.
        EXPECT_FALSE(p.hasCustomData[0]);
        // At least 3 and not exactly 3, because the playing system may emit particles of its own
        // besides the three asked for.
        ASSERT_GE(p.Count(), 3u);
        // The curve gives 10 times the normalized age, which is agePercent * 0.1. The tolerance of
        // 0.2 allows for two points of agePercent.
        EXPECT_NEAR(p.agePercent[0] * 0.1f, p.customData[1][0][0], 0.2f) << "the curve at the age before the step's ageing";

        ParticleSystem& read = *static_cast<ParticleSystem*>(AddComponent(*CreateGameObject("Read", { "Transform" }), &TypeRecords::ParticleSystem, nullptr, nullptr));
        // CheckConsistency is not called here, unlike in the serialization test, so the repaired
        // values below must come from the load itself.
        SafeReadObject(StoredTreeOf(system, "ParticleSystem"), WriteValue(system), read, "ParticleSystem");
        EXPECT_EQ(1, read.GetModules().uv.tilesX) << "the sheet repaired on load";
        EXPECT_EQ(4, read.GetModules().noise.octaves) << "the noise repaired on load";
        EXPECT_EQ(CustomDataModule::kModeVector, read.GetModules().customData.modes[1]);
        // Each system sits on its own game object, so both are destroyed to leave nothing behind
        // for later tests.
        DestroyObjectImmediate(read.GetGameObject());
        DestroyObjectImmediate(gameObject);
    }
}
