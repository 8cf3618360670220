// The GI scene mapping: lookups by renderer, system and terrain, the merge
// of another scene's mapping and the removal of a scene's slices, and the
// consistency test that guards mappings read from files.
#include <gtest/gtest.h>
#include "Runtime/Lighting/Lightmaps/EnlightenSceneMapping.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"

namespace
{
// Fills both halves from one number, so different small values differ in each half: HashOf(3)
// holds 3 and 21.
Hash128 HashOf(uint64_t value)
{
    Hash128 hash;
    hash.u64[0] = value;
    hash.u64[1] = value * 7;
    return hash;
}

// The braces zero the fields not set here. The scale-offset is the same for every entry, and the
// DynamicLightmapST test works out its expected values from it.
EnlightenRendererInformation RendererEntry(int32_t instanceID, int32_t systemId)
{
    EnlightenRendererInformation info{};
    info.renderer = PPtr<Object>(instanceID);
    info.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.25f, 0.1f, 0.2f);
    info.systemId = systemId;
    return info;
}

// The radiosity hash lies 1000 above the input hash, so a lookup that returned the wrong one of
// the two would show.
EnlightenSystemInformation SystemEntry(uint32_t rendererIndex, uint32_t rendererSize, int32_t atlasIndex, uint64_t hash)
{
    EnlightenSystemInformation system{};
    system.rendererIndex = rendererIndex;
    system.rendererSize = rendererSize;
    system.atlasIndex = atlasIndex;
    system.inputSystemHash = HashOf(hash);
    system.radiositySystemHash = HashOf(hash + 1000);
    return system;
}

// systems systems of one renderer each (ids firstID + i), one atlas per
// system, scene ranges as given by the caller.
EnlightenSceneMapping MakeMapping(int32_t systems, int32_t firstID, uint64_t firstHash)
{
    EnlightenSceneMapping mapping;
    for (int32_t i = 0; i < systems; ++i)
    {
        // Entry i of each array refers to entry i of the others, which makes rebased indices easy
        // to predict. MakeMapping(3, 200, 50) has renderers 200 to 202 and input hashes 50 to 52.
        mapping.m_Renderers.push_back(RendererEntry(firstID + i, i));
        mapping.m_Systems.push_back(SystemEntry(uint32_t(i), 1, i, firstHash + uint64_t(i)));
        mapping.m_SystemAtlases.push_back(EnlightenSystemAtlasInformation{ 64, HashOf(firstHash + 500 + uint64_t(i)), i });
    }
    // The arrays were filled directly and not through Transfer, so the lookup has to be built by
    // hand.
    mapping.BuildRendererLookup();
    return mapping;
}

// A renderer with lightmap coordinates of its own. The non-zero GetReservedQueryValue is what
// takes GetDynamicLightmapST past its early return and on to the conversion.
class ConvertingRenderer : public BaseRenderer
{
public:
    explicit ConvertingRenderer(const Vector4f& own) : BaseRenderer(1) { m_Data.dynamicLightmapScaleOffset = own; }
    int32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int32_t) const override { return 0; }
    int32_t GetReservedQueryValue() const override { return 1; }
};
}

// Checks found and not-found answers. Input hashes start at 1, so system i has HashOf(i + 1).
TEST(EnlightenSceneMapping, LookupsByRendererSystemAndHash)
{
    EnlightenSceneMapping mapping = MakeMapping(3, 100, 1);
    // Renderer 101 listed twice: the lookup keeps its first entry.
    mapping.m_Renderers.push_back(RendererEntry(101, 2));
    // System 2 now covers renderer entries 2 and 3, so the added entry lies inside a system's
    // slice.
    mapping.m_Systems[2].rendererSize = 2;
    mapping.BuildRendererLookup();
    // Four renderer entries but three different IDs.
    ASSERT_EQ(3u, mapping.m_RendererLookup.size());
    EXPECT_EQ(&mapping.m_Renderers[1], mapping.GetRendererInformation(101));
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(99));
    // Renderer 102 is entry 2 and names system 2, whose hash is HashOf(3).
    EXPECT_TRUE(mapping.GetInputSystemHashForRenderer(102) == HashOf(3));
    EXPECT_TRUE(mapping.GetInputSystemHashForRenderer(7) == Hash128());

    EXPECT_EQ(&mapping.m_Renderers[2], mapping.GetFirstRendererOfSystem(2));
    EXPECT_EQ(nullptr, mapping.GetFirstRendererOfSystem(3));
    // Both one past the end and -1 must be refused.
    EXPECT_EQ(nullptr, mapping.GetFirstRendererOfSystem(-1));
    EXPECT_EQ(2, mapping.GetRendererCountOfSystem(2));
    EXPECT_EQ(0, mapping.GetRendererCountOfSystem(5));
    EXPECT_EQ(1, mapping.FindSystemIndex(HashOf(2)));
    EXPECT_EQ(-1, mapping.FindSystemIndex(HashOf(77)));
    EXPECT_EQ(nullptr, mapping.GetSystem(HashOf(77)));
    // HashOf(2) leads to system 1 and from there to atlas 1.
    EXPECT_EQ(&mapping.m_SystemAtlases[1], mapping.GetSystemAtlasForHash(HashOf(2)));
    EXPECT_EQ(nullptr, mapping.GetSystemAtlas(nullptr));

    dynamic_array<Hash128> hashes;
    mapping.GetRadiositySystemHashes(hashes);
    ASSERT_EQ(3u, hashes.size());
    // System 2 has input hash 3, and 3 + 1000 gives the radiosity hash.
    EXPECT_TRUE(hashes[2] == HashOf(1003));
}

TEST(EnlightenSceneMapping, TerrainChunks)
{
    // A 4 x 3 terrain whose chunk systems are 1 .. 12, named by renderer 101.
    EnlightenSceneMapping mapping = MakeMapping(14, 100, 1);
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{ 1, 4, 3 });
    int32_t first = -1;
    int32_t x = 0;
    int32_t y = 0;
    // The terrain's first system is 1 and that system's first renderer is 101, so 101 is the ID
    // that finds it.
    ASSERT_TRUE(mapping.FindTerrainChunks(101, first, &x, &y));
    EXPECT_EQ(1, first);
    EXPECT_EQ(4, x);
    EXPECT_EQ(3, y);
    // Renderer 102 belongs to the second chunk system and so does not name the terrain. The null
    // count pointers must be accepted.
    EXPECT_FALSE(mapping.FindTerrainChunks(102, first, nullptr, nullptr));
    // HashOf(2) is system 1, the terrain's first. HashOf(3) is a chunk as well, but not the first
    // one, so the counts are refused.
    EXPECT_TRUE(mapping.GetTerrainChunkCounts(HashOf(2), x, y));
    EXPECT_FALSE(mapping.GetTerrainChunkCounts(HashOf(3), x, y));

    // Column 1, row 2: chunk 9, system 10.
    Vector4f st;
    // HashOf(11) is system 10, which is 9 places after the first chunk: 9 % 4 = 1 and 9 / 4 = 2.
    ASSERT_TRUE(mapping.GetTerrainChunkScaleOffset(st, 101, HashOf(11)));
    EXPECT_FLOAT_EQ(0.25f, st.x);
    EXPECT_FLOAT_EQ(1.0f / 3.0f, st.y);
    EXPECT_FLOAT_EQ(0.25f, st.z);
    EXPECT_FLOAT_EQ(2.0f / 3.0f, st.w);
    // System 13 lies past the terrain's chunks.
    EXPECT_FALSE(mapping.GetTerrainChunkScaleOffset(st, 101, HashOf(14)));
}

// Covers both ways back to the stored values and the conversion between them. The converted case
// expects scale (0.25, 0.5) and offset (-0.025, 0.075). In the zero case x alone is zero, which is
// enough to stop the conversion on both axes.
TEST(EnlightenSceneMapping, DynamicLightmapST)
{
    const EnlightenRendererInformation info = RendererEntry(1, 0);
    struct Case
    {
        const char* name;
        bool withRenderer;
        Vector4f own;
        Vector4f expected;
    } const cases[] = {
        { "no renderer: stored", false, Vector4f(), info.dynamicLightmapSTInSystem },
        { "own coordinates: converted", true, Vector4f(2.0f, 0.5f, 0.5f, 0.25f), Vector4f(0.25f, 0.5f, 0.1f - 0.5f * 0.5f / 2.0f, 0.2f - 0.25f * 0.25f / 0.5f) },
        { "zero scale: stored", true, Vector4f(0.0f, 1.0f, 0.0f, 0.0f), info.dynamicLightmapSTInSystem },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConvertingRenderer renderer(c.own);
        // The renderer is built for every case, but the first one passes null in its place.
        const Vector4f st = EnlightenSceneMapping::GetDynamicLightmapST(c.withRenderer ? &renderer : nullptr, info);
        EXPECT_FLOAT_EQ(c.expected.x, st.x);
        EXPECT_FLOAT_EQ(c.expected.y, st.y);
        EXPECT_FLOAT_EQ(c.expected.z, st.z);
        EXPECT_FLOAT_EQ(c.expected.w, st.w);
    }
}

TEST(EnlightenSceneMapping, AppendAndRemoveScenes)
{
    // The scenes have 5, 3 and 2 systems, so an offset taken from the wrong scene gives a
    // different number.
    EnlightenSceneMapping mapping = MakeMapping(5, 100, 1);
    mapping.m_Probesets.push_back(HashOf(9));
    mapping.SetSingleSceneRange(1);
    EnlightenSceneMapping loaded = MakeMapping(3, 200, 50);
    loaded.m_Probesets.push_back(HashOf(10));
    // Covers systems 1 and 2 of the loaded scene, which become 6 and 7 after the merge.
    loaded.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{ 1, 2, 1 });
    ASSERT_TRUE(mapping.AppendScene(2, loaded));
    ASSERT_EQ(2u, mapping.m_SceneRanges.size());
    EXPECT_EQ(2, mapping.m_SceneRanges[1].sceneHandle);
    EXPECT_EQ(5, mapping.m_SceneRanges[1].firstIndex);
    EXPECT_EQ(3, mapping.m_SceneRanges[1].count);
    // The loaded scene's first system had atlas 0 and renderer 0; both rise by the 5 entries
    // already there.
    EXPECT_EQ(5, mapping.m_Systems[5].atlasIndex);
    EXPECT_EQ(5u, mapping.m_Systems[5].rendererIndex);
    EXPECT_EQ(6, mapping.m_Renderers[6].systemId);
    EXPECT_EQ(7, mapping.m_SystemAtlases[7].firstSystemId);
    EXPECT_EQ(6, mapping.m_TerrainChunks[0].firstSystemId);
    // The loaded probe set hash is not merged, so the first scene's single one remains.
    EXPECT_EQ(1u, mapping.m_Probesets.size());
    // Renderer 201 was entry 1 of the loaded mapping and is found at 6, which also shows that the
    // lookup was rebuilt.
    EXPECT_EQ(&mapping.m_Renderers[6], mapping.GetRendererInformation(201));
    EXPECT_TRUE(mapping.IsConsistent());
    EXPECT_EQ(1, mapping.FindSceneRange(2));
    EXPECT_EQ(-1, mapping.FindSceneRange(3));

    // A third scene, then the middle one goes: its atlases 5..7 end at 8
    // and everything behind moves down by 3.
    EnlightenSceneMapping third = MakeMapping(2, 300, 80);
    third.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{ 0, 1, 2 });
    ASSERT_TRUE(mapping.AppendScene(3, third));
    // The argument is the position of the range; the scene at position 1 has handle 2.
    const uint64_t shift = mapping.RemoveScene(1);
    EXPECT_EQ(8u, IndexShiftFirst(shift));
    EXPECT_EQ(-3, IndexShiftAmount(shift));
    // 10 systems less the 3 removed. The third scene's entries started at 8 and now start at 5 in
    // every array.
    ASSERT_EQ(7u, mapping.m_Systems.size());
    EXPECT_EQ(5u, mapping.m_Systems[5].rendererIndex);
    EXPECT_EQ(5, mapping.m_Systems[5].atlasIndex);
    EXPECT_EQ(5, mapping.m_Renderers[5].systemId);
    EXPECT_EQ(5, mapping.m_SystemAtlases[5].firstSystemId);
    EXPECT_EQ(5, mapping.m_SceneRanges[1].firstIndex);
    // The removed scene's terrain went; the third's moved down.
    ASSERT_EQ(1u, mapping.m_TerrainChunks.size());
    EXPECT_EQ(5, mapping.m_TerrainChunks[0].firstSystemId);
    EXPECT_EQ(nullptr, mapping.GetRendererInformation(201));
    // The third scene's first renderer moved from 8 to 5, and the rebuilt lookup follows it.
    EXPECT_EQ(&mapping.m_Renderers[5], mapping.GetRendererInformation(300));
    EXPECT_TRUE(mapping.IsConsistent());

    // The last range shifts nothing.
    EXPECT_EQ(kNoIndexShift, mapping.RemoveScene(1));
    EXPECT_EQ(5u, mapping.m_Systems.size());
    // One range is left, so position 4 is out of bounds and nothing may change.
    EXPECT_EQ(kNoIndexShift, mapping.RemoveScene(4));
}

// Each case breaks one index of a mapping with 3 systems, 3 renderers and 3 atlases, where 0 to 2
// are valid. The rendererSize of 0xFFFFFFFF catches a sum that wraps in 32 bits, and the { 1, 2, 2
// } terrain has a valid start but needs systems up to 4.
TEST(EnlightenSceneMapping, IndicesOutsideTheirArraysAreInconsistent)
{
    struct Case
    {
        const char* name;
        void (*spoil)(EnlightenSceneMapping&);
    } const cases[] = {
        { "renderer systemId", [](EnlightenSceneMapping& m) { m.m_Renderers[0].systemId = 3; } },
        { "system rendererIndex", [](EnlightenSceneMapping& m) { m.m_Systems[2].rendererIndex = 3; } },
        { "system rendererSize", [](EnlightenSceneMapping& m) { m.m_Systems[0].rendererSize = 0xFFFFFFFFu; } },
        { "system atlasIndex", [](EnlightenSceneMapping& m) { m.m_Systems[1].atlasIndex = -1; } },
        { "atlas firstSystemId", [](EnlightenSceneMapping& m) { m.m_SystemAtlases[0].firstSystemId = 3; } },
        { "terrain firstSystemId", [](EnlightenSceneMapping& m) { m.m_TerrainChunks.push_back({ -1, 1, 1 }); } },
        { "terrain chunks past the systems", [](EnlightenSceneMapping& m) { m.m_TerrainChunks.push_back({ 1, 2, 2 }); } },
        { "terrain without chunks", [](EnlightenSceneMapping& m) { m.m_TerrainChunks.push_back({ 0, 0, 1 }); } },
    };
    // The unspoiled mapping must pass; otherwise the failures below would prove nothing about the
    // spoiled field.
    EXPECT_TRUE(MakeMapping(3, 1, 1).IsConsistent());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for every case so that the damage from one does not carry over into the next.
        EnlightenSceneMapping mapping = MakeMapping(3, 1, 1);
        c.spoil(mapping);
        EXPECT_FALSE(mapping.IsConsistent());
    }
}
