// The lightmap settings: the lightmap limit, the cuts and index shifts of
// scene unloads, the merge of additively loaded scenes, the copy on an
// active-scene change, the transfers with their upgrades, the snapshot the
// render jobs hold, and the decode values.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Lighting/Lightmaps/LightmapSettings.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/GameObject/GameObjectTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/EnlightenModule.h"
#include "Runtime/Player/Scenes/TarvoScene.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Serialization/SafeReader/SafeReaderTestSupport.h"
#include "Runtime/Serialization/TypeTree/TypeTreeTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Manager slot 27 is also the number the active-scene test turns into a level-manager index by
// subtracting kFirstLevelManagerSlot, so the two have to change together.
class ScopedLightmapSettings : public ScopedGlobalManager<LightmapSettings>
{
public:
    ScopedLightmapSettings() : ScopedGlobalManager(27, &TypeRecords::LightmapSettings) {}
};

// The entries are all alike, so the tests built on them can check counts, ranges and indices but
// not which lightmap went where.
dynamic_array<LightmapData> Lightmaps(size_t count)
{
    dynamic_array<LightmapData> lightmaps;
    lightmaps.resize_initialized(count, LightmapData{});
    return lightmaps;
}

// Writes both index words straight into the packed data, which lets a test plant the markers 65534
// and 65535 as easily as real indices. The baked word counts lightmaps, the real-time one GI
// systems.
MeshRenderer* RendererWithWord(TestGameObjects& objects, uint16_t baked, uint16_t realtime)
{
    MeshRenderer* renderer = objects.AddComponent<MeshRenderer>(*objects.MakeGameObject("Lit"));
    renderer->GetWritablePackedData().lightmapIndex = baked;
    renderer->GetWritablePackedData().dynamicLightmapIndex = realtime;
    return renderer;
}

// One system and one atlas for the scene.
EnlightenSceneMapping OneSystemMapping(int32_t rendererID)
{
    EnlightenSceneMapping mapping;
    mapping.m_Renderers.push_back(EnlightenRendererInformation{ PPtr<Object>(rendererID), Vector4f(1, 1, 0, 0), 0, Hash128() });
    mapping.m_Systems.push_back(EnlightenSystemInformation{ 0, 1, 0, 0, 0, Hash128(), Hash128() });
    mapping.m_SystemAtlases.push_back(EnlightenSystemAtlasInformation{ 32, Hash128(), 0 });
    // Runs last, once the renderer is in the list, because the tests look it up again by
    // rendererID through GetRendererInformation.
    mapping.BuildRendererLookup();
    return mapping;
}

// A GI runtime that differs only in its output format. The decode test installs it for the case
// that expects an x of 1 instead of 5.
class HalfFloatGI : public IEnlighten
{
public:
    int32_t GetOutputTextureFormat() override { return 22; }
};
}

TEST(LightmapSettings, TheLightmapLimit)
{
    ScopedLightmapSettings settings;
    // 65523 + 10 = 65533 lands exactly on the limit and is accepted. The highest index is then
    // 65532, which stays below the marker values 65534 and 65535.
    ASSERT_TRUE(settings->AppendLightmaps(1, Lightmaps(65523)));
    ASSERT_TRUE(settings->AppendLightmaps(2, Lightmaps(10)));
    EXPECT_EQ(65533u, settings->GetLightmaps().size());
    // The shared texture ID table has to grow in step with the lightmap list, since both are read
    // with the same index.
    EXPECT_EQ(65533u, settings->GetSharedData().m_Baked.size());
    {
        LogCapture log;
        // The table is full, so a single further lightmap is refused.
        EXPECT_FALSE(settings->AppendLightmaps(3, Lightmaps(1)));
        EXPECT_TRUE(log.ExpectMessage("Can't append 1 lightmaps, since that would exceed the 65533 lightmaps limit. ", kLogTypeError));
    }
    // Gives back the ten lightmaps of scene 2, which leaves 65523. Eleven more would make 65534,
    // one too many, so this checks that the limit counts what is held now.
    settings->RemoveLightmaps(2);
    {
        LogCapture log;
        EXPECT_FALSE(settings->AppendLightmaps(3, Lightmaps(11)));
        EXPECT_TRUE(log.ExpectMessage("Can't append 11 lightmaps, since that would exceed the 65533 lightmaps limit. ", kLogTypeError));
    }
    // A refused append leaves neither lightmaps nor a range behind, so scene 1 is the only one
    // listed.
    EXPECT_EQ(65523u, settings->GetLightmaps().size());
    EXPECT_EQ(1u, settings->GetLightmapRanges().size());
    // An empty append succeeds but records no range, so the lookup of scene 4 finds nothing.
    EXPECT_TRUE(settings->AppendLightmaps(4, Lightmaps(0)));
    EXPECT_EQ(-1, settings->FindLightmapRange(4));
}

TEST(LightmapSettings, UnloadsCutTheirSlicesAndShiftLaterIndices)
{
    ScopedLightmapSettings settings;
    TestGameObjects objects;
    // Scene 1 gets lightmaps 0 to 1, scene 2 gets 2 to 4 and scene 3 gets 5 to 8.
    settings->AppendLightmaps(1, Lightmaps(2));
    settings->AppendLightmaps(2, Lightmaps(3));
    settings->AppendLightmaps(3, Lightmaps(4));
    // Scene 2 also owns the second of two GI systems and its atlas.
    EnlightenSceneMapping& mapping = settings->GetWritableEnlightenSceneMapping();
    mapping = OneSystemMapping(1);
    // The assigned mapping gets its range for scene 1 here. The two appends then add systems 1 and
    // 2 behind system 0, one for each scene.
    mapping.SetSingleSceneRange(1);
    mapping.AppendScene(2, OneSystemMapping(2));
    mapping.AppendScene(3, OneSystemMapping(3));

    struct Case
    {
        // One unload moves the two words by different amounts: the baked word by the three
        // lightmaps removed (6 - 3 = 3), the real-time word by the one system removed (2 - 1 = 1).
        // An index inside the removed slice keeps its value, and the markers must not be shifted
        // although they are larger than every real index.
        uint16_t baked, realtime;
        uint16_t bakedAfter, realtimeAfter;
    } const cases[] = {
        { 1, 0, 1, 0 },            // below the slice
        { 3, 1, 3, 1 },            // inside it
        { 6, 2, 3, 1 },            // behind it
        { 65534, 65535, 65534, 65535 }, // markers
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases)
        renderers.push_back(RendererWithWord(objects, c.baked, c.realtime));
    // The renderers are not passed in; the unload has to find them by itself and patch their
    // words.
    LightmapSettings::OnSceneUnloaded(2);
    for (size_t i = 0; i < renderers.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].bakedAfter, renderers[i]->GetPackedData().lightmapIndex);
        EXPECT_EQ(cases[i].realtimeAfter, renderers[i]->GetPackedData().dynamicLightmapIndex);
    }
    // 9 - 3 = 6 lightmaps remain. Scene 3 is now the second range, and its start moved from 5 to
    // 2.
    EXPECT_EQ(6u, settings->GetLightmaps().size());
    EXPECT_EQ(2, settings->GetLightmapRanges()[1].firstIndex);

    // The last range shifts nothing.
    LightmapSettings::OnSceneUnloaded(3);
    // Scene 3 lay at the end, so no index is behind it. The renderer keeps word 3 even though only
    // lightmaps 0 and 1 are left.
    EXPECT_EQ(3, renderers[2]->GetPackedData().lightmapIndex);
    EXPECT_EQ(1, renderers[2]->GetPackedData().dynamicLightmapIndex);
    EXPECT_EQ(2u, settings->GetLightmaps().size());
}

TEST(LightmapSettings, AnAdditiveLoadMergesIntoTheActiveManager)
{
    ScopedLightmapSettings current;
    TestGameObjects objects;
    current->AppendLightmaps(1, Lightmaps(2));
    current->GetWritableEnlightenSceneMapping() = OneSystemMapping(1);
    current->GetWritableEnlightenSceneMapping().SetSingleSceneRange(1);
    // The loaded settings stay directional, so this makes the two modes differ and brings about
    // the warning checked below.
    current->GetSharedData().m_LightmapsMode = kNonDirectionalLightmapsMode;

    // A second settings object beside the active manager. It reaches OnSceneLoaded only through
    // the queue, together with the renderers whose indices refer to its tables.
    LightmapSettings* loaded = objects.Make<LightmapSettings>();
    loaded->GetWritableLightmaps() = Lightmaps(3);
    loaded->GetWritableEnlightenSceneMapping() = OneSystemMapping(7);
    // Both words are relative to the loaded scene. Two lightmaps and one system are already there,
    // so 1 becomes 1 + 2 = 3 and 0 becomes 0 + 1 = 1.
    MeshRenderer* lit = RendererWithWord(objects, 1, 0);
    // 0xFFFF marks a renderer without a lightmap and must come through unshifted; adding 2 would
    // wrap it round to the valid index 1.
    MeshRenderer* unlit = RendererWithWord(objects, 0xFFFF, 0xFFFF);
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(*loaded);
    queue.Add(*lit);
    queue.Add(*unlit);
    {
        LogCapture log;
        LightmapSettings::OnSceneLoaded(2, queue, kLoadSceneAdditive);
        EXPECT_TRUE(log.ExpectMessage(
            "The loaded level has a different lightmaps mode than the current one. Current: Non-Directional. Loaded: Directional. Will use: Non-Directional.",
            kLogTypeWarning));
    }
    // The mode of the active manager wins over the loaded one.
    EXPECT_EQ(kNonDirectionalLightmapsMode, current->GetLightmapsMode());
    EXPECT_EQ(5u, current->GetLightmaps().size());
    // Scene 2 is the second range, behind that of scene 1.
    EXPECT_EQ(1, current->FindLightmapRange(2));
    EXPECT_EQ(3, lit->GetPackedData().lightmapIndex);
    EXPECT_EQ(1, lit->GetPackedData().dynamicLightmapIndex);
    EXPECT_EQ(0xFFFF, unlit->GetPackedData().lightmapIndex);
    EXPECT_EQ(0xFFFF, unlit->GetPackedData().dynamicLightmapIndex);
    EXPECT_EQ(1, current->GetEnlightenSceneMapping().FindSceneRange(2));
    // The renderer lookup has to cover the appended part of the mapping too, not just its arrays.
    EXPECT_NE(nullptr, current->GetEnlightenSceneMapping().GetRendererInformation(7));

    // A single load gives the loaded manager one range of each kind.
    LightmapSettings::OnSceneLoaded(5, queue, kLoadSceneSingle);
    // The ranges of scenes 1 and 2 give way to one that covers everything. The two fives below are
    // unrelated: the first is the scene handle, the second the 2 + 3 lightmaps held.
    ASSERT_EQ(1u, current->GetLightmapRanges().size());
    EXPECT_EQ(5, current->GetLightmapRanges()[0].sceneHandle);
    EXPECT_EQ(5, current->GetLightmapRanges()[0].count);
    EXPECT_EQ(0, current->GetEnlightenSceneMapping().FindSceneRange(5));
}

TEST(LightmapSettings, AMergeBeyondTheLimitShiftsNothing)
{
    ScopedLightmapSettings current;
    TestGameObjects objects;
    // 65530 + 4 = 65534 is one above the limit, so the merge has to be refused as a whole.
    current->AppendLightmaps(1, Lightmaps(65530));
    LightmapSettings* loaded = objects.Make<LightmapSettings>();
    loaded->GetWritableLightmaps() = Lightmaps(4);
    MeshRenderer* lit = RendererWithWord(objects, 2, 0xFFFF);
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(*loaded);
    queue.Add(*lit);
    LogCapture log(LogCapture::kAllowErrors);
    LightmapSettings::OnSceneLoaded(2, queue, kLoadSceneAdditive);
    // The index may only move if the lightmaps were really appended. Shifted, it would be 2 +
    // 65530 = 65532, beyond the 65530 entries of the table.
    EXPECT_EQ(2, lit->GetPackedData().lightmapIndex);
    EXPECT_EQ(65530u, current->GetLightmaps().size());
    // Lookups past the table read zeros.
    EXPECT_EQ(0, current->GetSharedData().GetBaked(65531).lightmap);
}

TEST(LightmapSettings, AMappingWhoseIndicesLeaveTheirArraysIsRefused)
{
    ScopedLightmapSettings current;
    TestGameObjects objects;
    LightmapSettings* loaded = objects.Make<LightmapSettings>();
    loaded->GetWritableEnlightenSceneMapping() = OneSystemMapping(7);
    // The mapping has a single system atlas, so 0 is the only valid atlas index and 4 points
    // outside the array.
    loaded->GetWritableEnlightenSceneMapping().m_Systems[0].atlasIndex = 4;
    AwakeAfterLoadQueue queue(kMemTempAlloc);
    queue.Add(*loaded);
    LogCapture log(LogCapture::kAllowErrors);
    LightmapSettings::OnSceneLoaded(2, queue, kLoadSceneAdditive);
    // Nothing reaches the active mapping, and the loaded one is emptied as well, so its bad
    // indices can't be used later.
    EXPECT_FALSE(current->GetEnlightenSceneMapping().HasSystems());
    EXPECT_FALSE(loaded->GetEnlightenSceneMapping().HasSystems());
    // Ends the test here if nothing was logged, because the next line reads the first message.
    ASSERT_FALSE(log.GetMessages().empty());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].message.find("is corrupted"));
}

TEST(LightmapSettings, AnActiveSceneChangeCopiesTheMergedState)
{
    TestGameObjects objects;
    // Neither object is installed as the global manager; the scene change reaches both through the
    // scenes below.
    LightmapSettings* from = objects.Make<LightmapSettings>();
    LightmapSettings* to = objects.Make<LightmapSettings>();
    from->AppendLightmaps(1, Lightmaps(2));
    from->GetWritableEnlightenSceneMapping() = OneSystemMapping(4);
    // These values differ from what the target starts with, so the checks can tell what was copied
    // from what was left alone.
    from->m_LightProbes = PPtr<Object>(77);
    from->m_GISettings.m_AlbedoBoost = 3.0f;
    from->m_ShadowMaskMode = 1;
    const LightmapTextureIDs realtime[] = { { 5, 6, 7 } };
    from->SetRealtimeLightmaps(realtime, 1);
    from->GetSharedData().m_LightmapsMode = kNonDirectionalLightmapsMode;

    TarvoScene* oldScene = new TarvoScene(kMemDefault, "Old.scene", "", GUID(), 0);
    TarvoScene* newScene = new TarvoScene(kMemDefault, "New.scene", "", GUID(), 1);
    // Each scene stores the instance ID of its own settings, indexed from the first level-manager
    // slot. OnActiveSceneChanged receives just the two scenes and resolves both objects from these
    // IDs.
    oldScene->SetLevelManagerID(27 - kFirstLevelManagerSlot, from->GetInstanceID());
    newScene->SetLevelManagerID(27 - kFirstLevelManagerSlot, to->GetInstanceID());
    LightmapSettings::OnActiveSceneChanged(oldScene, newScene);
    // State merged from all loaded scenes moves to the new manager: lightmaps, ranges, GI mapping,
    // light probes and real-time texture IDs.
    EXPECT_EQ(2u, to->GetLightmaps().size());
    EXPECT_EQ(2u, to->GetSharedData().m_Baked.size());
    EXPECT_EQ(1u, to->GetLightmapRanges().size());
    EXPECT_NE(nullptr, to->GetEnlightenSceneMapping().GetRendererInformation(4));
    EXPECT_EQ(77, to->m_LightProbes.GetInstanceID());
    EXPECT_EQ(6, to->GetSharedData().GetRealtime(0).direction);
    // Settings that belong to a scene stay those of the target: albedo boost 1 and not 3, shadow
    // mask mode 2 and not 1, and the directional mode.
    EXPECT_EQ(1.0f, to->m_GISettings.m_AlbedoBoost);
    EXPECT_EQ(2, to->m_ShadowMaskMode);
    EXPECT_EQ(kDirectionalLightmapsMode, to->GetLightmapsMode());
    oldScene->Release();
    newScene->Release();
}

TEST(LightmapSettings, OlderDataIsUpgraded)
{
    struct Case
    {
        // Stored mode 2 has no value in the LightmapsMode enum and comes out as directional from
        // version 2 and version 8 data. The version 9 row shows that a stored 0 is kept.
        const char* name;
        int16_t version;
        int32_t storedMode;
        int32_t mode;
    } const cases[] = {
        { "version 2 with mode 2", 2, 2, kDirectionalLightmapsMode },
        { "version 8 with mode 2", 8, 2, kDirectionalLightmapsMode },
        { "version 9 with mode 0", 9, 0, kNonDirectionalLightmapsMode },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TypeTree tree;
        // The tree lists one field, so the stream is just that integer. The version sits on the
        // root row, where the upgrade looks for it.
        BuildTestTypeTree(tree, { { 0, "LightmapSettings", "Base", -1, 0, false, c.version }, { 1, "int", "m_LightmapsMode", 4 } });
        ScopedLightmapSettings settings;
        SafeReadWith(tree, StreamBytes().Int(c.storedMode).bytes, [&](SafeReader& reader) { settings->SerializeSafeRead(reader); });
        EXPECT_EQ(c.mode, settings->GetLightmapsMode());
    }

    struct GICase
    {
        const char* name;
        // This is the version of the nested GISettings. The root stays at version 9, so the
        // upgrade of the GI settings is tested by itself.
        int16_t version;
        bool withDynamicEnvironment;
        uint8_t dynamicEnvironment;
        uint32_t mode;
    } const giCases[] = {
        { "version 1, dynamic environment off", 1, true, 0, 1 },
        { "version 1, dynamic environment on", 1, true, 1, 0 },
        { "version 1 without the field", 1, false, 0, 0 },
    };
    for (const GICase& c : giCases)
    {
        SCOPED_TRACE(c.name);
        TypeTree tree;
        std::vector<TypeTreeTestNode> rows = { { 0, "LightmapSettings", "Base", -1, 0, false, 9 }, { 1, "GISettings", "m_GISettings", -1, 0, false, c.version },
            { 2, "unsigned int", "m_EnvironmentLightingMode", 4 } };
        StreamBytes bytes;
        // The stored mode is 2 in each case, so a result of 1 or 0 proves that the upgrade
        // replaced it. A missing m_DynamicEnv gives the same result as one that is on.
        bytes.Int(2);
        if (c.withDynamicEnvironment)
        {
            // The row and its byte are added together, because the reader walks the stream by the
            // layout of the tree.
            rows.push_back({ 2, "bool", "m_DynamicEnv", 1 });
            bytes.bytes.push_back(c.dynamicEnvironment);
        }
        BuildTestTypeTree(tree, rows);
        ScopedLightmapSettings settings;
        SafeReadWith(tree, bytes.bytes, [&](SafeReader& reader) { settings->SerializeSafeRead(reader); });
        EXPECT_EQ(c.mode, settings->m_GISettings.m_EnvironmentLightingMode);
    }
}

TEST(LightmapSettings, WritingFoldsTheBakedEnvironmentModeWithoutBakedLightmaps)
{
    // Mode 1 is stored as 0 while baked lightmaps are off and as 1 while they are on. Mode 2 does
    // not depend on the switch.
    struct Case
    {
        uint32_t mode;
        bool baked;
        uint32_t stored;
    } const cases[] = { { 1, false, 0 }, { 1, true, 1 }, { 2, false, 2 } };
    for (const Case& c : cases)
    {
        GISettings settings;
        settings.m_EnvironmentLightingMode = c.mode;
        settings.m_EnableBakedLightmaps = c.baked;
        const Bytes bytes = WriteValue(settings);
        uint32_t stored = 0;
        // The mode takes bytes 16 to 19 of the output, so 20 bytes are the least the copy below
        // needs.
        ASSERT_GE(bytes.size(), 20u);
        memcpy(&stored, bytes.data() + 16, 4);
        EXPECT_EQ(c.stored, stored);
        // The folding touches only what is written; the live settings keep mode 1, so switching
        // baked lightmaps on again brings it back.
        EXPECT_EQ(c.mode, settings.m_EnvironmentLightingMode);
    }
}

TEST(LightmapSettings, ARenderJobsSnapshotStaysAsItWas)
{
    ScopedLightmapSettings settings;
    // The test now holds a second reference to the block, as a render job would, so the changes
    // below have to go to a copy.
    SharedLightmapSettingsData* held = settings->AcquireSharedData();
    settings->AppendLightmaps(1, Lightmaps(2));
    const LightmapTextureIDs realtime[] = { { 1, 2, 3 } };
    settings->SetRealtimeLightmaps(realtime, 1);
    EXPECT_EQ(0u, held->m_Baked.size());
    EXPECT_EQ(0u, held->m_Realtime.size());
    // The settings moved to a new block, where the changes are visible.
    EXPECT_NE(held, &settings->GetSharedData());
    EXPECT_EQ(2u, settings->GetSharedData().m_Baked.size());
    // The settings gave up their reference when they copied, so the one left is the test's own,
    // and ReleaseShared balances the acquire.
    EXPECT_EQ(1, held->GetRefCount());
    held->ReleaseShared();
}

TEST(LightmapSettings, DecodeValues)
{
    ScopedLightmapSettings settings;
    struct Case
    {
        bool halfFloat;
        int32_t colorSpace;
        // 0.45454547 is 1 / 2.2 as a float. The format and the colour space change together
        // between the two cases.
        float x, y;
    } const cases[] = { { true, 0, 1.0f, 0.45454547f }, { false, 1, 5.0f, 1.0f } };
    // Declared outside the loop, because the global pointer refers to it until it is reset to null
    // after the last case.
    HalfFloatGI gi;
    for (const Case& c : cases)
    {
        ScopedActiveColorSpace space(c.colorSpace);
        SetIEnlighten(c.halfFloat ? &gi : nullptr);
        const Vector4f decode = settings->GetRealtimeLightmapDecodeValues();
        EXPECT_EQ(c.x, decode.x);
        EXPECT_EQ(c.y, decode.y);
    }
    // Must happen before gi goes out of scope, or later tests would reach a destroyed object
    // through the global pointer.
    SetIEnlighten(nullptr);
    EXPECT_FALSE(settings->HasLightProbes());
}
