/*
 * Checks the packing of renderer state into nodes, mainly through reference counts taken before
 * and after each call. The fixture supplies an allocator, a cursor and a zeroed node, so single
 * packing steps can run without a queue. Cases that pack by hand must also release the material
 * references by hand, whereas the queue case leaves that to the queue's destructor. A second
 * fixture adds the empty-slot material and removes it again afterwards.
 */
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderers/RendererTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// One node packed from a renderer with a cursor of its own.
class PackingTest : public RendererTest
{
protected:
    PackingTest() : allocator("PackingTest", kMemTempJobAlloc), cursor(allocator) {}
    // This returns the pages behind the material lists but drops no reference that the lists hold.
    ~PackingTest() override { allocator.ReleaseAll(); }

    static int32_t DataReferences(Material& material)
    {
        // A material without shared data counts as 0, so the before and after comparisons need no
        // null test.
        return material.GetSharedMaterialData() != nullptr ? material.GetSharedMaterialData()->GetRefCount() : 0;
    }

    // The material's shared data counts as built and clean, so that a job
    // may take it; the shader is never looked at. The stand-in goes before
    // the material does.
    static SharedMaterialData& CountAsBuilt(Material& material)
    {
        // The accessor hands out const data, while the job form's readiness depends on fields that
        // have to be written here.
        SharedMaterialData& data = const_cast<SharedMaterialData&>(*material.GetSharedMaterialData());
        // Just a non-null address is needed, so a few static bytes do; nothing may read through
        // the pointer.
        alignas(8) static char s_StandInShader[8];
        data.m_Shader = reinterpret_cast<Shader*>(s_StandInShader);
        data.SetFlag(SharedMaterialData::kPropertiesBuiltFlag, true);
        data.SetFlag(SharedMaterialData::kStateDirtyFlag, false);
        return data;
    }

    // The allocator is declared before the cursor because members are built in declaration order
    // and the cursor is constructed from it.
    PageAllocator allocator;
    PageAllocationCursor cursor;
    // Zeroed, so that a case may call one packing step without running the basic step first.
    RenderNode node = {};
};

// The empty-slot material, made as graphics start-up makes it (by the
// material class's start-up step alone) and forgotten after the case.
class EmptySlotPackingTest : public PackingTest
{
protected:
    void SetUp() override
    {
        PackingTest::SetUp();
        CallbackArray<>& started = GetGlobalCallbacks().afterEngineGraphicsInitialized;
        // The registered callbacks are set aside, so the Invoke below runs what InitializeClass
        // registers and does not repeat the start-up work of other systems.
        const CallbackArray<> others = started;
        started = CallbackArray<>();
        Material::InitializeClass();
        started.Invoke();
        // Restoring the saved array also discards what was registered in between.
        started = others;
    }
    void TearDown() override
    {
        // The material is destroyed while the class still knows it; after the class clean-up the
        // getter may no longer lead to it.
        if (Material* empty = Material::GetEmptySlotMaterial())
            DestroyObjectImmediate(empty);
        Material::CleanupClass();
        // The class is initialized again so that cases which run later find it set up.
        Material::InitializeClass();
        PackingTest::TearDown();
    }
};
}

TEST_F(PackingTest, MaterialListsOfTheSlots)
{
    TarvoTestRenderer& renderer = AddRenderer();
    renderer.SetMaterialCount(0);
    // A count of zero is a success with a null list, unlike a refusal by the allocator.
    EXPECT_TRUE(BaseRenderer::PackSharedMaterialData(renderer, cursor, node));
    EXPECT_EQ(0, node.materialCount);
    EXPECT_EQ(nullptr, node.materials);

    // A destroyed material: the default material, queue -1.
    Material* doomed = Material::CreateMaterial(nullptr, 0);
    Material* kept = Material::CreateMaterial(nullptr, 0);
    kept->SetCustomRenderQueue(3000);
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(PPtr<Material>(doomed), 0);
    renderer.SetMaterial(PPtr<Material>(kept), 1);
    // Destroyed after it was assigned, so slot 0 keeps a nonzero id that leads to no object. That
    // is the lost-material path, not the empty-slot one.
    DestroyObjectImmediate(doomed);
    Material& fallback = *Material::GetDefaultMaterial();
    // The default material may have other holders, so the checks compare differences and not
    // absolute counts.
    const int32_t fallbackBefore = DataReferences(fallback);
    const int32_t keptBefore = DataReferences(*kept);
    ASSERT_TRUE(BaseRenderer::PackSharedMaterialData(renderer, cursor, node));
    ASSERT_EQ(2, node.materialCount);
    EXPECT_EQ(fallback.GetSharedMaterialData(), node.materials[0].sharedMaterialData);
    EXPECT_EQ(-1, node.materials[0].customRenderQueue);
    EXPECT_EQ(kept->GetSharedMaterialData(), node.materials[1].sharedMaterialData);
    EXPECT_EQ(3000, node.materials[1].customRenderQueue);
    // One reference per listed material.
    EXPECT_EQ(fallbackBefore + 1, DataReferences(fallback));
    EXPECT_EQ(keptBefore + 1, DataReferences(*kept));
    // No queue owns this node, so its two references are given back here, before the material is
    // destroyed.
    for (int32_t i = 0; i < node.materialCount; ++i)
        node.materials[i].sharedMaterialData->Release(kMemMaterial);
    DestroyObjectImmediate(kept);
}

TEST_F(PackingTest, TheNoLoadFormReleasesWhatItTookWhenASlotIsNotLoaded)
{
    TarvoTestRenderer& renderer = AddRenderer();
    Material* loaded = Material::CreateMaterial(nullptr, 0);
    SharedMaterialData& data = CountAsBuilt(*loaded);
    loaded->SetCustomRenderQueue(2450);
    renderer.SetMaterialCount(3);
    renderer.SetMaterial(PPtr<Material>(loaded), 0);
    // The same material fills two slots on purpose: each slot takes its own reference, which makes
    // a partial release visible in the count.
    renderer.SetMaterial(PPtr<Material>(loaded), 1);
    // An instance id no object and no file holds.
    renderer.SetMaterial(PPtr<Material>(0x7FFFFF00), 2);
    const int32_t before = data.GetRefCount();
    // Slots 0 and 1 each take a reference before slot 2 fails, so the count rises by two and must
    // fall back to its starting value.
    EXPECT_FALSE(BaseRenderer::PackSharedMaterialDataNoLoad(renderer, cursor, node));
    EXPECT_EQ(before, data.GetRefCount());
    EXPECT_EQ(0, node.materialCount);

    // Dropping the unloadable slot lets the same setup succeed, now with two references left in
    // the node.
    renderer.SetMaterialCount(2);
    ASSERT_TRUE(BaseRenderer::PackSharedMaterialDataNoLoad(renderer, cursor, node));
    EXPECT_EQ(before + 2, data.GetRefCount());
    EXPECT_EQ(2450, node.materials[1].customRenderQueue);
    for (int32_t i = 0; i < node.materialCount; ++i)
        node.materials[i].sharedMaterialData->Release(kMemMaterial);
    data.m_Shader = nullptr;
    DestroyObjectImmediate(loaded);
}

TEST_F(PackingTest, ProbeUsageWithoutLightingModule)
{
    TarvoTestRenderer& renderer = AddRenderer();
    LightProbeContext context;
    context.Init();
    const struct
    {
        // The usage is set on the renderer; packed is what the node should hold afterwards.
        uint32_t usage;
        uint32_t packed;
    } rows[] = { { kLightProbeUsageOff, kLightProbeUsageOff }, { kLightProbeUsageBlendProbes, kLightProbeUsageBlendProbes },
        // No proxy volume: blended probes in the node only.
        { kLightProbeUsageProxyVolume, kLightProbeUsageBlendProbes } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.usage);
        renderer.GetWritablePackedData().SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, row.usage);
        // The 5 is a marker that shows whether the probe step wrote the hint: it survives with
        // usage off and becomes -1 after a search.
        renderer.GetWritablePackedData().tetrahedronHint = 5;
        // The basic step is not run here, so the packed data that the probe step edits is copied
        // by hand.
        node.data = renderer.GetPackedData();
        BaseRenderer::PackProbeData(renderer, renderer.GetTransformInfoRaw(), context, node);
        EXPECT_EQ(row.packed, node.data.GetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask));
        // The fallback to blended probes must not reach the renderer's own setting.
        EXPECT_EQ(row.usage, renderer.GetLightProbeUsage());
        EXPECT_EQ(0xFFFF, node.proxyVolumeIndex);
        EXPECT_EQ(-1, node.explicitProbe) << "no probe used explicitly";
        // No light probes: the search finds nothing and the hint follows.
        EXPECT_EQ(row.usage == kLightProbeUsageOff ? 5 : -1, renderer.GetPackedData().tetrahedronHint);
    }
    // The node still carries blended usage from the last row, so there is something to clear.
    BaseRenderer::ClearProbeUsage(node);
    EXPECT_EQ(0u, node.data.GetFlags() & (kRendererLightProbeUsageMask | kRendererReflectionProbeUsageMask));
}

TEST_F(PackingTest, ANodeHoldsOneReferencePerSheetAndMaterialUntilCleanup)
{
    TarvoTestRenderer& renderer = AddRenderer();
    Material* material = Material::CreateMaterial(nullptr, 0);
    renderer.SetMaterial(PPtr<Material>(material), 0);
    ShaderPropertySheet* sheet = renderer.GetWritablePropertyBlock();
    // Taken after the material was assigned, so the two nodes are the only difference expected
    // later.
    const int32_t materialBefore = DataReferences(*material);
    {
        // The inner scope ends the queue's life before the final counts, since its destructor does
        // the clean-up under test.
        RenderNodeQueue queue(kMemTempJobAlloc);
        RendererScenePart parts[kScenePartCount] = {};
        RenderNodeVisibleList lists[kScenePartCount] = {};
        RendererSceneEntry entry = { &renderer, 0, -1, 0, 0, 0, 0 };
        const AABB bounds = AABB::zero;
        // Index 0 is listed twice, so one renderer yields two nodes, each with references of its
        // own.
        const int32_t visible[] = { 0, 0 };
        parts[kScenePartDynamic] = RendererScenePart{ &bounds, &entry, 1 };
        lists[kScenePartDynamic] = RenderNodeVisibleList{ visible, 2, 0 };
        ASSERT_TRUE(PrepareRenderNodeQueue(queue, parts, lists, 0));
        ASSERT_EQ(2, queue.GetNodeCount());
        // One reference is the renderer's and two are the nodes'.
        EXPECT_EQ(1 + 2, sheet->GetRefCount());
        EXPECT_EQ(materialBefore + 2, DataReferences(*material));
        EXPECT_EQ(renderer.GetInstanceID(), queue.GetNodes()[0].rendererInstanceID);
        EXPECT_EQ(&renderer, queue.GetNodes()[1].renderer);
    }
    // Only the renderer's own reference is left once the queue is gone.
    EXPECT_EQ(1, sheet->GetRefCount());
    EXPECT_EQ(materialBefore, DataReferences(*material));
    DestroyObjectImmediate(material);
}

TEST(UsesLightProbes, NoLightmapAndAnAllowedUsageOrSingleProbe)
{
    // Each row changes what decides the answer. A dynamic index of 0xFFFE still counts as no
    // lightmap, while 0xFFFD counts as one. Permission for single probes does not help a node
    // without the single-probe flag, and in the last two rows a lightmap wins although both kinds
    // of probe are present and allowed.
    const struct
    {
        const char* name;
        uint16_t lightmap;
        uint16_t dynamicLightmap;
        uint32_t usage;
        bool single;
        bool allowUsage;
        bool allowSingle;
        bool uses;
    } cases[] = {
        { "blended probes allowed", 0xFFFF, 0xFFFE, kLightProbeUsageBlendProbes, false, true, false, true },
        { "blended probes not allowed", 0xFFFF, 0xFFFF, kLightProbeUsageBlendProbes, false, false, true, false },
        { "usage off", 0xFFFF, 0xFFFF, kLightProbeUsageOff, false, true, true, false },
        { "a single probe allowed", 0xFFFF, 0xFFFF, kLightProbeUsageOff, true, false, true, true },
        { "a single probe not allowed", 0xFFFF, 0xFFFF, kLightProbeUsageOff, true, true, false, false },
        { "baked lightmap", 3, 0xFFFF, kLightProbeUsageBlendProbes, true, true, true, false },
        { "real-time lightmap", 0xFFFF, 0xFFFD, kLightProbeUsageBlendProbes, true, true, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderNode node = {};
        // Both indices are always set, because the zero of a cleared node is not the no-lightmap
        // value.
        node.data.lightmapIndex = c.lightmap;
        node.data.dynamicLightmapIndex = c.dynamicLightmap;
        node.data.SetFlagField(kRendererLightProbeUsageShift, kRendererLightProbeUsageMask, c.usage);
        if (c.single)
            node.data.SetFlags(node.data.GetFlags() | kRendererSingleProbeBit);
        EXPECT_EQ(c.uses, UsesLightProbes(node, c.allowUsage, c.allowSingle));
    }
}

// An empty slot draws the empty-slot material at queue -1 whether the node
// is packed on the main thread or in a job.
TEST_F(EmptySlotPackingTest, BothFormsPackAnEmptySlotWithTheEmptySlotMaterial)
{
    Material* empty = Material::GetEmptySlotMaterial();
    ASSERT_NE(nullptr, empty);
    // The job form refuses shared data that is not current, so without this only the main-thread
    // form could succeed.
    SharedMaterialData& data = CountAsBuilt(*empty);
    TarvoTestRenderer& renderer = AddRenderer();
    renderer.SetMaterialCount(1);
    // Guards the premise: a slot added by raising the count holds id 0, which is what selects the
    // empty-slot material.
    ASSERT_EQ(0, renderer.GetMaterial(0));
    for (bool job : { false, true })
    {
        SCOPED_TRACE(job ? "job" : "main thread");
        const int32_t before = DataReferences(*empty);
        ASSERT_TRUE(job ? BaseRenderer::PackSharedMaterialDataNoLoad(renderer, cursor, node) : BaseRenderer::PackSharedMaterialData(renderer, cursor, node));
        ASSERT_EQ(1, node.materialCount);
        EXPECT_EQ(empty->GetSharedMaterialData(), node.materials[0].sharedMaterialData);
        EXPECT_EQ(-1, node.materials[0].customRenderQueue);
        EXPECT_EQ(before + 1, DataReferences(*empty));
        // Released in each round, so the second form starts from the same count and can reuse the
        // node.
        node.materials[0].sharedMaterialData->Release(kMemMaterial);
    }
    // The borrowed shader address is removed before TearDown destroys the material that owns this
    // data.
    data.m_Shader = nullptr;
}
