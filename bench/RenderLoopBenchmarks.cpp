// The render loop's hot path for sprite-like scenes: building the draw
// records of N nodes (one transparent material slot each, a few sorting
// layers, scattered depths) and sorting their pass entries with the loop's
// introspective sort, beside the same records sorted by std::sort with the
// same comparator; for 1,000, 10,000 and 50,000 nodes. And a forward job
// over 10,000 entries of one material on the OpenGL ES device whose GL
// entry points do nothing (the pass is made and compiled on a headless
// context first), its nodes drawn by their batched draw with one indexed
// draw each, beside one DrawIndexedStreams per node. Ratios are printed
// after the runs.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Rendering/Culling/SharedRendererScene.h"
#include "Runtime/Rendering/RenderLoops/ForwardPassSort.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopContext.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceModule.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/Program.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "bench/Support/BenchmarkProgram.h"
#include "bench/Support/BenchmarkRuntimeShader.h"
#include "bench/Support/BenchmarkObjectModel.h"
#include "bench/Support/GLNoOpTable.h"
#include "bench/Support/HeadlessGLESDevice.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
// Nodes pick one of these by (random >> 4) % 8, so neighbouring nodes mostly differ in material.
const int kBenchMaterials = 8;

// Builds a node queue by hand, without renderers or culling, and a loop context that reads it. The
// sort benchmarks use it as it is, and JobScene changes its nodes for the forward job.
struct SpriteScene
{
    explicit SpriteScene(int32_t count)
    {
        void* memory = MallocWithLabel(sizeof(SharedRendererScene), 16, kMemTempJobAlloc);
        scene = new (memory) SharedRendererScene(kMemTempJobAlloc);
        context = RenderLoopContext::Create();
        // The context gets plain pointers to the scene and to the queue inside it, so the scene
        // must stay in place for as long as the context is used.
        context->scene = scene;
        context->nodeQueue = &scene->nodeQueue;
        Matrix4x4f view;
        view.SetIdentity();
        const int32_t viewport[4] = { 0, 0, 1136, 640 };
        // With an identity view and the camera at the origin, a node's position is the same in
        // world and view space, so its depth comes straight from the z chosen below.
        SetupCameraSortData(*context, view, Vector3f(0, 0, 0), viewport, true, kTransparencySortDefault, Vector3f(0, 0, 0));
        for (int i = 0; i < kBenchMaterials; ++i)
        {
            shaders[i] = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
            materials[i] = SharedMaterialData::Create();
            materials[i]->m_Shader = shaders[i];
        }
        PageAllocationCursor cursor(scene->nodeQueue.GetAllocator());
        dynamic_array<RenderNode>& nodes = scene->nodeQueue.GetNodeArrayInternal();
        // The fixed seed gives the same nodes for a given count in every run, so both sorts get
        // identical input. The unsigned arithmetic wraps at 32 bits, which is well defined.
        uint32_t random = 12345;
        for (int32_t n = 0; n < count; ++n)
        {
            random = random * 1664525u + 1013904223u;
            RenderNode node{};
            node.transform.worldMatrix.SetIdentity();
            // Different bits of one random number drive each property. The first value is
            // 87628868, which gives x = 868, y = 375 and z = -20, the default sorting key plus 0,
            // and material 4. Depths take only 64 values, from -1 to -64, so large scenes hold
            // many nodes at equal depth.
            node.transform.worldBounds = AABB(Vector3f(float(random % 1000), float((random >> 10) % 600), -float((random >> 20) % 64) - 1.0f), Vector3f(8, 8, 0));
            node.data.sortingKey = kDefaultSortingKey + ((random >> 8) % 4);
            node.data.sortingGroupSlot = kSortingGroupNone;
            node.data.lightmapIndex = 0xFFFF;
            node.data.dynamicLightmapIndex = 0xFFFF;
            node.materialCount = 1;
            // The one-element material array comes from the queue's own page allocator, so it
            // lives with the queue's pages and isn't freed node by node.
            node.materials = static_cast<RenderNodeMaterial*>(cursor.Allocate(sizeof(RenderNodeMaterial)));
            SharedMaterialData* material = materials[(random >> 4) % kBenchMaterials];
            // Each node holds its own reference, on top of the one that the scene keeps from
            // Create.
            material->Retain();
            node.materials[0] = RenderNodeMaterial{ material, 3000 };
            nodes.push_back(node);
        }
        // The nodes were pushed straight into the array and not prepared by jobs, so the queue has
        // to be told how many are ready. This comes after the last push, when the count is true.
        scene->nodeQueue.SetPreparedCountInternal(count);
    }
    ~SpriteScene()
    {
        // The context goes first, as it reads the scene. Each material then gives up its creation
        // reference before its shader is destroyed, because the material holds a plain pointer to
        // that shader.
        context->Release();
        for (int i = 0; i < kBenchMaterials; ++i)
        {
            materials[i]->Release(kMemMaterial);
            DestroySingleObject(shaders[i]);
        }
    }

    // The records and one first-pass entry per record.
    void BuildEntries()
    {
        BuildRenderObjectLists(*context, ReplacementShaderRecord{ nullptr, 0 });
        const dynamic_array<RenderObjectData>& records = context->transparentObjects;
        // The vector keeps its capacity between calls, so after the first build with a given count
        // this no longer allocates.
        entries.resize(records.size());
        // Each entry names its record by index, and the index is what the sort orders by way of
        // ForwardPassOrder. The pass stays null because these entries are sorted but not drawn;
        // JobScene makes its own entries with a real pass.
        for (uint32_t i = 0; i < records.size(); ++i)
            entries[i] = ForwardPassEntry{ nullptr, i, kPassWordFirstPass };
    }
    // The result holds raw pointers to the record and node arrays. Take it after BuildEntries,
    // never before, because rebuilding the records may move them.
    ForwardPassOrder Order() const { return ForwardPassOrder{ context->transparentObjects.data(), scene->nodeQueue.GetNodes(), true }; }

    SharedRendererScene* scene;
    RenderLoopContext* context;
    Shader* shaders[kBenchMaterials];
    SharedMaterialData* materials[kBenchMaterials];
    std::vector<ForwardPassEntry> entries;
};

void RecordsAndLoopSort(benchmark::State& state)
{
    SpriteScene scene(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        // Rebuilding inside the timed loop restores the unsorted order; otherwise every iteration
        // after the first would sort sorted entries. The cost is part of both benchmarks, so their
        // ratio is nearer to 1 than that of the sorts alone.
        scene.BuildEntries();
        SortForwardPasses(scene.entries.data(), scene.entries.size(), scene.Order(), false);
        benchmark::DoNotOptimize(scene.entries.data());
    }
}

void RecordsAndStdSort(benchmark::State& state)
{
    SpriteScene scene(static_cast<int32_t>(state.range(0)));
    for (auto _ : state)
    {
        scene.BuildEntries();
        // The order is made once per iteration and captured by reference, so the comparator
        // doesn't copy it for each comparison.
        const ForwardPassOrder order = scene.Order();
        std::sort(scene.entries.begin(), scene.entries.end(),
            [&order](const ForwardPassEntry& a, const ForwardPassEntry& b) { return ForwardTransparentLess(order, a, b); });
        benchmark::DoNotOptimize(scene.entries.data());
    }
}
}

namespace
{
const uint32_t kJobEntries = 10000;

// A quad every node draws.
struct JobQuad
{
    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
};
// The draw callbacks receive no user pointer, so the quad they share is kept here. JobScene::Make
// fills it before any draw.
JobQuad s_Quad;

void DrawJobQuad(GfxDevice& device, uint32_t channels)
{
    // The stride of 12 bytes is three floats per vertex. In the range below, 6 and 4 match the six
    // indices and four vertices made in JobScene::Make.
    const VertexStreamSource stream{ s_Quad.vertices, 12 };
    const DrawBuffersRange range{ kPrimitiveTriangles, 0, 6, 0, 0, 4, 1 };
    device.DrawIndexedStreams(s_Quad.indices, &stream, 1, &range, 1, s_Quad.declaration, channels);
}

void DrawJobNode(const RenderNodeQueue&, uint32_t, uint32_t channels, int32_t)
{
    DrawJobQuad(GetGfxDevice(), channels);
}

// Issues one draw per node and merges nothing. The forward job therefore submits as many draws as
// DrawPerNode, and the difference between the two is the loop's own work.
void DrawJobBatch(const RenderNodeQueue&, const RenderNodeBatch& batch, uint32_t channels)
{
    GfxDevice& device = GetGfxDevice();
    for (uint32_t i = 0; i < batch.count; ++i)
        DrawJobQuad(device, channels);
}

// One solid-colour pass compiled on the device, a material on it, and a
// loop of kJobEntries sprite-like entries over as many nodes.
struct JobScene
{
    // Returns false when there is no device or the pass doesn't apply. The members are then only
    // partly filled, and the caller must not run the two benchmarks that use them.
    bool Make()
    {
        device = headless_gles::CreateDevice();
        if (device == nullptr)
            return false;
        // The device must be current before the steps below, and the draw callbacks later reach it
        // through GetGfxDevice.
        SetGfxDevice(device);
        if (ShaderPassContext::GetGlobal() == nullptr)
            ShaderPassContext::CreateGlobal();
        Varnith::RuntimeShader* runtime =
            MakeBenchOnePassRuntimeShader(reinterpret_cast<const uint8_t*>(kSolidColorGlslSource), strlen(kSolidColorGlslSource));
        Varnith::Pass* pass = runtime->subShaders[0]->passes[0];
        // Set before the shader object is produced, because that object is given no source of its
        // own here.
        Shader::SetDefaultRuntimeShader(runtime);
        shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
        material = SharedMaterialData::Create();
        material->m_Shader = shader;
        this->pass = pass;
        // Works on a copy, so that applying the material doesn't change the global context.
        ShaderPassContext context;
        context.CopyFrom(*ShaderPassContext::GetGlobal());
        // Applying the pass once makes it compile now, while the GL entry points are still real.
        // After FillNoOpGL at the end of this method a compile could produce nothing.
        if (ApplyNodeMaterialPass(context, *material, shader, *pass) == -1)
            return false;

        // The positions can all be zero, since the timed draws reach GL functions that do nothing.
        // Only the sizes matter: 12 floats for four vertices and 6 indices for two triangles.
        const float positions[12] = {};
        const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
        s_Quad.vertices = device->CreateBuffer(GfxBufferDesc{ sizeof(positions), kGfxBufferTargetVertex, kGfxBufferModeImmutable, 12 }, positions, 0);
        s_Quad.indices = device->CreateBuffer(GfxBufferDesc{ sizeof(indices), kGfxBufferTargetIndex, kGfxBufferModeImmutable, 2 }, indices, 0);
        VertexChannelLayout layout;
        memset(&layout, 0, sizeof(layout));
        layout.channels[0] = VertexChannelPlacement{ 0, 0, 0, 3 };
        s_Quad.declaration = device->GetVertexDeclaration(layout);

        sprites = new SpriteScene(int32_t(kJobEntries));
        RenderNode* nodes = sprites->scene->nodeQueue.GetNodes();
        for (uint32_t i = 0; i < kJobEntries; ++i)
        {
            // Trades the node's reference to its random material for one to the shared material,
            // keeping both counts balanced. With one material and one batch key on all nodes, the
            // loop can gather them into batches.
            nodes[i].materials[0].sharedMaterialData->Release(kMemMaterial);
            material->Retain();
            nodes[i].materials[0].sharedMaterialData = material;
            nodes[i].drawCallback = &DrawJobNode;
            nodes[i].batchedDrawCallback = &DrawJobBatch;
            nodes[i].batchKey[0] = kBatchKeyBatchable | kBatchKeyDynamicBatchable;
        }
        sprites->context->viewport[2] = 64;
        sprites->context->viewport[3] = 64;
        // The records are built from the nodes, so this has to follow the changes to their
        // materials and callbacks.
        sprites->BuildEntries();
        loop = ForwardShaderRenderLoop::Create(*sprites->context);
        loop->objects = sprites->context->transparentObjects;
        for (uint32_t i = 0; i < loop->objects.size(); ++i)
        {
            loop->objects[i].shader = shader;
            loop->lightBlocks.push_back(ForwardLightBlock{});
            loop->objectNodes.push_back(MakeForwardObjectNode(loop->objects[i], nodes[loop->objects[i].nodeIndex], loop->lightBlocks.back()));
            // The entry's index refers to loop->objects, so objects, object nodes and passes must
            // be filled in step, one of each per round.
            loop->passes.push_back(ForwardPassEntry{ pass, i, kPassWordFirstPass });
        }
        // The order points at the loop's own objects and not at the context's list, because those
        // are what the pass entries index.
        const ForwardPassOrder order = { loop->objects.data(), nodes, true };
        SortForwardPasses(loop->passes.data(), loop->passes.size(), order, false);
        loop->flags = kForwardLoopDynamicBatching | kForwardLoopInstancing;
        // This must stay last: the buffers, the vertex declaration and the compiled pass all
        // needed working GL calls. From here on, draws cost only the engine's own CPU time.
        FillNoOpGL(device->GetFunctionTable());
        return true;
    }

    GfxDeviceGLES* device = nullptr;
    Shader* shader = nullptr;
    SharedMaterialData* material = nullptr;
    Varnith::Pass* pass = nullptr;
    SpriteScene* sprites = nullptr;
    ForwardShaderRenderLoop* loop = nullptr;
};
JobScene s_Job;

void ForwardJob(benchmark::State& state)
{
    // Made once outside the loop, so its construction isn't timed.
    ShaderPassContext passContext;
    for (auto _ : state)
        RenderForwardJobs(*s_Job.loop, JobFence(), false, passContext);
}

// The baseline: the same 10,000 draws with no sorting data, passes or batches around them. It
// relies on s_Job.Make having set the device and the quad.
void DrawPerNode(benchmark::State& state)
{
    GfxDevice& device = GetGfxDevice();
    for (auto _ : state)
        for (uint32_t i = 0; i < kJobEntries; ++i)
            DrawJobQuad(device, 0);
}
}

TARVO_BENCHMARK_PROGRAM(RenderLoopBenchmarks)
{
    StartObjectModelBenchmark(argc, argv, nullptr, RegisterGfxDeviceModuleCallbacks);
    const bool jobScene = s_Job.Make();
    if (!jobScene)
        printf("The headless OpenGL ES device or its pass could not be made; the forward job is not measured.\n");
    benchmark::Initialize(&argc, argv);
    // Both functions use what Make built, and ForwardJob dereferences the loop without a check, so
    // neither is registered when Make failed. The sort benchmarks need no device and run either
    // way.
    if (jobScene)
    {
        benchmark::RegisterBenchmark("ForwardJob/10000", ForwardJob);
        benchmark::RegisterBenchmark("DrawPerNode/10000", DrawPerNode);
    }
    for (int64_t count : { 1000, 10000, 50000 })
    {
        // Arg appends the count to the name, as in RecordsAndLoopSort/1000. The ratio lines below
        // put together the same names, so the two lists of counts must agree.
        benchmark::RegisterBenchmark("RecordsAndLoopSort", RecordsAndLoopSort)->Arg(count);
        benchmark::RegisterBenchmark("RecordsAndStdSort", RecordsAndStdSort)->Arg(count);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printf("\nRatio of time (lower is faster):\n");
    for (const char* count : { "1000", "10000", "50000" })
        PrintTimeRatio(reporter, (std::string("RecordsAndLoopSort/") + count).c_str(), (std::string("RecordsAndStdSort/") + count).c_str());
    if (jobScene)
        PrintTimeRatio(reporter, "ForwardJob/10000", "DrawPerNode/10000");
    benchmark::Shutdown();
    return 0;
}
