/*
 * Drives the forward loop in pieces and as a whole against a recording device, and checks what it
 * leaves behind: job counts, built-in shader values and the order of callbacks. The loop fixture
 * builds ForwardShaderRenderLoop objects by hand, so job splitting can be tested without culling,
 * while the dispatch fixture goes through DoRenderLoop with a real camera. Callbacks are plain
 * functions and report through the file-level s_ForwardCallbacks, which SetUp clears. The worker
 * count is also file-level and reaches the loop through a device hook, so a test that raises it
 * sets it back to 1 before it ends.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderJob.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopBuiltins.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopDispatch.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopTestSupport.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

namespace
{
// Splits work into single items, and remembers how many jobs each
// ExecuteAsync ran and the wireframe switches.
class ForwardTestDevice : public RecordingGfxDevice
{
public:
    // The smallest possible minimum, so that the worker count and the number of passes decide the
    // split.
    int32_t GetMinRenderJobItems() override { return 1; }
    void ExecuteAsync(int32_t count, GfxDeviceAsyncFunction function, GfxDeviceAsyncCommandArgs** args, void* userData, const JobFence& dependency) override
    {
        jobCounts.push_back(count);
        // Runs after the loop has handed over its job arguments and before any job starts, which
        // lets a test change shared state in between.
        if (beforeJobs)
            beforeJobs();
        GfxDevice::ExecuteAsync(count, function, args, userData, dependency);
    }
    // A plain store without any drawing, so a test can set the flag beforehand and see whether it
    // is restored.
    void SetWireframe(bool on) override { wireframe = on; }
    bool GetWireframe() override { return wireframe; }
    std::vector<int32_t> jobCounts;
    std::function<void()> beforeJobs;
    bool wireframe = false;
};

std::vector<int32_t> s_ForwardCallbacks;
int32_t s_WorkerCount = 1;

void RecordForwardCallback(const RenderNodeQueue& queue, uint32_t nodeIndex, ShaderPassContext&)
{
    // The layer serves as the node's label: the tests expect the queue given to
    // AddQueueCallbackNode to come back here.
    s_ForwardCallbacks.push_back(queue.GetNodes()[nodeIndex].layer);
}

const int32_t kForwardTestKeyword = 7;

void RecordForwardKeyword(const RenderNodeQueue&, uint32_t, ShaderPassContext& context)
{
    // Logs 1 or 0 for the keyword as the job's own context has it, not as the fixture's jobContext
    // has it at that moment.
    s_ForwardCallbacks.push_back(context.keywords.IsEnabled(kForwardTestKeyword) ? 1 : 0);
}

int32_t ForwardTestWorkers()
{
    return s_WorkerCount;
}

class ForwardRenderLoopTest : public testing::Test
{
protected:
    // The device is installed before the pass and the material are made, and the callback log is
    // emptied because it outlives each test.
    void SetUp() override
    {
        s_ForwardCallbacks.clear();
        SetGfxDevice(&device);
        GetGfxDeviceHooks().renderJobWorkerCount = &ForwardTestWorkers;
        pass = Varnith::Pass::Create();
        pass->kind = Varnith::Pass::kUnbuilt;
        material = materials.Make(nullptr);
    }
    // The hook and the global device pointer are reset here because the device is a member and
    // dies with the fixture.
    void TearDown() override
    {
        GetGfxDeviceHooks().renderJobWorkerCount = nullptr;
        SetGfxDevice(nullptr);
        pass->Release();
    }

    // A loop over one entry per queue, each object its own node.
    ForwardShaderRenderLoop* MakeLoop(const std::vector<uint16_t>& queues)
    {
        // The caller owns the returned loop and must call Release on it.
        ForwardShaderRenderLoop* loop = ForwardShaderRenderLoop::Create(*scene.context);
        for (uint16_t queue : queues)
        {
            RenderObjectData record = {};
            record.nodeIndex = scene.AddNode(Vector3f(0, 0, 0), { { material, queue } });
            record.queue = queue;
            // The index is read before the object is pushed, so it is the slot the object is about
            // to take. For the third queue objects holds two records and the entry gets index 2.
            // Passes, objects, light blocks and object nodes must grow together to keep the
            // indices aligned.
            loop->passes.push_back(ForwardPassEntry{ pass, uint32_t(loop->objects.size()), kPassWordFirstPass });
            loop->objects.push_back(record);
            loop->lightBlocks.push_back(ForwardLightBlock{});
            loop->objectNodes.push_back(MakeForwardObjectNode(record, scene.Node(record.nodeIndex), loop->lightBlocks.back()));
        }
        return loop;
    }

    ForwardTestDevice device;
    RenderLoopTestMaterials materials;
    RenderLoopTestScene scene;
    Varnith::Pass* pass = nullptr;
    SharedMaterialData* material = nullptr;
    ShaderPassContext jobContext;
};
}

TEST(ForwardPassFilter, LightModesByPathLightmapsCapsAndMaterial)
{
    RenderLoopTestMaterials materials;
    SharedMaterialData* disabling = materials.Make(nullptr);
    // Only FORWARDBASE is switched off, so the last two cases can show that the filter works per
    // light mode and not per material.
    disabling->m_DisabledPasses.push_back(Varnith::GetLightModeTag(Varnith::kLightModeForwardBase));
    struct Case
    {
        const char* name;
        ForwardPassQuery query;
        bool used;
    };
    using namespace Varnith;
    // The query values are, in order: soft vegetation on, pass flags, light mode, lightmapped,
    // RGBM caps, vertex lit path, additional lights, and the material whose disabled passes count.
    // A null material disables nothing.
    const Case cases[] = {
        { "forward ALWAYS", { true, 0, kLightModeAlways, false, false, false, false, nullptr }, true },
        { "forward FORWARDBASE", { true, 0, kLightModeForwardBase, false, false, false, false, nullptr }, true },
        { "FORWARDADD without additional lights", { true, 0, kLightModeForwardAdd, false, false, false, false, nullptr }, false },
        { "FORWARDADD with additional lights", { true, 0, kLightModeForwardAdd, false, false, false, true, nullptr }, true },
        { "forward drops VERTEX", { true, 0, kLightModeVertex, false, false, false, false, nullptr }, false },
        { "vertex lit, lightmapped, no RGBM caps: VERTEXLM", { true, 0, kLightModeVertexLM, true, false, true, false, nullptr }, true },
        { "vertex lit, lightmapped, no RGBM caps: not VERTEXLMRGBM", { true, 0, kLightModeVertexLMRGBM, true, false, true, false, nullptr }, false },
        { "vertex lit, lightmapped, RGBM caps: VERTEXLMRGBM", { true, 0, kLightModeVertexLMRGBM, true, true, true, false, nullptr }, true },
        { "vertex lit, lightmapped, RGBM caps: not VERTEXLM", { true, 0, kLightModeVertexLM, true, true, true, false, nullptr }, false },
        { "vertex lit, lightmapped: never VERTEX", { true, 0, kLightModeVertex, true, false, true, false, nullptr }, false },
        { "vertex lit, not lightmapped: VERTEX", { true, 0, kLightModeVertex, false, false, true, false, nullptr }, true },
        { "vertex lit drops FORWARDBASE", { true, 0, kLightModeForwardBase, false, false, true, false, nullptr }, false },
        { "soft vegetation pass without soft vegetation", { false, Pass::kSoftVegetationFlag, kLightModeAlways, false, false, false, false, nullptr }, false },
        { "soft vegetation pass with it", { true, Pass::kSoftVegetationFlag, kLightModeAlways, false, false, false, false, nullptr }, true },
        { "a light mode the material switched off", { true, 0, kLightModeForwardBase, false, false, false, false, disabling }, false },
        { "another light mode of that material", { true, 0, kLightModeAlways, false, false, false, false, disabling }, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.used, ShouldUseForwardPass(c.query));
    }
}

TEST_F(ForwardRenderLoopTest, LODFadeChangesOnlyAcrossSixteenthsOrSignClasses)
{
    const uint32_t node = scene.AddNode(Vector3f(0, 0, 0), {});
    RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, false, false, false);
    ForwardDrawState state;
    state.device = &device;
    state.batcher = &batcher;
    struct Step
    {
        // The fade passed in, followed by the value expected in the shader vector afterwards. 0.51
        // and 0.55 both fall in sixteenth 8 (8.16 and 8.8), so 0.51 stays; 0.57 gives 9.12 and is
        // written. Negative fades are expected as their magnitude, and -0.6 replaces 0.57 although
        // both magnitudes lie in sixteenth 9.
        float value;
        float written;
    };
    // The same value again, and -0 after 0, keep what was written.
    const Step steps[] = { { 0.51f, 0.51f }, { 0.55f, 0.51f }, { 0.57f, 0.57f }, { 0.57f, 0.57f }, { -0.57f, 0.57f }, { -0.5700005f, 0.57f }, { -0.6f, 0.6f },
        { 0.0f, 0.0f }, { -0.0f, 0.0f } };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.value);
        SetLODFade(state, step.value);
        const Vector4f& lodFade = device.GetBuiltinParamValues().GetVector(GetRenderLoopBuiltins().lodFade);
        EXPECT_FLOAT_EQ(step.written, lodFade.x);
        // The second component is the written fade rounded down to a sixteenth and capped at
        // 15/16. For 0.57 that is 9/16, or 0.5625; without the cap a fade of 1 would give 16/16.
        EXPECT_FLOAT_EQ(std::min(std::floor(step.written * 16.0f), 15.0f) / 16.0f, lodFade.y);
    }
    // Inside an instanced run the fade goes per instance: the run stays
    // pending and the value is not touched.
    scene.Node(node).batchedDrawCallback = [](const RenderNodeQueue&, const RenderNodeBatch&, uint32_t) {};
    InstancingLayout layout;
    layout.maxInstances = 4;
    // The instancing layout has to be recorded before the node is added, otherwise there is no
    // instanced run for the node to wait in.
    batcher.RecordAppliedPass(9, 0, kShaderBatchingOn, &layout);
    batcher.AddNode(RenderNodeBatchItem{ node, 0 });
    state.instanced = true;
    SetLODFade(state, 0.9f);
    EXPECT_EQ(1u, batcher.GetPendingCount());
    // Still the 0 from the last step: 0.9 did not reach the shared vector, which would have
    // applied to the whole run.
    EXPECT_FLOAT_EQ(0.0f, device.GetBuiltinParamValues().GetVector(GetRenderLoopBuiltins().lodFade).x);
    // Locals are destroyed in reverse order, so the layout goes before the batcher. Recording a
    // null layout replaces its address first.
    batcher.RecordAppliedPass(-1, 0, kShaderBatchingOn, nullptr);
}

TEST_F(ForwardRenderLoopTest, AProxyVolumeIsSetInProbeScenesOnlyWhenTheNodesVolumeChanges)
{
    RenderNodeBatcher batcher(device, scene.scene->nodeQueue, nullptr, false, false, false);
    ForwardDrawState state;
    state.device = &device;
    state.batcher = &batcher;
    // Volume i has texel size i + 1 (world space); index 5 is past the
    // records and sets the disabled one.
    dynamic_array<ProxyVolumeRenderRecord> volumes;
    // Each volume gets a different texel size, so the value that arrives in the shader vector
    // tells which record was used.
    for (int32_t i = 0; i < 5; ++i)
    {
        ProxyVolumeRenderRecord record = {};
        record.texelSizeX = static_cast<float>(i + 1);
        record.worldToVolume.SetIdentity();
        record.gridBox = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
        volumes.push_back(record);
    }
    struct Step
    {
        bool sceneHasLightProbes;
        uint16_t volume;
        bool set;
        Vector4f params;
    };
    // Volume 3 has texel size 4, hence (1, 1, 4, 0), and asking for it again writes nothing.
    // 0xFFFF stands for no volume: it writes nothing while none has been set, but after another
    // index it writes the disabled values (0, 1, 1, 0). Without light probes in the scene the
    // index is ignored.
    const Step steps[] = { { false, 3, false, {} }, { true, 0xFFFF, false, {} }, { true, 3, true, Vector4f(1, 1, 4, 0) }, { true, 3, false, {} },
        { true, 4, true, Vector4f(1, 1, 5, 0) }, { true, 5, true, Vector4f(0, 1, 1, 0) }, { true, 0xFFFF, true, Vector4f(0, 1, 1, 0) } };
    Vector4f& params = device.GetBuiltinParamValues().GetWritableVector(GetRenderLoopBuiltins().probeVolumeParams);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.volume);
        // The vector is refilled with nines before each step, so a skipped write can be told from
        // one that repeats the earlier values.
        params = Vector4f(9, 9, 9, 9);
        UpdateProbeVolume(state, step.sceneHasLightProbes, volumes, step.volume);
        EXPECT_EQ(step.set ? step.params : Vector4f(9, 9, 9, 9), params);
    }
}

TEST_F(ForwardRenderLoopTest, QueueCallbacksRunOnceInOrderWhateverTheJobCount)
{
    for (int32_t workers : { 1, 4 })
    {
        SCOPED_TRACE(workers);
        s_WorkerCount = workers;
        s_ForwardCallbacks.clear();
        device.jobCounts.clear();
        // MakeLoop and AddQueueCallbackNode work on the fixture's scene, so a fresh scene is
        // swapped in for each run. Otherwise the callback nodes of the first run would fire again
        // in the second.
        RenderLoopTestScene runScene;
        std::swap(scene.context, runScene.context);
        std::swap(scene.scene, runScene.scene);
        // Handed over unsorted: the jobs wait for the sort job.
        ForwardShaderRenderLoop* opaque = MakeLoop({ 2400, 1500, 500, 1500 });
        for (int32_t queue : { 1000, 2000, 3000 })
            scene.AddQueueCallbackNode(queue, &RecordForwardCallback);
        // Sorted, the queues are 500, 1500, 1500, 2400. The callback at 1000 falls after the first
        // and the one at 2000 before the last, even when those objects sit in different jobs. The
        // one at 3000 is left for the transparent loop, where it falls between 2600 and 3500.
        RenderForwardJobs(*opaque, ScheduleForwardLoopSort(*opaque), true, jobContext);
        EXPECT_EQ((std::vector<int32_t>{ 1000, 2000 }), s_ForwardCallbacks);
        opaque->Release();

        ForwardShaderRenderLoop* transparent = ForwardShaderRenderLoop::Create(*scene.context);
        for (uint16_t queue : { 2600, 3500 })
        {
            RenderObjectData record = {};
            // Both records reuse node 0, which the opaque loop added; only their queues matter
            // here.
            record.nodeIndex = 0;
            record.queue = queue;
            transparent->passes.push_back(ForwardPassEntry{ pass, uint32_t(transparent->objects.size()), 0 });
            transparent->objects.push_back(record);
            transparent->lightBlocks.push_back(ForwardLightBlock{});
            transparent->objectNodes.push_back(MakeForwardObjectNode(record, scene.Node(0), transparent->lightBlocks.back()));
        }
        // These entries are already in queue order, so an empty fence is enough and there is no
        // sort to wait for.
        RenderForwardJobs(*transparent, JobFence(), false, jobContext);
        EXPECT_EQ((std::vector<int32_t>{ 1000, 2000, 3000 }), s_ForwardCallbacks);
        transparent->Release();
        // Items per job: passes / jobs + 1, so four workers split four passes
        // in two jobs and two passes in two.
        EXPECT_EQ((std::vector<int32_t>{ workers == 1 ? 1 : 2, workers == 1 ? 1 : 2 }), device.jobCounts);
        // Swapped back before runScene goes out of scope, so each scene object destroys what it
        // created.
        std::swap(scene.context, runScene.context);
        std::swap(scene.scene, runScene.scene);
    }
    s_WorkerCount = 1;
}

TEST_F(ForwardRenderLoopTest, AGrabPassForcesOneJob)
{
    // Four passes over four workers give 4 / 4 + 1 = 2 items per job, so the plain run makes two
    // jobs. That makes the single job of the second run the effect of the flag alone.
    s_WorkerCount = 4;
    ForwardShaderRenderLoop* loop = MakeLoop({ 1000, 1100, 1200, 1300 });
    RenderForwardJobs(*loop, JobFence(), true, jobContext);
    loop->flags |= kForwardLoopGrabPass;
    RenderForwardJobs(*loop, JobFence(), true, jobContext);
    EXPECT_EQ((std::vector<int32_t>{ 2, 1 }), device.jobCounts);
    loop->Release();
    s_WorkerCount = 1;
}

TEST_F(ForwardRenderLoopTest, JobsKeepThePassContextAsItWasWhenTheyWereMade)
{
    ForwardShaderRenderLoop* loop = MakeLoop({ 1500 });
    scene.AddQueueCallbackNode(1000, &RecordForwardKeyword);
    jobContext.keywords.Enable(kForwardTestKeyword);
    // The keyword is turned off in the fixture's context just before the jobs run. The callback
    // logs 1 only if the jobs use a copy taken earlier; reading jobContext directly would log 0.
    device.beforeJobs = [this] { jobContext.keywords.Disable(kForwardTestKeyword); };
    RenderForwardJobs(*loop, JobFence(), true, jobContext);
    EXPECT_EQ((std::vector<int32_t>{ 1 }), s_ForwardCallbacks);
    loop->Release();
}

namespace
{
class ForwardDispatchTest : public CameraTest
{
protected:
    ForwardDispatchTest() { SetGfxDevice(&device); }
    // The global pointer is cleared in the destructor body, which runs before the device member is
    // destroyed.
    ~ForwardDispatchTest() override { SetGfxDevice(nullptr); }
    ForwardTestDevice device;
};

void RecordRenderEvent(Camera&, void* userData)
{
    static_cast<std::vector<std::string>*>(userData)->push_back("event");
}
}

TEST_F(ForwardDispatchTest, EmptyListsStillFireTheirEventsAndTheWireframeFlagComesBack)
{
    Camera& camera = AddCamera();
    std::vector<std::string> events;
    std::vector<int32_t> order;
    // A lambda that converts to a plain function pointer cannot capture, but it may use a static
    // local, so the callbacks reach the vector through this pointer.
    static std::vector<int32_t>* s_Order = nullptr;
    s_Order = &order;
    // The last argument is the event number. The loop is expected to fire event 1, then 0, then 2,
    // and event 2 has two callbacks so that removing one can be checked on its own.
    camera.AddRenderEventCallback([](Camera&, void*) { s_Order->push_back(1); }, nullptr, 1);
    camera.AddRenderEventCallback([](Camera&, void*) { s_Order->push_back(0); }, nullptr, 0);
    camera.AddRenderEventCallback([](Camera&, void*) { s_Order->push_back(2); }, nullptr, 2);
    camera.AddRenderEventCallback(&RecordRenderEvent, &events, 2);

    RenderLoopTestScene scene;
    scene.context->camera = &camera;
    RenderLoop loop;
    loop.context = scene.context;
    CullResults results;
    device.wireframe = true;
    DoRenderLoop(loop, 1, results, nullptr, false);
    // The loop only borrowed the scene's context without a Retain, so it lets go of the pointer
    // before it is destroyed.
    loop.context = nullptr;
    EXPECT_EQ((std::vector<int32_t>{ 1, 0, 2 }), order);
    EXPECT_EQ(1u, events.size());
    EXPECT_TRUE(device.wireframe);
    // The opaque and the transparent list each make one ExecuteAsync call with a single job,
    // although both are empty.
    EXPECT_EQ((std::vector<int32_t>{ 1, 1 }), device.jobCounts);
    // Removal takes the same function and user data as the registration. Firing event 2 by hand
    // afterwards must leave the count at 1.
    camera.RemoveRenderEventCallback(&RecordRenderEvent, &events);
    camera.InvokeRenderEventCallbacks(2);
    EXPECT_EQ(1u, events.size());
}
