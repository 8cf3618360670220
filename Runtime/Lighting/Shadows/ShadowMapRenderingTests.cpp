// How a shadow map's casters split into render jobs and sort, which pass of
// the screen-space collector a light's filtering takes, and what the
// camera's map cache keeps and gives back.
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Lighting/Lights/SharedLightData.h"
#include "Runtime/Lighting/Shadows/CameraShadowMapCache.h"
#include "Runtime/Lighting/Shadows/ScreenSpaceShadows.h"
#include "Runtime/Lighting/Shadows/ShadowMapRendering.h"

namespace
{
// The third row has one range, yet every cube face needs its own job, giving 6. In the fourth,
// 1000 ranges would need 8 jobs and the device's 4 cap it. The last shows that a device count of 0
// still yields one job.
TEST(ShadowMapRendering, CastersSplitIntoAtMostOneJobPer128RangesCappedByTheDevicePerPass)
{
    const struct
    {
        int32_t ranges, deviceJobs, lightType, cascades;
        int32_t passes, perPass, total;
    } cases[] = {
        { 300, 8, kLightTypeDirectional, 4, 4, 3, 12 },
        { 300, 2, kLightTypeDirectional, 4, 4, 2, 8 },
        { 1, 8, kLightTypePoint, 0, 6, 1, 6 },
        { 1000, 4, kLightTypeSpot, 0, 1, 4, 4 },
        { 1, 0, kLightTypeSpot, 0, 1, 1, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ranges);
        const ShadowJobSplit split = SplitShadowCasterJobs(c.ranges, c.deviceJobs, c.lightType, c.cascades);
        EXPECT_EQ(c.passes, split.passes);
        EXPECT_EQ(c.perPass, split.jobsPerPass);
        EXPECT_EQ(c.total, split.jobCount);
    }
}

// A header of the light type with count ranges; the light's record is the
// header's to release.
struct HeaderWithRanges
{
    ShadowCullData cull;
    ShadowMapJobHeader* header = nullptr;

    HeaderWithRanges(int32_t lightType, int32_t count)
    {
        SharedLightData* light = CreateSharedLightData(kMemTempAlloc);
        light->m_Type = lightType;
        void* memory = MallocWithLabel(sizeof(ShadowMapJobHeader), 16, kMemTempJobAlloc);
        header = new (memory) ShadowMapJobHeader(*light, nullptr, cull);
        // Drops the creation reference; the header holds its own, so the light lives until the
        // header is released.
        ReleaseSharedLightData(light);
        header->lightType = lightType;
        // Range i names node i and item i, so a test can tell from nodeIndex which ranges a slice
        // received. The bounds stay null, which is enough for slicing.
        for (int32_t i = 0; i < count; ++i)
            header->casterRanges.push_back(ShadowCasterRange{ nullptr, i, 1u, i, i + 1 });
    }
    ~HeaderWithRanges() { header->Release(); }
};

// 301 ranges need 3 jobs per pass, and 301 / 3 rounds down to 100. The slices therefore start at
// nodes 0, 100 and 200, and the last one holds 101. The same three must appear in all four passes.
TEST(ShadowMapRendering, EveryPassGetsItsOwnCopyOfEachSliceTheLastTakingTheRemainder)
{
    HeaderWithRanges directional(kLightTypeDirectional, 301);
    const ShadowJobSplit split = SplitShadowCasterJobs(301, 8, kLightTypeDirectional, 4);
    std::unique_ptr<ShadowMapJobHeaderScratch[]> scratches(new ShadowMapJobHeaderScratch[size_t(split.jobCount)]);
    SliceShadowCasterRanges(*directional.header, scratches.get(), split, true);
    for (int32_t pass = 0; pass < 4; ++pass)
        for (int32_t j = 0; j < 3; ++j)
        {
            const ShadowMapJobHeaderScratch& scratch = scratches[size_t(pass * 3 + j)];
            EXPECT_EQ(pass, scratch.passIndex);
            // An assertion that stops the test, because the next line reads the first range and
            // would be out of bounds on an empty slice.
            ASSERT_EQ(j == 2 ? 101u : 100u, scratch.casterRanges.size());
            EXPECT_EQ(j * 100, scratch.casterRanges[0].nodeIndex);
        }
    // A point light's one range is drawn on every face.
    HeaderWithRanges point(kLightTypePoint, 1);
    const ShadowJobSplit faces = SplitShadowCasterJobs(1, 8, kLightTypePoint, 0);
    std::unique_ptr<ShadowMapJobHeaderScratch[]> perFace(new ShadowMapJobHeaderScratch[size_t(faces.jobCount)]);
    SliceShadowCasterRanges(*point.header, perFace.get(), faces, false);
    for (int32_t face = 0; face < 6; ++face)
    {
        EXPECT_EQ(face, perFace[size_t(face)].passIndex);
        EXPECT_EQ(1u, perFace[size_t(face)].casterRanges.size());
        EXPECT_FALSE(perFace[size_t(face)].dynamicBatching);
    }
}

TEST(ShadowMapRendering, TheSortKeyOrdersByMaterialThenBatchThenDepthAndKeepsTwoSidedCastersApart)
{
    RenderNode node = {};
    // With an identity matrix the centre's z of 0.5 is the depth itself and w is 1, so the
    // expected value is 0.5 × 16383 = 8191.5, cut to 8191.
    node.transform.worldBounds = AABB(Vector3f(0, 0, 0.5f), Vector3f(1, 1, 1));
    node.meshBatchValue = 0x1234;
    Matrix4x4f identity;
    identity.SetIdentity();
    // The material pointer is a made-up address. That works because the key uses its value and
    // doesn't read through it: 0x1000 shifted right by 4 is the 0x100 expected below.
    const ShadowCasterItem item = { 3, 0, nullptr, reinterpret_cast<const SharedMaterialData*>(uintptr_t(0x1000)) };
    const uint64_t key = MakeShadowCasterSortKey(node, item, identity);
    EXPECT_EQ(uint64_t(uint32_t(0.5f * 16383.0f)), key & 0x3FFFu) << "the centre's depth in 14 bits";
    EXPECT_EQ(3u, (key >> 16) & 0xFFu) << "the item's sub-mesh";
    EXPECT_EQ(0x1234u, (key >> 24) & 0xFFFFu) << "the node's batch value";
    EXPECT_EQ(0x100u, (key >> 40) & 0x7FFFFFu) << "the material's id";
    EXPECT_EQ(0u, key >> 63);

    RenderNode twoSided = node;
    // Clears the cast-shadows field before writing 2 into it, so the other renderer flags stay as
    // they were.
    twoSided.data.SetFlags((twoSided.data.GetFlags() & ~kRendererCastShadowsMask) | (2u << kRendererCastShadowsShift));
    const uint64_t twoSidedKey = MakeShadowCasterSortKey(twoSided, item, identity);
    EXPECT_EQ(1u, twoSidedKey >> 63);
    EXPECT_NE(key >> 40, twoSidedKey >> 40) << "the batch key (top 24 bits) differs, so they never share a batch";

    RenderNode batched = node;
    // A non-zero sub-mesh count is what switches the key to the static-batch form. All 24 low bits
    // then hold the first sub-mesh, so neither the item's sub-mesh 3 nor the depth may show up in
    // them.
    batched.data.staticBatchSubMeshCount = 2;
    batched.data.staticBatchFirstSubMesh = 7;
    EXPECT_EQ(7u, MakeShadowCasterSortKey(batched, item, identity) & 0xFFFFFFu) << "a static batch's first sub-mesh";
}

TEST(ScreenSpaceShadows, TheFilterTagsPickTheCollectorsPass)
{
    // The expected number is the index of the matching tag in the array. The untagged first pass
    // is the plain hard filter, the result when neither option is asked for.
    const char* const tags[] = { nullptr, "HardShadow_FORCE_INV_PROJECTION_IN_PS", "PCF_5x5", "PCF_5x5_FORCE_INV_PROJECTION_IN_PS" };
    // Without the inverse-projection variants the choice falls back but keeps the filter: soft
    // still gets PCF_5x5 at index 1, and hard gets index 0.
    const char* const noInverse[] = { nullptr, "PCF_5x5" };
    const struct
    {
        bool soft, inverse;
        const char* const* passes;
        int32_t count;
        int32_t expected;
    } cases[] = {
        { false, false, tags, 4, 0 },
        { false, true, tags, 4, 1 },
        { true, false, tags, 4, 2 },
        { true, true, tags, 4, 3 },
        { true, true, noInverse, 2, 1 },
        { false, true, noInverse, 2, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, ChooseScreenSpaceShadowPass(c.soft, c.inverse, c.passes, c.count)) << c.soft << c.inverse << c.count;
}

// The second insert under key 7 must be ignored, not replace the entry: the count stays 1 rather
// than 2. Key 8 was not inserted and has to come back as null.
TEST(CameraShadowMapCache, AKeyKeepsItsFirstEntryAndClearingAnEntryWithoutAMapReleasesNothing)
{
    CameraShadowMapCache* cache = CameraShadowMapCache::Create();
    ASSERT_NE(nullptr, cache);
    CachedShadowMap first;
    first.cascadeCount = 1;
    CachedShadowMap second;
    second.cascadeCount = 2;
    cache->Insert(7, first);
    cache->Insert(7, second);
    ASSERT_NE(nullptr, cache->Find(7));
    EXPECT_EQ(1, cache->Find(7)->cascadeCount);
    EXPECT_EQ(nullptr, cache->Find(8));
    // No map: no temporary pool is asked for one.
    cache->Clear();
    EXPECT_EQ(0u, cache->GetCount());
    CameraShadowMapCache::Destroy(cache);
}
}
