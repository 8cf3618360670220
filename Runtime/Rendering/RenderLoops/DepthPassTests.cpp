/*
 * Runs the depth and replacement passes on a recording device and checks which nodes draw, with
 * which passes, into which surfaces, in how many jobs and in what order. A draw reaches
 * RecordDepthPassDraw through its node's drawCallback, and that function writes to file-level
 * records, so the fixture empties them and installs its device before a test adds nodes. The
 * shader passes that matter have channel masks of their own, which lets a recorded mask tell which
 * pass drew. A derived fixture adds a camera, textures and settings for
 * RenderForwardObjectsIntoDepth, while the key and comparison test needs no device at all.
 */
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Settings/GraphicsSettings.h"
#include "Runtime/Rendering/RenderLoops/DepthPass.h"
#include "Runtime/Rendering/RenderLoops/ForwardObjectsIntoDepth.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPassTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/RenderLoops/ReplacementPass.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTextureTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"

namespace
{
// The jobs of each ExecuteAsync and their item counts; surfaces are made,
// and the last bound target is kept.
class DepthPassTestDevice : public PassTestDevice
{
public:
    size_t GetSurfaceRecordSize(bool) override { return sizeof(TestGfxDevice::TestSurface); }
    bool CreateColorSurfaceObjects(RenderSurfaceBase*, int32_t) override { return true; }
    bool CreateDepthSurfaceObjects(RenderSurfaceBase*, int32_t) override { return true; }
    // Keeps a copy of the setup and binds nothing, so a draw can later look up the targets in
    // force at that moment.
    void BindRenderTargets(const RenderTargetSetup& setup) override { bound = setup; }
    RenderTargetSetup bound = {};
    // Appends one vector per call with one entry per job, then lets the base class carry on. The
    // cast relies on both passes handing over DepthOrReplacementPassScratch as their job
    // arguments.
    void ExecuteAsync(int32_t count, GfxDeviceAsyncFunction function, GfxDeviceAsyncCommandArgs** args, void* userData, const JobFence& dependency) override
    {
        std::vector<uint32_t> items;
        for (int32_t i = 0; i < count; ++i)
            items.push_back(static_cast<DepthOrReplacementPassScratch*>(args[i])->itemCount);
        jobs.push_back(items);
        GfxDevice::ExecuteAsync(count, function, args, userData, dependency);
    }
    std::vector<std::vector<uint32_t>> jobs;
};

// Node index → channel masks of its draws, in order.
std::map<uint32_t, std::vector<uint32_t>> s_DepthPassDraws;
// What the worker count hook reports. SetUp puts it back to 1, so a test that wants several jobs
// must raise it before it renders.
int32_t s_DepthPassWorkers = 1;
// The draw callback gets no device argument, so it reaches the bound targets through this pointer.
// It is valid only between SetUp and TearDown.
DepthPassTestDevice* s_DepthPassDevice = nullptr;
// The colour and depth surfaces bound at each draw, in order.
std::vector<std::pair<const RenderSurfaceBase*, const RenderSurfaceBase*>> s_DrawTargets;

// Adds one entry to each record per draw, so for a single node the n-th mask and the n-th target
// pair belong to the same draw.
void RecordDepthPassDraw(const RenderNodeQueue&, uint32_t nodeIndex, uint32_t channels, int32_t)
{
    s_DepthPassDraws[nodeIndex].push_back(channels);
    s_DrawTargets.emplace_back(s_DepthPassDevice->bound.color[0], s_DepthPassDevice->bound.depth);
}

int32_t DepthPassTestWorkers()
{
    return s_DepthPassWorkers;
}

// Masks that name the pass in a record. The Forward pass of the object shaders has 7, which no
// expected list contains, so a draw of it shows up as a mismatch.
enum : uint32_t
{
    kCasterChannels = 1,
    kReplacementFirstChannels = 2,
    kReplacementSecondChannels = 3
};

class DepthPassTest : public CameraTest
{
protected:
    void SetUp() override
    {
        // The records are file-level and outlive a test, so draws left from the one before would
        // be counted again.
        s_DepthPassDraws.clear();
        s_DrawTargets.clear();
        s_DepthPassWorkers = 1;
        device = NewWithLabel<DepthPassTestDevice>(kMemGfxDevice);
        s_DepthPassDevice = device;
        SetGfxDevice(device);
        AnswerChannelsByCode(*device, GetGraphicsCaps());
        GetGfxDeviceHooks().renderJobWorkerCount = &DepthPassTestWorkers;
        ShaderPassContext::CreateGlobal();
    }
    void TearDown() override
    {
        // The loaded shaders go first, while the pass context and the device still exist. The
        // device goes only after the hook and the capabilities are reset.
        objects.Clear();
        ShaderPassContext::DestroyGlobal();
        GetGfxDeviceHooks().renderJobWorkerCount = nullptr;
        GetGraphicsCaps() = GraphicsCaps();
        Shader::ClearScheduledShaders();
        DestroyGfxDevice();
        s_DepthPassDevice = nullptr;
    }

    // An object shader tagged RenderType=Opaque, with or without a shadow
    // caster pass.
    Shader* ObjectShader(const char* name, bool caster)
    {
        // Without the caster pass the shader still has this one, so such an object is a valid
        // renderer that the depth pass has to leave out.
        std::vector<SerializedPass> passes = { ChannelPass("Forward", 7) };
        if (caster)
            passes.push_back(ChannelPass("Caster", kCasterChannels, "SHADOWCASTER"));
        SerializedShader form = MakeForm(name, passes);
        // The same tag and value as in ReplacementShader, so the lookup by RenderType finds a
        // subshader for these objects.
        form.m_SubShaders[0].m_Tags.tags[Varnith::GetShaderTagID("RenderType")] = Varnith::GetShaderTagID("Opaque");
        return objects.Load(form);
    }
    // One subshader for RenderType=Opaque with two passes.
    Shader* ReplacementShader()
    {
        // Two passes make each replaced node draw twice, which shows that all passes of the chosen
        // subshader run and in which order.
        SerializedShader form = MakeForm("Tarvo/Replacement", { ChannelPass("R1", kReplacementFirstChannels), ChannelPass("R2", kReplacementSecondChannels) });
        form.m_SubShaders[0].m_Tags.tags[Varnith::GetShaderTagID("RenderType")] = Varnith::GetShaderTagID("Opaque");
        return objects.Load(form);
    }

    // Returns the index under which the node's draws are recorded. The tests pass -1 as
    // customQueue for a slot without a queue of its own, and 3 as castShadows for a shadows-only
    // node.
    uint32_t AddNode(SharedMaterialData* material, int32_t customQueue, uint32_t castShadows = 1)
    {
        // The node count serves as z, so the first node lies at 0, the second at 1, and no two
        // share a position.
        const uint32_t index = scene.AddNode(Vector3f(0, 0, float(scene.scene->nodeQueue.GetNodeCount())), { { material, customQueue } });
        RenderNode& node = scene.Node(index);
        node.drawCallback = &RecordDepthPassDraw;
        node.data.SetFlagField(kRendererCastShadowsShift, kRendererCastShadowsMask, castShadows);
        return index;
    }

    // Handed to SetGfxDevice in SetUp and ended by DestroyGfxDevice, so the fixture must not
    // delete it.
    DepthPassTestDevice* device = nullptr;
    ShaderObjects objects;
    RenderLoopTestMaterials materials;
    RenderLoopTestScene scene;
};
}

// Each of the last three nodes differs from the first in one respect that keeps it out of the
// depth pass: its queue, its shadow mode or its shader. The replacement pass takes all four.
TEST_F(DepthPassTest, TheDepthPassDrawsOpaqueCastersAndTheReplacementPassEveryMatchingObject)
{
    SharedMaterialData* casting = materials.Make(ObjectShader("Tarvo/Casting", true));
    SharedMaterialData* notCasting = materials.Make(ObjectShader("Tarvo/NotCasting", false));
    const uint32_t opaque = AddNode(casting, -1);
    const uint32_t transparent = AddNode(casting, 2501);
    const uint32_t shadowsOnly = AddNode(casting, -1, 3);
    const uint32_t noCaster = AddNode(notCasting, -1);
    // An empty record, so the depth pass uses the subshaders of the objects' own shaders.
    const ReplacementShaderRecord none = { nullptr, 0 };
    RenderSceneDepth(*scene.scene, none, 0, *ShaderPassContext::GetGlobal());
    // Comparing whole maps also catches a node that should not have drawn, as it would add a key.
    const std::map<uint32_t, std::vector<uint32_t>> depth = { { opaque, { kCasterChannels } } };
    EXPECT_EQ(depth, s_DepthPassDraws);

    s_DepthPassDraws.clear();
    RenderSceneReplacement(*scene.scene, ReplacementShader(), "RenderType", *ShaderPassContext::GetGlobal());
    const std::vector<uint32_t> twice = { kReplacementFirstChannels, kReplacementSecondChannels };
    const std::map<uint32_t, std::vector<uint32_t>> replaced = { { opaque, twice }, { transparent, twice }, { shadowsOnly, twice }, { noCaster, twice } };
    EXPECT_EQ(replaced, s_DepthPassDraws);
}

// The transparent node is in the list too, so the depth form has to filter the records it is given
// and not just draw them.
TEST_F(DepthPassTest, TheListFormsDrawTheRecordsTheWholeSceneFormsWould)
{
    SharedMaterialData* casting = materials.Make(ObjectShader("Tarvo/Casting", true));
    const uint32_t opaque = AddNode(casting, -1);
    const uint32_t transparent = AddNode(casting, 2501);
    dynamic_array<RenderObjectData> records(kMemTempAlloc);
    for (uint32_t node : { opaque, transparent })
    {
        RenderObjectData record = {};
        record.nodeIndex = node;
        records.push_back(record);
    }
    RenderObjectsDepth(records, *scene.scene, ReplacementShaderRecord{ nullptr, 0 }, 0, *ShaderPassContext::GetGlobal());
    EXPECT_EQ((std::map<uint32_t, std::vector<uint32_t>>{ { opaque, { kCasterChannels } } }), s_DepthPassDraws);
    s_DepthPassDraws.clear();
    const ReplacementShaderRecord replacement = { ReplacementShader(), Varnith::GetShaderTagID("RenderType") };
    RenderObjectsReplacement(records, *scene.scene, replacement, *ShaderPassContext::GetGlobal());
    // Counts nodes, not draws: the map has one key per node however many passes it drew.
    EXPECT_EQ(2u, s_DepthPassDraws.size());
}

namespace
{
// A camera rendering into a texture of its own, depth and depth-normals
// textures, and the replacement shader as the settings' depth-normals one.
class ForwardObjectsIntoDepthTest : public DepthPassTest
{
protected:
    // The base goes first, since creating the textures needs its device. The id map must also be
    // ready before the first texture is produced.
    void SetUp() override
    {
        DepthPassTest::SetUp();
        AllowEveryRenderTexture(caps);
        Texture::TextureIdMap::Initialize();
        camera = &AddCamera();
        scene.context->camera = camera;
        for (RenderTexture** texture : { &target, &depth, &depthNormals })
        {
            *texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
            (*texture)->Reset();
            // A 24-bit depth surface each, so the depth surface bound names its texture.
            (*texture)->SetDepthFormat(2);
            (*texture)->AwakeAfterLoad(kDefaultAwakeFromLoad);
            (*texture)->Create();
        }
        // With a current target the camera's depth surface is that texture's, which gives the
        // cases a known surface to compare with.
        camera->SetCurrentTargetTexture(target);
        settings->m_DepthNormals.m_Shader.SetInstanceID(ReplacementShader()->GetInstanceID());
    }
    void TearDown() override
    {
        // Neither the active target nor the camera may still refer to a texture when it is
        // destroyed, and the textures must go before the base ends the device.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        camera->SetCurrentTargetTexture(nullptr);
        for (RenderTexture* texture : { target, depth, depthNormals })
            DestroySingleObject(texture);
        DepthPassTest::TearDown();
    }

    ScopedGraphicsCaps caps;
    ScopedGlobalManager<GraphicsSettings> settings{ kGraphicsSettingsSlot, &TypeRecords::GraphicsSettings };
    Camera* camera = nullptr;
    RenderTexture* target = nullptr;
    RenderTexture* depth = nullptr;
    RenderTexture* depthNormals = nullptr;
};
}

// Each case is one call with its own switches, checked by the masks drawn and by the surface pair
// bound at each draw.
TEST_F(ForwardObjectsIntoDepthTest, ObjectsGoIntoTheTexturesTheCameraAsksForWithTheRightDepthSurface)
{
    const uint32_t node = AddNode(materials.Make(ObjectShader("Tarvo/Casting", true)), -1);
    dynamic_array<RenderObjectData> records(kMemTempAlloc);
    RenderObjectData record = {};
    record.nodeIndex = node;
    records.push_back(record);
    const dynamic_array<RenderObjectData> none(kMemTempAlloc);
    const RenderSurfaceBase* depthColor = depth->GetColorSurface();
    const RenderSurfaceBase* normalsColor = depthNormals->GetColorSurface();
    const RenderSurfaceBase* cameraDepth = target->GetDepthSurface();
    typedef std::pair<const RenderSurfaceBase*, const RenderSurfaceBase*> Target;
    // The depth texture normally brings its own depth surface, while depth-normals are drawn over
    // the camera's.
    const Target intoDepth(depthColor, depth->GetDepthSurface());
    const Target intoNormals(normalsColor, cameraDepth);
    struct Case
    {
        const char* name;
        bool depthTexture, normalsTexture, objects, cameraDepthSurface, skipDepth, stencilInDepth, normalsShader;
        // Bits of the camera's request: 1 asks for depth, 2 for depth-normals, 3 for both.
        int32_t mode;
        std::vector<uint32_t> channels;
        std::vector<Target> targets;
    };
    const std::vector<uint32_t> caster = { kCasterChannels };
    const std::vector<uint32_t> replaced = { kReplacementFirstChannels, kReplacementSecondChannels };
    const std::vector<uint32_t> both = { kCasterChannels, kReplacementFirstChannels, kReplacementSecondChannels };
    // With both textures one caster draw goes into depth and two replacement draws into normals,
    // hence three targets. Leaving out the depth texture stops the depth-normals draw too, whereas
    // skipping depth or lacking stencil support stops only the depth draw.
    const Case cases[] = {
        { "both textures", true, true, true, false, false, true, true, 3, both, { intoDepth, intoNormals, intoNormals } },
        { "depth over the camera's depth surface", true, false, true, true, false, true, true, 3, caster, { Target(depthColor, cameraDepth) } },
        { "no depth texture", false, true, true, false, false, true, true, 3, {}, {} },
        { "no objects", true, true, false, false, false, true, true, 3, {}, {} },
        { "depth skipped", true, true, true, false, true, true, true, 3, replaced, { intoNormals, intoNormals } },
        { "depth textures without stencil", true, true, true, false, false, false, true, 3, replaced, { intoNormals, intoNormals } },
        { "the camera asks for depth only", true, true, true, false, false, true, true, 1, caster, { intoDepth } },
        { "the camera asks for depth-normals only", true, true, true, false, false, true, true, 2, replaced, { intoNormals, intoNormals } },
        { "no depth-normals shader", true, true, true, false, false, true, false, 3, caster, { intoDepth } },
    };
    // Kept because a case without a shader overwrites the setting with 0 and the next one needs
    // the id back.
    const int32_t normalsShader = settings->m_DepthNormals.m_Shader.GetInstanceID();
    for (const Case& c : cases)
    {
        s_DepthPassDraws.clear();
        s_DrawTargets.clear();
        // Otherwise a target left bound by the previous case could pass for one bound by this
        // case.
        device->bound = RenderTargetSetup();
        GetGraphicsCaps().hasStencilInDepthTexture = c.stencilInDepth;
        camera->SetDepthTextureMode(c.mode);
        settings->m_DepthNormals.m_Shader.SetInstanceID(c.normalsShader ? normalsShader : 0);
        RenderForwardObjectsIntoDepth(*scene.context, c.depthTexture ? depth : nullptr, c.normalsTexture ? depthNormals : nullptr,
            c.objects ? records : none, c.cameraDepthSurface, c.skipDepth, false, *ShaderPassContext::GetGlobal());
        // Indexing adds an empty list for a node that did not draw, which then equals the empty
        // list such a case expects.
        EXPECT_EQ(c.channels, s_DepthPassDraws[node]) << c.name;
        EXPECT_EQ(c.targets, s_DrawTargets) << c.name;
    }
}

// Checks the job count by itself first, then the split as the device receives it.
TEST_F(DepthPassTest, ItemsSplitIntoJobsOfEqualShareWithTheRemainderLast)
{
    struct Case
    {
        uint32_t items;
        int32_t deviceJobs;
        // 300 items give 300 / 256 + 1 = 2 jobs and 1000 give 3 + 1 = 4, unless the device allows
        // only 2. No items still give one job.
        int32_t jobs;
    } cases[] = { { 300, 4, 2 }, { 0, 4, 1 }, { 255, 8, 1 }, { 1000, 8, 4 }, { 1000, 2, 2 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.jobs, GetDepthPassJobCount(c.items, c.deviceJobs)) << c.items << " items, " << c.deviceJobs << " device jobs";

    SharedMaterialData* casting = materials.Make(ObjectShader("Tarvo/Casting", true));
    // 301 items make two jobs of 301 / 2 = 150, and the last also takes the one left over.
    for (int i = 0; i < 301; ++i)
        AddNode(casting, -1);
    s_DepthPassWorkers = 4;
    RenderSceneDepth(*scene.scene, ReplacementShaderRecord{ nullptr, 0 }, 0, *ShaderPassContext::GetGlobal());
    // Stops the test here on failure, since the next line reads the first entry.
    ASSERT_EQ(1u, device->jobs.size());
    EXPECT_EQ((std::vector<uint32_t>{ 150, 151 }), device->jobs[0]);
    EXPECT_EQ(301u, s_DepthPassDraws.size());
}

TEST(DepthPassItems, KeysOrderBySubShaderStaticBatchDistanceMaterialAndMesh)
{
    RenderNode node = {};
    // Wider than its fields on purpose: the key keeps only the low bits, 0x2345 of this value and
    // 0xAB of the sub-mesh below.
    node.meshBatchValue = 0x12345;
    node.data.staticBatchFirstSubMesh = 0x1AB;
    RenderLoopTestMaterials materials;
    SharedMaterialData* material = materials.Make(nullptr);
    // The node's static batch count is still zero, so its 14-bit field is all ones and it sorts
    // after batched nodes of the same subshader.
    const uint64_t notBatched = MakeDepthPassItemKey(3, node, 2.0f, *material);
    EXPECT_EQ(3u, notBatched >> 56);
    EXPECT_EQ(0x3FFFu, (notBatched >> 42) & 0x3FFF) << "not statically batched";
    // 2.0f has the bits 0x40000000, and shifted right by 22 they leave 0x100.
    EXPECT_EQ(0x100u, (notBatched >> 32) & 0x3FF) << "the top ten bits of 2.0f";
    EXPECT_EQ(0xABu, (notBatched >> 16) & 0xFF);
    EXPECT_EQ(0x2345u, notBatched & 0xFFFF);
    node.data.staticBatchSubMeshCount = 2;
    EXPECT_EQ(0x2345u, (MakeDepthPassItemKey(3, node, 2.0f, *material) >> 42) & 0x3FFF) << "statically batched";

    // The key decides before the last field, which only breaks ties, lower first. The key with bit
    // 63 set must come last, which a signed comparison would get wrong.
    struct Case
    {
        DepthPassItem a, b;
        bool aFirst;
    } cases[] = {
        { { 1, 0, 0, nullptr, 5 }, { 2, 0, 0, nullptr, 0 }, true },
        { { uint64_t(1) << 63, 0, 0, nullptr, 0 }, { 1, 0, 0, nullptr, 0 }, false },
        { { 7, 0, 0, nullptr, 1 }, { 7, 0, 0, nullptr, 2 }, true },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.aFirst, DepthPassItemLess(c.a, c.b));
        EXPECT_EQ(!c.aFirst, DepthPassItemLess(c.b, c.a));
    }
    // The keys alone would put the second item first, 1 before 9, so this passes only if the
    // sorting key is compared earlier.
    const ReplacementPassItem low = { 9, 0, 0, nullptr, 0, 0.0f, 1, 0, 0 };
    const ReplacementPassItem high = { 1, 0, 0, nullptr, 0, 0.0f, 2, 0, 0 };
    EXPECT_TRUE(ReplacementPassItemLess(low, high)) << "the sorting key first";
    // The two items differ only in their last field, and the higher value goes first.
    const ReplacementPassItem canvasLow = { 1, 0, 0, nullptr, 0, 0.0f, 2, 0, 3 };
    const ReplacementPassItem canvasHigh = { 1, 0, 0, nullptr, 0, 0.0f, 2, 0, 4 };
    EXPECT_TRUE(ReplacementPassItemLess(canvasHigh, canvasLow)) << "canvas batch index descending";
}
