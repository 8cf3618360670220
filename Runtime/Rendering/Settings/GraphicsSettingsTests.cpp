// Graphics settings: every kind carries the fields, the stored order and
// tree, the light switches' refresh rules and the feature lookup.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/LightModuleTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"

namespace
{
    // Each instance puts a GraphicsSettings of its own in the global manager slot for as long as
    // it lives. Several can stand in one scope, as the switch tests do with streamed and safe;
    // each test reaches its own object through the wrapper, not through the slot.
    class ScopedGraphicsSettings : public ScopedGlobalManager<GraphicsSettings>
    {
    public:
        ScopedGraphicsSettings() : ScopedGlobalManager(kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings) {}
    };

    // Handed to ExpectEveryKindReads as the source of target objects. The settings go away when
    // body returns, so body must do all its checks inside and keep no reference to them.
    void WithFresh(const std::function<void(GraphicsSettings&)>& body)
    {
        ScopedGraphicsSettings fresh;
        body(*fresh);
    }

    // Counts light refreshes while installed.
    class CountingLights : public TestLightModule
    {
    public:
        // Installs itself on construction and leaves no light module installed on destruction,
        // rather than bringing back an earlier one. Two of these must therefore not overlap in one
        // test.
        CountingLights() { SetLightModule(this); }
        ~CountingLights() override { SetLightModule(nullptr); }
        void RefreshAllLights() override { ++refreshes; }
        int refreshes = 0;
    };

    // Index order is the order in which the header declares the members, which is neither the
    // BuiltinShaderType order nor the stored order. Index 4 is motion vectors and 5 depth normals,
    // while the enum has them the other way round. Valid indices are 0 to 7; there is no range
    // check.
    BuiltinShaderSettings* Features(GraphicsSettings& settings, size_t index)
    {
        BuiltinShaderSettings* const features[] = { &settings.m_Deferred, &settings.m_DeferredReflections,
            &settings.m_ScreenSpaceShadows, &settings.m_LegacyDeferred, &settings.m_MotionVectors, &settings.m_DepthNormals,
            &settings.m_LightHalo, &settings.m_LensFlare };
        return features[index];
    }

    // Every field away from its default; feature i gets shader 100 + i and
    // mode i + 2, so a swapped pair of features shows.
    void Fill(GraphicsSettings& settings)
    {
        // Modes run from 2 to 9, so none equals the default of 1, and a mode that was not read
        // shows up as well as one that went to the wrong feature.
        for (size_t i = 0; i < 8; ++i)
        {
            Features(settings, i)->m_Shader.SetInstanceID(int32_t(100 + i));
            Features(settings, i)->m_Mode = int32_t(i + 2);
        }
        settings.m_AlwaysIncludedShaders.push_back(ShaderPPtr());
        settings.m_AlwaysIncludedShaders.back().SetInstanceID(200);
        settings.m_PreloadedShaders.push_back(ShaderVariantCollectionReference());
        settings.m_PreloadedShaders.back().SetInstanceID(300);
        settings.m_SpritesDefaultMaterial.SetInstanceID(400);
        settings.m_CustomRenderPipeline.SetInstanceID(500);
        // Tier 1 is left alone on purpose of contrast: tiers 2 and 3 get different fields, so
        // values that land in the wrong tier can be told from the defaults.
        settings.m_TierSettings_Tier2.renderingPath = 3;
        settings.m_TierSettings_Tier2.hdrMode = 2;
        settings.m_TierSettings_Tier3.useHDR = true;
        settings.m_TierSettings_Tier3.realtimeGICPUUsage = 25;
        settings.m_TransparencySortMode = 3;
        settings.m_TransparencySortAxis = Vector3f(0.0f, 1.0f, 0.0f);
        settings.m_LightsUseLinearIntensity = true;
        settings.m_LightsUseColorTemperature = true;
    }

    // Fills one object, then lets each kind of read fill a fresh one and runs the same checks on
    // it. The values must match those in Fill, so a field added there needs its check here.
    TEST(GraphicsSettings, EveryKindReadsEveryField)
    {
        ScopedGraphicsSettings source;
        Fill(*source);
        ExpectEveryKindReads<GraphicsSettings>(*source, WithFresh, [](GraphicsSettings& read) {
            for (size_t i = 0; i < 8; ++i)
            {
                EXPECT_EQ(int32_t(100 + i), Features(read, i)->m_Shader.GetInstanceID()) << i;
                EXPECT_EQ(int32_t(i + 2), Features(read, i)->m_Mode) << i;
            }
            // ASSERT rather than EXPECT, because the next line indexes the array and must not run
            // on an empty one.
            ASSERT_EQ(1u, read.m_AlwaysIncludedShaders.size());
            EXPECT_EQ(200, read.m_AlwaysIncludedShaders[0].GetInstanceID());
            ASSERT_EQ(1u, read.m_PreloadedShaders.size());
            EXPECT_EQ(300, read.m_PreloadedShaders[0].GetInstanceID());
            EXPECT_EQ(400, read.m_SpritesDefaultMaterial.GetInstanceID());
            EXPECT_EQ(500, read.GetCustomRenderPipeline().GetInstanceID());
            // Tier indices start at 0, so 1 is m_TierSettings_Tier2 and 2 is m_TierSettings_Tier3.
            EXPECT_EQ(3, read.GetTierSettings(1).renderingPath);
            EXPECT_EQ(2, read.GetTierSettings(1).hdrMode);
            EXPECT_TRUE(read.GetTierSettings(2).useHDR);
            EXPECT_EQ(25, read.GetTierSettings(2).realtimeGICPUUsage);
            // Tier index 0 was not filled, so a true here would mean that tier 3's value had
            // reached tier 1.
            EXPECT_FALSE(read.GetTierSettings(0).useHDR);
            EXPECT_EQ(3, read.m_TransparencySortMode);
            EXPECT_EQ(1.0f, read.m_TransparencySortAxis.y);
            EXPECT_EQ(0.0f, read.m_TransparencySortAxis.z);
            EXPECT_TRUE(read.m_LightsUseLinearIntensity);
            EXPECT_TRUE(read.m_LightsUseColorTemperature);
        });
    }

    // Pins the stored layout by name, type, version and flags. A change to the transfer order,
    // even one that reads back its own data correctly, fails here.
    TEST(GraphicsSettings, TheTreeListsTheFieldsInTheStoredOrder)
    {
        ScopedGraphicsSettings source;
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);
        const TypeTreeIterator root = tree.Root();
        EXPECT_STREQ("GraphicsSettings", root.Type());
        EXPECT_EQ(12, root.GetNode().m_Version);
        // The stored order differs from the declared one: m_DepthNormals precedes m_MotionVectors,
        // and the two transparency sort fields precede the tiers. Comparing the whole list also
        // catches a missing or an extra field.
        const std::vector<std::string> expected = { "m_Deferred", "m_DeferredReflections", "m_ScreenSpaceShadows",
            "m_LegacyDeferred", "m_DepthNormals", "m_MotionVectors", "m_LightHalo", "m_LensFlare", "m_AlwaysIncludedShaders",
            "m_PreloadedShaders", "m_SpritesDefaultMaterial", "m_CustomRenderPipeline", "m_TransparencySortMode",
            "m_TransparencySortAxis", "m_TierSettings_Tier1", "m_TierSettings_Tier2", "m_TierSettings_Tier3",
            "m_LightsUseLinearIntensity", "m_LightsUseColorTemperature" };
        EXPECT_EQ(expected, TypeTreeChildNames(root));

        const TypeTreeIterator feature = FindTypeTreeChild(root, "m_DepthNormals");
        EXPECT_STREQ("BuiltinShaderSettings", feature.Type());
        // The mode is stored before the shader, the reverse of how the struct declares them.
        EXPECT_EQ((std::vector<std::string>{ "m_Mode", "m_Shader" }), TypeTreeChildNames(feature));
        EXPECT_STREQ("PPtr<Shader>", FindTypeTreeChild(feature, "m_Shader").Type());
        EXPECT_EQ((std::vector<std::string>{ "m_FileID", "m_PathID" }), TypeTreeChildNames(FindTypeTreeChild(feature, "m_Shader")));
        const TypeTreeIterator preloaded = FindTypeTreeChild(root, "m_PreloadedShaders");
        EXPECT_STREQ("vector", preloaded.Type());
        // The element type sits two levels down: the vector's child is its array node, whose first
        // child is the size and whose second is the element.
        EXPECT_STREQ("PPtr<ShaderVariantCollection>", preloaded.Children().Children().Next().Type());
        EXPECT_STREQ("PPtr<Material>", FindTypeTreeChild(root, "m_SpritesDefaultMaterial").Type());
        EXPECT_STREQ("PPtr<MonoBehaviour>", FindTypeTreeChild(root, "m_CustomRenderPipeline").Type());
        const TypeTreeIterator axis = FindTypeTreeChild(root, "m_TransparencySortAxis");
        EXPECT_STREQ("Vector3f", axis.Type());
        EXPECT_NE(0u, axis.GetNode().m_MetaFlag & kMetaVectorValue);
        const TypeTreeIterator tier = FindTypeTreeChild(root, "m_TierSettings_Tier2");
        EXPECT_STREQ("TierGraphicsSettings", tier.Type());
        EXPECT_EQ((std::vector<std::string>{ "renderingPath", "hdrMode", "realtimeGICPUUsage", "useCascadedShadowMaps",
                      "enableLPPV", "useHDR" }),
            TypeTreeChildNames(tier));
        // The last of the tier's three bools carries the align flag, so that padding follows them
        // and the next field starts on an aligned offset.
        EXPECT_NE(0u, FindTypeTreeChild(tier, "useHDR").GetNode().m_MetaFlag & kMetaAlignBytes);
        EXPECT_STREQ("bool", FindTypeTreeChild(root, "m_LightsUseColorTemperature").Type());
    }

    // The stored bytes of a source whose switches are as given.
    dynamic_array<uint8_t> WrittenWithSwitches(bool linearIntensity, bool colorTemperature, TypeTree& tree)
    {
        // The source lives only within this call; the bytes and the tree are what the tests go on
        // with. The switches are set directly on the fields, which bypasses the
        // compare-and-refresh step of a read.
        ScopedGraphicsSettings source;
        source->m_LightsUseLinearIntensity = linearIntensity;
        source->m_LightsUseColorTemperature = colorTemperature;
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*source, written, 0);
        GenerateTypeTree(*source, tree, 0);
        return written;
    }

    // Fresh settings have both switches off, so a row's count is the number of its true values.
    // Each row is read by streaming and then by safe read, and the counter runs on across both.
    TEST(GraphicsSettings, OnlyASwitchThatChangesRefreshesTheLights)
    {
        const struct
        {
            bool linearIntensity, colorTemperature;
            int refreshes;
        } rows[] = { { false, false, 0 }, { true, false, 1 }, { false, true, 1 }, { true, true, 2 } };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.linearIntensity << row.colorTemperature);
            TypeTree tree;
            dynamic_array<uint8_t> written = WrittenWithSwitches(row.linearIntensity, row.colorTemperature, tree);
            // Declared before the settings objects so that it is destroyed after them and stays
            // installed through every read.
            CountingLights lights;
            ScopedGraphicsSettings streamed;
            ReadObjectFromBuffer(*streamed, written, 0);
            EXPECT_EQ(row.refreshes, lights.refreshes);
            ScopedGraphicsSettings safe;
            SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { safe->SerializeSafeRead(reader); });
            // The counter is not reset between the reads: for the row with both switches on,
            // streaming brings it to 2 and the safe read to 4.
            EXPECT_EQ(2 * row.refreshes, lights.refreshes);
            EXPECT_EQ(row.linearIntensity, safe->m_LightsUseLinearIntensity);
            // Reading the same values again changes nothing.
            ReadObjectFromBuffer(*streamed, written, 0);
            EXPECT_EQ(2 * row.refreshes, lights.refreshes);
        }
    }

    TEST(GraphicsSettings, VersionTenDataEndsWithBothSwitchesOffAndAbsentSwitchesStay)
    {
        TypeTree tree;
        dynamic_array<uint8_t> written = WrittenWithSwitches(true, true, tree);
        // Just the root's version changes. The nodes and the bytes still hold both switches as
        // true, so the reader finds them and the older version alone must turn them off.
        tree.m_Nodes[0].m_Version = 10;
        CountingLights lights;
        ScopedGraphicsSettings read;
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { read->SerializeSafeRead(reader); });
        EXPECT_FALSE(read->m_LightsUseLinearIntensity);
        EXPECT_FALSE(read->m_LightsUseColorTemperature);
        // Two refreshes in all, one for each stored true that differs from the fresh false.
        // Turning the switches off afterwards adds none.
        EXPECT_EQ(2, lights.refreshes);

        // Stored data without the switches: nothing to compare, no refresh.
        TypeTree bare;
        // A version 12 root with a single int child, so the four bytes 2, 0, 0, 0 are the entire
        // stored object and give the sort mode 2.
        BuildTestTypeTree(bare, { { 0, "GraphicsSettings", "Base", 4, 0, false, 12 }, { 1, "int", "m_TransparencySortMode", 4 } });
        ScopedGraphicsSettings kept;
        // Set to true beforehand, because a switch left at its default could not show whether the
        // read kept it or reset it.
        kept->m_LightsUseLinearIntensity = true;
        SafeReadWith(bare, Bytes{ 2, 0, 0, 0 }, [&](SafeReader& reader) { kept->SerializeSafeRead(reader); });
        EXPECT_EQ(2, kept->m_TransparencySortMode);
        EXPECT_TRUE(kept->m_LightsUseLinearIntensity);
        EXPECT_EQ(2, lights.refreshes);
    }

    TEST(GraphicsSettings, FeatureLookupAndContextualReset)
    {
        ScopedGraphicsSettings settings;
        Fill(*settings);
        // Shader numbers follow the index order of Features, not the enum: kLegacyDeferredLighting
        // is 2 but finds 103, and kScreenSpaceShadows is 3 but finds 102. The last two rows are
        // just outside the enum, and both fall back to the deferred record, 100.
        const struct
        {
            int32_t type;
            int32_t shader;
        } rows[] = { { kDeferredShading, 100 }, { kDeferredReflections, 101 }, { kLegacyDeferredLighting, 103 },
            { kScreenSpaceShadows, 102 }, { kDepthNormals, 105 }, { kMotionVectors, 104 }, { kLightHalo, 106 },
            { kLensFlare, 107 }, { 8, 100 }, { -1, 100 } };
        for (const auto& row : rows)
            EXPECT_EQ(row.shader, settings->GetBuiltinShaderSetting(row.type).m_Shader.GetInstanceID()) << row.type;
        EXPECT_EQ(400, settings->GetDefaultSpriteMaterial(0).GetInstanceID());
        EXPECT_EQ(0, settings->GetDefaultSpriteMaterial(1).GetInstanceID());

        // Runs on the filled object, so each value checked below either had to change or, like the
        // shaders, had to survive.
        settings->ContextualReset();
        for (size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ(1, Features(*settings, i)->m_Mode);
            EXPECT_EQ(int32_t(100 + i), Features(*settings, i)->m_Shader.GetInstanceID());
        }
        EXPECT_EQ(1u, settings->m_AlwaysIncludedShaders.size());
        EXPECT_TRUE(settings->m_PreloadedShaders.empty());
        EXPECT_EQ(0, settings->GetTierSettings(1).renderingPath);
        EXPECT_FALSE(settings->GetTierSettings(2).useHDR);
        EXPECT_EQ(0, settings->m_TransparencySortMode);
        // Fill pointed the axis along y with z at 0, so a z of 1 proves that the reset wrote it.
        EXPECT_EQ(1.0f, settings->m_TransparencySortAxis.z);
        EXPECT_FALSE(settings->m_LightsUseLinearIntensity);
        EXPECT_FALSE(settings->m_LightsUseColorTemperature);
    }
}
